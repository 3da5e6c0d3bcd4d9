// The integrity test of a stage file, made before it is read: from version
// 174 on a stage file must end with the trailer word, so a file cut short
// or overwritten at its end is refused instead of played half-read.
#pragma once

#include <cstdint>
#include <filesystem>

namespace qm {

constexpr uint32_t kStageTrailerCheckVersion = 174;

enum class StageTrailerCheck {
    Intact,      // ends with the trailer, or too old to need it
    Damaged,     // the last word is not the trailer, or there is no room for one
    Unreadable,  // cannot be opened or holds no version word: the read reports it
};

StageTrailerCheck CheckStageTrailer(const std::filesystem::path& file);

}  // namespace qm
