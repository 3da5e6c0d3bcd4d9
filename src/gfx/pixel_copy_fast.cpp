// The specialised copy loops. The choice is made once per copy: by kind,
// source and target format, colour key, texture stage and whether the copy
// scales or mirrors; each loop then runs without per-pixel decisions
// beyond the colour key and alpha.
#include <cstring>
#include <type_traits>
#include <vector>

#include "gfx/pixel_copy.h"
#include "gfx/pixel_traits.h"

namespace qm {

namespace {

using pixel_traits::Traits;
using pixel_traits::WithDirectFormat;

// The sampled source column of every destination column (absolute).
const std::vector<int>& ColumnTable(const CopyRects& r) {
    thread_local std::vector<int> columns;
    columns.resize(static_cast<size_t>(r.width));
    for (int i = 0; i < r.width; ++i) columns[static_cast<size_t>(i)] = SourceIndex(i, r.width, r.srcX, r.srcWidth);
    return columns;
}

bool Unscaled(const CopyRects& r) { return r.srcWidth == r.width; }

// Walks the destination rows with their source rows and hands each pair to
// `row(source row at column 0, destination row at r.x, columns or null)`.
template <class SourcePixel, class TargetPixel, class RowFn>
void ForEachRow(const CopyJob& job, RowFn&& row) {
    const CopyRects& r = job.rects;
    const std::vector<int>* columns = Unscaled(r) ? nullptr : &ColumnTable(r);
    for (int j = 0; j < r.height; ++j) {
        int sy = SourceIndex(j, r.height, r.srcY, r.srcHeight);
        row(job.source->template Row<SourcePixel>(sy), job.target->template Row<TargetPixel>(r.y + j) + r.x,
            columns);
    }
}

// Applies `pixelFn(source pixel, destination pixel&)` along one row.
template <class SourcePixel, class TargetPixel, class PixelFn>
inline void ForEachPixel(const CopyRects& r, const SourcePixel* source, TargetPixel* target,
                         const std::vector<int>* columns, PixelFn&& pixelFn) {
    if (!columns) {
        source += r.srcX;
        for (int i = 0; i < r.width; ++i) pixelFn(source[i], target[i]);
    } else {
        const int* column = columns->data();
        for (int i = 0; i < r.width; ++i) pixelFn(source[column[i]], target[i]);
    }
}

template <class Pixel, bool Keyed>
void RawCopy(const CopyJob& job) {
    const Pixel key = static_cast<Pixel>(job.key);
    ForEachRow<Pixel, Pixel>(job, [&](const Pixel* source, Pixel* target, const std::vector<int>* columns) {
        if (!Keyed && !columns) {
            std::memcpy(target, source + job.rects.srcX, static_cast<size_t>(job.rects.width) * sizeof(Pixel));
            return;
        }
        ForEachPixel(job.rects, source, target, columns, [key](Pixel s, Pixel& d) {
            if (!Keyed || s != key) d = s;
        });
    });
}

template <PixelFormat From, PixelFormat To, bool Keyed>
void ProcessorCopy(const CopyJob& job) {
    using S = Traits<From>;
    using D = Traits<To>;
    ForEachRow<typename S::Pixel, typename D::Pixel>(
        job, [&](const typename S::Pixel* source, typename D::Pixel* target, const std::vector<int>* columns) {
            ForEachPixel(job.rects, source, target, columns, [](typename S::Pixel s, typename D::Pixel& d) {
                if (Keyed && S::Transparent(s)) return;
                if constexpr (From == To)
                    d = s;
                else
                    d = D::Encode(S::Decode(s));
            });
        });
}

enum class StageKind { PassThrough, Modulate, General };

template <StageKind Kind>
inline uint32_t StageColour(const TextureStage& stage, uint32_t texel) {
    if constexpr (Kind == StageKind::PassThrough) {
        return texel;
    } else if constexpr (Kind == StageKind::Modulate) {
        uint32_t v = stage.vertexColour;
        return MakeArgb(Mul255(AlphaOf(texel), AlphaOf(v)), Mul255(RedOf(texel), RedOf(v)),
                        Mul255(GreenOf(texel), GreenOf(v)), Mul255(BlueOf(texel), BlueOf(v)));
    } else {
        return ApplyStage(stage, texel);
    }
}

template <PixelFormat From, PixelFormat To, StageKind Kind>
void QuadCopy(const CopyJob& job) {
    using S = Traits<From>;
    using D = Traits<To>;
    const TextureStage stage = job.stage;
    ForEachRow<typename S::Pixel, typename D::Pixel>(
        job, [&](const typename S::Pixel* source, typename D::Pixel* target, const std::vector<int>* columns) {
            ForEachPixel(job.rects, source, target, columns, [&stage](typename S::Pixel s, typename D::Pixel& d) {
                uint32_t colour = StageColour<Kind>(stage, S::Decode(s));
                uint32_t alpha = AlphaOf(colour);
                if (alpha == 0) return;
                d = alpha == 255 ? D::Encode(colour) : D::Encode(BlendOver(colour, D::Decode(d)));
            });
        });
}

StageKind KindOf(const TextureStage& stage) {
    if (stage.PassesTexelThrough()) return StageKind::PassThrough;
    if (stage.colourOp == TextureOp::Modulate && stage.alphaOp == TextureOp::Modulate) return StageKind::Modulate;
    return StageKind::General;
}

template <class Pixel>
bool KeyFits(uint32_t key) {
    return key <= static_cast<uint32_t>(static_cast<Pixel>(~Pixel{0}));
}

bool CopyRaw(const CopyJob& job) {
    if (job.source->Format() != job.target->Format()) return false;
    auto run = [&](auto pixel) {
        using Pixel = decltype(pixel);
        // A key wider than the pixels can equal none of them.
        if (job.colourKey && KeyFits<Pixel>(job.key))
            RawCopy<Pixel, true>(job);
        else
            RawCopy<Pixel, false>(job);
    };
    switch (job.source->BytesPerPixel()) {
        case 1: run(uint8_t{}); break;
        case 2: run(uint16_t{}); break;
        default: run(uint32_t{}); break;
    }
    return true;
}

bool CopyProcessor(const CopyJob& job) {
    bool done = false;
    WithDirectFormat(job.source->Format(), [&](auto from) {
        WithDirectFormat(job.target->Format(), [&](auto to) {
            if (job.colourKey)
                ProcessorCopy<from.value, to.value, true>(job);
            else
                ProcessorCopy<from.value, to.value, false>(job);
            done = true;
        });
    });
    return done;
}

bool CopyQuad(const CopyJob& job) {
    bool done = false;
    StageKind kind = KindOf(job.stage);
    WithDirectFormat(job.source->Format(), [&](auto from) {
        WithDirectFormat(job.target->Format(), [&](auto to) {
            switch (kind) {
                case StageKind::PassThrough: QuadCopy<from.value, to.value, StageKind::PassThrough>(job); break;
                case StageKind::Modulate: QuadCopy<from.value, to.value, StageKind::Modulate>(job); break;
                case StageKind::General: QuadCopy<from.value, to.value, StageKind::General>(job); break;
            }
            done = true;
        });
    });
    return done;
}

template <PixelFormat F>
void BlendRectFast(PixelPlane& target, int x, int y, int width, int height, uint32_t argb) {
    using D = Traits<F>;
    const uint32_t alpha = AlphaOf(argb), keep = 255 - alpha;
    const uint32_t a = alpha * alpha + 127, r = RedOf(argb) * alpha + 127, g = GreenOf(argb) * alpha + 127,
                   b = BlueOf(argb) * alpha + 127;
    for (int row = y; row < y + height; ++row) {
        typename D::Pixel* pixel = target.Row<typename D::Pixel>(row) + x;
        for (int i = 0; i < width; ++i) {
            uint32_t below = D::Decode(pixel[i]);
            pixel[i] = D::Encode(MakeArgb((a + AlphaOf(below) * keep) / 255, (r + RedOf(below) * keep) / 255,
                                          (g + GreenOf(below) * keep) / 255, (b + BlueOf(below) * keep) / 255));
        }
    }
}

}  // namespace

void CopyPixels(const CopyJob& job) {
    bool done = false;
    switch (job.kind) {
        case CopyKind::Raw: done = CopyRaw(job); break;
        case CopyKind::Processor: done = CopyProcessor(job); break;
        case CopyKind::Quad: done = CopyQuad(job); break;
    }
    if (!done) CopyPixelsReference(job);
}

void BlendRect(PixelPlane& target, int x, int y, int width, int height, uint32_t argb) {
    uint32_t alpha = AlphaOf(argb);
    if (alpha == 0) return;
    bool done = WithDirectFormat(target.Format(), [&](auto format) {
        if (alpha == 255)
            target.FillRect(x, y, width, height, Traits<format.value>::Encode(argb));
        else
            BlendRectFast<format.value>(target, x, y, width, height, argb);
    });
    if (!done) BlendRectReference(target, x, y, width, height, argb);
}

}  // namespace qm
