/*
 * Runs RunNestedLoop on the game thread through thGame, with thPause running while the loop does,
 * a headless port counting presented frames, a manual clock and a window whose posted messages the
 * test takes as the window thread would. One test lets the loop end itself; the others end it by
 * closes, directly or after the frame limit, and follow each close through CloseProtocol.
 */
#include "shell/nested_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/close_protocol.h"
#include "platform/clock.h"
#include "platform/headless/headless_port.h"
#include "platform/thread_messages.h"
#include "report/report_log_fixture.h"
#include "shell/app_state.h"
#include "shell/thread.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

class NestedLoopTest : public test::ReportLogTest {
protected:
    void SetUp() override {
        ReportLogTest::SetUp();
        SetActivePort(&port_);
        SetProcessClock(&clock_);
        SetMainWindow(&window_);
    }
    // Ends both threads and clears App flags a test may set, so later tests start with no close,
    // frame limit or hold.
    void TearDown() override {
        thGame.Exit();
        thPause.Exit();
        App().closing = false;
        App().frameLimit = 0;
        App().holdingAtFrameLimit = false;
        SetProcessClock(nullptr);
        ReportLogTest::TearDown();
    }

    // Waits, as the window thread, for the next posted message.
    Message NextPosted() {
        Message message;
        // Up to about five seconds of 1 ms waits, answering sent messages meanwhile; with nothing
        // posted the default Message comes back.
        for (int i = 0; i < 5000 && !window_.TakePosted(message); ++i) {
            window_.ServeSent();
            std::this_thread::sleep_for(1ms);
        }
        return message;
    }

    // Game thread body: run the nested loop once, then idle until told to quit.
    static int GameThenIdle(NestedFrame frame, std::atomic<int>* outcome) {
        *outcome = RunNestedLoop(thPause, std::move(frame)) ? 1 : 2;
        for (;;) {
            Message message;
            if (TakeThreadMessage(message) && message.id == WM_QUIT) return 1;
            GameSleep(1);
        }
    }

    HeadlessPort port_{{}, {}};
    ManualClock clock_;
    Window window_{[this](const Message& message) -> intptr_t {
        if (message.id == WM_DESTROY) destroyed_ = true;
        return 0;
    }};
    bool destroyed_ = false;
};

TEST_F(NestedLoopTest, RunsItsFramesWhileTheCallerWaitsThenHandsBack) {
    std::atomic<int> outcome{0};
    int frames = 0;
    // The frame counts 1 to 5 and returns false on the fifth, so five frames run and each is
    // presented.
    ASSERT_TRUE(thGame.Start([&] { return GameThenIdle([&] { return ++frames < 5; }, &outcome); }));
    while (outcome == 0) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(outcome, 1);
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(port_.PresentedFrames(), 5u);
    EXPECT_FALSE(thPause.Running());
}

TEST_F(NestedLoopTest, ClosingDuringTheLoopTakesTwoInternalClosesAndEndsEveryThread) {
    std::atomic<int> outcome{0};
    ASSERT_TRUE(thGame.Start([&] { return GameThenIdle([] { return true; }, &outcome); }));
    while (!thPause.Running()) std::this_thread::sleep_for(1ms);

    // The first close ends only the nested loop, which returns false, and the program then posts
    // its own close with wParam 0.
    CloseProtocol(window_, true);  // on the title: no question
    EXPECT_TRUE(thGame.Running());
    Message second = NextPosted();
    EXPECT_EQ(second.id, WM_CLOSE);
    EXPECT_EQ(second.wParam, 0u);  // the program's own close: never questioned
    EXPECT_EQ(outcome, 2);

    CloseProtocol(window_, false);
    EXPECT_FALSE(thPause.Running());
    EXPECT_FALSE(thGame.Running());
    EXPECT_TRUE(destroyed_);
}

TEST_F(NestedLoopTest, TheFrameLimitStopsANestedLoopThatWouldWaitForEverAndAsksToClose) {
    // A held message that nobody answers: the --frames limit still ends the run.
    App().frameLimit = g_frameCounter + 3;
    std::atomic<int> outcome{0};
    ASSERT_TRUE(thGame.Start([&] { return GameThenIdle([] { return true; }, &outcome); }));
    Message close = NextPosted();
    EXPECT_EQ(close.id, WM_CLOSE);
    EXPECT_EQ(close.wParam, 0u);
    EXPECT_EQ(port_.PresentedFrames(), 3u);
    // The close ends the loop first and is asked for again once it has ended.
    CloseProtocol(window_, true);
    EXPECT_EQ(NextPosted().id, WM_CLOSE);
    EXPECT_EQ(outcome, 2);
    CloseProtocol(window_, false);
    EXPECT_FALSE(thPause.Running());
    EXPECT_FALSE(thGame.Running());
}

}  // namespace
}  // namespace qm
