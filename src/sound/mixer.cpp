/*
 * Sums the effect buffers and music voices into the device's 16-bit stereo frames under the mixer
 * mutex. Mix accumulates in a float buffer and advances each playing buffer, stopping it at its
 * end. It then lets each music voice add its part, and rounds and clamps the sum to int16. The add
 * and remove operations take an AudioLock, which only SoundMixer::Lock can construct, so they run
 * with the same mutex held.
 */
#include "sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace qm {

float GainOfVolume(int32_t hundredthsOfDecibel) {
    if (hundredthsOfDecibel <= kSilentVolume) return 0;
    if (hundredthsOfDecibel >= kFullVolume) return 1;
    // Example: -600 gives 10^-0.3, about 0.5; -2000 gives 0.1.
    return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

void SoundMixer::Mix(int16_t* stereo, size_t frames) {
    std::lock_guard lock(mutex_);
    mix_.assign(frames * 2, 0.0f);
    for (const std::shared_ptr<SoundBuffer>& buffer : buffers_) {
        if (!buffer->playing) continue;
        const std::vector<int16_t>& samples = *buffer->samples;
        // The min turns a position past the end into zero frames available instead of an unsigned
        // wrap-around.
        const size_t available = buffer->Frames() - std::min(buffer->position, buffer->Frames());
        const size_t count = std::min(frames, available);
        const int16_t* from = samples.data() + 2 * buffer->position;
        for (size_t i = 0; i < 2 * count; ++i) mix_[i] += static_cast<float>(from[i]) * buffer->gain;
        buffer->position += count;
        // A finished buffer stays in the list, not playing, until RemoveBuffer takes it out.
        if (buffer->position >= buffer->Frames()) buffer->playing = false;
    }
    for (const std::shared_ptr<MusicVoice>& voice : music_) voice->RenderAdd(mix_);
    // Voices may push the sum past the int16 range; a sum of 40000 becomes 32767.
    for (size_t i = 0; i < mix_.size(); ++i)
        stereo[i] = static_cast<int16_t>(std::clamp(std::lround(mix_[i]), -32768L, 32767L));
}

void SoundMixer::AddBuffer(const AudioLock&, std::shared_ptr<SoundBuffer> buffer) {
    buffers_.push_back(std::move(buffer));
}

void SoundMixer::RemoveBuffer(const AudioLock&, const SoundBuffer* buffer) {
    std::erase_if(buffers_, [buffer](const std::shared_ptr<SoundBuffer>& held) { return held.get() == buffer; });
}

void SoundMixer::AddMusic(const AudioLock&, std::shared_ptr<MusicVoice> voice) { music_.push_back(std::move(voice)); }

void SoundMixer::RemoveMusic(const AudioLock&, const MusicVoice* voice) {
    std::erase_if(music_, [voice](const std::shared_ptr<MusicVoice>& held) { return held.get() == voice; });
}

}  // namespace qm
