// The drawing surface record. Every image, the back buffer included, is a
// DDSURFACEDATA; the drawing operations take and return nothing else.
//
// A surface is registered with the display while it holds pixels, so it is
// neither copied nor moved: owners keep surfaces in fixed tables or in
// containers that never relocate them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gfx/pixel_plane.h"

namespace qm {

// Where a Direct3D texture lives.
enum DTMEMORYTYPE {
    DTMEMORYTYPE_VIDEO_RT = 0,    // video memory, usable as a render target
    DTMEMORYTYPE_SYSTEM = 1,      // system memory, written by the processor
    DTMEMORYTYPE_VIDEO_NORT = 2,  // video memory, not a target (created as _VIDEO_RT)
};

// The Direct3D side of a surface: its texture.
struct DTSURFACEDATA {
    int ordinal = 0;  // running number of the texture
    // Level 0 of the texture, or the device back buffer for "BackBuffer".
    // Empty while the device is being recovered.
    std::unique_ptr<PixelPlane> lpSurface;
    DTMEMORYTYPE memoryType = DTMEMORYTYPE_VIDEO_RT;
    bool colourKey = false;     // the texture holds the transparent colour as alpha 0
    bool renderTarget = false;  // the device can draw into it
};

// The DirectDraw side of a surface: its memory in the screen format.
struct DDSurface {
    explicit DDSurface(PixelPlane plane) : pixels(std::move(plane)) {}
    PixelPlane pixels;
    // The source colour key in the screen format, fixed when it was set.
    std::optional<uint32_t> colourKey;
    // The surface memory was taken away (display mode change, another
    // program in full screen) and must be restored before use.
    bool lost = false;
};

struct DDSURFACEDATA {
    DDSURFACEDATA() = default;
    DDSURFACEDATA(const DDSURFACEDATA&) = delete;
    DDSURFACEDATA& operator=(const DDSURFACEDATA&) = delete;
    ~DDSURFACEDATA();

    std::unique_ptr<DTSURFACEDATA> lpDT;  // Direct3D only
    std::unique_ptr<DDSurface> lpDDS;     // DirectDraw only
    // "BackBuffer", "VirBackBuffer", "WorkSD", "OffScreen", "OffScreenFromFile".
    std::string name;
    int width = 0, height = 0;                    // the size callers see
    int allocatedWidth = 0, allocatedHeight = 0;  // the texture's size
    // The image file it was loaded from; "E" for a blank surface, empty for
    // a temporary one.
    std::string fileName;
    bool systemMemory = false;
    int mirrorCellWidth = 0, mirrorCellHeight = 0;
    // Only read by processor copies: its texture keeps the image size.
    bool sourceOnly = false;
    // Another surface whose texture this one uses (Direct3D).
    DDSURFACEDATA* shares = nullptr;
    // Set when the contents were lost and could not be reloaded from a file;
    // the owner redraws the surface and clears it.
    bool bLost = false;
    // On the display's list of surfaces holding pixels.
    bool registered = false;
};

// How one surface of a table is made (file or blank size and settings).
struct SurfaceDefinition {
    std::string fileName;  // "E": blank
    bool colourKey = false;
    bool systemMemory = false;
    DTMEMORYTYPE memoryType = DTMEMORYTYPE_VIDEO_RT;
    bool sourceOnly = false;
    bool optional = false;  // a missing file is not an error
    int mirrorCellWidth = 0, mirrorCellHeight = 0;
    int width = 0, height = 0;  // blank surfaces
};

inline constexpr const char* kBlankFileName = "E";

}  // namespace qm
