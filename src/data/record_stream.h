// The bytes of a record file in memory: a reader that never reads past the
// end and a writer that collects the bytes for one atomic save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qm {

class RecordReader {
public:
    RecordReader(std::vector<uint8_t> bytes, std::string name, uint32_t fileVersion, size_t start = 4);

    // Copies what is left, at most `size` bytes; a read past the end delivers
    // no bytes and leaves the rest of `out` as it was.
    size_t Read(void* out, size_t size);
    // False (and `out` unchanged) when fewer than four bytes are left.
    bool ReadU32(uint32_t& out);
    size_t Remaining() const { return bytes_.size() - position_; }
    size_t Position() const { return position_; }

    uint32_t FileVersion() const { return fileVersion_; }
    const std::string& Name() const { return name_; }

    // A damaged file is reported once, by name, and its load fails.
    void MarkDamaged(const std::string& why);
    bool Damaged() const { return damaged_; }
    const std::string& DamageReason() const { return damageReason_; }
    bool ReadPastEnd() const { return readPastEnd_; }

private:
    std::vector<uint8_t> bytes_;
    std::string name_;
    uint32_t fileVersion_;
    size_t position_;
    bool damaged_ = false;
    std::string damageReason_;
    bool readPastEnd_ = false;
};

class RecordWriter {
public:
    void Write(const void* data, size_t size);
    void WriteU32(uint32_t value);
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Files larger than this are not record files of a game project; reading
// them whole would only cost memory.
constexpr uintmax_t kLargestRecordFile = 64u << 20;

// Opens a record file: its version word is read into FileVersion. Nothing
// when the file is missing, unreadable, too large or too new (FileTooNew
// is then set). An empty path is the name "err", as it always was.
std::optional<RecordReader> OpenForRead(const std::filesystem::path& path);

// Writes `bytes` to a temporary file beside `path`, checks every write,
// flushes it to disk and renames it over `path`. False, with the old file
// untouched, when any step fails.
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace qm
