/*
 * Carries out rectangle copies for both back ends. DDBltStretch checks its arguments. Under
 * Direct3D, while a batch is open, it records the copy into the newest batch; otherwise DrawCopy
 * clips the copy, snapshots the source when it is also the target, fills a CopyJob and hands it to
 * CopyPixels. DDBlt, both DDBltBlend overloads and DDBltSplit all reach DDBltStretch. The blend
 * overload sets the stage around the call and then resets it.
 */
#include <optional>

#include "gfx/draw.h"
#include "gfx/draw_engine.h"
#include "gfx/pixel_copy.h"
#include "gfx/surface_access.h"

namespace qm {

namespace {

// A copy within one surface reads the source as it was before the copy.
struct SourcePixels {
    // Points either at the source surface's own plane or at `snapshot`, which must outlive the
    // copy.
    const PixelPlane* plane;
    std::optional<PixelPlane> snapshot;
};

// Chooses between a processor copy and a device quad. Only the quad path carries the texture stage
// and a clear colour.
void PrepareDirect3D(Display& d, const BatchedCopy& c, const PixelPlane& target, CopyJob& job) {
    const DTSURFACEDATA& from = *c.source->lpDT;
    // The device draws only into render targets, and reads system-memory
    // textures only through the processor.
    if (!c.target->lpDT->renderTarget || from.memoryType == DTMEMORYTYPE_SYSTEM) {
        // A processor copy here uses only the colour-key request; the stage and clearTo are left
        // at their defaults.
        job.kind = CopyKind::Processor;
        job.colourKey = c.colourKey;
        return;
    }
    // An unkeyed copy reproduces the source's transparent pixels: the
    // rectangle is cleared first, and the blend leaves those pixels cleared.
    if (!c.colourKey && from.colourKey) {
        // The back buffer is cleared to the opaque transparent colour; any other target is cleared
        // to 0.
        uint32_t cleared = c.target == &d.backBuffer ? d.ArgbTransmit() : 0u;
        job.clearTo = EncodeArgb(target.Format(), cleared);
    }
    job.kind = CopyKind::Quad;
    job.stage = c.stage;
}

}  // namespace

// Under Direct3D both surfaces need textures (lpDT); under DirectDraw at least one must lack one,
// and both planes must share a format because the copy is raw.
bool DrawCopy(Display& d, const BatchedCopy& c) {
    PixelPlane* target = PlaneOf(c.target);
    PixelPlane* sourcePlane = PlaneOf(c.source);
    if (!target || !sourcePlane) return false;
    if (d.IsDirect3D() != (c.target->lpDT && c.source->lpDT)) return false;
    if (!d.IsDirect3D() && target->Format() != sourcePlane->Format()) return false;

    CopyRects r{c.x, c.y, c.width, c.height, c.srcX, c.srcY, c.srcWidth, c.srcHeight};
    // Clipping uses the surfaces' width and height fields, not their plane sizes.
    if (!ClipCopy(r, c.target->width, c.target->height, c.source->width, c.source->height)) return false;

    SourcePixels source{sourcePlane, std::nullopt};
    // Copying from a surface onto itself reads from a copy of the plane, so overlapping rectangles
    // see the pixels from before the copy.
    if (sourcePlane == target) source.plane = &source.snapshot.emplace(*sourcePlane);

    CopyJob job;
    job.source = source.plane;
    job.target = target;
    job.rects = r;
    if (d.IsDirect3D()) {
        PrepareDirect3D(d, c, *target, job);
    } else {
        // The DirectDraw key comes from the source surface. Asking for a keyed copy from a source
        // without a key copies every pixel.
        const std::optional<uint32_t>& key = c.source->lpDDS->colourKey;
        job.kind = CopyKind::Raw;
        job.colourKey = c.colourKey && key.has_value();
        job.key = key.value_or(0);
    }
    CopyPixels(job);
    return true;
}

namespace {
// try_emplace gives a new key the next number, equal to the count so far. Groups are therefore
// numbered 0, 1, 2 in order of first use, and a repeated key keeps its number.
void RecordCopy(CopyBatch& batch, BatchedCopy copy) {
    // Copies from one source (and position, when the batch keys by it)
    // share a group number, so a sorted batch draws them together.
    CopyBatch::GroupKey key{copy.source, batch.keyByPosition ? copy.srcX : 0, batch.keyByPosition ? copy.srcY : 0};
    auto [entry, added] = batch.groups.try_emplace(key, static_cast<int>(batch.groups.size()));
    copy.group = entry->second;
    batch.copies.push_back(copy);
}
}  // namespace

bool DDBltStretch(DDSURFACEDATA* dst, int x, int y, int width, int height, DDSURFACEDATA* src, int srcX, int srcY,
                  int srcWidth, int srcHeight, bool colourKey) {
    Display& d = TheDisplay();
    if (!d.CanDraw() || !dst || !src) return false;
    // A negative source size is allowed because it mirrors; zero sizes and a non-positive
    // destination size are refused before clipping.
    if (width <= 0 || height <= 0 || srcWidth == 0 || srcHeight == 0) return false;
    // The stage is captured now, so later stage changes do not alter a recorded copy. The group
    // starts at 0 and RecordCopy sets it.
    BatchedCopy copy{DrawTarget(d, dst), SharedSurface(src), x, y, width, height, srcX, srcY, srcWidth, srcHeight,
                     d.IsDirect3D() ? d.stage : TextureStage{}, colourKey, 0};
    if (d.IsDirect3D() && !d.batches.empty()) {
        // A recorded copy reports success even if it later clips to nothing.
        RecordCopy(d.batches.back(), copy);
        return true;
    }
    return DrawCopy(d, copy);
}

bool DDBlt(DDSURFACEDATA* dst, int x, int y, int width, int height, DDSURFACEDATA* src, int srcX, int srcY,
           bool colourKey) {
    return DDBltStretch(dst, x, y, width, height, src, srcX, srcY, width, height, colourKey);
}

bool DDBltBlend(DDSURFACEDATA* dst, int x, int y, int width, int height, DDSURFACEDATA* src, int srcX, int srcY,
                int srcWidth, int srcHeight, bool colourKey, const ColourBlend& blend) {
    Display& d = TheDisplay();
    if (!d.IsDirect3D()) return DDBltStretch(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, colourKey);
    // After the copy, the stage is reset to the defaults (0xFFFFFFFF, Modulate), not to the values
    // it held before the call.
    d.stage.vertexColour = blend.argb;
    d.stage.colourOp = blend.colourOp;
    bool drawn = DDBltStretch(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, colourKey);
    d.stage.vertexColour = 0xFFFFFFFF;
    d.stage.colourOp = TextureOp::Modulate;
    return drawn;
}

bool DDBltBlend(DDSURFACEDATA* dst, int x, int y, int width, int height, DDSURFACEDATA* src, int srcX, int srcY,
                bool colourKey, const ColourBlend& blend) {
    return DDBltBlend(dst, x, y, width, height, src, srcX, srcY, width, height, colourKey, blend);
}

bool DDBltSplit(DDSURFACEDATA* dst, int x, int y, int width, int height, int bandSize, int offset,
                DDSURFACEDATA* src, int srcX, int srcY, bool colourKey, bool vertical) {
    // A band size of zero or below falls back to a plain unscaled copy.
    if (bandSize <= 0) return DDBlt(dst, x, y, width, height, src, srcX, srcY, colourKey);
    // Example: height 100 with bandSize 30 gives 3 bands, and rows 90 to 99 are not drawn.
    const int bands = (vertical ? width : height) / bandSize;
    bool drawn = false;
    DDBeginBatch(false);
    for (int band = 0; band < bands; ++band) {
        // Even bands shift by +offset and odd bands by -offset across the band direction. The
        // source position only advances along the bands.
        const int shift = band % 2 == 0 ? offset : -offset;
        const int along = band * bandSize;
        drawn |= vertical ? DDBlt(dst, x + along, y + shift, bandSize, height, src, srcX + along, srcY, colourKey)
                          : DDBlt(dst, x + shift, y + along, width, bandSize, src, srcX, srcY + along, colourKey);
    }
    DDEndBatch();
    return drawn;
}

}  // namespace qm
