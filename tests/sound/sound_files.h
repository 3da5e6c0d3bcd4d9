// Small sound files made in the tests: wave files chunk by chunk, and
// Standard MIDI Files track by track.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace qm::test {

using Bytes = std::vector<uint8_t>;

inline void PutLittle(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
inline void PutBig(Bytes& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline Bytes Chunk(const char* tag, const Bytes& body, uint32_t storedSize) {
    Bytes out(tag, tag + 4);
    PutLittle(out, storedSize, 4);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
    return out;
}
inline Bytes Chunk(const char* tag, const Bytes& body) { return Chunk(tag, body, static_cast<uint32_t>(body.size())); }

inline Bytes FormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t size = 16) {
    Bytes out;
    PutLittle(out, tag, 2);
    PutLittle(out, channels, 2);
    PutLittle(out, rate, 4);
    PutLittle(out, rate * channels * bits / 8, 4);
    PutLittle(out, static_cast<uint32_t>(channels * bits / 8), 2);
    PutLittle(out, bits, 2);
    out.resize(size, 0);
    return out;
}

// "RIFF" size "WAVE" and the chunks.
inline Bytes RiffWave(std::initializer_list<Bytes> chunks) {
    Bytes body = {'W', 'A', 'V', 'E'};
    for (const Bytes& chunk : chunks) body.insert(body.end(), chunk.begin(), chunk.end());
    return Chunk("RIFF", body);
}

inline Bytes Wav(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& samples) {
    return RiffWave({Chunk("fmt ", FormatBody(1, channels, rate, bits)), Chunk("data", samples)});
}

// A Standard MIDI File: the header, then each track's events (delta times
// and events as bytes), each closed with an end-of-track event unless
// `closeTracks` is false.
inline Bytes Smf(uint16_t format, uint16_t division, std::initializer_list<Bytes> tracks, bool closeTracks = true) {
    Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    PutBig(out, format, 2);
    PutBig(out, static_cast<uint32_t>(tracks.size()), 2);
    PutBig(out, division, 2);
    for (Bytes events : tracks) {
        if (closeTracks) events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        PutBig(out, static_cast<uint32_t>(events.size()), 4);
        out.insert(out.end(), events.begin(), events.end());
    }
    return out;
}

}  // namespace qm::test
