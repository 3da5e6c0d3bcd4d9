/*
 * Checks the stage clock, which is driven by one Tick per frame: Start reads the stage's time
 * limit and frames per second, and each Tick advances both the countdown and the play time. Tick
 * returns true on the frame the limit runs out.
 */
#include "engine/play_clock.h"

#include <gtest/gtest.h>

#include "stage_model/stage.h"

namespace qm {
namespace {

// Builds a stage with the limit switched on, so that each case varies only the limit and the
// length of a second.
cEdStage TimedStage(int32_t limit, int32_t framesPerSecond = 60) {
    cEdStage stage;
    stage.TimeLimitOn = 1;
    stage.TimeLimit = limit;
    stage.FramesPerSecond = framesPerSecond;
    return stage;
}

TEST(PlayClock, TheTimeLimitCountsDownOnceASecondAndStopsAtZero) {
    PlayClock clock;
    clock.Start(TimedStage(2));
    ASSERT_FALSE(clock.noTimeLimit);
    int timeUpAt = 0;
    for (int frame = 1; frame <= 300; ++frame) {
        if (clock.Tick() && timeUpAt == 0) timeUpAt = frame;
        if (frame == 59) {
            EXPECT_EQ(clock.remainingTime, 2);
        } else if (frame == 60) {
            EXPECT_EQ(clock.remainingTime, 1);
        }
    }
    // At 60 frames a second, a limit of 2 runs out on frame 120 and then stays at 0, while
    // secondFrames keeps wrapping every 60 frames and ends at 0 after 300.
    EXPECT_EQ(timeUpAt, 120);
    EXPECT_EQ(clock.remainingTime, 0);
    EXPECT_EQ(clock.secondFrames, 300 % 60);
}

TEST(PlayClock, AStageSecondIsTheStagesFramesPerSecond) {
    struct Case {
        int32_t framesPerSecond;
        int timeUpAt;
    };
    // A count of no frames or fewer would never make a second: 60 stands in.
    for (const Case c : {Case{30, 30}, Case{1, 1}, Case{0, 60}, Case{-5, 60}}) {
        SCOPED_TRACE(c.framesPerSecond);
        PlayClock clock;
        clock.Start(TimedStage(1, c.framesPerSecond));
        int frame = 1;
        while (!clock.Tick() && frame < 1000) ++frame;
        EXPECT_EQ(frame, c.timeUpAt);
    }
}

TEST(PlayClock, LimitsOutsideTheCounterAreBroughtIntoRange) {
    PlayClock clock;
    clock.Start(TimedStage(5000));
    EXPECT_EQ(clock.remainingTime, 999);
    clock.Start(TimedStage(-3));
    EXPECT_EQ(clock.remainingTime, 0);
    // A limit below zero starts at 0, yet Tick still reports the end only once the first full
    // second has passed.
    for (int frame = 1; frame < 60; ++frame) EXPECT_FALSE(clock.Tick());
    EXPECT_TRUE(clock.Tick()) << "no time left: the first second runs out";
    EXPECT_EQ(clock.remainingTime, 0);
}

TEST(PlayClock, WithoutALimitShows999AndNeverRunsOut) {
    cEdStage stage;
    stage.TimeLimitOn = 0;
    stage.TimeLimit = 1;
    PlayClock clock;
    clock.Start(stage);
    EXPECT_TRUE(clock.noTimeLimit);
    for (int frame = 0; frame < 600; ++frame) EXPECT_FALSE(clock.Tick());
    EXPECT_EQ(clock.remainingTime, 999);
}

TEST(PlayClock, PlayTimeCountsHundredthsAndStopsAtItsCap) {
    PlayClock clock;
    clock.Start(cEdStage());
    for (int frame = 0; frame < 90; ++frame) clock.Tick();
    EXPECT_EQ(clock.playFrames, 90);
    // Play time turns frames into hundredths at 60 frames a second: 90 frames are 1.5 s, or 150
    // hundredths.
    EXPECT_EQ(clock.playTime, 150);

    clock.playFrames = 359998;  // 599996 hundredths
    clock.playTime = 599996;
    // 359999 frames give 599998.33 hundredths, kept as 599998; the next frame reaches 600000,
    // which is held at the cap of 599999.
    clock.Tick();
    EXPECT_EQ(clock.playTime, 599998);
    clock.Tick();
    EXPECT_EQ(clock.playTime, 599999);
    const int32_t frames = clock.playFrames;
    clock.Tick();
    EXPECT_EQ(clock.playTime, 599999);
    EXPECT_EQ(clock.playFrames, frames) << "the clock stops once the cap is passed";
}

}  // namespace
}  // namespace qm
