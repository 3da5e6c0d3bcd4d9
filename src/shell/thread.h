// A game-side thread: the game thread, the nested frame loops and the stage
// loader. Each runs behind its own frame gate so that the window thread can
// hold it around boxes and dialogs.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/thread_gate.h"
#include "platform/thread_messages.h"

namespace qm {

class cThread {
public:
    explicit cThread(const char* name) : name_(name) {}
    ~cThread();
    cThread(const cThread&) = delete;
    cThread& operator=(const cThread&) = delete;

    // Starts `function` on a new thread; false when the thread cannot be made.
    bool Start(std::function<int()> function);
    // Waits (parked, in 1 ms steps) until the thread has ended.
    void Join();
    bool Suspend();
    bool Resume();
    // Window thread: asks the thread to end with WM_QUIT and waits for it,
    // still answering sent requests so the thread can finish what it writes.
    void Exit();

    bool Running() const;
    ThreadId Id() const;
    // Posts WM_APP until the new thread has a queue to take it; false when
    // the thread ended before it could.
    bool Wake();

private:
    struct Control {
        std::thread thread;
        ThreadGate gate;
        std::atomic<ThreadId> id{0};
        std::atomic<bool> finished{false};
    };
    std::shared_ptr<Control> Current() const;
    void Reap(const std::shared_ptr<Control>& control);

    const char* name_;
    mutable std::mutex mutex_;
    std::shared_ptr<Control> m_hThread;
};

// The four game-side threads.
extern cThread thGame;
extern cThread thPause;
extern cThread thResults;
extern cThread thStageLoader;

}  // namespace qm
