/*
 * Parses a RIFF WAVE image: it checks the form header, walks chunk headers within the form's
 * declared length to find "fmt " and then "data", accepts only PCM with 1 or 2 channels of 8 or 16
 * bits, and copies the sample bytes. ReadWaveFile resolves the game path, reads the whole file,
 * and turns each fault that has its own message into a report-log line.
 */
#include "sound/wav_reader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "report/log.h"
#include "data/game_path.h"
#include "platform/text_encoding.h"

namespace qm {

namespace {
// A chunk header is a 4-byte tag followed by a 4-byte little-endian size.
constexpr size_t kChunkHeader = 8;
// The format record of PCM is 16 bytes, 18 with its (empty) extension size;
// longer ones describe formats this player does not play.
constexpr uint32_t kLongestFormatChunk = 18;

// RIFF integers are little-endian.
uint16_t U16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t U32(const uint8_t* at) { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }

struct Chunk {
    size_t body = 0;    // offset of the chunk's data
    uint32_t size = 0;  // as stored
    size_t end = 0;     // offset after the chunk and its pad byte, within the file
};

// The chunk named `tag` among the chunks from `from` to `limit`.
std::optional<Chunk> FindChunk(std::span<const uint8_t> bytes, size_t from, size_t limit, const char* tag) {
    size_t at = from;
    // Every pass moves at to end, which is at least body, eight bytes past at, so the walk always
    // advances.
    while (at + kChunkHeader <= limit) {
        const uint32_t size = U32(&bytes[at + 4]);
        const size_t body = at + kChunkHeader;
        const size_t room = limit - body;
        // Odd sizes are followed by a pad byte: a 5-byte chunk at 12 has its body at 20 and ends
        // at 26. A size reaching limit or beyond ends the walk at limit.
        const size_t end = size >= room ? limit : body + size + (size & 1);
        if (std::memcmp(&bytes[at], tag, 4) == 0) return Chunk{body, size, std::min(end, limit)};
        at = end;
    }
    return std::nullopt;
}
}  // namespace

std::optional<WavSound> ParseWav(std::span<const uint8_t> bytes, WavFault& fault) {
    fault = WavFault::kNone;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0) {
        fault = WavFault::kNotWave;
        return std::nullopt;
    }
    // The form's chunks end where the form says, or with the file.
    const size_t limit = static_cast<size_t>(std::min<uint64_t>(bytes.size(), uint64_t{8} + U32(&bytes[4])));
    const std::optional<Chunk> format = FindChunk(bytes, 12, limit, "fmt ");
    if (!format) {
        fault = WavFault::kNoFormatChunk;
        return std::nullopt;
    }
    // Only 16 to 18 bytes are accepted, and the stored size must fit inside the file, not merely
    // inside the form.
    if (format->size > kLongestFormatChunk || format->body + format->size > bytes.size() || format->size < 16) {
        fault = WavFault::kUnsupported;
        return std::nullopt;
    }
    const uint8_t* record = &bytes[format->body];
    // Format tag 1 is uncompressed PCM.
    if (U16(record) != 1) {
        fault = WavFault::kNotPcm;
        return std::nullopt;
    }
    WavSound sound;
    // These are the channel count, the sample rate and the bits per sample at their offsets in the
    // format record.
    sound.format = PcmFormat{U16(record + 2), U32(record + 4), U16(record + 14)};
    const PcmFormat& f = sound.format;
    if (f.channels < 1 || f.channels > 2 || (f.bitsPerSample != 8 && f.bitsPerSample != 16) || f.sampleRate == 0) {
        fault = WavFault::kUnsupported;
        return std::nullopt;
    }
    // The search starts after the format chunk, so a "data" chunk placed before it is never found.
    const std::optional<Chunk> data = FindChunk(bytes, format->end, limit, "data");
    if (!data || data->size == 0 || data->body >= bytes.size()) {
        fault = WavFault::kNoData;
        return std::nullopt;
    }
    // A short file keeps what is there: a claimed size of 1000 with 600 bytes left keeps 600.
    const size_t length = std::min<size_t>(data->size, bytes.size() - data->body);
    sound.samples.assign(bytes.begin() + static_cast<long>(data->body),
                         bytes.begin() + static_cast<long>(data->body + length));
    return sound;
}

std::optional<WavSound> ReadWaveFile(const std::string& cp932Name) {
    const std::optional<std::filesystem::path> path = ResolveGamePath(cp932Name, PathSource::DataFile);
    // An unresolvable or unopenable path fails without a log line.
    if (!path) return std::nullopt;
    std::ifstream file(*path, std::ios::binary);
    if (!file) return std::nullopt;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    WavFault fault;
    std::optional<WavSound> sound = ParseWav(bytes, fault);
    const char* reason = nullptr;
    // kNoFormatChunk and kNoData have no message here and are left to the caller.
    switch (fault) {
    case WavFault::kNotWave: reason = "%s の読み込みに失敗しました…\n不正なファイルです。"; break;
    case WavFault::kUnsupported:
        reason = "%s の読み込みに失敗しました…\n対応していない形式か、不正なwavファイルです。\n"
                 "本ソフトではPCM形式のみ再生できます。";
        break;
    case WavFault::kNotPcm:
        reason = "%s の読み込みに失敗しました…\nPCM形式以外の形式です。\n本ソフトではPCM形式のみ再生できます。";
        break;
    default: break;
    }
    if (reason) LogTrace(Utf8ToCp932(reason).c_str(), cp932Name.c_str());
    return sound;
}

}  // namespace qm
