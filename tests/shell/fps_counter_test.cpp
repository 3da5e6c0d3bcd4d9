#include "shell/fps_counter.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(FpsCounter, ShowsTheFramesCountedInThePreviousSecond) {
    FpsCounter counter;
    EXPECT_EQ(counter.Tick(0), 0u);  // starts the window and counts
    uint32_t shown = 0;
    for (uint32_t t = 16; t < 1000; t += 16) shown = counter.Tick(t);
    EXPECT_EQ(shown, 0u);
    // 63 frames in the first second; the frame that closes the window is
    // not counted.
    EXPECT_EQ(counter.Tick(1000), 63u);
    EXPECT_EQ(counter.Tick(1016), 63u);
}

TEST(FrameTimeRing, AverageChangesOnlyEverySixteenFrames) {
    FrameTimeRing ring;
    for (int i = 0; i < 15; ++i) {
        ring.Add(10);
        EXPECT_EQ(ring.Average(), 0u) << "frame " << i;
    }
    ring.Add(26);  // sum 176 / 16 = 11
    EXPECT_EQ(ring.Average(), 11u);
    for (int i = 0; i < 15; ++i) ring.Add(40);
    EXPECT_EQ(ring.Average(), 11u);
    ring.Add(40);
    EXPECT_EQ(ring.Average(), 40u);
}

TEST(FpsText, PadsToTwoDigits) {
    EXPECT_EQ(FpsText(60, 16), "FPS60(16)");
    EXPECT_EQ(FpsText(5, 0), "FPS 5( 0)");
    EXPECT_EQ(FpsText(120, 8), "FPS120( 8)");
}

}  // namespace
}  // namespace qm
