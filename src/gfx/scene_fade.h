// The whole-screen scene fades. Each direction keeps its progress angle
// between calls; one call draws the current step and returns true on the
// call that completes the fade. The change follows a sine, slow near the
// picture and fast near the colour.
#pragma once

#include <cstdint>

#include "gfx/display.h"

namespace qm {

bool DDFadeOut(Palette& palette, int firstEntry, int lastEntry, uint8_t red, uint8_t green, uint8_t blue, int step,
               const Palette& sourcePalette, bool finishNow);
bool DDFadeIn(Palette& palette, int firstEntry, int lastEntry, uint8_t red, uint8_t green, uint8_t blue, int step,
              const Palette& sourcePalette, bool finishNow);

// DirectDraw at 16 or 32 bits: every pixel of dst becomes, per channel,
// (colour x (256 - k) + src pixel x k) >> 8, over dst's size.
bool DDFade_UnPal(DDSURFACEDATA* dst, int k, uint8_t red, uint8_t green, uint8_t blue, DDSURFACEDATA* src);

}  // namespace qm
