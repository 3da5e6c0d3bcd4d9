/*
 * Exercises the window's message queues. Post and PostQuit queue messages that TakePosted hands
 * out in order, with the quit after the ordinary ones. Send blocks its caller until the window
 * thread runs the handler in ServeSent, then returns the handler's result, and RunOnWindowThread
 * waits the same way for its work. Destroy answers waiting and later sends with 0 and refuses
 * posts, but a quit still gets through. Per-thread queues take posts only after their thread has
 * taken once and until it releases the queue.
 */
#include "platform/window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/thread_messages.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

TEST(Window, PostedMessagesComeInOrderAndQuitComesLast) {
    Window window([](const Message&) { return 0; });
    window.Post({WM_CLOSE, 1, 0});
    // Posted before the key message yet taken after it: the quit is held back until the ordinary
    // messages are gone.
    window.PostQuit(3);
    window.Post({WM_KEYDOWN, 27, 0});
    Message message;
    ASSERT_TRUE(window.TakePosted(message));
    EXPECT_EQ(message.id, WM_CLOSE);
    ASSERT_TRUE(window.TakePosted(message));
    EXPECT_EQ(message.id, WM_KEYDOWN);
    ASSERT_TRUE(window.TakePosted(message));
    EXPECT_EQ(message.id, WM_QUIT);
    EXPECT_EQ(message.wParam, 3u);
}

TEST(Window, SentMessagesRunOnTheWindowThreadAndReturnTheirResult) {
    ThreadId handledOn = 0;
    Window window([&](const Message& message) {
        handledOn = CurrentThreadId();
        return static_cast<intptr_t>(message.wParam * 2);
    });
    std::atomic<intptr_t> result{0};
    std::thread sender([&] { result = window.Send({MSG_PLAY_SOUND, 21, 0}); });
    // The test thread acts as the window thread here and keeps serving sends until the sender's
    // call returns the doubled value, 21 × 2 = 42.
    while (result == 0) {
        window.ServeSent();
        std::this_thread::sleep_for(1ms);
    }
    sender.join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(handledOn, CurrentThreadId());
    // On the window thread itself a send is a direct call.
    EXPECT_EQ(window.Send({MSG_PLAY_SOUND, 5, 0}), 10);
}

TEST(Window, RunOnWindowThreadWaitsForTheWork) {
    Window window([](const Message&) { return 0; });
    std::atomic<bool> done{false};
    ThreadId ranOn = 0;
    std::thread caller([&] {
        window.RunOnWindowThread([&] { ranOn = CurrentThreadId(); });
        done = true;
    });
    while (!done) {
        window.ServeSent();
        std::this_thread::sleep_for(1ms);
    }
    caller.join();
    EXPECT_EQ(ranOn, CurrentThreadId());
}

TEST(Window, DestroyAnswersWaitingSendersAndRefusesLaterMessages) {
    Window window([](const Message&) { return 7; });
    std::atomic<bool> returned{false};
    std::thread sender([&] {
        EXPECT_EQ(window.Send({MSG_MUSIC, 0, 0}), 0);
        returned = true;
    });
    // The pause gives the sender time to block inside Send, so Destroy has a waiting sender to
    // answer.
    std::this_thread::sleep_for(5ms);
    window.Destroy();
    sender.join();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(window.Post({WM_CLOSE, 0, 0}));
    EXPECT_EQ(window.Send({MSG_MUSIC, 0, 0}), 0);
    window.PostQuit(0);  // the loop still ends after the window is gone
    Message message;
    EXPECT_TRUE(window.TakePosted(message));
    EXPECT_EQ(message.id, WM_QUIT);
}

TEST(ThreadMessages, APostSucceedsOnceTheThreadHasTakenOnce) {
    std::atomic<ThreadId> id{0};
    std::atomic<bool> ready{false}, gotApp{false};
    std::thread worker([&] {
        id = CurrentThreadId();
        while (!ready) std::this_thread::yield();
        Message message;
        while (!TakeThreadMessage(message)) std::this_thread::yield();
        gotApp = message.id == WM_APP;
        ReleaseThreadQueue();
    });
    while (id == 0) std::this_thread::yield();
    // The worker has not taken a message yet, so its queue does not accept posts.
    EXPECT_FALSE(PostThreadMessage(id, {WM_APP, 0, 0}));
    ready = true;
    while (!PostThreadMessage(id, {WM_APP, 0, 0})) std::this_thread::yield();
    worker.join();
    EXPECT_TRUE(gotApp);
    EXPECT_FALSE(PostThreadMessage(id, {WM_APP, 0, 0}));
}

}  // namespace
}  // namespace qm
