// Putting a glyph's ink onto a surface: what the system text renderer does
// when it writes a character into a surface or a cache cell.
#pragma once

#include <cstdint>

#include "gfx/glyph_source.h"
#include "gfx/surface.h"
#include "platform/port.h"

namespace qm {

// The part both rectangles cover; empty (width or height 0) when none.
Rect Intersection(const Rect& a, const Rect& b);

// Writes the ink of `glyph`, its top-left corner at (x, y), in `colour`
// (the font's text colour as PalNumToRGB gives it: ARGB with
// Direct3D, the screen's packed value with DirectDraw, the palette index
// itself on the 8-bit screen, where no nearest-colour search can pick a
// neighbouring entry). Nothing lands outside `clip` or the surface.
void PaintGlyph(DDSURFACEDATA* surface, int x, int y, const GlyphCell& glyph, uint32_t colour, const Rect& clip);

}  // namespace qm
