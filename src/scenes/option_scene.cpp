/*
 * The options screen is drawn once into an off-screen 640×480 surface and copied to the back
 * buffer every frame. It is redrawn only when a value changes or the surface reports itself lost.
 * Input works in two modes switched by editing_: first a row is chosen, then that row's number is
 * stepped with up and down. FieldOf gives the number a code edits and its range, SteppedValue
 * wraps it, and Apply pushes palette and volume changes out at once. Leaving hands the music
 * switch to the window thread and writes the options file.
 */
#include "scenes/option_scene.h"

#include "data/cp932_text.h"
#include "data/game_path.h"
#include "data/project_paths.h"
#include "data/project_settings.h"
#include "gfx/draw.h"
#include "gfx/images/fixed_surfaces.h"
#include "gfx/images/palette_animation.h"
#include "gfx/images/palette_variant.h"
#include "gfx/surface_ops.h"
#include "input/game_input.h"
#include "menus/dialog_requests.h"
#include "menus/menu_drawing.h"
#include "menus/menu_support.h"
#include "platform/window.h"
#include "report/guarded.h"
#include "shell/game.h"
#include "shell/menu_cursor.h"
#include "sound/sound_requests.h"
#include "sound/sound_system.h"

namespace qm {

namespace {
constexpr int kMenuX = 48;
constexpr int kMenuY = 96;
constexpr int kTextX = 64;
constexpr int kValueX = 208;
// The value cursor sits just left of the values column at kValueX.
constexpr int kValueCursorX = 192;

// System sound numbers passed to PlaySystemSound.
enum MenuSound : int { kSoundDecide = 1, kSoundCancel = 2 };
}  // namespace

// The default branch leaves value null, so the name, the way back and any unknown code have no
// field; callers test field.value before editing through it.
OptionField FieldOf(cOption& options, int code) {
    switch (code) {
        case kOptionPalette: return {&options.PaletteVariant, 0, kMaxPaletteVariant};
        case kOptionMusic: return {&options.MusicOn, 0, 1};
        case kOptionVolume: return {&options.SeVolume, 0, kMaxEffectVolumeStep};
        case kOptionRankingMode: return {&options.RankingMode, 0, kMaxRankingMode};
        default: return {};
    }
}

// Up is tested first, so holding both raises the value. Wrapping jumps to the other end: value 3
// with maximum 3 and up gives 4, which returns the minimum 0; value 0 with minimum 0 and down
// gives -1, which returns the maximum.
int32_t SteppedValue(int32_t value, uint16_t directions, int32_t minimum, int32_t maximum) {
    if (directions & kDirectionUp)
        ++value;
    else if (directions & kDirectionDown)
        --value;
    if (value > maximum) return minimum;
    if (value < minimum) return maximum;
    return value;
}

cOptionScene::cOptionScene() : cScene(SCENE_OPTION) {
    // Listed in the same order as State's kFadeIn, kMenu, kFadeOut.
    handlers = {
        [this] { FadeIn(); },
        [this] { Menu(); },
        [this] { FadeOut(); },
    };
}

cOptionScene::~cOptionScene() { DDReleaseSurface(&screen_); }

void cOptionScene::Enter() {
    RequestMusicOfKind(kMusicOptions);
    if (!LoadSceneImages(fixed_loads::kOptions)) return;
    MenuCursor().Reset();
    // codes_ holds only the enabled codes, so a row number is not a code; rows map to codes
    // through codes_.
    codes_ = EnabledCodes(ProjectSettings().OptionMenu);
    // Without the off-screen surface there is nothing to present, so the game is asked to close
    // instead.
    if (!DDCreateSurface(&screen_, 640, 480, false, false, DTMEMORYTYPE_VIDEO_RT, nullptr, false)) return RequestClose();
    DrawScreen();
}

void cOptionScene::DrawScreen() {
    const cProjectSettings& settings = ProjectSettings();
    const cOption& options = Options();
    DDSURFACEDATA* screen = &screen_;
    DDFill(screen, 16);
    DrawFramedBox(screen, 1, 1, 638, 478);
    // Entry 5 of TitleMenu is the title's options entry, used as this screen's heading.
    const std::string& title = GuardedAt(settings.TitleMenu, 5).Text;
    // The heading is centred on x = 320 at 16 dots per character: four characters start at 320 −
    // 64 = 256.
    DrawLargeText(screen, 320 - 16 * static_cast<int>(CharacterCount(title)), 32, title);
    for (size_t row = 0; row < codes_.size(); ++row) {
        const int code = codes_[row];
        // Rows are spaced kMenuRow apart from kMenuY, the same grid ChooseEntry gives the cursor.
        const int y = kMenuY + kMenuRow * static_cast<int>(row);
        DrawMenuText(screen, kTextX, y, GuardedAt(settings.OptionMenu, code).Text);
        switch (code) {
            case kOptionPalette: DrawMenuText(screen, kValueX, y, std::to_string(options.PaletteVariant)); break;
            case kOptionMusic: DrawMenuText(screen, kValueX, y, options.MusicOn != 0 ? "ON" : "OFF"); break;
            case kOptionVolume: DrawMenuText(screen, kValueX, y, std::to_string(options.SeVolume)); break;
            case kOptionRankingMode:
                // The ranking mode is shown as its name, looked up by number in RankingModes.
                DrawMenuText(screen, kValueX, y, GuardedAt(settings.RankingModes, options.RankingMode));
                break;
            case kOptionName: DrawMenuText(screen, kValueX, y, options.FixedName, true); break;
            default: break;
        }
    }
    // Marks the surface current so Present stops redrawing it.
    screen_.bLost = false;
}

void cOptionScene::Present() {
    // A lost surface is rebuilt before it is copied, so the frame never shows stale contents.
    if (screen_.bLost) DrawScreen();
    DDBlt(BackBuffer(), 0, 0, 640, 480, &screen_, 0, 0, false);
    AnimatePalette();
}

void cOptionScene::FadeIn() {
    Present();
    cScene::FadeIn();
}

void cOptionScene::Menu() {
    if (editing_)
        EditValue();
    else
        ChooseEntry();
}

void cOptionScene::ChooseEntry() {
    cPad& pad = Pad();
    cMenuCursor& cursor = MenuCursor();
    // One column with one row per enabled code, laid on the same grid that DrawScreen uses.
    cursor.MoveGrid(pad, kMenuX, kMenuY, 0, kMenuRow, 1, static_cast<int>(codes_.size()));
    PlayCursorClick(pad, kCursorVertical);
    if (pad.buttons & kButtonDecide) {
        PlaySystemSound(kSoundDecide);
        editedCode_ = codes_[static_cast<size_t>(cursor.Current().row)];
        const OptionField field = FieldOf(Options(), editedCode_);
        // Only numeric options enter edit mode. The old value is kept so that cancel can restore
        // it, and the list cursor is pushed so the value cursor can work on its own.
        if (field.value) {
            oldValue_ = *field.value;
            cursor.Push(true);
            editing_ = true;
        } else if (editedCode_ == kOptionName) {
            // The name is asked for in a dialog, and the whole screen is then redrawn to show the
            // new name.
            AskForName(Options().FixedName);
            DrawScreen();
            Present();
        } else {
            // Any other code, the way back included, returns to the title.
            Leave(SCENE_TITLE);
        }
        // Nothing is drawn on a frame whose choice was taken.
        return;
    }
    if (pad.buttons & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        Leave(SCENE_TITLE);
        return;
    }
    Present();
    DrawAccessory(BackBuffer(), cursor.Current().x, cursor.Current().y, accessory::kListCursor);
}

void cOptionScene::EditValue() {
    cPad& pad = Pad();
    cMenuCursor& cursor = MenuCursor();
    const OptionField field = FieldOf(Options(), editedCode_);
    // field.value is not null here, because editing_ is set only for codes whose FieldOf gave a
    // value.
    const int32_t stepped = SteppedValue(*field.value, pad.directions, field.minimum, field.maximum);
    // Only an actual change is applied and redrawn, so a frame with no step costs no redraw.
    if (stepped != *field.value) {
        *field.value = stepped;
        Apply(editedCode_);
        DrawScreen();
    }
    PlayCursorClick(pad, kCursorVertical);
    if (pad.buttons & kButtonDecide) {
        PlaySystemSound(kSoundDecide);
        // Pop with kKeep returns the cursor to the list row it was pushed from.
        cursor.Pop(PopMode::kKeep);
        editing_ = false;
        return;
    }
    if (pad.buttons & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        *field.value = oldValue_;
        Apply(editedCode_);
        cursor.Pop(PopMode::kKeep);
        editing_ = false;
        DrawScreen();
        return;
    }
    Present();
    DDSURFACEDATA* back = BackBuffer();
    // While editing, the row cursor is drawn inactive and the active cursor sits beside the value.
    DrawAccessory(back, cursor.Current().x, cursor.Current().y, accessory::kInactiveCursor);
    DrawAccessory(back, kValueCursorX, cursor.Current().y, accessory::kListCursor);
}

// The palette and the volume change at once; the rest when they are used.
void cOptionScene::Apply(int code) {
    const cOption& options = Options();
    if (code == kOptionPalette) LoadPaletteVariant(options.PaletteVariant);
    if (code == kOptionVolume) Sound().effects.SetAllVolumes(EffectVolumeOfStep(options.SeVolume));
}

void cOptionScene::Leaving() {
    // The switch is read now and captured by value, so the lambda never reads the options on the
    // window thread. If there is no main window, the switch is not applied.
    const bool musicOn = Options().MusicOn != 0;
    if (Window* window = MainWindow()) window->RunOnWindowThread([musicOn] { ApplyMusicSwitch(Sound().music, musicOn); });
    // The next scene's piece starts afresh, even the one that played before.
    Game().lastMusic = LastMusicRequest{};
    // A failed write is not reported: the options stay for this run.
    if (const std::optional<std::filesystem::path> file = ResolveGamePath(paths::kOptions, PathSource::Program))
        Options().Save(*file);
}

}  // namespace qm
