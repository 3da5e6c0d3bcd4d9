/*
 * The title runs as a state machine whose handlers follow State's order: fade in, mode menu, the
 * two slot lists (the same handler, told apart by newStory), key configuration and fade out.
 * BuildMenuPicture renders the mode menu once into menuPicture_, which is rebuilt when lost and
 * drawn over the title picture each frame. Choose records the mode, then either opens a slot list
 * with the cursor pushed, or prepares the game and leaves. remapKeyHeld_ and backFromKeyConfig_
 * guard the handover to and from the key configuration screen, so a held key is not taken twice.
 */
#include "scenes/title_scene.h"

#include <algorithm>

#include "data/cp932_text.h"
#include "data/project_settings.h"
#include "gfx/draw.h"
#include "gfx/images/fixed_surfaces.h"
#include "gfx/images/palette_animation.h"
#include "gfx/surface_ops.h"
#include "input/game_input.h"
#include "menus/dialog_requests.h"
#include "menus/menu_drawing.h"
#include "menus/menu_support.h"
#include "menus/progress_views.h"
#include "platform/port.h"
#include "platform/virtual_keys.h"
#include "progress/progress_rules.h"
#include "shell/game.h"
#include "shell/menu_cursor.h"
#include "sound/sound_effects.h"
#include "sound/sound_requests.h"
#include "stage_load/progress_stage.h"

namespace qm {

namespace {
constexpr int kMenuX = 192;
// With the mode-menu image, the menu is centred on this x.
constexpr int kCentredMenuAxis = 288;
constexpr int kMenuY = 240;
constexpr int kSlotListX = 160;
constexpr int kSlotListY = 160;
// At most this many slot rows are visible at once; the list scrolls through the rest.
constexpr int kSlotRowsShown = 10;

// System sound numbers passed to PlaySystemSound.
enum MenuSound : int { kSoundDecide = 1, kSoundCancel = 2, kSoundRefuse = 3 };
}  // namespace

cTitleScene::cTitleScene() : cScene(SCENE_TITLE) {
    // Listed in the same order as State: kFadeIn, kModeMenu, kNewStoryList, kContinueList,
    // kKeyConfig, kFadeOut.
    handlers = {
        [this] { FadeIn(); },
        [this] { ModeMenu(); },
        [this] { SlotListState(true); },
        [this] { SlotListState(false); },
        [this] { KeyConfigState(); },
        [this] { FadeOut(); },
    };
}

cTitleScene::~cTitleScene() { DDReleaseSurface(&menuPicture_); }

void cTitleScene::Enter() {
    RequestMusicOfKind(kMusicTitle);
    if (!LoadSceneImages(fixed_loads::kTitle)) return;
    MenuCursor().Reset();
    codes_ = EnabledCodes(ProjectSettings().TitleMenu);
    const auto found = std::find(codes_.begin(), codes_.end(), Game().playMode);
    // The cursor starts on the mode last played when it is still enabled, otherwise on the first
    // row. For example, playMode 5 with codes {0, 1, 5, 6} gives row 2.
    MenuCursor().Current().row = found == codes_.end() ? 0 : static_cast<int32_t>(found - codes_.begin());
    BuildMenuPicture();
}

// The menu as one picture: bands of the mode-menu image, or the texts in
// a framed box.
void cTitleScene::BuildMenuPicture() {
    const cProjectSettings& settings = ProjectSettings();
    // The previous picture is released before a new one is made, since this also runs when the
    // picture is lost.
    DDReleaseSurface(&menuPicture_);
    const int rows = static_cast<int>(codes_.size());
    // One kLargeRow band per enabled code, plus 2 for the frame's edge.
    const int height = kLargeRow * rows + 2;
    DDSURFACEDATA* modeImage = FixedSurfaceAt(fixed::kGameModeImage);
    // Without the mode-menu image the texts stand in for it.
    if (settings.CenterTitleMenu != 0 && modeImage && modeImage->width > 0) {
        // Centres the image on x = 288: an image 192 wide starts at 192.
        menuX_ = kCentredMenuAxis - modeImage->width / 2;
        if (!DDCreateSurface(&menuPicture_, modeImage->width + kLargeRow, height, true, false, DTMEMORYTYPE_VIDEO_RT,
                             nullptr, false))
            return RequestClose();
        // The band for code n is taken from y = kLargeRow × n of the image, so the image holds one
        // band per code in code order. Each band is placed kLargeRow in from the picture's left
        // edge, and disabled codes are skipped.
        for (int row = 0; row < rows; ++row)
            DDBlt(&menuPicture_, kLargeRow, kLargeRow * row, modeImage->width, kLargeRow, modeImage, 0,
                  kLargeRow * codes_[static_cast<size_t>(row)], false);
    } else {
        menuX_ = kMenuX;
        size_t longest = 0;
        // The box is sized to the longest enabled entry, counted in characters rather than bytes.
        for (int code : codes_) longest = std::max(longest, CharacterCount(settings.TitleMenu[static_cast<size_t>(code)].Text));
        const int width = kLargeRow * static_cast<int>(longest) + 34;
        if (!DDCreateSurface(&menuPicture_, width, height, true, false, DTMEMORYTYPE_VIDEO_RT, nullptr, false))
            return RequestClose();
        DrawFramedBox(&menuPicture_, 1, 1, width - 2, height - 2);
        for (int row = 0; row < rows; ++row)
            DrawLargeText(&menuPicture_, kLargeRow, kLargeRow * row,
                          settings.TitleMenu[static_cast<size_t>(codes_[static_cast<size_t>(row)])].Text);
    }
    menuY_ = kMenuY;
    menuPicture_.bLost = false;
}

void cTitleScene::DrawScreen() {
    DDSURFACEDATA* back = BackBuffer();
    if (DDSURFACEDATA* title = FixedSurfaceAt(fixed::kTitleImage)) DDBlt(back, 0, 0, 640, 480, title, 0, 0, false);
    // A lost picture is rebuilt before it is drawn.
    if (menuPicture_.bLost) BuildMenuPicture();
    DDBlt(back, menuX_, menuY_, menuPicture_.width, menuPicture_.height, &menuPicture_, 0, 0, true);
    AnimatePalette();
}

void cTitleScene::FadeIn() {
    DrawScreen();
    cScene::FadeIn();
}

// F9 as it goes down; held since before the menu showed it is no press.
bool cTitleScene::RemapKeyPressed() {
    const Port* port = ActivePort();
    const bool held = port && port->KeyDown(vk::Function(9));
    const bool pressed = held && !remapKeyHeld_;
    remapKeyHeld_ = held;
    return pressed;
}

void cTitleScene::ModeMenu() {
    cPad& pad = Pad();
    cMenuCursor& cursor = MenuCursor();
    if (RemapKeyPressed()) {
        // The screen opens and takes its first step in the same frame.
        keyConfig_.Open();
        state = kKeyConfig;
        KeyConfigState();
        return;
    }
    // A key still held from the screen may now be bound to a button or a
    // direction: its first frame under the new mapping is not a choice.
    if (backFromKeyConfig_) {
        backFromKeyConfig_ = false;
        pad.ClearDirections();
        pad.ClearButtons();
    }
    // One column with one row per enabled code, at the picture's position.
    cursor.MoveGrid(pad, menuX_, menuY_, 0, kLargeRow, 1, static_cast<int>(codes_.size()));
    PlayCursorClick(pad, kCursorVertical);
    if (pad.buttons & kButtonDecide) {
        PlaySystemSound(kSoundDecide);
        Choose(codes_[static_cast<size_t>(cursor.Current().row)]);
        return;
    }
    DrawScreen();
    DrawAccessory(BackBuffer(), cursor.Current().x, cursor.Current().y, accessory::kTitleCursor);
}

void cTitleScene::KeyConfigState() {
    // While Step returns true, the key configuration screen keeps the frame.
    if (keyConfig_.Step()) return;
    // Treats F9 as held, so a key still down cannot reopen the screen at once.
    remapKeyHeld_ = true;
    backFromKeyConfig_ = true;
    state = kModeMenu;
    DrawScreen();
}

void cTitleScene::Choose(int code) {
    // Stored before anything else, so Enter can put the cursor back on this mode.
    Game().playMode = code;
    cProgress& progress = Progress();
    switch (code) {
        case kTitleNewStory:
        case kTitleContinue:
            ChooseModeGroup(kModeStory);
            // Saves the mode-menu cursor; cancelling the slot list pops it back.
            MenuCursor().Push(false);
            // Makes SlotListState set itself up on its first frame.
            listOpen_ = false;
            state = code == kTitleNewStory ? kNewStoryList : kContinueList;
            break;
        case kTitleChallenge:
            ChooseModeGroup(kModeChallenge);
            // Without a file the challenges start afresh; nothing is written
            // before the first clear.
            LoadChallengeFile(progress);
            Leave(SCENE_CHALLENGE);
            break;
        case kTitleFreePlay: {
            ChooseModeGroup(kModeFree);
            const std::optional<std::string> file = AskForStageFile();
            // A cancelled file dialog leaves the title on the mode menu.
            if (!file) break;
            const FreeStageStart start{.resolveRevision = false,
                                       .testPlay = false,
                                       .keepTestPlayFlows = KeepTestPlayFlows()};
            // A stage that fails to start closes the game rather than returning to the menu.
            if (StartFreeStage(progress, *file, start))
                Leave(SCENE_STAGE);
            else
                RequestClose();
            break;
        }
        case kTitleReplay: {
            ChooseModeGroup(kModeReplay);
            const std::optional<std::string> file = AskForReplayFile();
            if (!file) break;
            if (StartReplay(progress, Recordings(), *file))
                Leave(SCENE_STAGE);
            else
                RequestClose();
            break;
        }
        case kTitleOptions: Leave(SCENE_OPTION); break;
        case kTitleQuit: RequestClose(); break;
        default: break;
    }
}

void cTitleScene::SlotListState(bool newStory) {
    cProgress& progress = Progress();
    cMenuCursor& cursor = MenuCursor();
    if (!listOpen_) {
        listOpen_ = true;
        // A project without save slots starts the new story at once, with no list shown.
        if (newStory && ProjectSettings().UseSaveSlots == 0) {
            StartNewGame(progress);
            Leave(SCENE_WORLDMAP);
            return;
        }
        // The list and the cursor are reset only once, each time the list opens.
        slots_ = ReadSlotList();
        cursor.Current() = CursorFrame{};
        listTop_ = 0;
    }
    cPad& pad = Pad();
    // Shows min(kSaveSlotCount, 10) rows at a time over all kSaveSlotCount slots.
    cursor.MoveList(pad, listTop_, kSlotListY, kMenuRow, kSlotListX, std::min(kSaveSlotCount, kSlotRowsShown),
                    kSaveSlotCount, true);
    PlayCursorClick(pad, kCursorHorizontal | kCursorVertical);
    const int slot = cursor.Current().row;
    // The cursor row is used directly as the slot number.
    SlotSummary& summary = slots_[static_cast<size_t>(slot)];
    if (pad.buttons & kButtonDecide) {
        // A new story needs an empty slot, and a continued one needs a used slot.
        if (newStory ? summary.used : !summary.used) {
            // A new story needs an empty slot, a continued one a save.
            PlaySystemSound(kSoundRefuse);
        } else if (newStory) {
            PlaySystemSound(kSoundDecide);
            StartNewGame(progress);
            // A new story played from a slot gets auto-save on, targeting the chosen slot.
            progress.AutoSave = 1;
            progress.SaveSlot = slot;
            Leave(SCENE_WORLDMAP);
        } else if (LoadSlotFile(progress, slot)) {
            PlaySystemSound(kSoundDecide);
            Leave(SCENE_WORLDMAP);
        } else {
            // The save went bad since the list was read: it stays on the
            // title, shown as empty, and the record in memory is untouched.
            PlaySystemSound(kSoundRefuse);
            summary.used = false;
        }
    } else if (pad.buttons & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        cursor.Pop(PopMode::kKeep);
        state = kModeMenu;
    } else {
        // The list is drawn only on frames with no decide or cancel.
        DrawSlotScreen();
    }
}

void cTitleScene::DrawSlotScreen() {
    DDSURFACEDATA* back = BackBuffer();
    if (DDSURFACEDATA* title = FixedSurfaceAt(fixed::kTitleImage)) DDBlt(back, 0, 0, 640, 480, title, 0, 0, false);
    DrawSlotList(back, kSlotListX, kSlotListY, listTop_, kSlotRowsShown, slots_);
    AnimatePalette();
    DrawAccessory(back, MenuCursor().Current().x, MenuCursor().Current().y, accessory::kListCursor);
}

}  // namespace qm
