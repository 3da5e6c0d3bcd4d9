#include "shell/thread.h"

#include "platform/clock.h"
#include "platform/window.h"
#include "report/log.h"

namespace qm {

cThread thGame("thGame");
cThread thPause("thPause");
cThread thResults("thResults");
cThread thStageLoader("thStageLoader");

cThread::~cThread() {
    // Process exit: every thread has been exited by the close protocol; a
    // thread object that still holds one must not abort the process.
    if (auto control = Current(); control && control->thread.joinable()) control->thread.detach();
}

std::shared_ptr<cThread::Control> cThread::Current() const {
    std::lock_guard lock(mutex_);
    return m_hThread;
}

bool cThread::Running() const { return Current() != nullptr; }

ThreadId cThread::Id() const {
    auto control = Current();
    return control ? control->id.load() : 0;
}

bool cThread::Start(std::function<int()> function) {
    auto control = std::make_shared<Control>();
    std::promise<void> idKnown;
    auto idReady = idKnown.get_future();
    try {
        control->thread = std::thread([control, function = std::move(function), &idKnown] {
            ThreadGate::SetCurrent(&control->gate);
            control->id = CurrentThreadId();
            // A close may come the moment the thread is known to run; its
            // WM_QUIT must find a queue.
            EnsureThreadQueue();
            idKnown.set_value();
            function();
            ReleaseThreadQueue();
            control->gate.MarkFinished();
            control->finished = true;
        });
    } catch (const std::system_error&) {
        return false;
    }
    idReady.wait();
    std::lock_guard lock(mutex_);
    m_hThread = control;
    return true;
}

void cThread::Reap(const std::shared_ptr<Control>& control) {
    std::lock_guard lock(mutex_);
    if (m_hThread != control) return;  // somebody else has reaped it
    if (control->thread.joinable()) control->thread.join();
    m_hThread.reset();
}

void cThread::Join() {
    auto control = Current();
    if (!control) return;
    while (!control->finished) GameSleep(1);
    Reap(control);
}

bool cThread::Suspend() {
    if (auto control = Current()) control->gate.Suspend();
    return true;
}

bool cThread::Resume() {
    if (auto control = Current()) control->gate.Resume();
    return true;
}

bool cThread::Wake() {
    auto control = Current();
    while (control && !control->finished) {
        if (PostThreadMessage(control->id, {WM_APP, 0, 0})) return true;
        std::this_thread::yield();
    }
    return false;
}

void cThread::Exit() {
    auto control = Current();
    if (!control) return;
    control->gate.ResumeAll();
    Tracef("Exit A");
    PostThreadMessage(control->id, {WM_QUIT, 0, 0});
    Tracef("Exit B");
    Tracef("Exit C");
    Window* window = MainWindow();
    for (int polls = 1; !control->finished; ++polls) {
        // A thread is never cut off: it may be in the middle of writing a
        // file. It is waited for, its requests answered, for as long as it
        // takes, and a slow end is reported once.
        if (window && window->IsWindowThread()) window->ServeSent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        PostThreadMessage(control->id, {WM_QUIT, 0, 0});
        if (polls == 200) Log("%s did not end within 200 polls; still waiting", name_);
    }
    Tracef("Exit D");
    Reap(control);
    Tracef("Exit E");
}

}  // namespace qm
