/*
 * Plays a converted song through the General MIDI synthesizer from inside the mixer's render call.
 * RenderAdd alternates between arming the next event (its wait turned into frames by MidiClock),
 * rendering the synthesizer up to that point, and sending the event once its wait reaches zero.
 * Start, Pause and Stop change only the state. Stop and the song's end reset the synthesizer and
 * rewind the feed and clock.
 */
#include "sound/smf_player.h"

#include <algorithm>

#include "sound/smf_song.h"

namespace qm {

namespace {
// With no song, the span is empty: the feed has nothing to give and the division reads 0, so the
// clock is invalid and RenderAdd does nothing.
std::span<const uint8_t> SongBytes(const std::optional<std::vector<uint8_t>>& song) {
    return song ? std::span<const uint8_t>(*song) : std::span<const uint8_t>();
}
}  // namespace

// feed_ and clock_ are built from song_ after it has been moved into the member, which the
// declaration order puts before them. Their spans therefore point at the player's own copy.
cSmfPlayer::cSmfPlayer(std::string name, std::optional<std::vector<uint8_t>> song, GmSynth& synth)
    : name_(std::move(name)),
      song_(std::move(song)),
      synth_(synth),
      feed_(SongBytes(song_), name_),
      clock_(SmfDivision(SongBytes(song_))) {}

void cSmfPlayer::Rewind() {
    feed_.Rewind();
    clock_.Reset();
    buffer_.clear();
    next_ = 0;
    armed_ = false;
    framesSinceTop_ = 0;
}

// loop_ is updated even while playing. Starting from a pause resumes where the song was, without
// rewinding.
void cSmfPlayer::Start(const AudioLock&, bool loop) {
    loop_ = loop;
    if (!song_ || state_ == kPlaying) return;
    if (state_ == kStopped) Rewind();
    state_ = kPlaying;
}

void cSmfPlayer::Pause(const AudioLock&) {
    if (state_ == kPlaying) state_ = kPaused;
}

void cSmfPlayer::Stop(const AudioLock&) {
    state_ = kStopped;
    synth_.Reset();
    Rewind();
}

bool cSmfPlayer::ArmNextEvent() {
    if (next_ >= buffer_.size()) {
        buffer_ = feed_.FillBuffer();
        next_ = 0;
        if (buffer_.empty()) return false;
    }
    // Each event's delta is converted once, when it is armed; the clock carries the fractions
    // between events.
    framesToNext_ = clock_.Advance(buffer_[next_].delta);
    armed_ = true;
    return true;
}

bool cSmfPlayer::PlayDueEvent() {
    const StreamEvent& event = buffer_[next_++];
    armed_ = false;
    switch (event.kind) {
    case StreamEvent::Kind::kShort: synth_.Send(event.message); break;
    case StreamEvent::Kind::kLong: synth_.SendSystemExclusive(event.bytes); break;
    // A new tempo affects only the waits armed after it.
    case StreamEvent::Kind::kTempo: clock_.SetTempo(event.message); break;
    case StreamEvent::Kind::kEnd: return false;
    }
    return true;
}

void cSmfPlayer::RenderAdd(std::span<float> stereo) {
    if (state_ != kPlaying || !clock_.Valid()) return;
    size_t done = 0;
    const size_t frames = stereo.size() / 2;
    while (done < frames && state_ == kPlaying) {
        // The feed ran dry without an end event, so playback stops.
        if (!armed_ && !ArmNextEvent()) {
            state_ = kStopped;
            break;
        }
        if (framesToNext_ == 0) {
            if (!PlayDueEvent()) {
                // The song's end: from the top when looping, unless the
                // song takes no time at all.
                const bool again = loop_ && framesSinceTop_ > 0;
                synth_.Reset();
                Rewind();
                state_ = again ? kPlaying : kStopped;
            }
            // Goes round again so that a rewound song arms its first event in the same call.
            continue;
        }
        // For example, a wait of 300 frames with 128 frames left in the call renders 128 now and
        // leaves 172 for the next call.
        const size_t chunk = static_cast<size_t>(std::min<uint64_t>(framesToNext_, frames - done));
        synth_.RenderAdd(stereo.subspan(2 * done, 2 * chunk));
        done += chunk;
        framesToNext_ -= chunk;
        framesSinceTop_ += chunk;
    }
    // Notes still sounding after the last event ring on until the end of
    // the call.
    if (done < frames && state_ != kPlaying) synth_.RenderAdd(stereo.subspan(2 * done));
}

}  // namespace qm
