// Samples brought to the mix format (44,100 Hz, signed 16-bit stereo): a
// whole effect once when it is loaded, and music as it streams. The rate
// changes by linear interpolation with an exact integer step, so a long
// piece never drifts.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/wav_file.h"

namespace qm {

// The longest effect kept: ten minutes at the mix rate. A file at a low
// rate can ask for far more than its own size.
constexpr size_t kLongestEffectFrames = size_t{600} * 44100;

// Interleaved stereo frames at the mix rate, at most `maxFrames` of them. A
// partial last frame of the source is dropped.
std::vector<int16_t> ConvertToMixFormat(const PcmFormat& format, std::span<const uint8_t> samples,
                                        size_t maxFrames = kLongestEffectFrames);

// Position of a rate change: the output frame k lies at source frame
// k * from / to, kept as a whole frame and a remainder in 1/to steps.
class RateStep {
public:
    RateStep(uint32_t from, uint32_t to) : from_(from), to_(to) {}

    size_t frame() const { return frame_; }
    // The weight of the next source frame, 0 up to below 1.
    float fraction() const { return static_cast<float>(remainder_) / static_cast<float>(to_); }
    void Advance() {
        remainder_ += from_;
        frame_ += remainder_ / to_;
        remainder_ %= to_;
    }
    // The source frames before the current one are no longer needed.
    void Rebase(size_t droppedFrames) { frame_ -= droppedFrames; }

private:
    uint64_t from_, to_;
    size_t frame_ = 0;
    uint64_t remainder_ = 0;
};

}  // namespace qm
