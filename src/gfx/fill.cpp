/*
 * Fills rectangles of a surface with a palette colour, an RGB colour or the transparent value.
 * Each entry point funnels into FillSurface, which resolves and clips the target first. With
 * DirectDraw, the packed screen value is written at once. With Direct3D, a fill joins the open
 * fill batch when there is one; otherwise it is written at once as ARGB. DrawBatchedFill later
 * blends each queued fill over its target.
 */
#include "gfx/clip.h"
#include "gfx/draw.h"
#include "gfx/draw_engine.h"
#include "gfx/palette.h"
#include "gfx/pixel_copy.h"
#include "gfx/surface_access.h"

namespace qm {

namespace {

// `colour`: ARGB with Direct3D, the packed screen value with DirectDraw.
bool FillSurface(DDSURFACEDATA* dst, int x, int y, int width, int height, uint32_t colour, bool batchable = true) {
    Display& d = TheDisplay();
    if (!d.CanDraw() || !dst) return false;
    // Clipping uses the resolved surface's size, not the size of the surface the caller passed.
    DDSURFACEDATA* target = DrawTarget(d, dst);
    PixelPlane* plane = PlaneOf(target);
    if (!plane || !ClipRect(x, y, width, height, target->width, target->height)) return false;
    if (!d.IsDirect3D()) {
        plane->FillRect(x, y, width, height, colour);
        return true;
    }
    // Batched fills are blended later, so a fill with alpha 0 would change nothing; transparent
    // fills pass batchable = false and are always written at once.
    if (batchable && !d.fillBatches.empty()) {
        d.fillBatches.back().fills.push_back({target, x, y, width, height, colour});
        return true;
    }
    // The device clears a target's rectangle to the colour, alpha included;
    // the processor does the same on other textures.
    plane->FillRect(x, y, width, height, EncodeArgb(plane->Format(), colour));
    return true;
}

}  // namespace

void DrawBatchedFill(const BatchedFill& fill) {
    if (PixelPlane* plane = PlaneOf(fill.target)) BlendRect(*plane, fill.x, fill.y, fill.width, fill.height, fill.argb);
}

bool DDFillRect(DDSURFACEDATA* dst, int x, int y, int width, int height, uint32_t paletteNumber) {
    return FillSurface(dst, x, y, width, height, PalNumToRGB(paletteNumber));
}

bool DDFillRectRGB(DDSURFACEDATA* dst, int x, int y, int width, int height, uint32_t rgb) {
    rgb &= 0x00FFFFFFu;
    // With Direct3D an opaque alpha is added, e.g. 0x12345678 masks to 0x00345678 and becomes
    // 0xFF345678.
    return FillSurface(dst, x, y, width, height, TheDisplay().IsDirect3D() ? 0xFF000000u | rgb : PackScreenRgb(rgb));
}

bool DDFillRectTransparent(DDSURFACEDATA* dst, int x, int y, int width, int height) {
    const Display& d = TheDisplay();
    return FillSurface(dst, x, y, width, height, d.IsDirect3D() ? 0u : d.screenTransmit, false);
}

bool DDFill(DDSURFACEDATA* dst, uint32_t paletteNumber) {
    DDSURFACEDATA* target = DrawTarget(TheDisplay(), dst);
    if (!target) return false;
    // Passes the caller's dst, not the resolved target, because FillSurface resolves it again.
    return DDFillRect(dst, 0, 0, target->width, target->height, paletteNumber);
}

}  // namespace qm
