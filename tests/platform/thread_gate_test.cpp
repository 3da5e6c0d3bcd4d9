/*
 * Checks ThreadGate's suspend and resume rules. A worker registers its gate with SetCurrent,
 * passes FrameCheckpoint at each frame boundary or sits in a ParkedScope while blocked, and calls
 * MarkFinished on exit. Another thread calls Suspend, which the tests expect to return with the
 * worker held at a checkpoint, parked or finished, and Resume releases it; suspensions are counted
 * up and down. FrameThread drives a frame-counting worker so a test can see whether frames still
 * advance.
 */
#include "platform/thread_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace qm {
namespace {

using namespace std::chrono_literals;

// A thread that counts frames, with a checkpoint at each frame boundary.
struct FrameThread {
    ThreadGate gate;
    std::atomic<int> frames{0};
    std::atomic<bool> stop{false};
    std::thread thread;

    FrameThread() {
        thread = std::thread([this] {
            ThreadGate::SetCurrent(&gate);
            while (!stop) {
                FrameCheckpoint();
                ++frames;
                std::this_thread::sleep_for(100us);
            }
            gate.MarkFinished();
        });
    }
    // Setting stop before ResumeAll lets a suspended worker leave its checkpoint and see the flag,
    // so join does not wait forever.
    ~FrameThread() {
        stop = true;
        gate.ResumeAll();
        thread.join();
    }
};

TEST(ThreadGate, ASuspendedThreadStepsNoFrameUntilResumed) {
    FrameThread worker;
    while (worker.frames < 3) std::this_thread::yield();
    worker.gate.Suspend();
    // The count is read only after Suspend has returned, so any later increment would mean a frame
    // ran while suspended.
    int held = worker.frames;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(worker.frames, held);
    worker.gate.Resume();
    while (worker.frames == held) std::this_thread::yield();
}

TEST(ThreadGate, SuspensionsNestLikeACount) {
    FrameThread worker;
    worker.gate.Suspend();
    worker.gate.Suspend();
    worker.gate.Resume();
    EXPECT_TRUE(worker.gate.IsSuspended());
    int held = worker.frames;
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(worker.frames, held);
    worker.gate.Resume();
    EXPECT_FALSE(worker.gate.IsSuspended());
}

TEST(ThreadGate, ABlockedThreadCountsAsParkedAndStaysHeldAfterItsWait) {
    ThreadGate gate;
    std::atomic<bool> release{false}, leftWait{false};
    std::thread blocked([&] {
        ThreadGate::SetCurrent(&gate);
        {
            ParkedScope parked;
            while (!release) std::this_thread::sleep_for(100us);
        }
        leftWait = true;
        gate.MarkFinished();
    });
    // Suspend returns although the thread never reaches a frame boundary.
    gate.Suspend();
    release = true;
    std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(leftWait);
    gate.Resume();
    blocked.join();
    EXPECT_TRUE(leftWait);
}

TEST(ThreadGate, SuspendingAFinishedThreadReturns) {
    ThreadGate gate;
    gate.MarkFinished();
    gate.Suspend();
    SUCCEED();
}

}  // namespace
}  // namespace qm
