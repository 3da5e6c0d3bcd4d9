/*
 * Loads a whole record file into memory, reads it through a bounded reader and gathers output
 * bytes in a writer whose buffer is saved in one step. OpenForRead reads the leading little-endian
 * version word and stores it and the too-new flag in the per-thread version state, then builds a
 * reader that starts after that word. Reads never go beyond the buffer, and a short read sets a
 * flag for the caller to check.
 */
#include "data/record_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "data/version_state.h"
#include "platform/text_encoding.h"
#include "report/log.h"

namespace qm {

RecordReader::RecordReader(std::vector<uint8_t> bytes, std::string name, uint32_t fileVersion, size_t start)
    : bytes_(std::move(bytes)), name_(std::move(name)), fileVersion_(fileVersion),
      position_(std::min(start, bytes_.size())) {}

size_t RecordReader::Read(void* out, size_t size) {
    size_t available = std::min(size, Remaining());
    // A short read still copies the bytes that are left and moves to the end, but flags the
    // shortfall.
    if (available < size) readPastEnd_ = true;
    if (available > 0) std::memcpy(out, bytes_.data() + position_, available);
    position_ += available;
    return available;
}

bool RecordReader::ReadU32(uint32_t& out) {
    if (Remaining() < 4) {
        readPastEnd_ = true;
        // On failure the position jumps to the end, so any later read also comes up short.
        position_ = bytes_.size();
        return false;
    }
    const uint8_t* p = bytes_.data() + position_;
    // Little-endian: the bytes 01 02 00 00 give 0x0201, which is 513.
    out = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    position_ += 4;
    return true;
}

void RecordReader::MarkDamaged(const std::string& why) {
    // Only the first reason is kept and logged; later calls are ignored.
    if (damaged_) return;
    damaged_ = true;
    damageReason_ = why + " at byte " + std::to_string(position_);
    Log("%s: damaged file (%s at byte %zu)", Utf8ToCp932(name_).c_str(), why.c_str(), position_);
}

void RecordWriter::Write(const void* data, size_t size) {
    auto* bytes = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), bytes, bytes + size);
}

void RecordWriter::WriteU32(uint32_t value) {
    uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    Write(bytes, 4);
}

std::optional<RecordReader> OpenForRead(const std::filesystem::path& path) {
    std::filesystem::path name = path.empty() ? std::filesystem::path("err") : path;
    std::error_code error;
    if (!std::filesystem::is_regular_file(name, error)) return std::nullopt;
    uintmax_t size = std::filesystem::file_size(name, error);
    if (error || size > kLargestRecordFile) return std::nullopt;
    std::ifstream file(name, std::ios::binary);
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return std::nullopt;
    uint32_t version = 0;
    // A file shorter than four bytes gets a version built from the bytes it has, with the upper
    // bytes zero.
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i) version |= uint32_t(bytes[i]) << (8 * i);
    SetFileVersion(version);
    if (version > CurrentVersion) {
        SetFileTooNew(true);
        return std::nullopt;
    }
    SetFileTooNew(false);
    return RecordReader(std::move(bytes), name.string(), version);
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0) ok = false;
        else done += static_cast<size_t>(written);
    }
    // The descriptor is synced and closed even after a failed write, and ok keeps any earlier
    // failure.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace qm
