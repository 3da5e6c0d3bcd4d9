/*
 * A mutex-guarded FIFO of messages: Post appends and notifies, a consumer blocks in WaitFor and
 * then drains with TryTake, and Wake ends a wait without posting anything.
 */
#include "platform/message_queue.h"

namespace qm {

void MessageQueue::Post(const Message& message) {
    {
        std::lock_guard lock(mutex_);
        messages_.push_back(message);
    }
    ready_.notify_all();
}

bool MessageQueue::TryTake(Message& out) {
    std::lock_guard lock(mutex_);
    if (messages_.empty()) return false;
    out = messages_.front();
    messages_.pop_front();
    return true;
}

void MessageQueue::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    ready_.wait_for(lock, timeout, [this] { return woken_ || !messages_.empty(); });
    // A Wake with no one waiting is kept until the next WaitFor, which it ends at once; each wait
    // clears it.
    woken_ = false;
}

void MessageQueue::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    ready_.notify_all();
}

bool MessageQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return messages_.empty();
}

}  // namespace qm
