// Wave files of sound effects: a RIFF "WAVE" form with a "fmt " chunk and a
// "data" chunk of PCM samples, 8 or 16 bits, mono or stereo, at any rate.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/wav_file.h"

namespace qm {

struct WavSound {
    PcmFormat format;
    std::vector<uint8_t> samples;
};

enum class WavFault {
    kNone,
    // Silent failures: the caller's own message names the file.
    kNoFormatChunk,
    kNoData,
    // Failures with a message of their own.
    kNotWave,         // no RIFF "WAVE" form
    kUnsupported,     // a "fmt " chunk this player cannot take
    kNotPcm,          // a compressed format
};

// The samples of a wave file held in memory. A "data" chunk that claims
// more than the file holds keeps what is there.
std::optional<WavSound> ParseWav(std::span<const uint8_t> bytes, WavFault& fault);

// The wave file of a game path (a name from the project's data, confined to
// the game folder). A file that is not a usable wave file is named in the
// report log with the reason; one that does not exist fails silently.
std::optional<WavSound> ReadWaveFile(const std::string& cp932Name);

}  // namespace qm
