#include "gfx/display.h"
#include "gfx/present.h"
#include "gfx/surface_access.h"
#include "gfx/surface_ops.h"
#include "platform/text_encoding.h"
#include "report/log.h"

namespace qm {

namespace {

bool HasFile(const DDSURFACEDATA& surface) {
    return !surface.fileName.empty() && surface.fileName != kBlankFileName;
}

// Gives a lost DirectDraw surface its memory back (with undefined, here
// black, contents) and its picture: from its file, or by marking it for
// its owner to redraw.
void RestoreDirectDrawSurface(DDSURFACEDATA& surface) {
    if (!surface.lpDDS || !surface.lpDDS->lost) return;
    surface.lpDDS->lost = false;
    surface.lpDDS->pixels.Fill(0);
    if (!HasFile(surface) ||
        !CopyBitmap(&surface, surface.fileName, surface.mirrorCellWidth, surface.mirrorCellHeight))
        surface.bLost = true;
}

// Makes a released texture again: files are loaded anew, blank surfaces
// come back empty and marked for their owners.
void RecreateTexture(DDSURFACEDATA& surface, DTMEMORYTYPE memoryType, bool colourKey) {
    if (HasFile(surface)) {
        if (DDCreateSurfaceFromFile(&surface, surface.fileName, colourKey, surface.systemMemory, memoryType, nullptr,
                                    surface.mirrorCellWidth, surface.mirrorCellHeight, true) != kSurfaceOk)
            LogTrace("Err");
        return;
    }
    DDCreateSurface(&surface, surface.width, surface.height, colourKey, surface.systemMemory, memoryType, nullptr,
                    true);
    surface.bLost = true;
}

}  // namespace

void Display::MarkDeviceLost() {
    if (IsDirect3D() && state == DisplayState::Running) state = DisplayState::Lost;
}

void Display::MarkSurfacesLost() {
    if (IsDirect3D() || state != DisplayState::Running) return;
    primaryLost = true;
    if (backBuffer.lpDDS) backBuffer.lpDDS->lost = true;
    for (DDSURFACEDATA* surface : surfaces)
        if (surface->lpDDS && !surface->systemMemory) surface->lpDDS->lost = true;
}

bool DDRestore() {
    Display& d = TheDisplay();
    if (d.IsDirect3D()) {
        Tracef("%s", Utf8ToCp932("D3DではDDRestoreは未対応").c_str());
        return true;
    }
    if (d.state != DisplayState::Running || !d.primaryLost) return true;
    d.primaryLost = false;
    if (d.backBuffer.lpDDS) {
        d.backBuffer.lpDDS->lost = false;
        d.backBuffer.lpDDS->pixels.Fill(0);
    }
    RestoreDirectDrawSurface(d.workSurface);
    for (int i = 0; d.surfaceTable && i < d.surfaceCount; ++i) RestoreDirectDrawSurface(d.surfaceTable[i]);
    // The 8-bit display palette is kept apart from the surfaces here, so a
    // loss never takes it away.
    if (d.rebuildFonts) d.rebuildFonts();
    return true;
}

bool DDRestoreSurface() {
    Display& d = TheDisplay();
    if (!d.IsDirect3D()) {
        Tracef("%s", Utf8ToCp932("DDではDDRestoreSurfaceは未対応").c_str());
        return true;
    }
    LogTrace("Restore In");
    if (d.state != DisplayState::Lost) {
        LogTrace("%s", Utf8ToCp932("復旧失敗…リセット可能な状態ではありません…").c_str());
        return false;
    }
    // What the reset takes away: every texture outside system memory and
    // the back buffer.
    struct Released {
        DDSURFACEDATA* surface;
        DTMEMORYTYPE memoryType;
        bool colourKey;
    };
    std::vector<Released> released;
    for (DDSURFACEDATA* surface : d.surfaces) {
        if (!surface->lpDT || surface->lpDT->memoryType == DTMEMORYTYPE_SYSTEM) continue;
        released.push_back({surface, surface->lpDT->memoryType, surface->lpDT->colourKey});
        surface->lpDT.reset();
    }
    PixelFormat backFormat = d.backBuffer.lpDT->lpSurface->Format();
    d.backBuffer.lpDT->lpSurface = std::make_unique<PixelPlane>(d.screenWidth, d.screenHeight, backFormat);
    d.state = DisplayState::Running;
    d.minimisedWhileLost = false;
    for (const Released& r : released) RecreateTexture(*r.surface, r.memoryType, r.colourKey);
    if (d.rebuildFonts) d.rebuildFonts();
    LogTrace("Restore Out");
    return true;
}

bool RestoreSurface(DDSURFACEDATA* surface) {
    DDSURFACEDATA* owner = SharedSurface(surface);
    if (!owner) return false;
    if (!TheDisplay().IsDirect3D()) RestoreDirectDrawSurface(*owner);
    return !owner->bLost;
}

}  // namespace qm
