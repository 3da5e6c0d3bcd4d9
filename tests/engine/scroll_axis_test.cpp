/*
 * Checks the scrolling arithmetic for one axis. SetUpAxis turns a size in blocks, optional start
 * and end limits and an auto-scroll speed into extents in dots. Clamp holds the view between the
 * limits and marks when it rests on one, Advance moves an auto-scrolling view, and FollowHero and
 * CentreOnHero place the view around the hero. Blocks are 32 dots, and the stage starts after a
 * 320-dot border.
 */
#include "engine/scroll_axis.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// The divisor is the number of sub-steps in a frame; SetUpAxis divides the auto-scroll speed by
// it.
ScrollAxis MakeAxis(AxisIndex index, const AxisSettings& settings, double divisor = 1) {
    ScrollAxis axis;
    SetUpAxis(axis, index, settings, divisor);
    return axis;
}

TEST(ScrollAxisSetUp, DerivesTheExtentsAndLimitsOfTheStage) {
    struct Case {
        const char* name;
        AxisIndex index;
        AxisSettings settings;
        int32_t minLimit, maxLimit, stageEnd, mapSizeDots, mapBlocks, rowPitch, rowShift;
    };
    // Take 20 blocks: the stage ends at 320 + 20 x 32 = 960, the map adds 20 border blocks for 40
    // blocks or 1280 dots, and a row pitch of 64 (shift 6) covers the 40. A start limit at block 5
    // lies at 320 + 5 x 32 = 480. An end limit at block 30 includes that block, so it lies at 320
    // + 31 x 32 = 1312.
    const Case cases[] = {
        {"one screen wide", kAxisX, {20}, 320, 960, 960, 1280, 40, 64, 6},
        {"wide stage", kAxisX, {100}, 320, 3520, 3520, 3840, 120, 128, 7},
        {"row pitch at a power of two", kAxisX, {44}, 320, 1728, 1728, 2048, 64, 64, 6},
        {"the y axis has no rows", kAxisY, {15}, 320, 800, 800, 1120, 35, 0, 0},
        {"both ends limited", kAxisX, {100, true, 5, true, 30}, 480, 1312, 3520, 3840, 120, 128, 7},
        {"end before start holds at the start", kAxisX, {100, true, 10, true, 3}, 640, 640, 3520, 3840, 120, 128, 7},
        {"a damaged negative size is an empty stage", kAxisX, {-30}, 320, 320, 320, 640, 20, 32, 5},
        {"a damaged negative limit stays inside the map", kAxisY, {40, true, -8, false, 0}, 320, 1600, 1600, 1920, 60, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScrollAxis axis = MakeAxis(c.index, c.settings);
        EXPECT_EQ(axis.axisIndex, c.index);
        EXPECT_EQ(axis.viewSize, c.index == kAxisX ? 640 : 480);
        EXPECT_EQ(axis.stageStart, 320);
        EXPECT_EQ(axis.minLimit, c.minLimit);
        EXPECT_EQ(axis.maxLimit, c.maxLimit);
        EXPECT_EQ(axis.stageEnd, c.stageEnd);
        EXPECT_EQ(axis.mapSizeDots, c.mapSizeDots);
        EXPECT_EQ(axis.mapBlocks, c.mapBlocks);
        EXPECT_EQ(axis.rowPitch, c.rowPitch);
        EXPECT_EQ(axis.rowShift, c.rowShift);
    }
}

TEST(ScrollAxisSetUp, AutoScrollSpeedIsSplitOverTheSubSteps) {
    // A speed of 30 tenths of a dot a frame, spread over 4 sub-steps, gives 3 / 4 = 0.75 dots a
    // sub-step.
    const ScrollAxis axis = MakeAxis(kAxisX, {100, false, 0, false, 0, true, 30}, 4);
    EXPECT_EQ(axis.autoScroll, 1);
    EXPECT_DOUBLE_EQ(axis.autoSpeed, 0.75);

    ScrollAxis off = axis;
    SetAutoScroll(off, false, 30, 4);
    EXPECT_EQ(off.autoScroll, 0);
    EXPECT_EQ(off.autoSpeed, 0);
}

TEST(ScrollAxisClamp, KeepsTheViewInsideTheLimits) {
    struct Case {
        const char* name;
        int32_t sizeBlocks;
        double position;
        double expected;
        int32_t atLimit;
    };
    // The highest position is maxLimit less the 640-dot view. For 100 blocks that is 3520 - 640 =
    // 2880; for 20 blocks it is 960 - 640 = 320, which leaves no room to scroll.
    const Case cases[] = {
        {"inside", 100, 1000, 1000, 0},
        {"before the start", 100, 100, 320, 1},
        {"exactly at the start counts as the limit", 100, 320, 320, 1},
        {"past the end", 100, 5000, 2880, 1},
        {"view ending exactly at the end", 100, 2880, 2880, 1},
        {"one screen wide stays put", 20, 700, 320, 1},
        {"smaller than the screen holds at the start", 8, 700, 320, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollAxis axis = MakeAxis(kAxisX, {c.sizeBlocks});
        axis.position = c.position;
        Clamp(axis);
        EXPECT_DOUBLE_EQ(axis.position, c.expected);
        EXPECT_EQ(axis.atLimit, c.atLimit);
    }
}

TEST(ScrollAxisAdvance, AutoScrollRunsToTheLimitAndStops) {
    ScrollAxis axis = MakeAxis(kAxisX, {22, false, 0, false, 0, true, 10}, 2);  // 0.5 dot a sub-step
    axis.position = 330;
    Clamp(axis);
    ASSERT_EQ(axis.atLimit, 0);
    EXPECT_DOUBLE_EQ(ViewSpeed(axis), 0.5);
    int steps = 0;
    while (axis.atLimit == 0 && steps < 1000) {
        Advance(axis);
        ++steps;
    }
    EXPECT_EQ(steps, 108);  // 330 to 384 (1024 - 640) at half a dot
    EXPECT_DOUBLE_EQ(axis.position, 384);
    // Once the view is at the limit, further Advance calls keep both the position and the mark.
    Advance(axis);
    EXPECT_DOUBLE_EQ(axis.position, 384);
    EXPECT_EQ(axis.atLimit, 1);
    EXPECT_EQ(ViewSpeed(axis), 0) << "objects moving with the view stop with it";
}

TEST(ScrollAxisAdvance, AnAxisWithoutAutoScrollKeepsItsPlace) {
    ScrollAxis axis = MakeAxis(kAxisY, {40});
    axis.position = 700;
    Advance(axis);
    EXPECT_DOUBLE_EQ(axis.position, 700);
    EXPECT_EQ(ViewSpeed(axis), 0);
}

TEST(ScrollAxisFollowHero, CentresOnTheHeroWithinTheLimits) {
    struct Case {
        const char* name;
        AxisIndex index;
        AxisSettings settings;
        double start, size, before;
        double expected;
    };
    // Centring sets the view's start to the hero's centre less half the view: 1000 + 8 - 320 = 688
    // on x. In the narrowed range, 600 + 8 - 320 = 288 is raised to the start limit of 640.
    const Case cases[] = {
        {"centred", kAxisX, {100}, 1000, 16, 0, 1000 - 312},
        {"centred on y", kAxisY, {100}, 1000, 24, 0, 1000 - 228},
        {"the stage's left end", kAxisX, {100}, 330, 16, 0, 320},
        {"the stage's right end", kAxisX, {100}, 3500, 16, 0, 2880},
        {"a narrowed range", kAxisX, {100, true, 10, true, 39}, 600, 16, 0, 640},
        {"smaller than the screen", kAxisX, {8}, 500, 16, 0, 320},
        {"auto-scroll leaves the view alone", kAxisX, {100, false, 0, false, 0, true, 10}, 1000, 16, 777, 777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollAxis axis = MakeAxis(c.index, c.settings);
        axis.position = c.before;
        axis.atLimit = 1;
        FollowHero(axis, c.start, c.size);
        EXPECT_DOUBLE_EQ(axis.position, c.expected);
        EXPECT_EQ(axis.atLimit, 1) << "following never touches the limit mark";
    }
}

TEST(ScrollAxisCentreOnHero, ClampsAndMarksTheLimit) {
    ScrollAxis axis = MakeAxis(kAxisY, {30});
    // On y, 340 + 16 - 240 = 116 falls before the stage start, so it is clamped to 320 and marked;
    // 600 + 16 - 240 = 376 lies inside the limits.
    CentreOnHero(axis, 340, 32);
    EXPECT_DOUBLE_EQ(axis.position, 320);
    EXPECT_EQ(axis.atLimit, 1);
    CentreOnHero(axis, 600, 32);
    EXPECT_DOUBLE_EQ(axis.position, 600 - 240 + 16);
    EXPECT_EQ(axis.atLimit, 0);
}

}  // namespace
}  // namespace qm
