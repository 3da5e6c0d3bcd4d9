// Creating, loading and releasing surfaces.
#pragma once

#include <string>

#include "gfx/surface.h"

namespace qm {

// Results of DDCreateSurfaceFromFile.
inline constexpr int kSurfaceOk = 0;
inline constexpr int kCreateSurfaceErr = 4;  // "CREATESURFACE_ERR"
inline constexpr int kLoadImageErr = 8;      // "LOADIMAGE_ERR"

// A blank surface filled with palette number 0. `recreate` marks the
// re-creation of a surface during device recovery.
bool DDCreateSurface(DDSURFACEDATA* surface, int width, int height, bool colourKey, bool systemMemory,
                     DTMEMORYTYPE memoryType, DDSURFACEDATA* shares, bool recreate);
// A surface holding an image file, optionally mirrored cell by cell.
// Returns kSurfaceOk, kCreateSurfaceErr or kLoadImageErr.
int DDCreateSurfaceFromFile(DDSURFACEDATA* surface, const std::string& fileName, bool colourKey, bool systemMemory,
                            DTMEMORYTYPE memoryType, DDSURFACEDATA* shares, int mirrorCellWidth,
                            int mirrorCellHeight, bool recreate);
// Releases the surface's pixels (a sharing surface only drops its record).
void DDReleaseSurface(DDSURFACEDATA* surface);
// Releases and recreates the listed entries of the table from the display's
// surface definitions. False when a required one fails (reported in a box).
bool DDLoadSurfaces(DDSURFACEDATA* surfaceTable, const int* indexList, int count);

// DirectDraw: copies the image file's pixels into the surface, which must
// have the image's size, converting them to the screen format.
bool CopyBitmap(DDSURFACEDATA* surface, const std::string& fileName, int mirrorCellWidth, int mirrorCellHeight);

// Direct pixel access to a DirectDraw surface in the screen format.
struct SurfaceLock {
    PixelPlane* pixels = nullptr;
};
// DirectDraw only; with Direct3D it logs and succeeds without pixels. False
// when the surface holds nothing or its memory is lost.
bool DDLock(DDSURFACEDATA* surface, SurfaceLock& lock);

}  // namespace qm
