/*
 * Copies one square cell of a character picture out of its sheet into a buffer of dots and writes
 * it back onto a draw target dot by dot, so an effect can change the dots in between. ReadCell
 * samples the sheet in the target's pixel format and marks which dots are opaque. WriteCell draws
 * only those dots, clipped to the target, either as they are or through a blend with the colour
 * already there. MixChannels blends two packed colours channel by channel for such blends.
 */
#include "stage_show/cell_pixels.h"

#include <algorithm>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/pixel_copy.h"
#include "gfx/surface_access.h"
#include "stage_show/chara_effects.h"

namespace qm {

namespace {
// Dots written by the processor land after the copies a Direct3D batch
// still holds; those are drawn first and the batch goes on.
void DrawPendingCopies(Display& d) {
    // With no batch open nothing is waiting; otherwise the batch is closed, which draws its
    // copies, and reopened with the same sorting and keying flags.
    if (d.batches.empty()) return;
    const bool sorted = d.batches.back().sorted;
    const bool keyByPosition = d.batches.back().keyByPosition;
    DDEndBatch();
    DDBeginBatch(sorted, keyByPosition);
}
}  // namespace

CellPixels ReadCell(DDSURFACEDATA* target, const CharaPicture& p) {
    Display& d = TheDisplay();
    CellPixels cell;
    const PixelPlane* to = PlaneOf(DrawTarget(d, target));
    const PixelPlane* from = PlaneOf(p.sheet);
    // A missing plane or an empty cell or source size returns the cell as default-constructed.
    if (!to || !from || p.size <= 0 || p.sourceSize <= 0) return cell;
    // Without Direct3D the packed values are copied unchanged, so the sheet and the target must
    // share one format.
    if (!d.IsDirect3D() && (!p.sheet->lpDDS || from->Format() != to->Format())) return cell;
    cell.width = cell.height = p.size;
    cell.format = to->Format();
    cell.colours.assign(static_cast<size_t>(p.size) * static_cast<size_t>(p.size), 0);
    cell.opaque.assign(cell.colours.size(), 0);
    const bool keyed = !d.IsDirect3D() && p.sheet->lpDDS->colourKey.has_value();
    const uint32_t key = keyed ? *p.sheet->lpDDS->colourKey : 0;
    for (int32_t y = 0; y < p.size; ++y) {
        // Each output row is mapped into the sheet region starting at sourceY; a row that falls
        // outside the sheet stays transparent.
        const int32_t sy = SourceIndex(y, p.size, p.sourceY, p.sourceSize);
        if (sy < 0 || sy >= from->Height()) continue;
        for (int32_t x = 0; x < p.size; ++x) {
            const int32_t sx = SourceIndex(x, p.size, p.sourceX, p.sourceSize);
            if (sx < 0 || sx >= from->Width()) continue;
            const uint32_t packed = from->Get(sx, sy);
            const size_t at = cell.At(x, y);
            if (d.IsDirect3D()) {
                // Under Direct3D, fully transparent dots are skipped and the rest are re-encoded
                // in the target's format with alpha forced opaque.
                const uint32_t argb = DecodeArgb(from->Format(), packed);
                if (AlphaOf(argb) == 0) continue;
                cell.colours[at] = EncodeArgb(cell.format, argb | 0xFF000000u);
            } else {
                // Dots equal to the sheet's colour key stay transparent.
                if (keyed && packed == key) continue;
                cell.colours[at] = packed;
            }
            cell.opaque[at] = 1;
        }
    }
    return cell;
}

void WriteCell(DDSURFACEDATA* target, const CellPixels& cell, int32_t x, int32_t y, const DotOver& over) {
    Display& d = TheDisplay();
    PixelPlane* to = PlaneOf(DrawTarget(d, target));
    // A target that cannot be drawn now, or a cell read in another format, is left untouched.
    if (!to || !d.CanDraw() || to->Format() != cell.format) return;
    DrawPendingCopies(d);
    for (int32_t row = 0; row < cell.height; ++row) {
        const int32_t ty = y + row;
        if (ty < 0 || ty >= to->Height()) continue;
        for (int32_t column = 0; column < cell.width; ++column) {
            const int32_t tx = x + column;
            const size_t at = cell.At(column, row);
            if (tx < 0 || tx >= to->Width() || !cell.opaque[at]) continue;
            // over receives the cell's colour and then the target's current colour, and returns
            // the dot to store.
            to->Set(tx, ty, over ? over(cell.colours[at], to->Get(tx, ty)) : cell.colours[at]);
        }
    }
}

uint32_t MixChannels(PixelFormat format, uint32_t first, uint32_t second,
                     const std::function<uint32_t(uint32_t, uint32_t, uint32_t)>& mix) {
    const ChannelLayout& l = LayoutOf(format);
    uint32_t result = 0;
    auto channel = [&](int shift, uint32_t mask) {
        if (mask == 0) return;
        // Each channel is shifted down, mixed with its mask passed as the channel's full value,
        // clipped back to the mask and shifted up; a channel with a zero mask stays zero.
        result |= (mix((first >> shift) & mask, (second >> shift) & mask, mask) & mask) << shift;
    };
    channel(l.redShift, l.redMask);
    channel(l.greenShift, l.greenMask);
    channel(l.blueShift, l.blueMask);
    // The alpha of the target stays opaque.
    if (l.alphaMask != 0) result |= l.alphaMask << l.alphaShift;
    return result;
}

}  // namespace qm
