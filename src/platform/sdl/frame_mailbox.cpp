/*
 * A one-slot mailbox under a mutex: Put overwrites the slot and marks it fresh, and TakeNew copies
 * it once and clears the mark.
 */
#include "platform/sdl/frame_mailbox.h"

namespace qm {

void FrameMailbox::Put(const FrameImage& frame) {
    std::lock_guard lock(mutex_);
    latest_.pixels = frame.pixels;
    fresh_ = true;
}

FrameImage FrameMailbox::Latest() const {
    std::lock_guard lock(mutex_);
    return latest_;
}

bool FrameMailbox::TakeNew(FrameImage& out) {
    std::lock_guard lock(mutex_);
    if (!fresh_) return false;
    out.pixels = latest_.pixels;
    fresh_ = false;
    return true;
}

}  // namespace qm
