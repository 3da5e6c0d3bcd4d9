// An Ogg Vorbis player: a file read whole into memory through the path
// layer and decoded as it plays, brought to the mix rate, looping from its
// start as many times as its loop count says.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sound/mixer.h"

namespace qm {

class OggPlayer final : public MusicVoice {
public:
    OggPlayer();
    ~OggPlayer() override;
    OggPlayer(const OggPlayer&) = delete;
    OggPlayer& operator=(const OggPlayer&) = delete;

    // Window thread. Reads and opens the file (a game path from the
    // project's data); false when it is missing or no Ogg Vorbis file.
    bool Load(SoundMixer& mixer, const std::string& cp932Name);
    // Drops the file.
    void Release(SoundMixer& mixer);

    // With the audio lock held.
    void Play(const AudioLock&);
    // Silence, full volume, no loops.
    void Reset(const AudioLock&);
    // Times the piece starts again from the top after its end.
    void SetLoopCount(const AudioLock&, int32_t loops);
    void SetVolume(const AudioLock&, float volume);

    void RenderAdd(std::span<float> stereo) override;

private:
    struct Decoder;
    // Decodes more frames into the pending ones; false at the end.
    bool DecodeMore();

    std::unique_ptr<Decoder> decoder_;
    bool playing_ = false;
    int32_t loopsLeft_ = 0;
    float volume_ = 1;
};

}  // namespace qm
