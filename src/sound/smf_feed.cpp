/*
 * Walks a converted single-track song and packs its events into buffers whose counted size stays
 * within kStreamBufferBytes. It also turns tick deltas into mix frames with exact integer
 * arithmetic. FillBuffer resumes from position_ on each call. Events that are not played pass
 * their delta on through carriedDelta_. MidiClock keeps microseconds per tick as a fraction, which
 * Refresh recomputes when the tempo changes, and Advance carries the leftover part of a frame
 * between calls.
 */
#include "sound/smf_feed.h"

#include <algorithm>

#include "report/log.h"
#include "platform/audio.h"
#include "sound/smf_song.h"

namespace qm {

namespace {
constexpr size_t kEventHeaderBytes = 12;

// Data is padded to whole words: 5 data bytes count 12 + 8 = 20.
size_t LongEventBytes(size_t dataBytes) { return kEventHeaderBytes + (dataBytes + 3) / 4 * 4; }
}  // namespace

SmfFeed::SmfFeed(std::span<const uint8_t> song, std::string name)
    : song_(song), name_(std::move(name)), position_(kSmfEventsStart) {}

void SmfFeed::Rewind() {
    position_ = kSmfEventsStart;
    carriedDelta_ = 0;
}

std::vector<StreamEvent> SmfFeed::FillBuffer() {
    std::vector<StreamEvent> buffer;
    size_t used = 0;
    while (position_ < song_.size()) {
        // The song was written by the converter: every event is whole.
        size_t at = position_;
        const uint32_t delta = ReadVariableLength(song_, at, song_.size()).value_or(0);
        StreamEvent event;
        // The delta carried from skipped events is added, capped at kSmfLongestDelta.
        event.delta = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{carriedDelta_} + delta, kSmfLongestDelta));
        const uint8_t status = song_[at++];
        size_t bytes = kEventHeaderBytes;
        bool played = true;
        if (status < 0xF0) {
            // Program change (0xC0) and channel pressure (0xD0) carry one data byte, all other
            // channel messages two. The status goes in the low byte and the data above it.
            const size_t length = (status & 0xE0) == 0xC0 ? 1 : 2;
            event.message = status;
            for (size_t i = 0; i < length; ++i) event.message |= uint32_t{song_[at + i]} << (8 * (i + 1));
            at += length;
        } else if (status == 0xF0 || status == 0xF7) {
            const uint32_t length = ReadVariableLength(song_, at, song_.size()).value_or(0);
            event.kind = StreamEvent::Kind::kLong;
            // The status byte is stored in front of the data, so it is counted in the event's
            // size.
            event.bytes.push_back(status);
            event.bytes.insert(event.bytes.end(), song_.begin() + static_cast<long>(at),
                               song_.begin() + static_cast<long>(at + length));
            at += length;
            bytes = LongEventBytes(event.bytes.size());
            // An event this large would not fit even into an empty buffer, so it is skipped and
            // its delta carried on.
            if (bytes > kStreamBufferBytes) {
                LogTrace("Midi %s: a system-exclusive message of %u bytes is too large to play; it is left out",
                         name_.c_str(), length);
                played = false;
            }
        } else {
            const uint8_t type = song_[at++];
            const uint32_t length = ReadVariableLength(song_, at, song_.size()).value_or(0);
            if (type == 0x51 && length >= 3) {
                event.kind = StreamEvent::Kind::kTempo;
                // The tempo is three big-endian bytes: 07 A1 20 is 500,000 microseconds per
                // quarter note.
                event.message = uint32_t{song_[at]} << 16 | uint32_t{song_[at + 1]} << 8 | song_[at + 2];
            } else if (type == 0x2F) {
                event.kind = StreamEvent::Kind::kEnd;
            } else {
                played = false;
            }
            at += length;
        }
        if (!played) {
            // The whole delta, earlier carried ticks included, is carried, so a run of skipped
            // events adds up.
            carriedDelta_ = event.delta;
            position_ = at;
            continue;
        }
        // An event that does not fit leaves position_ and carriedDelta_ as they are, so the next
        // call reads it again with the same delta.
        if (used + bytes > kStreamBufferBytes) break;
        used += bytes;
        carriedDelta_ = 0;
        position_ = at;
        const bool end = event.kind == StreamEvent::Kind::kEnd;
        buffer.push_back(std::move(event));
        if (end) {
            // Nothing is played after the end, even if the stream went on.
            position_ = song_.size();
            break;
        }
    }
    return buffer;
}

MidiClock::MidiClock(uint16_t division) {
    smpte_ = (division & 0x8000) != 0;
    division_ = division;
    Refresh();
}

void MidiClock::Refresh() {
    if (!smpte_) {
        perTickNumerator_ = tempo_;
        perTickDenominator_ = division_;
        return;
    }
    // The high byte read as signed: 0xE7 is -25, that is, 25 frames a second.
    const int framesPerSecond = -static_cast<int8_t>(division_ >> 8);
    const uint64_t ticksPerFrame = division_ & 0xFF;
    perTickNumerator_ = 1000000;
    perTickDenominator_ = 0;
    // Zero ticks per frame, or a frame rate not listed below, leaves the denominator at 0. The
    // clock is then invalid, and Advance returns 0.
    if (ticksPerFrame == 0) return;
    switch (framesPerSecond) {
    case 24:
    case 25:
    // For example, 25 frames × 40 ticks is 1,000 ticks a second, so 1,000,000 / 1,000 microseconds
    // per tick.
    case 30: perTickDenominator_ = static_cast<uint64_t>(framesPerSecond) * ticksPerFrame; break;
    case 29:  // 29.97 frames a second
        perTickNumerator_ = 1000000ull * 1001;
        perTickDenominator_ = 30000 * ticksPerFrame;
        break;
    default: break;
    }
}

void MidiClock::SetTempo(uint32_t microsecondsPerQuarter) {
    // A zero tempo is ignored, and SMPTE clocks ignore every tempo.
    if (smpte_ || microsecondsPerQuarter == 0) return;
    tempo_ = microsecondsPerQuarter;
    Refresh();
}

// The division stays; only the tempo and the carried remainder go back.
void MidiClock::Reset() {
    tempo_ = kDefaultTempo;
    frameRemainder_ = 0;
    Refresh();
}

uint64_t MidiClock::Advance(uint64_t ticks) {
    if (!Valid()) return 0;
    // Frames = ticks x microseconds per tick x 441 / 10000, kept exact: the
    // remainder is counted in 1 / (denominator x 10000) of a frame. The
    // product is split so that nothing leaves 64 bits (ticks below 2^28,
    // microseconds per tick below 2^31).
    const uint64_t unit = perTickDenominator_ * 10000;
    // Worked example: division 480 and tempo 500,000 give a unit of 4,800,000. 480 ticks scale to
    // 240,000,000, which is 50 units × 441 = 22,050 frames, half a second, with no remainder.
    const uint64_t scaled = ticks * perTickNumerator_;
    const uint64_t low = (scaled % unit) * 441 + frameRemainder_;
    frameRemainder_ = low % unit;
    return scaled / unit * 441 + low / unit;
}

}  // namespace qm
