// The display: the one process-wide state of the drawing layer, and its
// set-up and teardown.
//
// Both back ends are emulated on the processor. The DirectDraw back end
// keeps every surface in the screen format (8-bit palette indices, 16-bit
// packed or 32-bit X8R8G8B8) and copies rectangles with an exact colour key;
// the Direct3D back end keeps ARGB textures and draws every copy as a point-
// sampled quad with a texture stage and alpha blending. Presenting turns the
// back buffer into the port's 640 x 480 frame.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "gfx/batch.h"
#include "gfx/game_bitmaps.h"
#include "gfx/pixel_format.h"
#include "gfx/source_image.h"
#include "gfx/surface.h"
#include "gfx/texture_stage.h"
#include "platform/frame_pacing.h"

namespace qm {

class Window;

enum class BackEnd { DirectDraw, Direct3D };
enum class DisplayState { NotCreated, Running, Lost, Released };

struct PaletteEntry {
    uint8_t red = 0, green = 0, blue = 0, flags = 0;
    bool operator==(const PaletteEntry&) const = default;
};
using Palette = std::array<PaletteEntry, 256>;

struct RgbTriple {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const RgbTriple&) const = default;
};

// The machine the display runs on, as the emulation presents it. DDInit
// reads it; tests and settings change it before DDInit.
struct EmulatedDevice {
    // Texture size rules of the Direct3D adapter.
    bool texturesPowerOfTwo = false;
    bool texturesSquare = false;
    int maxTextureWidth = 4096;
    int maxTextureHeight = 4096;
    // Video memory for surfaces and textures outside system memory; 0 is
    // unlimited. What does not fit falls back to system memory.
    size_t videoMemoryBytes = 0;
    // The refresh rate the desktop runs at in a window.
    int refreshRate = 60;
    // The 16-bit screen format of the DirectDraw back end.
    PixelFormat highColourFormat = PixelFormat::R5G6B5;
};

class Display {
public:
    Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    BackEnd backEnd = BackEnd::DirectDraw;
    bool windowed = true;
    int screenWidth = 640, screenHeight = 480;
    int bitsPerPixel = 32;
    bool verticalSync = false;
    int backBufferCount = 1;
    int refreshRate = 60;
    DisplayState state = DisplayState::NotCreated;
    // DirectDraw: the primary surface reports lost until DDRestore.
    bool primaryLost = false;
    // A full-screen display whose device was lost has asked for its window
    // to be minimised; recovery runs when the program is active again.
    bool minimisedWhileLost = false;
    // The main window; asked to close when a texture cannot be made.
    Window* window = nullptr;
    EmulatedDevice device;

    // The fixed surface table and its definitions.
    DDSURFACEDATA* surfaceTable = nullptr;
    const SurfaceDefinition* surfaceDefinitions = nullptr;
    int surfaceCount = 0;

    // The program's palette: what PalNumToRGB converts palette numbers with.
    Palette palette{};
    // The palette that was loaded from the palette image; the scene fades
    // return to it. Start-up keeps its copy here.
    Palette loadedPalette{};
    // The palette the DirectDraw 8-bit screen shows; applied only when the
    // frame is presented, so a palette change affects the whole frame.
    Palette displayPalette{};

    // The transparent colour and its packed forms. Start-up may replace
    // the bytes alone after SetTrans; Direct3D keys textures on the bytes.
    RgbTriple rgbTransmit{};
    uint16_t wTransmit_16 = 0;    // A1R5G5B5 with the alpha bit set
    uint32_t screenTransmit = 0;  // the DirectDraw colour key in the screen format

    PixelFormat screenFormat = PixelFormat::X8R8G8B8;   // DirectDraw surfaces, Direct3D back buffer
    PixelFormat textureFormat = PixelFormat::A8R8G8B8;  // Direct3D textures

    // Direct3D draw state.
    TextureStage stage;
    bool useVirtualBackBuffer = false;

    DDSURFACEDATA backBuffer;
    DDSURFACEDATA virtualBackBuffer;  // Direct3D only
    DDSURFACEDATA workSurface;

    // Every surface holding its own pixels, in creation order: the list of
    // created textures that device recovery walks.
    std::vector<DDSURFACEDATA*> surfaces;
    int textureCounter = 0;
    // Shown before the program closes when a texture cannot be created.
    std::string textureFailureMessage;

    std::list<CopyBatch> batches;
    std::list<FillBatch> fillBatches;

    // Scene fade progress angles in degrees, kept between calls.
    int fadeOutAngle = 90;
    int fadeInAngle = 0;

    PresentGroupPacer presentPacer;
    // Rebuilds what the fonts keep on the device, after recovery from a
    // loss; empty until the fonts exist.
    std::function<void()> rebuildFonts;
    // Reads image files for surfaces, palettes and the transparent colour.
    ImageLoader imageLoader = LoadGameBitmap;
    // Image files that could not be read, each reported once in a run:
    // scenes and stages load the same lists again and again.
    std::set<std::string> unreadableImages;

    bool IsDirect3D() const { return backEnd == BackEnd::Direct3D; }
    // The transparent colour as 0xFFRRGGBB.
    uint32_t ArgbTransmit() const {
        return 0xFF000000u | (uint32_t{rgbTransmit.red} << 16) | (uint32_t{rgbTransmit.green} << 8) | rgbTransmit.blue;
    }
    // Drawing goes on only while the display runs (not before DDInit, after
    // DDRelease, or while the Direct3D device is lost).
    bool CanDraw() const { return state == DisplayState::Running; }

    // The platform reports that the Direct3D device was lost: drawing and
    // presenting stop until DDRestoreSurface recovers it.
    void MarkDeviceLost();
    // The platform reports that DirectDraw surface memory was taken away:
    // the primary surface and every surface in video memory report lost
    // until DDRestore (or RestoreSurface for a surface of its own) restores
    // them.
    void MarkSurfacesLost();
};

Display& TheDisplay();

// The back buffer of the frame being drawn.
inline DDSURFACEDATA* BackBuffer() { return &TheDisplay().backBuffer; }

// Creates the device, the back buffer and the work surfaces and remembers
// the surface tables. False when the display cannot be created.
bool DDInit(bool useDirect3D, Window* window, int width, int height, int bitsPerPixel, bool verticalSync,
            bool windowMode, int backBufferCount, int refreshRate, bool vsyncRefresh, DDSURFACEDATA* surfaceTable,
            const SurfaceDefinition* surfaceDefinitions, int surfaceCount);
// Releases every surface of the table, the back buffer, the work surfaces
// and the device.
void DDRelease();

}  // namespace qm
