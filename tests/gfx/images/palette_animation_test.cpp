/*
 * Tests ColourCycle, a value that bounces between 0 and 240 by a step, and cPaletteAnimation,
 * which builds tint slots from that value and rotates palette entries on an 8-bit display. Each
 * StepColourSlots call builds the slots from the value before advancing it, so the slots read
 * after call n show the value after n - 1 steps. In the tests below, Step rotates the display
 * palette only on 8-bit DirectDraw with the switch on, and moves the slots only under Direct3D.
 */
#include "gfx/images/palette_animation.h"

#include <gtest/gtest.h>

#include "gfx/gfx_fixture.h"

namespace qm::test {
namespace {

TEST(ColourCycleTest, WithStep16TheValueTurnsAtBothEndsAndRepeatsEvery30Calls) {
    ColourCycle cycle;
    std::vector<int> values;
    int completed = 0;
    for (int call = 0; call < 80; ++call) {
        values.push_back(cycle.value);
        // Advance returns true on the call that completes a cycle. Summing it counts completions,
        // here on calls 30 and 60 of 80.
        completed += cycle.Advance(16);
    }
    // 0, 16, .., 240, then 240 again while turning.
    for (int i = 0; i <= 15; ++i) EXPECT_EQ(values[static_cast<size_t>(i)], 16 * i) << i;
    EXPECT_EQ(values[16], 240);
    // Down to 16, 16 again while turning, then up.
    EXPECT_EQ(values[30], 16);
    EXPECT_EQ(values[31], 16);
    EXPECT_EQ(values[32], 32);
    // From index 31 each period of 30 holds 16, fourteen steps up to 240, 240 again, and fourteen
    // steps down to 16. Index 0, value 0, lies before the first period because the bottom turn
    // happens at 16.
    for (size_t i = 31; i + 30 < values.size(); ++i) EXPECT_EQ(values[i], values[i + 30]) << i;
    EXPECT_EQ(completed, 2);
}

TEST(ColourCycleTest, StepsOutsideTheColourRangeKeepTheSlotsInIt) {
    // A negative step, a zero step and one larger than the whole range; slot 1 must stay opaque
    // and grey under each.
    for (int step : {-16, 0, 300}) {
        cPaletteAnimation animation;
        for (int call = 0; call < 40; ++call) {
            animation.StepColourSlots(step);
            uint32_t argb = animation.Slot(1).argb;
            EXPECT_EQ(argb >> 24, 0xFFu);
            EXPECT_EQ(argb & 0xFF, (argb >> 8) & 0xFF) << "slot 1 stays grey";
        }
    }
}

TEST(PaletteAnimationTest, SlotsAreBuiltFromTheValuesBeforeTheyMove) {
    cPaletteAnimation animation;
    EXPECT_EQ(animation.Slot(0).argb, 0xFFFFFFFFu) << "slot 0 is no tint";
    animation.StepColourSlots(16);
    // The first call builds from the starting value 0 before moving it, so slot 1 is opaque black.
    EXPECT_EQ(animation.Slot(1).argb, 0xFF000000u);
    for (int call = 0; call < 4; ++call) animation.StepColourSlots(16);
    // The fifth call built the slots from 64.
    EXPECT_EQ(animation.Slot(1).argb, 0xFF404040u);
    // Slots 1 and 2 hold the same grey 0x40 and differ only in colourOp. Slots 3 to 6 carry the
    // value in red, green, blue and red plus green. Slots 7 and 8 add a quarter of it (64 / 4 =
    // 16, 0x10) in a second channel.
    EXPECT_EQ(animation.Slot(1).colourOp, TextureOp::Add);
    EXPECT_EQ(animation.Slot(2).argb, 0xFF404040u);
    EXPECT_EQ(animation.Slot(2).colourOp, TextureOp::Subtract);
    EXPECT_EQ(animation.Slot(3).argb, 0xFF400000u);
    EXPECT_EQ(animation.Slot(4).argb, 0xFF004000u);
    EXPECT_EQ(animation.Slot(5).argb, 0xFF000040u);
    EXPECT_EQ(animation.Slot(6).argb, 0xFF404000u);
    EXPECT_EQ(animation.Slot(7).argb, 0xFF400010u);
    EXPECT_EQ(animation.Slot(8).argb, 0xFF100040u);
    EXPECT_EQ(animation.Slot(9).argb, 0xFF400000u);
    EXPECT_EQ(animation.Slot(12).argb, animation.Slot(9).argb) << "numbers past 9 take the last slot";
}

TEST(PaletteAnimationTest, SlotNineChangesColourWithEachCompletedCycle) {
    cPaletteAnimation animation;
    // Its value completes a cycle on call 31 (16, turning upwards), so
    // call 32 builds the slot in the next colour, and so every 30 calls.
    for (int call = 0; call < 31; ++call) animation.StepColourSlots(16);
    EXPECT_EQ(animation.Slot(9).argb, 0xFF100000u);
    // Each completed cycle moves slot 9 to the next colour, red, green, blue, yellow, then back to
    // red. The amount stays 0x10 because each check falls where the value is 16.
    const uint32_t next[] = {0xFF001000u, 0xFF000010u, 0xFF101000u, 0xFF100000u};
    animation.StepColourSlots(16);
    EXPECT_EQ(animation.Slot(9).argb, next[0]) << "green";
    for (int colour = 1; colour < 4; ++colour) {
        for (int call = 0; call < 30; ++call) animation.StepColourSlots(16);
        EXPECT_EQ(animation.Slot(9).argb, next[colour]) << "blue, yellow, then red again";
    }
}

class PaletteCyclingTest : public GfxTest {};

TEST_F(PaletteCyclingTest, EveryGroupOfFourTurnsOnEverySixthCallOfAnEightBitDisplay) {
    Init(false, 8, false);
    const Palette start = D().displayPalette;
    cPaletteAnimation animation;
    // Five calls leave the palette unchanged; the sixth turns it.
    for (int call = 0; call < 5; ++call) animation.Step(true, 16);
    EXPECT_EQ(D().displayPalette, start);
    animation.Step(true, 16);
    // Within each group of four from 208 to 239, entry 208 takes 209's colour and 211 takes 208's.
    // Colours move down one place and the first wraps to the end; 207 and 240 lie outside the
    // cycled range.
    EXPECT_EQ(D().displayPalette[208], start[209]);
    EXPECT_EQ(D().displayPalette[211], start[208]);
    EXPECT_EQ(D().displayPalette[239], start[236]);
    EXPECT_EQ(D().displayPalette[207], start[207]);
    EXPECT_EQ(D().displayPalette[240], start[240]);
    EXPECT_EQ(D().palette, D().loadedPalette) << "the loaded palette stays for the fades";
    // 24 calls are four turns, a full round of a group of four.
    for (int call = 0; call < 18; ++call) animation.Step(true, 16);
    EXPECT_EQ(D().displayPalette, start) << "back after 24 calls";
}

TEST_F(PaletteCyclingTest, OtherDisplaysAndTheProjectSwitchLeaveThePaletteAlone) {
    for (int bits : {8, 32}) {
        Init(false, bits, bits != 8);
        const Palette start = D().displayPalette;
        cPaletteAnimation animation;
        // The switch is on only for the 32-bit run, so the 8-bit run is switched off and the
        // 32-bit run has no palette to cycle.
        for (int call = 0; call < 12; ++call) animation.Step(bits != 8, 16);
        EXPECT_EQ(D().displayPalette, start) << bits;
        EXPECT_EQ(animation.Slot(1).argb, 0xFFFFFFFFu) << "no slots without Direct3D";
        DDRelease();
    }
    Init(true, 32);
    cPaletteAnimation animation;
    for (int call = 0; call < 3; ++call) animation.Step(false, 16);
    // Three calls build slot 1 from 0, 16 and 32, leaving it at grey 0x20.
    EXPECT_EQ(animation.Slot(1).argb, 0xFF202020u) << "Direct3D moves its slots whatever the switch";
}

}  // namespace
}  // namespace qm::test
