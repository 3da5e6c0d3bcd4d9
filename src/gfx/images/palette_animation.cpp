/*
 * Steps the palette animation once a frame. On an 8-bit DirectDraw display, every sixth call
 * rotates each group of four entries in 208-239 of the displayed palette. Under Direct3D, nine
 * bouncing values become the tint colours of slots 1-9. The state lives in the one static
 * cPaletteAnimation, which AnimatePalette steps with the project's settings.
 */
#include "gfx/images/palette_animation.h"

#include <algorithm>

#include "data/project_settings.h"
#include "gfx/display.h"
#include "gfx/palette.h"

namespace qm {

namespace {
constexpr int kCallsPerCycleStep = 6;
constexpr int kCycleGroup = 4;
constexpr int kTop = 255;

uint32_t Opaque(int red, int green, int blue) {
    return 0xFF000000u | (uint32_t(red) << 16) | (uint32_t(green) << 8) | uint32_t(blue);
}
}  // namespace

// With step 100 from 200 rising, 300 reaches 255, so the value stays 200 and starts falling.
// Falling, it moves to 100; the next move would reach 0, so it stays 100, turns to rising and
// reports a completed cycle.
bool ColourCycle::Advance(int step) {
    if (rising) {
        if (value + step >= kTop)
            rising = false;
        else
            value += step;
        return false;
    }
    if (value - step <= 0) {
        rising = true;
        return true;
    }
    value -= step;
    return false;
}

void cPaletteAnimation::StepPaletteCycling() {
    // Calls 1-5 only count; the sixth resets the counter and turns the palette.
    if (++calls_ < kCallsPerCycleStep) return;
    calls_ = 0;
    // The displayed palette turns, not the loaded one: a scene fade sets
    // the display from the loaded palette and so starts the cycle afresh.
    Display& display = TheDisplay();
    Palette turned = display.displayPalette;
    for (int group = kFirstCyclingEntry; group < kFirstCyclingEntry + kCyclingEntries; group += kCycleGroup)
        std::rotate(turned.begin() + group, turned.begin() + group + 1, turned.begin() + group + kCycleGroup);
    DDSetPaletteEntries(turned, kFirstCyclingEntry, kCyclingEntries);
}

void cPaletteAnimation::StepColourSlots(int step) {
    // A step outside 0-255 would drive the colours out of their range.
    step = std::clamp(step, 0, kTop);
    // Shifted by one so that c[n] matches slot n; c[0] is never read.
    int c[kColourSlots + 1];
    for (int i = 0; i < kColourSlots; ++i) c[i + 1] = cycles_[static_cast<size_t>(i)].value;
    const uint32_t phaseColours[4] = {Opaque(c[9], 0, 0), Opaque(0, c[9], 0), Opaque(0, 0, c[9]),
                                      Opaque(c[9], c[9], 0)};
    // The slots take the values from before this step's moves, so the colours lag the cycles by
    // one move.
    slots_[1] = {Opaque(c[1], c[1], c[1]), TextureOp::Add};
    slots_[2] = {Opaque(c[2], c[2], c[2]), TextureOp::Subtract};
    slots_[3] = {Opaque(c[3], 0, 0), TextureOp::Add};
    slots_[4] = {Opaque(0, c[4], 0), TextureOp::Add};
    slots_[5] = {Opaque(0, 0, c[5]), TextureOp::Add};
    slots_[6] = {Opaque(c[6], c[6], 0), TextureOp::Add};
    // Blue is a quarter of red here; a value of 200 gives blue 50.
    slots_[7] = {Opaque(c[7], 0, c[7] / 4), TextureOp::Add};
    slots_[8] = {Opaque(c[8] / 4, 0, c[8]), TextureOp::Add};
    slots_[9] = {phaseColours[phase_], TextureOp::Add};
    for (int i = 0; i < kColourSlots; ++i) {
        bool completed = cycles_[static_cast<size_t>(i)].Advance(step);
        // Only the ninth cycle turns slot 9's phase, which runs red, green, blue, yellow and then
        // back to red.
        if (i == kColourSlots - 1 && completed) phase_ = (phase_ + 1) % 4;
    }
}

void cPaletteAnimation::Step(bool paletteCycling, int colourCycleStep) {
    const Display& display = TheDisplay();
    // Direct3D is checked first, so the 8-bit cycling runs only on a DirectDraw display.
    if (display.IsDirect3D())
        StepColourSlots(colourCycleStep);
    else if (display.bitsPerPixel == 8 && paletteCycling)
        StepPaletteCycling();
}

const ColourBlend& cPaletteAnimation::Slot(int slot) const {
    // Out-of-range slots clamp to the ends: -1 reads slot 0 (no tint) and 12 reads slot 9.
    return slots_[static_cast<size_t>(std::clamp(slot, 0, kColourSlots))];
}

cPaletteAnimation& PaletteAnimation() {
    static cPaletteAnimation animation;
    return animation;
}

void AnimatePalette() {
    const cProjectSettings& project = ProjectSettings();
    PaletteAnimation().Step(project.PaletteAnimation != 0, project.ColourCycleStep);
}

}  // namespace qm
