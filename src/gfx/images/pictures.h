// Pictures of the Picture database, loaded when a stage first shows them.
#pragma once

#include <string>

#include "gfx/surface.h"

namespace qm {

// Loads the picture's file into the surface with the colour key and
// without mirroring; where it lives is the caller's choice. A file that
// cannot be loaded is shown in a box and logged, and the main window is
// asked to close.
bool LoadPicture(DDSURFACEDATA* surface, const std::string& file, bool systemMemory);

}  // namespace qm
