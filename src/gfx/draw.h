// Copies, fills and shapes, the Direct3D blend state and batches.
//
// Every copy and fill clips against both surfaces; nothing is drawn when
// the clipped rectangle is empty, and such a call returns false.
#pragma once

#include <cstdint>

#include "gfx/surface.h"
#include "gfx/texture_stage.h"

namespace qm {

// Copies width x height pixels from (srcX, srcY) of src to (x, y) of dst;
// with colourKey pixels of the transparent colour (Direct3D: alpha 0) are
// skipped.
bool DDBlt(DDSURFACEDATA* dst, int x, int y, int width, int height, DDSURFACEDATA* src, int srcX, int srcY,
           bool colourKey);
// A scaled copy with nearest-pixel sampling; a negative srcWidth or
// srcHeight mirrors, the source then running leftwards or upwards from
// srcX, srcY.
bool DDBltStretch(DDSURFACEDATA* dst, int x, int y, int width, int height, DDSURFACEDATA* src, int srcX, int srcY,
                  int srcWidth, int srcHeight, bool colourKey);
// DDBltStretch with the blend's vertex colour and colour operation
// (Direct3D); a plain copy with DirectDraw.
bool DDBltBlend(DDSURFACEDATA* dst, int x, int y, int width, int height, DDSURFACEDATA* src, int srcX, int srcY,
                int srcWidth, int srcHeight, bool colourKey, const ColourBlend& blend);
bool DDBltBlend(DDSURFACEDATA* dst, int x, int y, int width, int height, DDSURFACEDATA* src, int srcX, int srcY,
                bool colourKey, const ColourBlend& blend);

bool DDFillRect(DDSURFACEDATA* dst, int x, int y, int width, int height, uint32_t paletteNumber);
// Fills with an opaque 0x00RRGGBB colour.
bool DDFillRectRGB(DDSURFACEDATA* dst, int x, int y, int width, int height, uint32_t rgb);
bool DDFill(DDSURFACEDATA* dst, uint32_t paletteNumber);
// Fills with the transparent colour, which keyed copies skip (Direct3D:
// alpha 0). Never batched: a batched fill blends, and this one replaces.
bool DDFillRectTransparent(DDSURFACEDATA* dst, int x, int y, int width, int height);
// Four bands of the given thickness inside the rectangle, as one fill batch.
bool DDFrameRect(DDSURFACEDATA* dst, int x, int y, int width, int height, int thickness, uint32_t paletteNumber);
// A one-pixel circle outline by the midpoint rule; radius below 1 draws
// nothing.
bool DDCircle(DDSURFACEDATA* dst, int centreX, int centreY, int radius, uint32_t paletteNumber);
// The decimal digits of a non-negative value from a strip of ten digit
// images (digit k at srcX + k x digitWidth), moved right by the missing
// digits up to minDigits (half that when centred). Values of more than ten
// digits draw nothing.
bool DDDrawDigits(DDSURFACEDATA* dst, int x, int y, int digitWidth, int digitHeight, DDSURFACEDATA* src, int srcX,
                  int srcY, bool colourKey, int64_t value, int minDigits, bool centre);

// Direct3D blend state; no effect with DirectDraw.
void DDSetVertexColor(uint32_t argb);
void DDResetVertexColor();
void DDSetColorOp(TextureOp op);
void DDResetColorOp();
void DDSetAlphaOp(TextureOp op);
void DDSetAlphaOpTexture();

// Direct3D batches: copies are recorded until the batch ends. A sorted
// batch draws its copies grouped by source surface (and by source position
// when keyed so).
void DDBeginBatch(bool sorted, bool keyByPosition = false);
void DDEndBatch();
void DDBeginFillBatch();
void DDEndFillBatch();

// Direct3D: while on, draws aimed at "BackBuffer" go to "VirBackBuffer";
// switching it off copies "VirBackBuffer" onto "BackBuffer".
void DDUseVirtualBackBuffer(bool on);

// A copy cut into bands of `bandSize` rows (columns when `vertical`): even
// bands moved `offset` right (down), odd ones left (up), each showing the
// source band at the same place; a remainder smaller than a band is not
// drawn. Band size 0 is a plain copy.
bool DDBltSplit(DDSURFACEDATA* dst, int x, int y, int width, int height, int bandSize, int offset,
                DDSURFACEDATA* src, int srcX, int srcY, bool colourKey, bool vertical);

// Direct3D: lays the colour over the whole surface at opacity
// (255 - nAlpha) / 255; the rectangle arguments are not used.
bool DDChangeColor(DDSURFACEDATA* dst, int x, int y, int width, int height, int nAlpha, uint8_t red, uint8_t green,
                   uint8_t blue);

}  // namespace qm
