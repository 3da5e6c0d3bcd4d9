#include "sound/sound_log.h"

namespace qm {

bool SoundLog::Open(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void SoundLog::Close() {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool SoundLog::IsOpen() const {
    std::lock_guard lock(mutex_);
    return file_ != nullptr;
}

void SoundLog::Write(uint32_t frame, const std::string& utf8Text) {
    std::lock_guard lock(mutex_);
    if (!file_) return;
    // Flushed at once: a run that is cut short keeps every line.
    std::fprintf(file_, "frame %u: %s\n", frame, utf8Text.c_str());
    std::fflush(file_);
}

}  // namespace qm
