// The timed feed of a converted song: its events taken in stream buffers of
// at most 24000 bytes, each channel message 12 bytes and each system-
// exclusive message 12 bytes plus its bytes padded to whole words, and the
// clock that turns their delta times into frames of the mix.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qm {

constexpr size_t kStreamBufferBytes = 24000;
constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note

struct StreamEvent {
    enum class Kind { kShort, kLong, kTempo, kEnd };
    uint32_t delta = 0;  // ticks after the event before it
    Kind kind = Kind::kShort;
    // kShort: status | data1 << 8 | data2 << 16; kTempo: microseconds per
    // quarter note.
    uint32_t message = 0;
    std::vector<uint8_t> bytes;  // kLong: the status byte and the data
};

// Takes the events of a converted song one buffer at a time. Meta events
// other than the tempo and the end are not played; their delta times go to
// the next event that is. An event too large for any buffer is dropped,
// with a line in the report log, and the song goes on.
class SmfFeed {
public:
    SmfFeed(std::span<const uint8_t> song, std::string name);

    // The next buffer of events; empty once the whole song has been taken.
    std::vector<StreamEvent> FillBuffer();
    // Back to the first event.
    void Rewind();

private:
    std::span<const uint8_t> song_;
    std::string name_;
    size_t position_;
    uint32_t carriedDelta_ = 0;
};

// Ticks to frames of the mix. A time division with the high bit clear is
// ticks per quarter note, timed by the tempo; with it set (SMPTE), the high
// byte is minus the frames per second (24, 25, 29 for 29.97, 30) and the
// low byte the ticks per frame, and the tempo does not matter.
class MidiClock {
public:
    explicit MidiClock(uint16_t division);

    bool Valid() const { return perTickDenominator_ != 0; }
    void SetTempo(uint32_t microsecondsPerQuarter);
    // The frames of the mix that `ticks` take from the end of the last call;
    // remainders are carried, so nothing drifts.
    uint64_t Advance(uint64_t ticks);
    // Back to the default tempo and no remainders.
    void Reset();

private:
    void Refresh();

    bool smpte_ = false;
    uint32_t division_ = 0;
    // Microseconds per tick as a fraction.
    uint64_t perTickNumerator_ = 0, perTickDenominator_ = 0;
    uint32_t tempo_ = kDefaultTempo;
    uint64_t frameRemainder_ = 0;
};

}  // namespace qm
