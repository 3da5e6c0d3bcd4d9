// Per-thread message queues. A thread's queue exists from its first take on,
// so a post to a thread that has not started taking fails and is repeated by
// the poster (as when a new thread is handed its first message).
#pragma once

#include <cstdint>

#include "platform/messages.h"

namespace qm {

using ThreadId = uint32_t;

// A small number naming the calling thread for the life of the process.
ThreadId CurrentThreadId();

bool PostThreadMessage(ThreadId thread, const Message& message);
// Takes the next message of the calling thread's queue without waiting,
// creating the queue on the first call.
bool TakeThreadMessage(Message& out);
// Creates the calling thread's queue now, so that no post to it can fail.
void EnsureThreadQueue();
// Drops the calling thread's queue; later posts to it fail.
void ReleaseThreadQueue();

}  // namespace qm
