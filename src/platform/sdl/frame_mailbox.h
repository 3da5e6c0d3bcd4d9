// Hands finished frames from the thread that draws to the window thread,
// which shows only the newest one: a frame that is overtaken before the window
// thread comes round is never uploaded.
#pragma once

#include <mutex>

#include "platform/frame_image.h"

namespace qm {

class FrameMailbox {
public:
    // Any thread.
    void Put(const FrameImage& frame);
    FrameImage Latest() const;

    // Window thread: copies the newest frame into `out` when one came since
    // the last take.
    bool TakeNew(FrameImage& out);

private:
    mutable std::mutex mutex_;
    FrameImage latest_;
    bool fresh_ = false;
};

}  // namespace qm
