// The frame-boundary gate. The window thread suspends game-side threads
// around boxes and dialogs; a thread stops only where it is safe: at a frame
// boundary, or while it is blocked waiting (sleeping, joining, or waiting for
// the window thread). A suspended thread that is blocked stays blocked until
// it is resumed.
#pragma once

#include <condition_variable>
#include <mutex>

namespace qm {

class ThreadGate {
public:
    // Called by another thread. Returns once the gated thread is parked or
    // has finished. A thread cannot suspend itself.
    void Suspend();
    void Resume();
    // Drops every pending suspension (a thread that must end is let go).
    void ResumeAll();

    // Called by the gated thread itself.
    void Checkpoint();
    void EnterParked();
    void LeaveParked();
    void MarkFinished();

    bool IsSuspended() const;

    // The gate of the calling thread; null on threads without one (the
    // window thread).
    static ThreadGate* Current();
    static void SetCurrent(ThreadGate* gate);

private:
    void WaitWhileSuspended(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int suspendCount_ = 0;
    int parkedDepth_ = 0;
    bool finished_ = false;
};

// Marks the calling thread parked for the scope of a blocking wait.
class ParkedScope {
public:
    ParkedScope() : gate_(ThreadGate::Current()) {
        if (gate_) gate_->EnterParked();
    }
    ~ParkedScope() {
        if (gate_) gate_->LeaveParked();
    }
    ParkedScope(const ParkedScope&) = delete;
    ParkedScope& operator=(const ParkedScope&) = delete;

private:
    ThreadGate* gate_;
};

// A frame boundary of the calling thread.
void FrameCheckpoint();

}  // namespace qm
