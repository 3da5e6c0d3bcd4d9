// A thread-safe queue of posted messages.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/messages.h"

namespace qm {

class MessageQueue {
public:
    void Post(const Message& message);
    bool TryTake(Message& out);
    // Waits at most `timeout` for a message (or a Wake); takes nothing.
    void WaitFor(std::chrono::milliseconds timeout);
    void Wake();
    bool Empty() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Message> messages_;
    bool woken_ = false;
};

}  // namespace qm
