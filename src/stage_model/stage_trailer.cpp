#include "stage_model/stage_trailer.h"

#include <fstream>

#include "stage_model/stage.h"

namespace qm {

namespace {
bool ReadWord(std::ifstream& in, uint32_t& word) {
    uint8_t bytes[4];
    if (!in.read(reinterpret_cast<char*>(bytes), 4)) return false;
    word = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}
}  // namespace

StageTrailerCheck CheckStageTrailer(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    uint32_t version = 0;
    if (!in || !ReadWord(in, version)) return StageTrailerCheck::Unreadable;
    if (version < kStageTrailerCheckVersion) return StageTrailerCheck::Intact;
    // The version word and the trailer take eight bytes; a shorter file
    // would have its version word taken for its trailer.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    uint32_t trailer = 0;
    if (size < 8 || !in.seekg(size - 4) || !ReadWord(in, trailer)) return StageTrailerCheck::Damaged;
    return trailer == kStageTrailer ? StageTrailerCheck::Intact : StageTrailerCheck::Damaged;
}

}  // namespace qm
