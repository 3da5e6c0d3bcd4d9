// What a font is made from: its face and sizes, its colours, and the
// images of its window and its icon letters.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/surface.h"

namespace qm {

struct FontDefinition {
    std::string faceName;  // CP932
    int glyphHeight = 0;   // pixels
    // The fixed step from one character to the next; 0 lays text out by
    // the widths of its characters.
    int advance = 0;
    int lineHeight = 0;
    uint32_t textColour = 241;  // palette number
    DDSURFACEDATA* windowImage = nullptr;
    int windowSetting = 1;  // thickness of the window's frame
    uint32_t windowColour = 240;
    DDSURFACEDATA* iconImage = nullptr;
    // Each character centred in its cell by its measured size, instead of
    // at the cell's corner.
    bool centreGlyphs = false;
    bool glyphCache = false;
};

}  // namespace qm
