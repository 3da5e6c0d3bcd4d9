// F12 keeps the picture on screen: the last presented frame is written as a
// PNG into the game folder's "screenshots" folder, numbered after the ones
// already there, so nothing earlier is overwritten.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/frame_image.h"

namespace qm {

// Writes `frame` into `folder` (created when missing) as the first free
// "screenshot-NNNN.png". Returns the file written, or nothing (logged) when
// the folder or the file cannot be written.
std::optional<std::filesystem::path> SaveScreenshot(const FrameImage& frame, const std::filesystem::path& folder);

}  // namespace qm
