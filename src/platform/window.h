// The message target of the game window. Posted messages wait in a queue for
// the window thread's loop; sent messages block their sender until the window
// thread has run the procedure, and are served even while the window thread
// sits in a box or dialog.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/messages.h"
#include "platform/thread_messages.h"

namespace qm {

class Window {
public:
    using Procedure = std::function<intptr_t(const Message&)>;

    // The calling thread becomes the window thread.
    explicit Window(Procedure procedure);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Post(const Message& message);
    // Runs the procedure on the window thread and returns its result. A
    // game-side sender is parked while it waits. After Destroy, returns 0.
    intptr_t Send(const Message& message);
    // Runs `work` on the window thread, waiting for it.
    void RunOnWindowThread(const std::function<void()>& work);

    // Window thread only.
    bool TakePosted(Message& out);
    void ServeSent();
    void WaitForMessage(std::chrono::milliseconds timeout);
    void Wake();
    // Fails every later post and send, and answers pending sends with 0.
    void Destroy();
    // Ends the window thread's loop: TakePosted hands out WM_QUIT with this
    // code once no other posted message is waiting, even after Destroy.
    void PostQuit(int exitCode);

    bool IsWindowThread() const { return CurrentThreadId() == windowThread_; }
    bool Destroyed() const;

private:
    struct SentRequest;
    intptr_t Dispatch(const Message& message);

    Procedure procedure_;
    ThreadId windowThread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Message> posted_;
    std::deque<std::shared_ptr<SentRequest>> sent_;
    bool destroyed_ = false;
    bool woken_ = false;
    bool quitPosted_ = false;
    int quitCode_ = 0;
};

// The game window, published by the entry; null before it exists and after
// WM_DESTROY. Posting to a null window fails, as it would on the desktop.
Window* MainWindow();
void SetMainWindow(Window* window);
bool PostToMainWindow(const Message& message);
intptr_t SendToMainWindow(const Message& message);

}  // namespace qm
