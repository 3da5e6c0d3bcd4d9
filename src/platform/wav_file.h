// Wave files of PCM samples: the format record they describe, and a writer
// that streams samples into a file and fills in the sizes when it closes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace qm {

struct PcmFormat {
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;

    uint16_t BlockAlign() const { return static_cast<uint16_t>(channels * (bitsPerSample / 8)); }
    bool operator==(const PcmFormat&) const = default;
};

// The 44-byte header of a file holding `dataBytes` bytes of samples.
std::vector<uint8_t> WavHeader(const PcmFormat& format, uint32_t dataBytes);

class WavFileWriter {
public:
    WavFileWriter() = default;
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    bool Open(const std::filesystem::path& path, const PcmFormat& format);
    bool IsOpen() const { return file_ != nullptr; }
    // Samples as the format lays them out (little-endian).
    void Append(const void* bytes, size_t count);
    // Writes the final sizes; false when anything could not be written.
    bool Close();

private:
    std::FILE* file_ = nullptr;
    PcmFormat format_;
    uint64_t dataBytes_ = 0;
    bool failed_ = false;
};

}  // namespace qm
