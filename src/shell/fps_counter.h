// Frame statistics: the frames-per-second value shown by the overlay and the
// average frame time over the last 16 frames.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qm {

class FpsCounter {
public:
    // Called once per frame; returns the value to show, which changes once a
    // second to the number of frames counted in the second before.
    uint32_t Tick(uint32_t nowMs);

private:
    bool started_ = false;
    uint32_t windowStart_ = 0;
    uint32_t counter_ = 0;
    uint32_t shown_ = 0;
};

class FrameTimeRing {
public:
    // Adds one frame's duration; the average changes only when the ring has
    // filled up again (every 16 frames), so the first 15 frames show 0.
    void Add(uint32_t durationMs);
    uint32_t Average() const { return average_; }

private:
    std::array<uint32_t, 16> times_{};
    int index_ = 0;
    uint32_t average_ = 0;
};

// "FPS%2d(%2d)"
std::string FpsText(uint32_t framesPerSecond, uint32_t averageMs);

}  // namespace qm
