// Standard MIDI Files for the own MIDI player: a file of format 0 or 1 is
// converted once into a single merged track, itself a format-0 file in
// memory: "MThd", length 6, format 0, one track, the source's time
// division, "MTrk" and the track's length, then from byte 22 the events,
// each a delta time and the complete event (a status byte on every event,
// no running status). The song ends with the end-of-track event.
//
// Everything read from the file is checked against the bytes there are:
// tracks end with their chunk or the file, and a track that breaks off
// (a variable-length number running out, a data byte with no status
// before it, a status a file cannot hold) ends where it broke, with a
// line in the report log.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qm {

constexpr size_t kSmfEventsStart = 22;
constexpr uint32_t kSmfLongestDelta = 0x0FFFFFFF;

// The song converted from the file's bytes; nothing, with the reason in
// the logs under `name`, when the file is no Standard MIDI File of format 0
// or 1.
std::optional<std::vector<uint8_t>> ConvertSmf(std::span<const uint8_t> file, const std::string& name);

// The file of a game path, converted. A file that cannot be opened is
// named in the logs.
std::optional<std::vector<uint8_t>> LoadSmfFile(const std::string& cp932Name);

// A variable-length number of at most four bytes at `at`, which moves past
// it; nothing when it runs past `end` or goes on past four bytes.
std::optional<uint32_t> ReadVariableLength(std::span<const uint8_t> bytes, size_t& at, size_t end);
void WriteVariableLength(std::vector<uint8_t>& out, uint32_t value);

// The time division of a converted song (bytes 12-13).
uint16_t SmfDivision(std::span<const uint8_t> song);

}  // namespace qm
