/*
 * Resolves which surface and pixel plane a draw really uses, and keeps the display's list of
 * surfaces holding pixels. That list is what VideoMemoryInUse sums when creation checks the video
 * memory budget.
 */
#include "gfx/surface_access.h"

#include <algorithm>

namespace qm {

DDSURFACEDATA* SharedSurface(DDSURFACEDATA* surface) {
    // A chain of shares ends at the surface that owns the texture; the
    // bound keeps a careless cycle from hanging the frame.
    for (int hops = 0; surface && surface->shares && hops < 8; ++hops) surface = surface->shares;
    return surface;
}

DDSURFACEDATA* DrawTarget(Display& display, DDSURFACEDATA* surface) {
    surface = SharedSurface(surface);
    if (surface == &display.backBuffer && display.useVirtualBackBuffer && display.IsDirect3D())
        return &display.virtualBackBuffer;
    return surface;
}

PixelPlane* PlaneOf(DDSURFACEDATA* surface) {
    if (!surface) return nullptr;
    // A Direct3D texture takes precedence over DirectDraw memory; a lost DirectDraw surface yields
    // null until it is restored.
    if (surface->lpDT) return surface->lpDT->lpSurface.get();
    if (surface->lpDDS && !surface->lpDDS->lost) return &surface->lpDDS->pixels;
    return nullptr;
}

void RegisterSurface(Display& display, DDSURFACEDATA* surface) {
    // The flag makes registration idempotent, so the list never holds a surface twice.
    if (surface->registered) return;
    display.surfaces.push_back(surface);
    surface->registered = true;
}

void UnregisterSurface(Display& display, DDSURFACEDATA* surface) {
    if (!surface->registered) return;
    std::erase(display.surfaces, surface);
    surface->registered = false;
}

bool InVideoMemory(const DDSURFACEDATA& surface) {
    if (surface.lpDT) return surface.lpDT->memoryType != DTMEMORYTYPE_SYSTEM;
    // A record with neither side counts as outside video memory.
    return surface.lpDDS && !surface.systemMemory;
}

size_t VideoMemoryInUse(const Display& display) {
    size_t bytes = 0;
    for (const DDSURFACEDATA* surface : display.surfaces) {
        // Only surfaces on the display's list count, each by the full size of its planes.
        if (!InVideoMemory(*surface)) continue;
        if (surface->lpDT && surface->lpDT->lpSurface) bytes += surface->lpDT->lpSurface->SizeInBytes();
        if (surface->lpDDS) bytes += surface->lpDDS->pixels.SizeInBytes();
    }
    return bytes;
}

}  // namespace qm
