// The character effects that change the cell dot by dot.
#pragma once

#include <cstdint>

#include "stage_show/cell_pixels.h"

namespace qm {

// Each visible dot mixed towards palette colour `colour`: at strength 1-4
// the dot keeps 128, 64, 32 or 16 parts of 255 and the colour gives the
// rest, each channel truncated. On the 8-bit screen the dot's index is mixed
// with the colour's through the blending table once per strength step.
void TintCell(CellPixels& cell, int32_t strength, uint32_t colour);

// Squares of `side` dots from the cell's top-left corner, each visible dot
// taking the colour of its square's corner (its own where the corner is
// transparent); transparent dots stay so.
void MosaicCell(CellPixels& cell, int32_t side);

// Each visible dot becomes the per-channel average of the visible dots of
// the 2r x 2r box from (-r, -r) to (r - 1, r - 1) around it, with the
// colour `added` (0x00RRGGBB, a slot that adds) added to it, each channel
// kept to its maximum. On the 8-bit screen each visible dot is instead
// mixed r times with palette colour 31.
void BlurCell(CellPixels& cell, int32_t radius, uint32_t added = 0);

// The cell seen through a spherical lens of `radius` around the cell's
// dot (centreX, centreY), the eye `distance` away: a square of 2 x radius
// dots with the lens centre at (radius, radius). Dots outside the circle or
// whose source lies outside the cell are transparent; where the sphere
// would need a negative depth it is flat. A lens no nearer than its sphere
// shows nothing.
CellPixels LensCell(const CellPixels& cell, int32_t centreX, int32_t centreY, int32_t radius, int32_t distance);

// The cell turned by `degrees` about its centre into a square of `side`
// dots centred on it, by sine and cosine in 1/1024 steps, nearest dot.
CellPixels RotateCell(const CellPixels& cell, int32_t degrees, int32_t side);
// The cell stretched to width x height dots, nearest dot.
CellPixels StretchCell(const CellPixels& cell, int32_t width, int32_t height);

// The visible dots written at half strength over what is below.
void DrawHalfThrough(DDSURFACEDATA* target, const CellPixels& cell, int32_t x, int32_t y);

}  // namespace qm
