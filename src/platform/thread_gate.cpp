/*
 * Each gated thread has one gate holding a count of pending suspensions, a depth of nested parked
 * states and a finished flag. One mutex guards them, and a single condition variable is notified
 * on every change. Suspend waits until the gated thread is parked or finished. The gated thread
 * then stays inside Checkpoint or LeaveParked until the count returns to zero.
 */
#include "platform/thread_gate.h"

namespace qm {

namespace {
thread_local ThreadGate* t_currentGate = nullptr;
}

ThreadGate* ThreadGate::Current() { return t_currentGate; }
void ThreadGate::SetCurrent(ThreadGate* gate) { t_currentGate = gate; }

void ThreadGate::Suspend() {
    std::unique_lock lock(mutex_);
    ++suspendCount_;
    // On its own gate a thread only counts; waiting here would never end, since this thread cannot
    // park meanwhile.
    if (Current() == this) return;
    changed_.wait(lock, [this] { return parkedDepth_ > 0 || finished_; });
}

void ThreadGate::Resume() {
    {
        std::lock_guard lock(mutex_);
        // A Resume without a pending suspension leaves the count at zero rather than making it
        // negative.
        if (suspendCount_ > 0) --suspendCount_;
    }
    changed_.notify_all();
}

void ThreadGate::ResumeAll() {
    {
        std::lock_guard lock(mutex_);
        suspendCount_ = 0;
    }
    changed_.notify_all();
}

void ThreadGate::WaitWhileSuspended(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [this] { return suspendCount_ == 0; });
}

void ThreadGate::Checkpoint() {
    std::unique_lock lock(mutex_);
    if (suspendCount_ == 0) return;
    // Raising the depth before notifying lets a waiting Suspend return.
    ++parkedDepth_;
    changed_.notify_all();
    WaitWhileSuspended(lock);
    --parkedDepth_;
}

void ThreadGate::EnterParked() {
    {
        std::lock_guard lock(mutex_);
        ++parkedDepth_;
    }
    changed_.notify_all();
}

void ThreadGate::LeaveParked() {
    std::unique_lock lock(mutex_);
    WaitWhileSuspended(lock);
    --parkedDepth_;
}

void ThreadGate::MarkFinished() {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

bool ThreadGate::IsSuspended() const {
    std::lock_guard lock(mutex_);
    return suspendCount_ > 0;
}

void FrameCheckpoint() {
    if (ThreadGate* gate = ThreadGate::Current()) gate->Checkpoint();
}

}  // namespace qm
