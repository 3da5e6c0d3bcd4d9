// Image files of the game folder, read with the bitmap decoder: the
// display's loader unless something else is installed.
#pragma once

#include <optional>
#include <string>

#include "gfx/source_image.h"

namespace qm {

// `fileName` is a CP932 game path ("bmp\\Block.bmp"); names come from
// project files, so they must stay inside the game folder.
std::optional<SourceImage> LoadGameBitmap(const std::string& fileName);

}  // namespace qm
