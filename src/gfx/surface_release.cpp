#include "gfx/display.h"
#include "gfx/surface_access.h"
#include "gfx/surface_ops.h"

namespace qm {

namespace {
// Drops recorded copies and fills that name the surface, so a batch never
// draws from or into a released one.
void ForgetInBatches(Display& d, const DDSURFACEDATA* surface) {
    for (CopyBatch& batch : d.batches)
        std::erase_if(batch.copies, [surface](const BatchedCopy& c) { return c.target == surface || c.source == surface; });
    for (FillBatch& batch : d.fillBatches)
        std::erase_if(batch.fills, [surface](const BatchedFill& f) { return f.target == surface; });
}
}  // namespace

DDSURFACEDATA::~DDSURFACEDATA() {
    if (registered) UnregisterSurface(TheDisplay(), this);
}

void DDReleaseSurface(DDSURFACEDATA* surface) {
    if (!surface) return;
    Display& d = TheDisplay();
    UnregisterSurface(d, surface);
    ForgetInBatches(d, surface);
    surface->lpDT.reset();
    surface->lpDDS.reset();
    surface->shares = nullptr;
    surface->width = surface->height = 0;
    surface->allocatedWidth = surface->allocatedHeight = 0;
    surface->mirrorCellWidth = surface->mirrorCellHeight = 0;
    surface->systemMemory = false;
    surface->bLost = false;
}

}  // namespace qm
