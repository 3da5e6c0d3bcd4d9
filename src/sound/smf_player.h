// The own MIDI player: a song converted at load, fed buffer by buffer to
// the General MIDI synthesizer at the times its delta times and tempo give,
// inside the mixer. Starting, pausing and stopping happen on the window
// thread and rendering on the device's thread, each holding the audio lock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sound/gm_synth.h"
#include "sound/mixer.h"
#include "sound/smf_feed.h"

namespace qm {

class cSmfPlayer final : public MusicVoice {
public:
    enum State { kStopped = 0, kPlaying = 1, kPaused = 2 };

    // `song` is a converted song (nothing when the file could not be read:
    // the player then has no stream). The synthesizer outlives the player.
    cSmfPlayer(std::string name, std::optional<std::vector<uint8_t>> song, GmSynth& synth);
    cSmfPlayer(const cSmfPlayer&) = delete;
    cSmfPlayer& operator=(const cSmfPlayer&) = delete;

    bool HasStream() const { return song_.has_value(); }

    void Start(const AudioLock&, bool loop);
    void Pause(const AudioLock&);
    // Silence, and the next start begins at the top of the song.
    void Stop(const AudioLock&);

    void RenderAdd(std::span<float> stereo) override;

private:
    // The next event to play: its wait in frames. False at the song's end.
    bool ArmNextEvent();
    // Plays the event that is due; false when it ended the song.
    bool PlayDueEvent();
    void Rewind();

    std::string name_;
    std::optional<std::vector<uint8_t>> song_;
    GmSynth& synth_;
    SmfFeed feed_;
    MidiClock clock_;
    State state_ = kStopped;
    bool loop_ = false;

    std::vector<StreamEvent> buffer_;
    size_t next_ = 0;
    bool armed_ = false;
    uint64_t framesToNext_ = 0;
    // Frames played since the top of the song: a song with no length does
    // not start over and over within one call.
    uint64_t framesSinceTop_ = 0;
};

}  // namespace qm
