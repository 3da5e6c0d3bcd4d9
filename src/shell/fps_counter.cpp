/*
 * Counts frames per one-second window and averages frame times over 16-frame batches for the FPS
 * overlay text.
 */
#include "shell/fps_counter.h"

#include <cstdio>

namespace qm {

uint32_t FpsCounter::Tick(uint32_t nowMs) {
    if (!started_) {
        started_ = true;
        windowStart_ = nowMs;
    }
    // The frame that closes a window restarts the count at 0 without counting itself.
    if (nowMs - windowStart_ >= 1000) {
        shown_ = counter_;
        windowStart_ = nowMs;
        counter_ = 0;
    } else {
        ++counter_;
    }
    return shown_;
}

void FrameTimeRing::Add(uint32_t durationMs) {
    times_[index_] = durationMs;
    if (++index_ >= 16) {
        index_ = 0;
        uint32_t sum = 0;
        for (uint32_t time : times_) sum += time;
        // Shifting by 4 divides by 16: times summing to 270 give 16.
        average_ = sum >> 4;
    }
}

std::string FpsText(uint32_t framesPerSecond, uint32_t averageMs) {
    char text[32];
    std::snprintf(text, sizeof text, "FPS%2u(%2u)", framesPerSecond, averageMs);
    return text;
}

}  // namespace qm
