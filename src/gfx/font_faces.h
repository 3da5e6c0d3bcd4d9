// The game font faces a project may choose from (its FontIndex), and the
// faces of this system that stand in for them.
#pragma once

#include <cstdint>
#include <string>

namespace qm {

// The face name (CP932) of a project's font choice; a choice outside the
// list takes the default, "ＭＳ Ｐゴシック".
std::string FontFaceName(int32_t fontIndex);

// The look of a face, which decides the font file that stands in for it.
enum class FaceStyle { Gothic, ProportionalGothic, Mincho, ProportionalMincho };
FaceStyle StyleOfFace(const std::string& faceName);

// The proportional gothic face whose brackets sit a quarter of the advance
// to the right on the grid.
bool IsProportionalGothicFace(const std::string& faceName);

}  // namespace qm
