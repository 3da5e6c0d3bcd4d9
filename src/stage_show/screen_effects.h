// The screen effects: the finished stage picture moved, shaken, split,
// waved, blinked, rotated, cut to a disc, zoomed, seen through a lens or
// made coarse, frame by frame as the effect's run says.
#pragma once

#include <cstdint>
#include <functional>

#include "stage_show/effect_run.h"

namespace qm {

struct DDSURFACEDATA;

enum ScreenEffectKind : int32_t {
    kScreenMove = 1,
    kScreenShakeAcross = 2,
    kScreenShakeUpDown = 3,
    kScreenSplitRows = 4,
    kScreenSplitColumns = 5,
    kScreenWaveRows = 6,
    kScreenWaveColumns = 7,
    kScreenBlink = 8,
    kScreenRotation = 9,
    kScreenIris = 10,
    kScreenZoom = 11,
    kScreenLens = 12,
    kScreenMosaic = 13,
};

// What a screen effect needs of the stage: the hero's centre on the
// screen, and the background layers drawn again over the picture.
struct ScreenEffectScene {
    int32_t heroX = 320;
    int32_t heroY = 240;
    std::function<void()> drawBackgrounds;
};

// Draws the running effect over the picture on the back buffer; unless
// `finalise`, the run then moves on. True when the effect has ended.
bool DrawScreenEffect(EffectRun& run, const PreparedEffects& effects, const ScreenEffectScene& scene,
                      bool finalise);

// The per-pixel kinds on their own, from `source` onto `target` (both 640
// x 480 of the same pixel format): the lens of eye distance `distance`
// about (centreX, centreY), and squares of side `side`.
void DrawLens(DDSURFACEDATA* target, DDSURFACEDATA* source, int32_t centreX, int32_t centreY, int32_t distance);
void DrawMosaic(DDSURFACEDATA* target, DDSURFACEDATA* source, int32_t side);
// The picture turned by `degrees` about the screen's centre.
void DrawRotated(DDSURFACEDATA* target, DDSURFACEDATA* source, double degrees);

}  // namespace qm
