/*
 * Checks the menu filters applied after polling. ApplyRepeat rewrites directions so a held
 * direction passes on its first frame, again once the repeat delay is reached, then every
 * interval, each axis timed on its own and any change passing at once. ApplyOneShot lets masked
 * buttons through only on the frame they are pressed and rearms them only after every masked
 * button is up. With a nonzero mask, other buttons pass as polled. Both filters keep their memory
 * inside the pad, so callers set the raw value and call the filter once per frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "input/pad.h"

namespace qm {
namespace {

// Feeds `held` as the polled directions for `frames` frames and returns the
// frames (counted from `firstFrame`) on which the repeat rule let it through.
std::vector<int> PassingFrames(cPad& pad, uint16_t held, int frames, int firstFrame = 0) {
    std::vector<int> passed;
    for (int frame = firstFrame; frame < firstFrame + frames; ++frame) {
        // The raw value is set again each frame because ApplyRepeat replaces it with the filtered
        // one.
        pad.directions = held;
        pad.ApplyRepeat();
        if (pad.directions != 0) passed.push_back(frame);
    }
    return passed;
}

TEST(ApplyRepeatTest, HeldDirectionPassesOnceThenAfterTheDelayThenEveryInterval) {
    struct Case {
        uint32_t delay;
        uint32_t interval;
        int frames;
        std::vector<int> passes;
    };
    // Delay 18 and interval 6: passes at 0, then 18, then every 6 frames.
    const std::vector<Case> cases = {
        {18, 6, 40, {0, 18, 24, 30, 36}},
        // The first repeat waits for a multiple of the interval.
        {3, 2, 9, {0, 4, 6, 8}},
        // A zero interval is taken as one frame rather than dividing by it.
        {2, 0, 5, {0, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        cPad pad(c.delay, c.interval);
        EXPECT_EQ(PassingFrames(pad, kDirectionRight, c.frames), c.passes)
            << "delay " << c.delay << " interval " << c.interval;
    }
}

TEST(ApplyRepeatTest, ChangeOfDirectionPassesAtOnceAndRestartsTheDelay) {
    cPad pad;
    // Default timing: left first pressed at frame 10 repeats at 28, 18 frames later.
    EXPECT_EQ(PassingFrames(pad, kDirectionRight, 10), std::vector<int>{0});
    EXPECT_EQ(PassingFrames(pad, kDirectionLeft, 20, 10), (std::vector<int>{10, 28}));
    // Released frames pass nothing, and the same direction pressed again at 33 counts as new.
    EXPECT_TRUE(PassingFrames(pad, 0, 3, 30).empty());
    EXPECT_EQ(PassingFrames(pad, kDirectionLeft, 1, 33), std::vector<int>{33});
}

TEST(ApplyRepeatTest, AxesRepeatIndependently) {
    cPad pad;
    PassingFrames(pad, kDirectionRight, 10);

    // Up joins on frame 10: it passes, the held right stays suppressed.
    pad.directions = kDirectionRight | kDirectionUp;
    pad.ApplyRepeat();
    EXPECT_EQ(pad.directions, kDirectionUp);

    std::vector<int> rightFrames, upFrames;
    for (int frame = 11; frame <= 30; ++frame) {
        pad.directions = kDirectionRight | kDirectionUp;
        pad.ApplyRepeat();
        if (pad.directions & kDirectionRight) rightFrames.push_back(frame);
        if (pad.directions & kDirectionUp) upFrames.push_back(frame);
    }
    // Right keeps its own schedule from frame 0 (18, 24, 30); up, joining at 10, first repeats at
    // 28.
    EXPECT_EQ(rightFrames, (std::vector<int>{18, 24, 30}));
    EXPECT_EQ(upFrames, std::vector<int>{28});
}

struct OneShotFrame {
    uint16_t polled;
    uint16_t passed;
};

void ExpectOneShot(cPad& pad, uint16_t mask, const std::vector<OneShotFrame>& frames) {
    for (size_t i = 0; i < frames.size(); ++i) {
        // Buttons are set every frame because ApplyOneShot replaces them with what passed.
        pad.buttons = frames[i].polled;
        pad.ApplyOneShot(mask);
        EXPECT_EQ(pad.buttons, frames[i].passed) << "frame " << i;
    }
}

TEST(ApplyOneShotTest, DecideHeldIsOneDecisionAndCancelWaitsUntilBothAreReleased) {
    cPad pad;
    constexpr uint16_t kBoth = kButtonDecide | kButtonCancel;
    // Decide passes once; cancel pressed while decide is held, or held on after, passes nothing
    // until both are up on frame 4.
    ExpectOneShot(pad, kBoth,
                  {
                      {kButtonDecide, kButtonDecide},
                      {kButtonDecide, 0},
                      {kBoth, 0},
                      {kButtonCancel, 0},
                      {0, 0},
                      {kButtonCancel, kButtonCancel},
                      {kButtonCancel, 0},
                  });
}

TEST(ApplyOneShotTest, ButtonsPressedOnTheSameFrameAllPassOnce) {
    cPad pad;
    // Mask 0 filters every button: the three bits pressed together pass once, and the one still
    // held stays blocked.
    ExpectOneShot(pad, 0, {{0b1001'0001, 0b1001'0001}, {0b1001'0001, 0}, {0b1000'0000, 0}, {0, 0}});
}

TEST(ApplyOneShotTest, ButtonsOutsideTheMaskAreLeftAlone) {
    cPad pad;
    constexpr uint16_t kButton3 = 0b100;
    ExpectOneShot(pad, kButtonDecide | kButtonCancel,
                  {
                      // Holding an unmasked button neither arms nor is touched.
                      {kButton3, kButton3},
                      {kButton3 | kButtonDecide, kButton3 | kButtonDecide},
                      {kButton3 | kButtonDecide, kButton3},
                  });
}

}  // namespace
}  // namespace qm
