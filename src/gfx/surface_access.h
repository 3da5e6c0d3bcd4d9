// How drawing finds the pixels behind a surface: a surface that shares
// another's texture stands for that one, and while the virtual back buffer
// is on, "BackBuffer" as a target stands for "VirBackBuffer".
#pragma once

#include "gfx/display.h"

namespace qm {

DDSURFACEDATA* SharedSurface(DDSURFACEDATA* surface);
// The surface a draw aimed at `surface` really goes to.
DDSURFACEDATA* DrawTarget(Display& display, DDSURFACEDATA* surface);
// The pixels of a resolved surface, or null when it holds none or they are
// lost for now.
PixelPlane* PlaneOf(DDSURFACEDATA* surface);

// Keeps the display's list of surfaces that hold pixels.
void RegisterSurface(Display& display, DDSURFACEDATA* surface);
void UnregisterSurface(Display& display, DDSURFACEDATA* surface);
// Bytes that surfaces outside system memory take now.
size_t VideoMemoryInUse(const Display& display);
bool InVideoMemory(const DDSURFACEDATA& surface);

}  // namespace qm
