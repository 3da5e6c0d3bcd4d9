// The mixer behind the sound device: the sound buffers of the effects and
// the music voices, summed into the device's frames. The device calls Mix
// from its own thread; everything else changes what is mixed only while
// holding the audio lock, which the operations below ask for as proof.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/audio.h"

namespace qm {

// Volumes are hundredths of a decibel: 0 is full volume, -10000 silence.
constexpr int32_t kFullVolume = 0;
constexpr int32_t kSilentVolume = -10000;
float GainOfVolume(int32_t hundredthsOfDecibel);

// Samples at the mix format, shared by every copy of an effect.
using SampleBlock = std::shared_ptr<const std::vector<int16_t>>;

// One sound buffer: shared samples, where it is in them, its volume.
struct SoundBuffer {
    SampleBlock samples;
    size_t position = 0;  // frames
    bool playing = false;
    int32_t volume = kFullVolume;
    float gain = 1;

    size_t Frames() const { return samples ? samples->size() / 2 : 0; }
};

class AudioLock {
public:
    AudioLock(AudioLock&&) = default;

private:
    friend class SoundMixer;
    explicit AudioLock(std::mutex& mutex) : lock_(mutex) {}
    std::unique_lock<std::mutex> lock_;
};

// Music that sounds through the mixer. It is rendered with the lock held.
class MusicVoice {
public:
    virtual ~MusicVoice() = default;
    // Adds the next frames of the music into `stereo` (left, right, ...).
    virtual void RenderAdd(std::span<float> stereo) = 0;
};

class SoundMixer final : public AudioSource {
public:
    AudioLock Lock() { return AudioLock(mutex_); }

    void Mix(int16_t* stereo, size_t frames) override;

    void AddBuffer(const AudioLock&, std::shared_ptr<SoundBuffer> buffer);
    void RemoveBuffer(const AudioLock&, const SoundBuffer* buffer);
    void AddMusic(const AudioLock&, std::shared_ptr<MusicVoice> voice);
    void RemoveMusic(const AudioLock&, const MusicVoice* voice);

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<SoundBuffer>> buffers_;
    std::vector<std::shared_ptr<MusicVoice>> music_;
    std::vector<float> mix_;
};

}  // namespace qm
