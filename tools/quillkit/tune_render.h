// Tunes made into sound: the notes synthesised into samples, written as a
// wave file or encoded as Ogg Vorbis, or the notes written as a Standard
// MIDI File of format 1 (a tempo track, then one track per tune track,
// each on its own channel, with running status as most files use it).
#pragma once

#include <cstdint>
#include <vector>

#include "quillkit/tune_source.h"

namespace qm::quillkit {

// Interleaved stereo samples, -1 to 1, at `rate`.
std::vector<float> SynthesiseTune(const Tune& tune, uint32_t rate);

std::vector<uint8_t> TuneWaveFile(const Tune& tune);
std::vector<uint8_t> TuneMidiFile(const Tune& tune);
// Stereo samples at `rate` as an Ogg Vorbis file; the same samples give the
// same bytes.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& stereo, uint32_t rate);

}  // namespace qm::quillkit
