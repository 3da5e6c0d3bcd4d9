/*
 * Runs the world map menu and its three boxes: saving to a slot, switching auto-save, and
 * returning to the title. Menu pushes a cursor frame and sets the state from the chosen entry's
 * code counted on from kSave; each box sets itself up on its first frame, told by subOpen_, and
 * BackToMenu pops the frame and returns to kMenu. The save box has two layers in one state, the
 * slot list and a yes/no confirmation, told apart by confirming_. Every frame redraws the whole
 * back buffer.
 */
#include "scenes/map_menu_scene.h"

#include <algorithm>

#include "data/cp932_text.h"
#include "data/project_settings.h"
#include "gfx/draw.h"
#include "gfx/images/fixed_surfaces.h"
#include "gfx/images/palette_animation.h"
#include "input/game_input.h"
#include "menus/menu_drawing.h"
#include "menus/menu_support.h"
#include "menus/progress_views.h"
#include "report/guarded.h"
#include "scenes/story_saves.h"
#include "shell/game.h"
#include "sound/sound_effects.h"
#include "sound/sound_requests.h"

namespace qm {

namespace {
constexpr int kMenuX = 264;
constexpr int kMenuY = 192;
constexpr int kSlotListX = 160;
constexpr int kSlotListY = 160;
constexpr int kSlotRowsShown = 10;
constexpr int kBoxCentreX = 320;
constexpr int kBoxCentreY = 224;

enum MenuSound : int { kSoundDecide = 1, kSoundCancel = 2, kSoundSaved = 5 };
enum Text : int {
    kTotalScoreText = 4,
    kSaveText = 12,
    kDoNotSaveText = 13,
    kAutoSaveOnText = 14,
    kAutoSaveOffText = 15,
    kNoSlotText = 16,
    kToTitleText = 17,
    kStayText = 18,
};

std::vector<std::string> Texts(std::initializer_list<int> indices) {
    std::vector<std::string> texts;
    for (int index : indices) texts.push_back(GuardedAt(ProjectSettings().MessageTexts, index));
    return texts;
}
}  // namespace

cMapMenuScene::cMapMenuScene() : cScene(SCENE_MAPMENU) {
    handlers = {
        [this] { FadeIn(); },   [this] { Menu(); },    [this] { Save(); },
        [this] { AutoSave(); }, [this] { Leave(SCENE_WORLDMAP); },
        [this] { ToTitle(); },  [this] { FadeOut(); },
    };
}

void cMapMenuScene::Enter() {
    // The map's music: the same piece plays on.
    RequestMusicOfKind(kMusicWorldMap);
    if (!LoadSceneImages(fixed_loads::kWorldMapMenu)) return;
    // Only enabled entries are listed; codes_ maps each row to its entry's code.
    codes_ = EnabledCodes(ProjectSettings().MapMenu);
    MenuCursor().Reset();
}

void cMapMenuScene::FadeIn() {
    DrawMenu();
    cScene::FadeIn();
}

void cMapMenuScene::FadeOut() {
    DrawMenu();
    cScene::FadeOut();
}

void cMapMenuScene::DrawMenu() {
    const cProjectSettings& settings = ProjectSettings();
    const cProgress& progress = Progress();
    DDSURFACEDATA* back = BackBuffer();
    DDFill(back, 16);
    std::vector<std::string> texts;
    for (int code : codes_) texts.push_back(GuardedAt(settings.MapMenu, code).Text);
    DrawTextBox(back, kMenuX, kMenuY, texts);
    if (settings.ShowTotalScoreInMapMenu != 0 && progress.BestScoreTotal > 0) {
        const std::string line = GuardedAt(settings.MessageTexts, kTotalScoreText) + std::to_string(progress.BestScoreTotal);
        // kMenuRow wide per character, centred on kBoxCentreX by taking off half the width.
        const int width = kMenuRow * static_cast<int>(CharacterCount(line));
        DrawMenuTextWindow(back, kBoxCentreX - width / 2, 260, width, kMenuRow, line);
    }
    AnimatePalette();
}

void cMapMenuScene::Menu() {
    cPad& pad = Pad();
    cMenuCursor& cursor = MenuCursor();
    cursor.MoveGrid(pad, kMenuX, kMenuY, 0, kMenuRow, 1, static_cast<int>(codes_.size()));
    PlayCursorClick(pad, kCursorVertical);
    if (pad.buttons & kButtonDecide) {
        PlaySystemSound(kSoundDecide);
        const int code = codes_[static_cast<size_t>(cursor.Current().row)];
        // Keeps the menu's frame for BackToMenu; clearing subOpen_ makes the chosen box set itself
        // up on its next frame.
        cursor.Push(false);
        subOpen_ = false;
        state = kSave + code;
        return;
    }
    if (pad.buttons & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        state = kBack;
        return;
    }
    DrawMenu();
    DrawAccessory(BackBuffer(), cursor.Current().x, cursor.Current().y, accessory::kListCursor);
}

void cMapMenuScene::BackToMenu() {
    // Undoes the Push made when the menu entry was chosen.
    MenuCursor().Pop(PopMode::kKeep);
    state = kMenu;
}

void cMapMenuScene::BoxPosition(const std::vector<std::string>& texts, int& x, int& y) const {
    x = kBoxCentreX - TextBoxWidth(texts) / 2;
    // Centred on (kBoxCentreX, kBoxCentreY): two lines put the top at kBoxCentreY - kMenuRow.
    y = kBoxCentreY - kMenuRow * static_cast<int>(texts.size()) / 2;
}

void cMapMenuScene::DrawBox(const std::vector<std::string>& texts, bool cursor) {
    int x = 0, y = 0;
    BoxPosition(texts, x, y);
    DrawTextBox(BackBuffer(), x, y, texts);
    if (cursor) DrawAccessory(BackBuffer(), MenuCursor().Current().x, MenuCursor().Current().y, accessory::kListCursor);
}

void cMapMenuScene::Save() {
    cMenuCursor& cursor = MenuCursor();
    if (!subOpen_) {
        subOpen_ = true;
        confirming_ = false;
        // Read once each time the box opens, and handed to every SaveToSlot.
        slots_ = ReadSlotList();
        // The slot of the game, or the first one for a game never saved.
        CursorFrame& frame = cursor.Current();
        // A negative slot, a game never saved, starts on the first slot.
        frame.row = std::clamp(Progress().SaveSlot, 0, kSaveSlotCount - 1);
        // The cursor row heads the page unless that would leave the page short, where the top
        // stops at kSaveSlotCount - kSlotRowsShown.
        listTop_ = std::min(frame.row, kSaveSlotCount - kSlotRowsShown);
        frame.x = kSlotListX;
        frame.y = kSlotListY + kMenuRow * (frame.row - listTop_);
    }
    if (confirming_)
        SaveConfirmation();
    else
        SaveList();
}

void cMapMenuScene::SaveList() {
    cPad& pad = Pad();
    cMenuCursor& cursor = MenuCursor();
    cursor.MoveList(pad, listTop_, kSlotListY, kMenuRow, kSlotListX, kSlotRowsShown, kSaveSlotCount, true);
    PlayCursorClick(pad, kCursorHorizontal | kCursorVertical);
    if (pad.buttons & kButtonDecide) {
        PlaySystemSound(kSoundDecide);
        // Kept for the save and for the dim cursor drawn beside the confirmation.
        listFrame_ = cursor.Current();
        cursor.Push(false);
        // The confirmation starts on its second line, the one that does not save.
        cursor.Current().row = 1;
        confirming_ = true;
        return;
    }
    if (pad.buttons & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        // Cancel on the list closes the whole save box.
        BackToMenu();
        return;
    }
    DrawSlots();
    DrawAccessory(BackBuffer(), cursor.Current().x, cursor.Current().y, accessory::kListCursor);
}

void cMapMenuScene::SaveConfirmation() {
    cPad& pad = Pad();
    cMenuCursor& cursor = MenuCursor();
    const std::vector<std::string> texts = Texts({kSaveText, kDoNotSaveText});
    int x = 0, y = 0;
    BoxPosition(texts, x, y);
    cursor.MoveGrid(pad, x, y, 0, kMenuRow, 1, 2);
    PlayCursorClick(pad, kCursorVertical);
    if (pad.buttons & (kButtonDecide | kButtonCancel)) {
        // Cancel closes only the confirmation, as not saving does; both return to the slot list.
        if (!(pad.buttons & kButtonDecide)) {
            PlaySystemSound(kSoundCancel);
        } else if (cursor.Current().row == 0) {
            cProgress& progress = Progress();
            // Recorded before the save so the saved game knows its slot; it stays set even when
            // the write fails, and the saved sound plays only on success.
            progress.SaveSlot = listFrame_.row;
            if (SaveToSlot(progress, listFrame_.row, slots_)) PlaySystemSound(kSoundSaved);
        } else {
            PlaySystemSound(kSoundDecide);
        }
        // Restores the slot list's frame, and the list stays open.
        cursor.Pop(PopMode::kKeep);
        confirming_ = false;
        return;
    }
    DrawSlots();
    DrawAccessory(BackBuffer(), listFrame_.x, listFrame_.y, accessory::kInactiveCursor);
    DrawBox(texts, true);
}

void cMapMenuScene::DrawSlots() {
    DDSURFACEDATA* back = BackBuffer();
    DDFill(back, 16);
    DrawSlotList(back, kSlotListX, kSlotListY, listTop_, kSlotRowsShown, slots_);
    AnimatePalette();
}

void cMapMenuScene::AutoSave() {
    cPad& pad = Pad();
    cMenuCursor& cursor = MenuCursor();
    cProgress& progress = Progress();
    // With no slot the box is a single notice, the cursor does not move, and Decide or Cancel just
    // close it.
    const bool noSlot = progress.SaveSlot < 0;
    const std::vector<std::string> texts = noSlot ? Texts({kNoSlotText}) : Texts({kAutoSaveOnText, kAutoSaveOffText});
    int x = 0, y = 0;
    BoxPosition(texts, x, y);
    if (!subOpen_) {
        subOpen_ = true;
        // The cursor starts on the line matching the current setting.
        cursor.Current().row = progress.AutoSave != 0 ? 0 : 1;
    }
    if (!noSlot) {
        cursor.MoveGrid(pad, x, y, 0, kMenuRow, 1, 2);
        PlayCursorClick(pad, kCursorVertical);
    }
    if (pad.buttons & kButtonDecide) {
        PlaySystemSound(kSoundDecide);
        if (!noSlot && cursor.Current().row == 0) {
            // Switched on before the save, so that the saved game keeps
            // saving itself when it is continued.
            progress.AutoSave = 1;
            // Saves to the game's own slot; switching off saves nothing.
            SaveToSlot(progress, progress.SaveSlot, slots_);
        } else if (!noSlot) {
            progress.AutoSave = 0;
        }
        BackToMenu();
        return;
    }
    if (pad.buttons & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        BackToMenu();
        return;
    }
    DrawMenu();
    DrawBox(texts, !noSlot);
}

void cMapMenuScene::ToTitle() {
    cPad& pad = Pad();
    cMenuCursor& cursor = MenuCursor();
    const std::vector<std::string> texts = Texts({kToTitleText, kStayText});
    int x = 0, y = 0;
    BoxPosition(texts, x, y);
    if (!subOpen_) {
        subOpen_ = true;
        // Starts on the line that stays, so a quick Decide does not leave the game.
        cursor.Current().row = 1;
    }
    cursor.MoveGrid(pad, x, y, 0, kMenuRow, 1, 2);
    PlayCursorClick(pad, kCursorVertical);
    // Only Decide on the first line goes to the title; Decide on the second and Cancel both return
    // to the menu.
    if ((pad.buttons & kButtonDecide) && cursor.Current().row == 0) {
        PlaySystemSound(kSoundDecide);
        Leave(SCENE_TITLE);
        return;
    }
    if (pad.buttons & (kButtonDecide | kButtonCancel)) {
        PlaySystemSound((pad.buttons & kButtonDecide) ? kSoundDecide : kSoundCancel);
        BackToMenu();
        return;
    }
    DrawMenu();
    DrawBox(texts, true);
}

}  // namespace qm
