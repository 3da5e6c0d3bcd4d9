// The last 32 runs of one input value (a run is a stretch of frames over
// which the value did not change), so a reader can ask what was held a few
// frames ago without a per-frame log.
#pragma once

#include <array>
#include <cstdint>

namespace qm {

class RunHistory {
public:
    static constexpr int kRunCount = 32;

    void Reset();
    // Called once per frame with that frame's value.
    void Record(uint16_t value);
    // The value `framesAgo` frames back (0 = the latest recorded frame).
    uint16_t ValueAgo(int framesAgo) const;

private:
    struct Run {
        uint16_t value = 0;
        int32_t frames = 0;
    };

    std::array<Run, kRunCount> runs_{};
    int newest_ = 0;
};

}  // namespace qm
