// The palette animation: the DirectDraw 8-bit display cycles the palette
// entries 208-239 in groups of four; Direct3D imitates the cycling with
// nine colour slots that tinted objects are drawn with.
#pragma once

#include <array>

#include "gfx/texture_stage.h"

namespace qm {

inline constexpr int kColourSlots = 9;
inline constexpr int kFirstCyclingEntry = 208;
inline constexpr int kCyclingEntries = 32;

// One value bouncing between 0 and 255 by a fixed step. A move that would
// reach 255 (rising) or 0 (falling) is not made; the value turns instead.
struct ColourCycle {
    int value = 0;
    bool rising = true;
    // One move; true when the value turned from falling to rising, which
    // completes a cycle.
    bool Advance(int step);
};

class cPaletteAnimation {
public:
    // One call of a frame: the 8-bit cycling when `paletteCycling` is on
    // and the display is DirectDraw at 8 bits, the colour slots with
    // Direct3D; nothing on other displays.
    void Step(bool paletteCycling, int colourCycleStep);

    // Slot 1-9: colour (alpha 255) and operation. Slot 0 is no tint.
    const ColourBlend& Slot(int slot) const;

    // The parts of a step, for each kind of display.
    void StepPaletteCycling();
    void StepColourSlots(int step);

private:
    int calls_ = 0;
    std::array<ColourCycle, kColourSlots> cycles_{};
    int phase_ = 0;  // of slot 9: red, green, blue, yellow
    std::array<ColourBlend, kColourSlots + 1> slots_{};
};

// The animation of the running game.
cPaletteAnimation& PaletteAnimation();
// One step with the project's settings; every scene that draws calls it
// once a frame.
void AnimatePalette();

}  // namespace qm
