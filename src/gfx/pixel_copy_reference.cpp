/*
 * Copies a rectangle between planes pixel by pixel, taking each target pixel's source through
 * SourceIndex on both axes. Raw jobs copy packed values, Processor jobs convert formats through
 * 8-bit ARGB, and Quad jobs run the texture stage and blend over the target.
 */
#include "gfx/pixel_copy.h"

#include "gfx/pixel_format.h"

namespace qm {

void CopyPixelsReference(const CopyJob& job) {
    const PixelPlane& source = *job.source;
    PixelPlane& target = *job.target;
    const CopyRects& r = job.rects;
    // The clear comes before the loop because every Quad pixel reads the target below it, so the
    // blend falls on the clear colour instead of the old contents.
    if (job.kind == CopyKind::Quad && job.clearTo) target.FillRect(r.x, r.y, r.width, r.height, *job.clearTo);
    for (int j = 0; j < r.height; ++j) {
        int sy = SourceIndex(j, r.height, r.srcY, r.srcHeight);
        for (int i = 0; i < r.width; ++i) {
            int sx = SourceIndex(i, r.width, r.srcX, r.srcWidth);
            uint32_t pixel = source.Get(sx, sy);
            int dx = r.x + i, dy = r.y + j;
            switch (job.kind) {
                case CopyKind::Raw:
                    // Here continue moves on to the next pixel and leaves the target pixel as it
                    // was.
                    if (job.colourKey && pixel == job.key) continue;
                    target.Set(dx, dy, pixel);
                    break;
                case CopyKind::Processor: {
                    uint32_t texel = DecodeArgb(source.Format(), pixel);
                    // Source formats without alpha decode as opaque, so the key never drops their
                    // pixels.
                    if (job.colourKey && AlphaOf(texel) == 0) continue;
                    target.Set(dx, dy, EncodeArgb(target.Format(), texel));
                    break;
                }
                case CopyKind::Quad: {
                    uint32_t colour = ApplyStage(job.stage, DecodeArgb(source.Format(), pixel));
                    uint32_t below = DecodeArgb(target.Format(), target.Get(dx, dy));
                    target.Set(dx, dy, EncodeArgb(target.Format(), BlendOver(colour, below)));
                    break;
                }
            }
        }
    }
}

void BlendRectReference(PixelPlane& target, int x, int y, int width, int height, uint32_t argb) {
    for (int dy = y; dy < y + height; ++dy)
        for (int dx = x; dx < x + width; ++dx) {
            uint32_t below = DecodeArgb(target.Format(), target.Get(dx, dy));
            target.Set(dx, dy, EncodeArgb(target.Format(), BlendOver(argb, below)));
        }
}

}  // namespace qm
