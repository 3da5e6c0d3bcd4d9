/*
 * Converts a format 0 or 1 Standard MIDI File into one format 0 track. TrackReader copies each
 * track's events into a shared pool as complete bytes, expanding running status and leaving out
 * the end of the track, and tags each event with its absolute tick. A stable sort merges the
 * tracks. The song is then written back with fresh delta times and a single end of track at the
 * latest track end. A broken track is cut off where it breaks, with a log line, and the rest of
 * the file is still used.
 */
#include "sound/smf_song.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "report/log.h"
#include "data/game_path.h"
#include "platform/text_encoding.h"

namespace qm {

namespace {
uint32_t Big32(const uint8_t* at) { return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3]; }
uint16_t Big16(const uint8_t* at) { return static_cast<uint16_t>(at[0] << 8 | at[1]); }
void PutBig32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// The format strings are written in UTF-8 and converted to CP932 before they go to the log.
void LogMidi(const char* utf8Format, const std::string& name) {
    LogTrace(Utf8ToCp932(utf8Format).c_str(), name.c_str());
}

// One event of a track: its absolute tick and its complete bytes in the pool.
struct TrackEvent {
    uint64_t tick;
    size_t offset;
    size_t length;
};

class TrackReader {
public:
    TrackReader(std::span<const uint8_t> file, std::vector<uint8_t>& pool, const std::string& name)
        : file_(file), pool_(pool), name_(name) {}

    // Reads the events of the track from `at` to `end`; returns its end tick.
    uint64_t Read(size_t at, size_t end, int track, std::vector<TrackEvent>& events) {
        // Ticks count from the start of each track: all tracks start together at tick 0.
        uint64_t tick = 0;
        uint8_t runningStatus = 0;
        while (at < end) {
            std::optional<uint32_t> delta = ReadVariableLength(file_, at, end);
            // A delta that runs past the end, or that ends exactly at it with no event after,
            // breaks off the track.
            if (!delta || at >= end) return Broken(track, at, tick);
            tick += *delta;
            const size_t start = pool_.size();
            if (!ReadEvent(at, end, runningStatus)) {
                // What was read of the event that broke off is not kept.
                pool_.resize(start);
                return Broken(track, at, tick);
            }
            // The pool did not grow, which only happens for the end of the track, so reading stops
            // there even if bytes remain.
            if (pool_.size() == start) return tick;  // the end of the track
            events.push_back({tick, start, pool_.size() - start});
        }
        return tick;
    }

private:
    // Appends the event at `at` to the pool, nothing for the end of the
    // track; false when the track breaks off.
    bool ReadEvent(size_t& at, size_t end, uint8_t& runningStatus) {
        // A first byte without the high bit is data under the running status: it is not consumed
        // here.
        uint8_t status = file_[at];
        if (status & 0x80) {
            ++at;
        } else if (runningStatus != 0) {
            status = runningStatus;
        } else {
            return false;
        }
        if (status < 0xF0) {
            // Only channel messages set the running status; system-exclusive and meta events leave
            // it as it was.
            runningStatus = status;
            pool_.push_back(status);
            return Copy(at, end, (status & 0xE0) == 0xC0 ? 1 : 2);
        }
        if (status == 0xF0 || status == 0xF7) {
            std::optional<uint32_t> length = ReadVariableLength(file_, at, end);
            pool_.push_back(status);
            // Stored as the status byte, the length written again as a variable-length number,
            // then the data; SmfFeed reads them in that layout.
            return length && CopyWithLength(at, end, *length);
        }
        // Other system messages (0xF1 to 0xFE) break off the track.
        if (status != 0xFF || at >= end) return false;
        const uint8_t type = file_[at++];
        std::optional<uint32_t> length = ReadVariableLength(file_, at, end);
        // The meta length is checked before anything is copied, and the end of the track is
        // checked too.
        if (!length || *length > end - at) return false;
        if (type == 0x2F) {
            at += *length;
            return true;
        }
        pool_.push_back(status);
        pool_.push_back(type);
        return CopyWithLength(at, end, *length);
    }

    bool Copy(size_t& at, size_t end, size_t length) {
        if (length > end - at) return false;
        pool_.insert(pool_.end(), file_.begin() + static_cast<long>(at), file_.begin() + static_cast<long>(at + length));
        at += length;
        return true;
    }
    bool CopyWithLength(size_t& at, size_t end, uint32_t length) {
        if (length > end - at) return false;
        WriteVariableLength(pool_, length);
        return Copy(at, end, length);
    }
    uint64_t Broken(int track, size_t at, uint64_t tick) {
        LogTrace("Midi %s: track %d breaks off at byte %zu; it ends there", name_.c_str(), track, at);
        return tick;
    }

    std::span<const uint8_t> file_;
    std::vector<uint8_t>& pool_;
    const std::string& name_;
};
}  // namespace

// Up to four bytes of 7 bits each, the high bit meaning that more follow: 81 00 is 128. Running
// past `end` or a fifth byte gives nothing, with `at` left after the bytes read.
std::optional<uint32_t> ReadVariableLength(std::span<const uint8_t> bytes, size_t& at, size_t end) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= end) return std::nullopt;
        const uint8_t byte = bytes[at++];
        value = value << 7 | (byte & 0x7F);
        if (!(byte & 0x80)) return value;
    }
    return std::nullopt;
}

void WriteVariableLength(std::vector<uint8_t>& out, uint32_t value) {
    // For example, 200 splits into the groups 0x48 and 0x01 and is written high group first: 81
    // 48.
    value = std::min(value, kSmfLongestDelta);
    uint8_t groups[4];
    int count = 0;
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

// The time division is at bytes 12 and 13 of the header; a shorter span gives 0.
uint16_t SmfDivision(std::span<const uint8_t> song) { return song.size() >= 14 ? Big16(&song[12]) : 0; }

std::optional<std::vector<uint8_t>> ConvertSmf(std::span<const uint8_t> file, const std::string& name) {
    if (file.size() < 4 || std::memcmp(file.data(), "MThd", 4) != 0) {
        LogMidi("Midi %s Init 標準MIDIでない(4)", name);
        return std::nullopt;
    }
    // The header chunk's length must be exactly 6.
    if (file.size() < 14 || Big32(&file[4]) != 6) {
        LogMidi("Midi %s Init 標準MIDIでない(6)", name);
        return std::nullopt;
    }
    const uint16_t format = Big16(&file[8]);
    if (format == 2) {
        LogMidi("Midi %s Init 対応フォーマットが2でない", name);
        return std::nullopt;
    }
    if (format > 2) {
        LogMidi("Midi %s Init 対応フォーマットが0または1でない", name);
        return std::nullopt;
    }
    if (file.size() < 18 || std::memcmp(&file[14], "MTrk", 4) != 0) {
        LogMidi("Midi %s Init 標準MIDIでない(4)", name);
        return std::nullopt;
    }

    // Each track, bounded by its chunk and the file; chunks of other kinds
    // are passed over.
    const uint16_t trackCount = Big16(&file[10]);
    std::vector<uint8_t> pool;
    std::vector<TrackEvent> merged;
    uint64_t lastTick = 0;
    TrackReader reader(file, pool, name);
    size_t at = 14;
    // Stops after the header's number of MTrk chunks, or when no room is left for another chunk
    // header. A chunk length is clamped to the file, and chunks of other kinds are skipped without
    // being counted.
    for (int track = 0; track < trackCount && at + 8 <= file.size();) {
        const size_t body = at + 8;
        const size_t end = body + std::min<size_t>(Big32(&file[at + 4]), file.size() - body);
        if (std::memcmp(&file[at], "MTrk", 4) == 0) {
            lastTick = std::max(lastTick, reader.Read(body, end, track, merged));
            ++track;
        }
        at = end;
    }
    // The tracks were read one after the other: a stable order by tick puts
    // the lower track first among equal ticks and keeps each track's order.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const TrackEvent& a, const TrackEvent& b) { return a.tick < b.tick; });

    // The header says format 0 with one track and copies the file's division. The track length at
    // byte 18 is filled in once the events are written.
    std::vector<uint8_t> song(kSmfEventsStart, 0);
    std::memcpy(song.data(), "MThd\0\0\0\x06\0\0\0\x01", 12);
    song[12] = file[12];
    song[13] = file[13];
    std::memcpy(&song[14], "MTrk", 4);
    uint64_t previous = 0;
    for (const TrackEvent& event : merged) {
        // Deltas between neighbouring merged events, the first one counted from tick 0.
        WriteVariableLength(song, static_cast<uint32_t>(std::min<uint64_t>(event.tick - previous, kSmfLongestDelta)));
        song.insert(song.end(), pool.begin() + static_cast<long>(event.offset),
                    pool.begin() + static_cast<long>(event.offset + event.length));
        previous = event.tick;
    }
    // The end of the track lies at the latest end of any track: last event at tick 900 and a track
    // ending at 960 give a delta of 60.
    WriteVariableLength(song, static_cast<uint32_t>(std::min<uint64_t>(lastTick - previous, kSmfLongestDelta)));
    song.insert(song.end(), {0xFF, 0x2F, 0x00});
    // The track length counts every byte after the header and chunk tag.
    PutBig32(song, 18, static_cast<uint32_t>(song.size() - kSmfEventsStart));
    return song;
}

// An unresolved path and a file that fails to open both log a line and give nothing; otherwise the
// whole file is read and converted.
std::optional<std::vector<uint8_t>> LoadSmfFile(const std::string& cp932Name) {
    const std::optional<std::filesystem::path> path = ResolveGamePath(cp932Name, PathSource::DataFile);
    std::ifstream file;
    if (path) file.open(*path, std::ios::binary);
    if (!file) {
        LogMidi("Midi %s Create ファイルが開けません", cp932Name);
        return std::nullopt;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return ConvertSmf(bytes, cp932Name);
}

}  // namespace qm
