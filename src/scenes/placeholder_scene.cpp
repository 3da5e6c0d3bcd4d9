#include "scenes/placeholder_scene.h"

#include <array>

#include "data/project_settings.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/game_fonts.h"
#include "gfx/surface_ops.h"
#include "gfx/images/fixed_surfaces.h"
#include "gfx/images/palette_animation.h"
#include "input/game_input.h"
#include "platform/frame_image.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"
#include "platform/window.h"
#include "shell/game.h"
#include "sound/sound_requests.h"

namespace qm {

namespace {
constexpr std::array<uint32_t, kSceneCount> kSceneColours = {
    0x203060,  // title
    0x206030,  // world map
    0x505020,  // world-map menu
    0x602040,  // challenge selection
    0x303030,  // stage play
    0x204848,  // options
};
// The scenes' names as the game's fonts draw them.
constexpr std::array<const char*, kSceneCount> kSceneNamesUtf8 = {
    "タイトル", "ワールドマップ", "マップメニュー", "チャレンジ選択", "ステージ", "オプション",
};
constexpr char kHelpUtf8[] = "決定：次の画面へ　取消：タイトルへ　Esc：終了";
constexpr uint16_t kDecide = 1;
constexpr uint16_t kCancel = 2;
constexpr int kSoundDecide = 1;
constexpr int kSoundCancel = 2;
constexpr int kSpriteSize = 32;
constexpr uint32_t kWindowColour = 240;

// The fixed images each scene loads when it begins.
std::span<const int> FixedImagesOf(int sceneIndex) {
    switch (sceneIndex) {
        case SCENE_TITLE: return fixed_loads::kTitle;
        case SCENE_WORLDMAP: return fixed_loads::kWorldMap;
        case SCENE_MAPMENU: return fixed_loads::kWorldMapMenu;
        case SCENE_CHALLENGE: return fixed_loads::kChallengeSelection;
        case SCENE_STAGE: return fixed_loads::StagePlay();
        default: return fixed_loads::kOptions;
    }
}

// The music kind of each scene; the stage asks for its own music when it
// sets itself up.
int MusicKindOf(int sceneIndex) {
    switch (sceneIndex) {
        case SCENE_TITLE: return kMusicTitle;
        case SCENE_WORLDMAP:
        case SCENE_MAPMENU: return kMusicWorldMap;
        case SCENE_CHALLENGE: return kMusicChallenge;
        case SCENE_OPTION: return kMusicOptions;
        default: return -1;
    }
}
}  // namespace

PlaceholderScene::PlaceholderScene(int sceneIndex) : cScene(sceneIndex) {
    handlers = {
        [this] { FadeIn(); },
        [this] { Running(); },
        [this] { FadeOut(); },
    };
    name_ = Utf8ToCp932(kSceneNamesUtf8[static_cast<size_t>(sceneIndex)]);
    help_ = Utf8ToCp932(kHelpUtf8);
    if (DDCreateSurface(&sprite_, kSpriteSize, kSpriteSize, true, false, DTMEMORYTYPE_VIDEO_RT, nullptr, false))
        PaintSprite();
}

PlaceholderScene::~PlaceholderScene() { DDReleaseSurface(&sprite_); }

// A small lopsided figure, so that mirrored copies can be told apart, on
// palette number 0: the transparent colour.
void PlaceholderScene::PaintSprite() {
    DDFill(&sprite_, 0);
    for (int row = 0; row < 16; ++row) DDFillRectRGB(&sprite_, 4, 8 + row, 2 + row, 1, 0xE04020);
    DDFillRectRGB(&sprite_, 4, 24, 20, 4, 0x40C0F0);
    DDFillRectRGB(&sprite_, 24, 4, 4, 24, 0xF0F0F0);
    sprite_.bLost = false;
}

void PlaceholderScene::Enter() {
    if (!LoadFixedSurfaces(FixedImagesOf(SceneIndex()))) PostToMainWindow(Message{WM_CLOSE, 0, 0});
    const int kind = MusicKindOf(SceneIndex());
    if (kind < 0) return;
    const cProjectSettings& settings = ProjectSettings();
    RequestSceneMusic(Game().lastMusic, settings.SceneMusic[static_cast<size_t>(kind)],
                      settings.SceneMusicLoop[static_cast<size_t>(kind)], kind);
}

// A text window as the menus frame theirs: the top-left part of the window
// image with a frame of the window colour outside it; in it the menu
// cursor, the frames drawn so far in the debug digits, and the icons.
void PlaceholderScene::DrawImages(DDSURFACEDATA* back) {
    DDSURFACEDATA* window = FixedSurfaceAt(fixed::kWindowImage);
    DDSURFACEDATA* cursor = FixedSurfaceAt(fixed::kAccessoryImage);
    DDSURFACEDATA* digits = FixedSurfaceAt(fixed::kDebugImage);
    DDSURFACEDATA* icons = FixedSurfaceAt(fixed::kSymbolImage);
    if (!window || !cursor || !digits || !icons) return;
    DDBlt(back, 24, 424, 592, 40, window, 0, 0, true);
    DDFrameRect(back, 23, 423, 594, 42, 1, kWindowColour);
    DDBlt(back, 32, 436, 16, 16, cursor, 64, 0, true);
    DDDrawDigits(back, 56, 440, 8, 8, digits, 0, 0, true, frames_, 8, false);
    DDBlt(back, 160, 436, icons->width, 16, icons, 0, 0, true);
}

// The scene's name in the 32-dot font and what the buttons do in the
// 16-dot one, each in a font window.
void PlaceholderScene::DrawTexts(DDSURFACEDATA* back) {
    std::array<Font, kGameFontCount>& fonts = GameFonts();
    if (fonts[2].Created()) fonts[2].DrawTextWindow(back, 40, 76, 0, 0, name_, 8);
    if (fonts[1].Created()) fonts[1].DrawTextWindow(back, 40, 272, 0, 0, help_, 8);
}

void PlaceholderScene::Draw() {
    DDSURFACEDATA* back = &TheDisplay().backBuffer;
    int index = SceneIndex();
    DDFillRectRGB(back, 0, 0, FrameImage::kWidth, FrameImage::kHeight, kSceneColours[index]);
    // One bar per scene index, the current one lit.
    for (int slot = 0; slot < kSceneCount; ++slot)
        DDFillRectRGB(back, 40 + slot * 96, 40, 80, 24, slot == index ? 0xF0F0F0 : 0x707070);
    // A block that sweeps across once a second at 60 frames per second.
    int x = (frames_ * 8) % (FrameImage::kWidth + 64) - 64;
    DDFillRectRGB(back, x, 220, 64, 40, 0xF0C040);

    if (sprite_.bLost) PaintSprite();
    // A row of keyed copies bobbing in a wave, as one batch.
    DDBeginBatch(true);
    for (int i = 0; i < 16; ++i) {
        int bob = ((frames_ + i * 4) % 32 < 16) ? (frames_ + i * 4) % 16 : 16 - (frames_ + i * 4) % 16;
        DDBlt(back, 40 + i * 36, 120 + bob, kSpriteSize, kSpriteSize, &sprite_, 0, 0, true);
    }
    DDEndBatch();
    // Scaled copies, the second mirrored both ways.
    DDBltStretch(back, 60, 300, 96, 96, &sprite_, 0, 0, kSpriteSize, kSpriteSize, true);
    DDBltStretch(back, 180, 300, 96, 96, &sprite_, kSpriteSize - 1, kSpriteSize - 1, -kSpriteSize, -kSpriteSize,
                 true);
    // A tinted, half-transparent copy (plain with DirectDraw).
    DDBltBlend(back, 300, 300, 96, 96, &sprite_, 0, 0, kSpriteSize, kSpriteSize, true,
               ColourBlend{0x8060FF60, TextureOp::Modulate});
    // Frames and circles take palette numbers: their colours come from
    // the project's palette image.
    DDFrameRect(back, 430, 290, 160, 116, 4, 255);
    DDCircle(back, 510, 348, 20 + frames_ % 32, 255);
    DrawImages(back);
    DrawTexts(back);
    AnimatePalette();
    ++frames_;
}

void PlaceholderScene::FadeIn() {
    Draw();
    cScene::FadeIn();
}

void PlaceholderScene::Running() {
    Draw();
    uint16_t buttons = Pad().buttons;
    if (buttons & kDecide) {
        PlaySystemSound(kSoundDecide);
        Leave((SceneIndex() + 1) % kSceneCount);
    } else if ((buttons & kCancel) && SceneIndex() != SCENE_TITLE) {
        PlaySystemSound(kSoundCancel);
        Leave(SCENE_TITLE);
    }
}

void PlaceholderScene::FadeOut() {
    Draw();
    cScene::FadeOut();
}

}  // namespace qm
