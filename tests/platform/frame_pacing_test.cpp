#include "platform/frame_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

// The times at which successive frames are let through.
template <class Pacer>
std::vector<uint32_t> Starts(Pacer& pacer, ManualClock& clock, int rate, int frames,
                             uint32_t workPerFrame) {
    std::vector<uint32_t> starts;
    for (int i = 0; i < frames; ++i) {
        pacer.Wait(clock, rate);
        starts.push_back(clock.NowMs());
        clock.Advance(workPerFrame);
    }
    return starts;
}

TEST(FrameStartPacer, SixtyFramesGiveSixteenMillisecondsFromEachFrameStart) {
    ManualClock clock(1000);
    FrameStartPacer pacer;
    EXPECT_EQ(Starts(pacer, clock, 60, 4, 3), (std::vector<uint32_t>{1000, 1016, 1032, 1048}));
}

TEST(FrameStartPacer, ALateFrameIsNotCaughtUp) {
    ManualClock clock(0);
    FrameStartPacer pacer;
    pacer.Wait(clock, 60);
    clock.Advance(40);  // a slow frame
    pacer.Wait(clock, 60);
    EXPECT_EQ(clock.NowMs(), 40u);
    pacer.Wait(clock, 60);
    EXPECT_EQ(clock.NowMs(), 56u);  // reckoned from when the late frame began
}

TEST(FrameStartPacer, RateZeroDoesNotPace) {
    ManualClock clock(5);
    FrameStartPacer pacer;
    EXPECT_EQ(Starts(pacer, clock, 0, 3, 0), (std::vector<uint32_t>{5, 5, 5}));
}

TEST(FrameStartPacer, SurvivesTheClockWrapping) {
    ManualClock clock(0xFFFFFFF8u);
    FrameStartPacer pacer;
    auto starts = Starts(pacer, clock, 60, 2, 0);
    EXPECT_EQ(starts[1] - starts[0], 16u);
}

TEST(PresentGroupPacer, FrameKOfAGroupComesNoEarlierThanKTimesThePeriod) {
    ManualClock clock(0);
    PresentGroupPacer pacer;
    auto starts = Starts(pacer, clock, 60, 5, 0);
    // ceil(k * 16.666...) for k = 0..4
    EXPECT_EQ(starts, (std::vector<uint32_t>{0, 17, 34, 50, 67}));
}

TEST(PresentGroupPacer, LatenessDoesNotCarryIntoTheNextGroup) {
    ManualClock clock(0);
    PresentGroupPacer pacer;
    const int rate = 4;  // groups of four frames, 250 ms apart
    pacer.Wait(clock, rate);  // frame 0 at 0
    pacer.Wait(clock, rate);  // frame 1 at 250
    clock.Advance(600);       // frame 2 is late
    pacer.Wait(clock, rate);
    EXPECT_EQ(clock.NowMs(), 850u);
    pacer.Wait(clock, rate);  // frame 3 was due at 750: at once; a new group starts
    EXPECT_EQ(clock.NowMs(), 850u);
    pacer.Wait(clock, rate);  // frame 0 of the new group: at once
    EXPECT_EQ(clock.NowMs(), 850u);
    pacer.Wait(clock, rate);  // frame 1: 250 ms after the group began
    EXPECT_EQ(clock.NowMs(), 1100u);
}

}  // namespace
}  // namespace qm
