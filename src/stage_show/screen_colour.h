// The tint laid over the whole stage picture by "画面の色を変更": a colour
// growing to its strength, repeated, or faded out again.
#pragma once

#include <cstdint>

#include "gfx/display.h"

namespace qm {

struct ScreenColourChange {
    int32_t red = 0, green = 0, blue = 0;
    int32_t level = 0;  // percent
    bool fadeOut = false;
    int32_t frames = 0;  // the change's time
    bool repeat = false;
    int32_t runs = 0;
};

class ScreenColour {
public:
    // A new change; a fade-out with no tint in effect does nothing.
    void Start(const ScreenColourChange& change);
    // The strength this frame as an alpha (255: no tint), or -1 when no
    // tint is drawn; advances the change unless `frozen`.
    int32_t Step(bool frozen);
    void Reset() { *this = ScreenColour(); }

    bool active = false;
    ScreenColourChange change;
    int32_t counter = 0;
    int32_t runCounter = 0;
    int32_t alpha = 255;  // as last drawn
    bool tinted = false;  // a change was started in this stage
    // The fade-out's start and its colour.
    int32_t fadeFrom = 255;
    int32_t previousRed = 0, previousGreen = 0, previousBlue = 0, previousLevel = 0;
    // The colour drawn this frame.
    int32_t drawnRed = 0, drawnGreen = 0, drawnBlue = 0;
};

// The 8-bit screen's tint: every entry of the loaded palette mixed with
// the colour, the entry weighing alpha / 256. Alpha 255 (no tint) gives the
// loaded palette itself, so a tint that has faded out leaves no trace.
Palette TintedPalette(const Palette& loaded, int32_t alpha, int32_t red, int32_t green, int32_t blue);

}  // namespace qm
