/*
 * Owns the single display and takes it through creation and release. DDInit first releases a
 * running or lost display, then resets its fields, then builds the back buffer and work surfaces
 * for the chosen back end. Any failure releases what was built and leaves the state NotCreated.
 * DDRelease frees the table's surfaces and the display's own three surfaces, drops the borrowed
 * table pointers and marks the display Released.
 */
#include "gfx/display.h"

#include "gfx/surface_access.h"
#include "gfx/surface_ops.h"
#include "platform/text_encoding.h"
#include "report/boxes.h"
#include "report/log.h"

namespace qm {

Display& TheDisplay() {
    // Never destroyed: surfaces owned elsewhere (scene objects, tables of
    // other libraries) may still point into it while the process exits.
    static Display* display = new Display;
    return *display;
}

namespace {

// Everything but the emulated machine, the loader and the fade angles
// starts afresh with a new display.
void ResetDisplay(Display& d, bool useDirect3D, Window* window, int width, int height, int bitsPerPixel,
                  bool verticalSync, bool windowMode, int backBufferCount, int refreshRate,
                  DDSURFACEDATA* surfaceTable, const SurfaceDefinition* surfaceDefinitions, int surfaceCount) {
    d.backEnd = useDirect3D ? BackEnd::Direct3D : BackEnd::DirectDraw;
    d.window = window;
    d.screenWidth = width;
    d.screenHeight = height;
    d.bitsPerPixel = bitsPerPixel;
    d.verticalSync = verticalSync;
    d.windowed = windowMode;
    d.backBufferCount = backBufferCount;
    d.refreshRate = refreshRate;
    d.surfaceTable = surfaceTable;
    d.surfaceDefinitions = surfaceDefinitions;
    d.surfaceCount = surfaceCount;
    d.palette = {};
    d.displayPalette = {};
    d.rgbTransmit = {};
    // Only the alpha bit is set; the colour bits stay zero until the transparent colour is set.
    d.wTransmit_16 = 0x8000;
    d.screenTransmit = 0;
    d.stage = {};
    d.useVirtualBackBuffer = false;
    d.batches.clear();
    d.fillBatches.clear();
    d.textureCounter = 0;
    d.primaryLost = false;
    d.presentPacer = {};
}

// The back buffer matches the screen size. Under Direct3D it is a render-target texture numbered
// from textureCounter; under DirectDraw it is a plain surface.
void MakeBackBuffer(Display& d, PixelFormat format) {
    DDSURFACEDATA& back = d.backBuffer;
    back.name = "BackBuffer";
    back.width = back.allocatedWidth = d.screenWidth;
    back.height = back.allocatedHeight = d.screenHeight;
    PixelPlane plane(d.screenWidth, d.screenHeight, format);
    if (d.IsDirect3D()) {
        back.lpDT = std::make_unique<DTSURFACEDATA>();
        back.lpDT->lpSurface = std::make_unique<PixelPlane>(std::move(plane));
        back.lpDT->renderTarget = true;
        // Pre-increment: after a reset, the back buffer is texture 1.
        back.lpDT->ordinal = ++d.textureCounter;
    } else {
        back.lpDDS = std::make_unique<DDSurface>(std::move(plane));
    }
}

bool MakeWorkSurface(DDSURFACEDATA& surface, const char* name) {
    // Work surfaces are always 640 x 480 video-memory render targets, whatever the screen size.
    if (!DDCreateSurface(&surface, 640, 480, false, false, DTMEMORYTYPE_VIDEO_RT, nullptr, false)) return false;
    surface.name = name;
    return true;
}

bool InitDirect3D(Display& d, bool vsyncRefresh) {
    // Direct3D accepts only 16 or 32 bits per pixel.
    if (d.bitsPerPixel != 16 && d.bitsPerPixel != 32) {
        LogTrace("CreateDevice Err");
        return false;
    }
    // Vertical sync in a window survives only when the desktop refresh rate is 60; otherwise it is
    // switched off and a message is logged.
    if (d.windowed && d.verticalSync && vsyncRefresh) {
        LogTrace("RefreshRate : %d", d.device.refreshRate);
        if (d.device.refreshRate != 60) {
            d.verticalSync = false;
            LogTrace("%s", Utf8ToCp932("リフレッシュレートの変更に失敗しました！垂直同期が無効になります！").c_str());
        }
    }
    LogTrace("Device HAL-HARD");
    bool trueColour = d.bitsPerPixel == 32;
    // 32 bits uses an X8R8G8B8 screen with A8R8G8B8 textures. 16 bits uses A1R5G5B5 in a window or
    // R5G6B5 full screen, with A1R5G5B5 textures.
    d.screenFormat = trueColour ? PixelFormat::X8R8G8B8 : d.windowed ? PixelFormat::A1R5G5B5 : PixelFormat::R5G6B5;
    d.textureFormat = trueColour ? PixelFormat::A8R8G8B8 : PixelFormat::A1R5G5B5;
    LogTrace("%s", FormatName(d.screenFormat));
    MakeBackBuffer(d, d.screenFormat);
    d.state = DisplayState::Running;
    // The state is already Running when the work surfaces are made. If the virtual back buffer
    // fails, the work surface is not attempted.
    return MakeWorkSurface(d.virtualBackBuffer, "VirBackBuffer") && MakeWorkSurface(d.workSurface, "WorkSD");
}

bool InitDirectDraw(Display& d) {
    switch (d.bitsPerPixel) {
        case 8: d.screenFormat = PixelFormat::Index8; break;
        // The 16-bit DirectDraw format comes from the emulated device settings.
        case 16: d.screenFormat = d.device.highColourFormat; break;
        case 32: d.screenFormat = PixelFormat::X8R8G8B8; break;
        default:
            LogTrace("SetDisplayMode Err");
            Tracef("SETDISPLAYMODE_ERR");
            return false;
    }
    MakeBackBuffer(d, d.screenFormat);
    d.state = DisplayState::Running;
    return MakeWorkSurface(d.workSurface, "WorkSD");
}

}  // namespace

bool DDInit(bool useDirect3D, Window* window, int width, int height, int bitsPerPixel, bool verticalSync,
            bool windowMode, int backBufferCount, int refreshRate, bool vsyncRefresh, DDSURFACEDATA* surfaceTable,
            const SurfaceDefinition* surfaceDefinitions, int surfaceCount) {
    Display& d = TheDisplay();
    // A second DDInit releases the previous display before resetting anything.
    if (d.state == DisplayState::Running || d.state == DisplayState::Lost) DDRelease();
    ResetDisplay(d, useDirect3D, window, width, height, bitsPerPixel, verticalSync, windowMode, backBufferCount,
                 refreshRate, surfaceTable, surfaceDefinitions, surfaceCount);
    // A non-positive width or height fails without trying either back end.
    bool created = width > 0 && height > 0 && (useDirect3D ? InitDirect3D(d, vsyncRefresh) : InitDirectDraw(d));
    if (!created) {
        DDRelease();
        // Set after DDRelease, because DDRelease leaves the state Released.
        d.state = DisplayState::NotCreated;
        return false;
    }
    LogTrace("VSync : %d", d.verticalSync ? 1 : 0);
    return true;
}

void DDRelease() {
    Display& d = TheDisplay();
    // The table's surfaces are released before its pointer is dropped.
    for (int i = 0; d.surfaceTable && i < d.surfaceCount; ++i) DDReleaseSurface(&d.surfaceTable[i]);
    // The tables belong to their owner, who may drop them once released.
    d.surfaceTable = nullptr;
    d.surfaceDefinitions = nullptr;
    d.surfaceCount = 0;
    DDReleaseSurface(&d.workSurface);
    DDReleaseSurface(&d.virtualBackBuffer);
    DDReleaseSurface(&d.backBuffer);
    d.batches.clear();
    d.fillBatches.clear();
    d.useVirtualBackBuffer = false;
    // Read before the state changes to Released. A DirectDraw display that had been created and
    // still lists surfaces after these releases shows a warning box.
    bool leaked = d.backEnd == BackEnd::DirectDraw && d.state != DisplayState::NotCreated && !d.surfaces.empty();
    d.state = DisplayState::Released;
    if (leaked) ShowBox(Utf8ToCp932("解放漏れがあります"), "DirectDraw", BoxButtons::Ok);
}

}  // namespace qm
