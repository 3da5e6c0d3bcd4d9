// Presenting frames and recovering from lost surfaces.
#pragma once

#include <string_view>

#include "gfx/surface.h"
#include "platform/port.h"

namespace qm {

// Hands the finished back buffer to the port. Direct3D paces the present
// first. False when the device or the primary surface is lost.
bool DDPresent(int frameRate);

// DirectDraw, once per frame before drawing: restores lost surfaces,
// reloading those made from files and marking the others bLost.
bool DDRestore();
// Direct3D device recovery: recreates every texture, reloading files and
// marking blank surfaces bLost. False when the device cannot be reset yet.
bool DDRestoreSurface();
// Brings one surface back after a loss; false when its owner must redraw
// it (bLost is set).
bool RestoreSurface(DDSURFACEDATA* surface);

// A message box that stays visible over a full-screen display.
BoxAnswer DDMesBox(std::string_view text, std::string_view caption, BoxButtons type);

}  // namespace qm
