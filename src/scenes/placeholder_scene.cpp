#include "scenes/placeholder_scene.h"

#include <array>

#include "app/game.h"
#include "app/game_input.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "platform/frame_image.h"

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
constexpr uint16_t kDecide = 1;
constexpr uint16_t kCancel = 2;
}  // namespace

PlaceholderScene::PlaceholderScene(int sceneIndex) : cScene(sceneIndex) {
    handlers = {
        [this] { FadeIn(); },
        [this] { Running(); },
        [this] { FadeOut(); },
    };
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
    ++frames_;
}

void PlaceholderScene::FadeIn() {
    Draw();
    cScene::FadeIn();
}

void PlaceholderScene::Running() {
    Draw();
    uint16_t buttons = Pad().buttons;
    if (buttons & kDecide)
        Leave((SceneIndex() + 1) % kSceneCount);
    else if ((buttons & kCancel) && SceneIndex() != SCENE_TITLE)
        Leave(SCENE_TITLE);
}

void PlaceholderScene::FadeOut() {
    Draw();
    cScene::FadeOut();
}

}  // namespace qm
