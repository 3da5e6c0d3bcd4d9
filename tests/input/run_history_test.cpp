/*
 * Checks the input history. RecordHistory appends the current directions and buttons once per
 * call, and ValueAgo reads either ring a given number of frames back. ResetHistory clears it to
 * zero. The rings keep the last 32 runs of equal frames, and asking further back than anything
 * recorded gives the newest value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "input/pad.h"

namespace qm {
namespace {

using Ring = cPad::HistoryRing;

// Records the same pair for the given number of frames, forming one run.
void RecordFrames(cPad& pad, uint16_t directions, uint16_t buttons, int frames) {
    for (int i = 0; i < frames; ++i) {
        pad.directions = directions;
        pad.buttons = buttons;
        pad.RecordHistory();
    }
}

TEST(RunHistoryTest, ValueAgoWalksBackThroughTheRuns) {
    cPad pad;
    pad.ResetHistory();
    RecordFrames(pad, 0, kButtonDecide, 3);
    RecordFrames(pad, kDirectionLeft, kButtonDecide, 2);
    RecordFrames(pad, kDirectionLeft | kDirectionUp, 0, 4);

    struct Case {
        int framesAgo;
        uint16_t directions;
        uint16_t buttons;
    };
    // Runs from newest are four, two and three frames long, covering 0-3, 4-5 and 6-8 frames ago.
    const Case cases[] = {
        {0, kDirectionLeft | kDirectionUp, 0},
        {3, kDirectionLeft | kDirectionUp, 0},
        {4, kDirectionLeft, kButtonDecide},
        {5, kDirectionLeft, kButtonDecide},
        {6, 0, kButtonDecide},
        {8, 0, kButtonDecide},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pad.ValueAgo(Ring::kDirections, c.framesAgo), c.directions) << c.framesAgo;
        EXPECT_EQ(pad.ValueAgo(Ring::kButtons, c.framesAgo), c.buttons) << c.framesAgo;
    }
}

TEST(RunHistoryTest, KeepsTheLast32RunsAcrossTheRingsEnd) {
    cPad pad;
    pad.ResetHistory();
    // Each value differs from the last, giving forty one-frame runs, eight more than the ring
    // holds.
    for (uint16_t value = 1; value <= 40; ++value) RecordFrames(pad, value, 0, 1);

    for (int framesAgo = 0; framesAgo < 32; ++framesAgo) {
        EXPECT_EQ(pad.ValueAgo(Ring::kDirections, framesAgo), 40 - framesAgo) << framesAgo;
    }
}

TEST(RunHistoryTest, AskingBeyondTheRecordedRunsComesBackToTheNewest) {
    cPad pad;
    RecordFrames(pad, kDirectionDown, 0, 5);
    pad.ResetHistory();
    // The five frames of down recorded before the reset are gone.
    EXPECT_EQ(pad.ValueAgo(Ring::kDirections, 0), 0);

    // The stage's wait loop asks for the button one frame back to tell a new
    // press from a held one; a button held through the reset reads as held.
    RecordFrames(pad, 0, kButtonDecide, 1);
    EXPECT_EQ(pad.ValueAgo(Ring::kButtons, 1), kButtonDecide);
    // 1000 frames back is far beyond the single recorded run and still returns it.
    EXPECT_EQ(pad.ValueAgo(Ring::kButtons, 1000), kButtonDecide);
}

}  // namespace
}  // namespace qm
