// The sound device as the game sees it: one stream of signed 16-bit stereo
// frames at 44,100 Hz, filled on demand by whatever the game mixes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm {

constexpr uint32_t kMixRate = 44100;
constexpr int kMixChannels = 2;
// One game frame of sound at the standard 60 frames a second.
constexpr size_t kMixFramesPerGameFrame = kMixRate / 60;

class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Fills `frames` interleaved left/right frames. A device calls it from a
    // thread of its own; the headless port calls it once per presented frame.
    virtual void Mix(int16_t* stereo, size_t frames) = 0;
};

}  // namespace qm
