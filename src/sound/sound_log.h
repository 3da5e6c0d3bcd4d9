// The sound log (--sound-log FILE): one line per sound or music request as
// the window thread handles it, stamped with the game frame, so a scripted
// run shows what was heard and when.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

namespace qm {

class SoundLog {
public:
    ~SoundLog() { Close(); }

    bool Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const;
    // "frame N: TEXT", the text in UTF-8; nothing while the log is closed.
    void Write(uint32_t frame, const std::string& utf8Text);

private:
    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

}  // namespace qm
