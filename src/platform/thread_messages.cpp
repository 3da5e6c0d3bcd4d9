/*
 * Each thread gets a number, assigned on first use, and the process shares one map from those
 * numbers to queues, guarded by a mutex. A poster finds the queue under the lock and posts after
 * releasing it. The shared_ptr keeps that queue alive even if its thread releases it meanwhile.
 */
#include "platform/thread_messages.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "platform/message_queue.h"

namespace qm {

namespace {
std::atomic<ThreadId> g_nextThreadId{1};
thread_local ThreadId t_threadId = 0;

struct QueueRegistry {
    std::mutex mutex;
    std::map<ThreadId, std::shared_ptr<MessageQueue>> queues;
};

QueueRegistry& Registry() {
    // A function-local static is built on first use, with thread-safe initialisation.
    static QueueRegistry registry;
    return registry;
}

std::shared_ptr<MessageQueue> FindQueue(ThreadId thread) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.queues.find(thread);
    return it == registry.queues.end() ? nullptr : it->second;
}
}  // namespace

ThreadId CurrentThreadId() {
    // Numbers start at 1 because 0 marks a thread with no number yet; the atomic increment keeps
    // numbers distinct across threads.
    if (t_threadId == 0) t_threadId = g_nextThreadId++;
    return t_threadId;
}

bool PostThreadMessage(ThreadId thread, const Message& message) {
    auto queue = FindQueue(thread);
    if (!queue) return false;
    queue->Post(message);
    return true;
}

namespace {
std::shared_ptr<MessageQueue> OwnQueue() {
    ThreadId self = CurrentThreadId();
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    // For a new thread, operator[] inserts a null entry, which is filled next; later calls return
    // the same queue.
    auto& queue = registry.queues[self];
    if (!queue) queue = std::make_shared<MessageQueue>();
    return queue;
}
}  // namespace

bool TakeThreadMessage(Message& out) { return OwnQueue()->TryTake(out); }

void EnsureThreadQueue() { OwnQueue(); }

void ReleaseThreadQueue() {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    // A later TakeThreadMessage on this thread creates a fresh, empty queue.
    registry.queues.erase(CurrentThreadId());
}

}  // namespace qm
