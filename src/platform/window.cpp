/*
 * Window serves two queues under one mutex. Posted messages wait for the window thread's loop to
 * take them. Sent requests each carry a result and a done flag their sender waits on, and
 * ServeSent answers them. WaitForMessage sleeps until something arrives, a wake or a quit. Once
 * the posted queue is empty after PostQuit, WM_QUIT is produced. Destroy marks every pending
 * request done, so waiting senders return the request's default result of 0.
 */
#include "platform/window.h"

#include <atomic>

#include "platform/thread_gate.h"

namespace qm {

struct Window::SentRequest {
    Message message;
    intptr_t result = 0;
    bool done = false;
};

Window::Window(Procedure procedure)
    : procedure_(std::move(procedure)), windowThread_(CurrentThreadId()) {}

Window::~Window() { Destroy(); }

bool Window::Post(const Message& message) {
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return false;
        posted_.push_back(message);
    }
    changed_.notify_all();
    return true;
}

intptr_t Window::Dispatch(const Message& message) {
    if (message.id == MSG_RUN_ON_WINDOW_THREAD) {
        (*reinterpret_cast<const std::function<void()>*>(message.wParam))();
        return 0;
    }
    return procedure_(message);
}

intptr_t Window::Send(const Message& message) {
    // On the window thread the message is dispatched at once; queuing it would wait for a thread
    // that is this one.
    if (IsWindowThread()) return Destroyed() ? 0 : Dispatch(message);
    // Shared ownership: Destroy drops the request from sent_ while its sender still waits on it.
    auto request = std::make_shared<SentRequest>();
    request->message = message;
    // Declared before the lock, so LeaveParked runs after the window mutex is released, and a
    // Suspend can return while this sender waits.
    ParkedScope parked;
    std::unique_lock lock(mutex_);
    if (destroyed_) return 0;
    sent_.push_back(request);
    changed_.notify_all();
    changed_.wait(lock, [&] { return request->done; });
    return request->result;
}

void Window::RunOnWindowThread(const std::function<void()>& work) {
    Send({MSG_RUN_ON_WINDOW_THREAD, reinterpret_cast<uintptr_t>(&work), 0});
}

void Window::PostQuit(int exitCode) {
    {
        std::lock_guard lock(mutex_);
        quitPosted_ = true;
        quitCode_ = exitCode;
    }
    changed_.notify_all();
}

bool Window::TakePosted(Message& out) {
    std::lock_guard lock(mutex_);
    if (posted_.empty()) {
        if (!quitPosted_) return false;
        // quitPosted_ is never cleared, so every later call with an empty queue hands out WM_QUIT
        // again.
        out = {WM_QUIT, static_cast<uintptr_t>(quitCode_), 0};
        return true;
    }
    out = posted_.front();
    posted_.pop_front();
    return true;
}

void Window::ServeSent() {
    for (;;) {
        std::shared_ptr<SentRequest> request;
        {
            std::lock_guard lock(mutex_);
            if (sent_.empty()) return;
            request = sent_.front();
            sent_.pop_front();
        }
        // Dispatched without the mutex, so the procedure may itself post to or send through this
        // window.
        intptr_t result = Dispatch(request->message);
        {
            std::lock_guard lock(mutex_);
            request->result = result;
            request->done = true;
        }
        changed_.notify_all();
    }
}

void Window::WaitForMessage(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout,
                      [this] { return woken_ || quitPosted_ || !posted_.empty() || !sent_.empty(); });
    // The wake is consumed even on a timeout or another cause of return.
    woken_ = false;
}

void Window::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    changed_.notify_all();
}

void Window::Destroy() {
    {
        std::lock_guard lock(mutex_);
        destroyed_ = true;
        // Done without a result, so those senders get 0.
        for (auto& request : sent_) request->done = true;
        sent_.clear();
    }
    changed_.notify_all();
}

bool Window::Destroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

namespace {
// Atomic because other threads read it while the entry sets it.
std::atomic<Window*> g_mainWindow{nullptr};
}

Window* MainWindow() { return g_mainWindow.load(); }
void SetMainWindow(Window* window) { g_mainWindow.store(window); }

bool PostToMainWindow(const Message& message) {
    Window* window = MainWindow();
    return window && window->Post(message);
}

intptr_t SendToMainWindow(const Message& message) {
    Window* window = MainWindow();
    return window ? window->Send(message) : 0;
}

}  // namespace qm
