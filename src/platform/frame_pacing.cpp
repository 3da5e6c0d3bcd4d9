#include "platform/frame_pacing.h"

#include "platform/thread_gate.h"

namespace qm {

namespace {
// The waiting thread counts as parked at its gate while it sleeps.
void SleepOne(Clock& clock) {
    ParkedScope parked;
    clock.SleepMs(1);
}
}  // namespace

void FrameStartPacer::Wait(Clock& clock, int rate) {
    if (rate <= 0) return;
    if (!started_) {
        started_ = true;
        nextFrame_ = clock.NowMs();
    }
    for (;;) {
        uint32_t now = clock.NowMs();
        // Compared as a signed difference so the 32-bit wrap does not stall.
        if (static_cast<int32_t>(now - nextFrame_) >= 0) {
            nextFrame_ = now + static_cast<uint32_t>(1000 / rate);
            return;
        }
        SleepOne(clock);
    }
}

void PresentGroupPacer::Wait(Clock& clock, int rate) {
    if (rate <= 0) return;
    if (!started_) {
        started_ = true;
        groupStart_ = clock.NowMs();
        count_ = 0;
    }
    for (;;) {
        uint32_t now = clock.NowMs();
        double due = (1000.0 / rate) * count_;
        if (due <= static_cast<double>(now - groupStart_)) {
            if (++count_ >= rate) {
                count_ = 0;
                groupStart_ = now;
            }
            return;
        }
        SleepOne(clock);
    }
}

}  // namespace qm
