/*
 * Runs one whole-screen tint at a time. Start takes a change, and Step, called once a frame, turns
 * it into the alpha to draw; TintedPalette applies that alpha to an 8-bit palette.
 */
#include "stage_show/screen_colour.h"

#include <algorithm>
#include <cmath>

namespace qm {

void ScreenColour::Start(const ScreenColourChange& next) {
    if (next.fadeOut && !tinted) return;
    previousRed = change.red;
    previousGreen = change.green;
    previousBlue = change.blue;
    previousLevel = change.level;
    const int32_t shown = alpha;
    change = next;
    // A fade-out keeps the replaced tint's colour and level and fades from the alpha last shown;
    // with zero frames it starts at 255, so it ends untinted at once.
    if (next.fadeOut) {
        change.red = previousRed;
        change.green = previousGreen;
        change.blue = previousBlue;
        change.level = previousLevel;
        fadeFrom = next.frames == 0 ? 255 : shown;
    } else {
        alpha = 255;
    }
    counter = 0;
    runCounter = 0;
    active = true;
    tinted = true;
}

int32_t ScreenColour::Step(bool frozen) {
    if (!active) return -1;
    const double t = change.frames;
    // Level 100 gives a full strength of 255, which is alpha 0. Level 50 over 30 frames at counter
    // 15 gives alpha trunc(255 − 63.75) = 191.
    const double full = 2.55 * change.level;
    const double strength = t == 0 ? full : full * counter / t;
    drawnRed = change.red;
    drawnGreen = change.green;
    drawnBlue = change.blue;
    int32_t drawn = 255;
    if (change.repeat) {
        if (counter < change.frames) {
            drawn = static_cast<int32_t>(std::trunc(255 - strength));
        } else {
            // A runs value of 0 ends after one pass, the same as runs 1.
            counter = -1;  // back to 0 below
            if (++runCounter >= change.runs) active = false;
        }
    } else if (change.fadeOut) {
        // A fade of no time shows its end at once and ends.
        const double share = t == 0 ? 1 : counter / t;
        drawn = static_cast<int32_t>(std::trunc(share * (255 - fadeFrom) + fadeFrom));
        if (counter >= change.frames) active = false;
    } else {
        drawn = static_cast<int32_t>(std::trunc(255 - strength));
        if (counter >= change.frames) {
            // The tint holds at its strength; with no strength it is over.
            if (change.level == 0) active = false;
            alpha = drawn;
            return drawn;
        }
    }
    alpha = drawn;
    // Frozen frames hold the counter, but the −1 left by a finished repeat pass still returns to
    // 0.
    if (!frozen || counter < 0) ++counter;
    return drawn;
}

Palette TintedPalette(const Palette& loaded, int32_t alpha, int32_t red, int32_t green, int32_t blue) {
    if (alpha >= 255) return loaded;
    const int32_t a = std::clamp(alpha, 0, 255);
    auto mix = [a](int32_t colour, uint8_t entry) {
        // Alpha 128 mixing colour 255 with entry 0 gives 127.
        return static_cast<uint8_t>((colour * (256 - a) + entry * a) >> 8);
    };
    Palette tinted = loaded;
    for (PaletteEntry& entry : tinted) {
        entry.red = mix(red, entry.red);
        entry.green = mix(green, entry.green);
        entry.blue = mix(blue, entry.blue);
    }
    return tinted;
}

}  // namespace qm
