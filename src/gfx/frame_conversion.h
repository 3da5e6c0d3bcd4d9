// Turning a back buffer into the port's frame.
#pragma once

#include "gfx/display.h"
#include "platform/frame_image.h"

namespace qm {

// The back buffer as 0x00RRGGBB pixels; palette indices through `palette`
// (the palette the screen shows). Pixels beyond the back buffer stay black.
void ConvertToFrame(const PixelPlane& backBuffer, const Palette& palette, FrameImage& frame);

}  // namespace qm
