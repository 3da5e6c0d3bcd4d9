/*
 * Clips a monochrome glyph cell against the clip rectangle and the target surface, then sets each
 * ink pixel in the remaining area to one packed colour. Pixels without ink are never written, so
 * the surface keeps its transparent background around the strokes.
 */
#include "gfx/glyph_paint.h"

#include <algorithm>

#include "gfx/display.h"
#include "gfx/surface_access.h"

namespace qm {

Rect Intersection(const Rect& a, const Rect& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    // Left and top are kept even when the result is empty, so loops over it run zero times;
    // {0,0,10,10} with {20,0,5,5} gives {20,0,0,0}.
    if (right <= left || bottom <= top) return {left, top, 0, 0};
    return {left, top, right - left, bottom - top};
}

void PaintGlyph(DDSURFACEDATA* surface, int x, int y, const GlyphCell& glyph, uint32_t colour, const Rect& clip) {
    Display& d = TheDisplay();
    if (!d.CanDraw()) return;
    DDSURFACEDATA* target = DrawTarget(d, surface);
    PixelPlane* plane = PlaneOf(target);
    if (!plane) return;
    // The glyph box is intersected last, so column - x and row - y below always fall inside the
    // cell.
    const Rect area = Intersection(Intersection(clip, {0, 0, target->width, target->height}),
                                   {x, y, glyph.width, glyph.height});
    // A texture keeps the colour in its own format; the DirectDraw value is
    // already in the screen's.
    const uint32_t packed = target->lpDT ? EncodeArgb(plane->Format(), colour) : colour;
    for (int row = area.y; row < area.y + area.height; ++row)
        for (int column = area.x; column < area.x + area.width; ++column)
            if (glyph.InkAt(column - x, row - y)) plane->Set(column, row, packed);
}

}  // namespace qm
