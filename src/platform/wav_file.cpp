/*
 * Builds the 44-byte RIFF/WAVE header with a 16-byte PCM fmt chunk. The writer puts a header with
 * a data size of zero first and streams samples after it. Close pads odd data, seeks back and
 * rewrites the header with the counted size. Any failed write, seek or close sets failed_, which
 * only Close and Open report.
 */
#include "platform/wav_file.h"

#include <algorithm>
#include <limits>

namespace qm {

namespace {
// Little-endian: low byte first.
void PutU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

std::vector<uint8_t> WavHeader(const PcmFormat& format, uint32_t dataBytes) {
    std::vector<uint8_t> out;
    out.reserve(44);
    PutTag(out, "RIFF");
    // 36 is 4 for "WAVE", 24 for the fmt chunk and 8 for the data chunk header, plus a pad byte
    // for odd data; e.g. 3 data bytes give 40.
    PutU32(out, 36 + dataBytes + (dataBytes & 1));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, format.channels);
    PutU32(out, format.sampleRate);
    // Byte rate; e.g. 44100 Hz stereo 16-bit has block align 4, giving 176400.
    PutU32(out, format.sampleRate * format.BlockAlign());
    PutU16(out, format.BlockAlign());
    PutU16(out, format.bitsPerSample);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    return out;
}

WavFileWriter::~WavFileWriter() { Close(); }

bool WavFileWriter::Open(const std::filesystem::path& path, const PcmFormat& format) {
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    format_ = format;
    dataBytes_ = 0;
    failed_ = false;
    const std::vector<uint8_t> header = WavHeader(format, 0);
    failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
    return !failed_;
}

void WavFileWriter::Append(const void* bytes, size_t count) {
    if (!file_ || count == 0) return;
    if (std::fwrite(bytes, 1, count, file_) != count) failed_ = true;
    // The count grows even when the write fails, since failed_ already records the failure.
    dataBytes_ += count;
}

bool WavFileWriter::Close() {
    if (!file_) return true;
    // A file longer than the format can describe keeps the largest size it can.
    const uint32_t stored = static_cast<uint32_t>(
        std::min<uint64_t>(dataBytes_, std::numeric_limits<uint32_t>::max() - 37));
    // RIFF chunks are even-sized, so the pad byte goes after the samples, before the seek back.
    if (dataBytes_ & 1) std::fputc(0, file_);
    const std::vector<uint8_t> header = WavHeader(format_, stored);
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), file_) != header.size())
        failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace qm
