/*
 * Checks how screen effects are prepared and run, plus the screen tint and the placing of hit
 * effects. PrepareScreenEffects turns database records into a table with a forward and a reversed
 * copy of each entry, with parameters held to their ranges. StartEffect arms an EffectRun on one
 * entry number with a run mode and a repeat flag. StepEffect then moves the run on by one frame
 * and returns true on the step that ends it. ScreenColour is started with a tint and stepped once
 * a frame, returning the alpha to draw, where 255 means no tint is shown.
 */
#include "stage_show/effect_run.h"

#include <gtest/gtest.h>

#include "stage_show/effect_animations.h"
#include "stage_show/screen_colour.h"

namespace qm {
namespace {

cDbScreenEffect ScreenRecord(int32_t kind, std::array<int32_t, 5> params) {
    cDbScreenEffect record;
    record.kind = kind;
    record.params = params;
    return record;
}

// Entry 0 is a kind-0 record, so the effect under test is always number 1, the number every
// StartEffect call here uses.
PreparedEffects ScreenTable(std::array<int32_t, 5> params, int32_t kind) {
    const std::vector<cDbScreenEffect> records{ScreenRecord(0, {}), ScreenRecord(kind, params)};
    return PrepareScreenEffects(records);
}

// Steps until the run ends; the count of steps, or -1 after `limit`.
int StepsToEnd(EffectRun& run, const PreparedEffects& table, int limit = 100000) {
    // The count starts at 1, so the result counts every StepEffect call, including the one that
    // returned true.
    for (int step = 1; step <= limit; ++step)
        if (StepEffect(run, table)) return step;
    return -1;
}

// With a first parameter of 10 the run lasts one second (60 frames, as the split case below
// shows), and it ends on step 61, the first one past that time.
TEST(EffectRunTest, AClockRunEndsOnlyOnceItsTimeIsExceeded) {
    const PreparedEffects table = ScreenTable({10, 0, 0, 640, 0}, 1);
    EffectRun run;
    StartEffect(run, table, 1, kRunNormal, false);
    EXPECT_TRUE(run.record.timeBased);
    EXPECT_EQ(StepsToEnd(run, table), 61);
}

// Params are time, start, end and bands, so 0 to 60 in one second gives a step of 1. The first
// step reaches 1, and the run ends 60 steps later, when current is 61 and its whole part has
// passed 60. That is 61 steps in all, the same as a reversed run from 60 down past 0.
TEST(EffectRunTest, AValueRunMovesByItsStepAndEndsWhenItsWholePartPassesTheEnd) {
    // Split from 0 to 60 over one second: one dot a frame.
    const PreparedEffects table = ScreenTable({10, 0, 60, 15, 0}, 4);
    EffectRun run;
    StartEffect(run, table, 1, kRunNormal, false);
    EXPECT_DOUBLE_EQ(run.current, 0);
    EXPECT_FALSE(StepEffect(run, table));
    EXPECT_NEAR(run.current, 1, 1e-9);
    EXPECT_EQ(StepsToEnd(run, table), 60);
    // Reversed it runs from 60 down to 0.
    StartEffect(run, table, 1, kRunReversed, false);
    EXPECT_DOUBLE_EQ(run.current, 60);
    EXPECT_EQ(StepsToEnd(run, table), 61);
}

// From 0 to 6 over time 1, one way takes 7 steps, as 0 to 60 took 61. There and back is 7 + 7 = 14
// steps and ends with backwards set. With the repeat flag set, neither mode ends within 1000
// steps.
TEST(EffectRunTest, ThereAndBackPlaysBothWaysOnceAndForEverWhenRepeated) {
    const PreparedEffects table = ScreenTable({1, 0, 6, 15, 0}, 4);
    EffectRun run;
    StartEffect(run, table, 1, kRunThereAndBack, false);
    int steps = StepsToEnd(run, table);
    EXPECT_TRUE(run.backwards);
    EXPECT_EQ(steps, 14);
    StartEffect(run, table, 1, kRunThereAndBack, true);
    EXPECT_EQ(StepsToEnd(run, table, 1000), -1);
    StartEffect(run, table, 1, kRunNormal, true);
    EXPECT_EQ(StepsToEnd(run, table, 1000), -1);
}

// A run time of 0 becomes 1, so 0 to 640 is covered in 6 frames at a step of 640 / 6. A band width
// of 0 becomes 2.
TEST(EffectRunTest, ParametersOutsideTheirRangesAreHeldToThem) {
    // No division by a zero run time, no bands thinner than two, no mosaic below 1.
    const PreparedEffects split = ScreenTable({0, 0, 640, 0, 0}, 4);
    EXPECT_EQ(split.forward[1].params[0], 1);
    EXPECT_EQ(split.forward[1].params[3], 2);
    EXPECT_DOUBLE_EQ(split.forward[1].step, 640.0 / 6);
    // Kind 13 raises both mosaic sizes, 0 and -5, to 1 and counts as time-based.
    const PreparedEffects mosaic = ScreenTable({10, 0, -5, 0, 0}, 13);
    EXPECT_EQ(mosaic.forward[1].params[1], 1);
    EXPECT_EQ(mosaic.forward[1].params[2], 1);
    EXPECT_TRUE(mosaic.forward[1].timeBased);
    // The move's reversed copy exchanges its start and end points.
    const PreparedEffects move = ScreenTable({10, 1, 2, 3, 4}, 1);
    EXPECT_EQ(move.reversed[1].params, (std::array<int32_t, 5>{10, 3, 4, 1, 2}));
}

// Number 7 is past the two records, so the run falls back to entry 0. Starting number 0 over a
// running effect also leaves it on entry 0.
TEST(EffectRunTest, NumbersOutsideTheDatabaseUseEntryZeroAndNumberZeroStops) {
    const PreparedEffects table = ScreenTable({10, 0, 60, 15, 0}, 4);
    EffectRun run;
    StartEffect(run, table, 7, kRunNormal, false);
    EXPECT_EQ(run.number, 0);  // entry 0 is no effect
    StartEffect(run, table, 1, kRunNormal, false);
    StartEffect(run, table, 0, kRunNormal, false);
    EXPECT_EQ(run.number, 0);
}

// With strength 50, after 61 steps the alpha has reached 127 (255 - 127.5, truncated), and it
// holds there while the tint stays active.
TEST(ScreenColourTest, ATintGrowsToItsStrengthAndStaysThenFadesOutInItsColour) {
    ScreenColour colour;
    colour.Start({255, 0, 0, 50, false, 60, false, 0});
    int32_t alpha = 0;
    for (int frame = 0; frame <= 60; ++frame) alpha = colour.Step(false);
    EXPECT_EQ(alpha, 127);  // 255 - 127.5, truncated
    EXPECT_EQ(colour.Step(false), 127);
    EXPECT_TRUE(colour.active);
    // The return fades from what is shown back to none, in the same colour.
    colour.Start({0, 0, 255, 0, true, 30, false, 0});
    EXPECT_EQ(colour.Step(false), 127);
    EXPECT_EQ(colour.drawnRed, 255);
    for (int frame = 1; frame < 30; ++frame) colour.Step(false);
    EXPECT_EQ(colour.Step(false), 255);
    EXPECT_FALSE(colour.active);
}

// A return with no tint showing never becomes active. A strength-100 tint of time 0 shows alpha 0
// at once, and a return of time 0 then draws 255 once and ends.
TEST(ScreenColourTest, AReturnOfNoTimeDrawsItsEndOnceAndAReturnWithoutATintDoesNothing) {
    ScreenColour colour;
    colour.Start({0, 0, 0, 0, true, 0, false, 0});
    EXPECT_FALSE(colour.active);
    colour.Start({0, 255, 0, 100, false, 0, false, 0});
    EXPECT_EQ(colour.Step(false), 0);
    colour.Start({0, 0, 0, 0, true, 0, false, 0});
    EXPECT_EQ(colour.Step(false), 255);
    EXPECT_FALSE(colour.active);
}

// Time 2 with repeat and count 2 gives the pattern 255, 127, 255 twice, six steps in all, after
// which the tint is no longer active.
TEST(ScreenColourTest, ARepeatedTintRunsItsCountThenEnds) {
    ScreenColour colour;
    colour.Start({0, 0, 0, 100, false, 2, true, 2});
    std::vector<int32_t> alphas;
    while (colour.active) alphas.push_back(colour.Step(false));
    EXPECT_EQ(alphas, (std::vector<int32_t>{255, 127, 255, 255, 127, 255}));
}

// Stepping with the frozen flag returns the same alpha each time, so the tint does not move on.
TEST(ScreenColourTest, AFrozenStageHoldsTheTint) {
    ScreenColour colour;
    colour.Start({0, 0, 0, 100, false, 10, false, 0});
    colour.Step(false);
    EXPECT_EQ(colour.Step(true), colour.Step(true));
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The overlap runs from x 110 to 120 and from y 50 to 59, so its centre lies 5 dots in from its
// top-left corner. An unscaled 16x8 effect is centred there by subtracting half its size (8 and
// 4), and then the last two arguments, 2 and -1, are added to x and y.
TEST(HitEffectTest, AHitShowsItsEffectOnTheOverlapOfTheTwoRectanglesGrownWithTheLevel) {
    cDbEffect entry;
    entry.frameWidth = 16;
    entry.frameHeight = 8;
    // The overlap runs from (110, 50) to (120, 59): 11 x 10 dots.
    const HitPlace victim{100, 40, 120, 59};
    const HitPlace shot{110, 50, 140, 70};
    EffectAnimation effect = HitEffectAnimation(entry, 1, 3, victim, shot, 2, -1);
    EXPECT_EQ(effect.width, 16);
    EXPECT_FALSE(effect.scaled);
    EXPECT_DOUBLE_EQ(effect.x, 110 + 5 - 8 + 2);
    EXPECT_DOUBLE_EQ(effect.y, 50 + 5 - 4 - 1);
    EXPECT_EQ(HitEffectSpread(entry, 3), 4);
    // With growsWithSize set, level 3 makes the frame 48x24 and marks it scaled, so x becomes 110
    // + 5 - 24. The spread triples from 4 to 12.
    entry.growsWithSize = 1;
    effect = HitEffectAnimation(entry, 1, 3, victim, shot, 0, 0);
    EXPECT_EQ(effect.width, 48);
    EXPECT_EQ(effect.height, 24);
    EXPECT_TRUE(effect.scaled);
    EXPECT_DOUBLE_EQ(effect.x, 110 + 5 - 24);
    EXPECT_EQ(HitEffectSpread(entry, 3), 12);
    // Apart, the effect stands at the stage's origin.
    effect = HitEffectAnimation(entry, 1, 1, victim, {200, 200, 210, 210}, 0, 0);
    EXPECT_DOUBLE_EQ(effect.x, 0);
    EXPECT_DOUBLE_EQ(effect.y, 0);
}

}  // namespace
}  // namespace qm
