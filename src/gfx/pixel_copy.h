// The pixel loops of copies and blended rectangles. Every operation has one
// plain reference loop that handles all formats and flags pixel by pixel,
// and a set of specialised loops chosen per source format, target format
// and flags; the specialised loops must give exactly the reference pixels.
#pragma once

#include <cstdint>
#include <optional>

#include "gfx/clip.h"
#include "gfx/pixel_plane.h"
#include "gfx/texture_stage.h"

namespace qm {

enum class CopyKind {
    // DirectDraw: packed values moved as they are between planes of one
    // format; with the colour key, pixels equal to `key` are skipped.
    Raw,
    // Direct3D copy by the processor: texels repacked into the target's
    // format, no vertex colour and no blending; with the colour key, texels
    // of alpha 0 are skipped.
    Processor,
    // Direct3D quad: each texel through the texture stage, then blended
    // over the target with its alpha.
    Quad,
};

struct CopyJob {
    const PixelPlane* source = nullptr;
    PixelPlane* target = nullptr;
    // Already clipped: the destination lies inside the target and the
    // source run inside the source. The source must not be the target.
    CopyRects rects;
    CopyKind kind = CopyKind::Raw;
    bool colourKey = false;
    uint32_t key = 0;
    TextureStage stage;
    // Quad: the destination rectangle is first filled with this packed
    // value (an unkeyed copy of a keyed texture shows its transparent
    // texels so); done row by row with the copy.
    std::optional<uint32_t> clearTo;
};

// The source pixel that destination pixel `i` of `length` samples: the
// centre of the destination pixel mapped onto the source run, rounded down.
constexpr int SourceIndex(int i, int length, int srcPosition, int srcLength) {
    int64_t numerator = (2 * int64_t{i} + 1) * srcLength;
    int64_t denominator = 2 * int64_t{length};
    int64_t quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0) --quotient;
    return srcPosition + static_cast<int>(quotient);
}

void CopyPixels(const CopyJob& job);
void CopyPixelsReference(const CopyJob& job);

// An untextured quad of one ARGB colour blended over the rectangle (which
// must lie inside the plane).
void BlendRect(PixelPlane& target, int x, int y, int width, int height, uint32_t argb);
void BlendRectReference(PixelPlane& target, int x, int y, int width, int height, uint32_t argb);

}  // namespace qm
