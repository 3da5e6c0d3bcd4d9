// The specialised copy loops. The choice is made once per copy: by kind,
// source and target format, colour key, texture stage and whether the copy
// scales or mirrors; each loop then runs without per-pixel decisions
// beyond the colour key and alpha.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include "gfx/pixel_copy.h"
#include "gfx/pixel_rows16.h"
#include "gfx/pixel_rows_avx2.h"
#include "gfx/pixel_rows_sse2.h"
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
// Neither way scaled: source row srcY + j goes to target row y + j.
bool RowForRow(const CopyRects& r) { return Unscaled(r) && r.srcHeight == r.height; }

// The first pixel of a 32-bit copy in each plane and the planes' strides in
// pixels, for the loops that take a whole rectangle.
struct Rect32 {
    const uint32_t* source;
    ptrdiff_t sourceStride;
    uint32_t* target;
    ptrdiff_t targetStride;
};
Rect32 RectOf(const CopyJob& job) {
    const CopyRects& r = job.rects;
    return {job.source->Row<uint32_t>(r.srcY) + r.srcX, static_cast<ptrdiff_t>(job.source->Pitch() / 4),
            job.target->Row<uint32_t>(r.y) + r.x, static_cast<ptrdiff_t>(job.target->Pitch() / 4)};
}

// BlendOver on two channels at a time: each 16-bit lane holds
// s x a + d x (255 - a) + 127 <= 65152, and (t + (t >> 8) + 1) >> 8 is
// t / 255 for every t below 65535, so the lanes never carry into each other.
inline uint32_t BlendOverPairs(uint32_t source, uint32_t destination) {
    uint32_t alpha = AlphaOf(source), keep = 255 - alpha;
    auto lanes = [&](uint32_t s, uint32_t d) {
        uint32_t t = s * alpha + d * keep + 0x007F007Fu;
        return ((t + ((t >> 8) & 0x00FF00FFu) + 0x00010001u) >> 8) & 0x00FF00FFu;
    };
    uint32_t redBlue = lanes(source & 0x00FF00FFu, destination & 0x00FF00FFu);
    uint32_t alphaGreen = lanes((source >> 8) & 0x00FF00FFu, (destination >> 8) & 0x00FF00FFu);
    return (alphaGreen << 8) | redBlue;
}

// Repacking between two 16-bit formats through one table per pair, made
// on first use from the exact per-pixel conversion.
template <PixelFormat From, PixelFormat To>
const std::array<uint16_t, 65536>& RepackTable() {
    static const auto table = [] {
        std::array<uint16_t, 65536> t{};
        for (uint32_t p = 0; p < t.size(); ++p)
            t[p] = Traits<To>::Encode(Traits<From>::Decode(static_cast<uint16_t>(p)));
        return t;
    }();
    return table;
}

// The source pixel in the target format, for an opaque texel.
template <PixelFormat From, PixelFormat To>
inline typename Traits<To>::Pixel Repack(typename Traits<From>::Pixel s) {
    if constexpr (From == To)
        return s;
    else if constexpr (sizeof(typename Traits<From>::Pixel) == 2 && sizeof(typename Traits<To>::Pixel) == 2)
        return RepackTable<From, To>()[s];
    else
        return Traits<To>::Encode(Traits<From>::Decode(s));
}

template <class Pixel>
void FillRow(Pixel* target, int width, Pixel value) {
#if defined(QM_PIXEL_ROWS_SSE2)
    if constexpr (sizeof(Pixel) > 1) {
        sse2::FillRow(target, width, value);
        return;
    }
#endif
    std::fill_n(target, width, value);
}

// Walks the destination rows with their source rows and hands each pair to
// `row(source row at column 0, destination row at r.x, columns or null)`.
template <class SourcePixel, class TargetPixel, class RowFn>
void ForEachRow(const CopyJob& job, RowFn&& row) {
    const CopyRects& r = job.rects;
    const std::vector<int>* columns = Unscaled(r) ? nullptr : &ColumnTable(r);
    // Unscaled rows sample the source row for row: SourceIndex is then
    // srcY + j, without a division per row.
    const bool rowForRow = r.srcHeight == r.height;
    for (int j = 0; j < r.height; ++j) {
        int sy = rowForRow ? r.srcY + j : SourceIndex(j, r.height, r.srcY, r.srcHeight);
        row(job.source->template Row<SourcePixel>(sy), job.target->template Row<TargetPixel>(r.y + j) + r.x,
            columns);
    }
}

// Applies `pixelFn(source pixel, destination pixel&)` along one row. An
// unscaled row goes first through `fastRow(source, target, width)`, which
// returns how many pixels it did (clearing those itself when the job
// clears); whatever is left is cleared first when the job says so, then
// done pixel by pixel.
template <class SourcePixel, class TargetPixel, class PixelFn, class FastRow>
inline void ForEachPixel(const CopyJob& job, const SourcePixel* source, TargetPixel* target,
                         const std::vector<int>* columns, PixelFn&& pixelFn, FastRow&& fastRow) {
    const CopyRects& r = job.rects;
    auto clearFrom = [&](int done) {
        if (job.clearTo) FillRow(target + done, r.width - done, static_cast<TargetPixel>(*job.clearTo));
    };
    if (!columns) {
        source += r.srcX;
        const int done = fastRow(source, target, r.width);
        clearFrom(done);
        for (int i = done; i < r.width; ++i) pixelFn(source[i], target[i]);
    } else {
        clearFrom(0);
        const int* column = columns->data();
        for (int i = 0; i < r.width; ++i) pixelFn(source[column[i]], target[i]);
    }
}

template <class SourcePixel, class TargetPixel, class PixelFn>
inline void ForEachPixel(const CopyJob& job, const SourcePixel* source, TargetPixel* target,
                         const std::vector<int>* columns, PixelFn&& pixelFn) {
    ForEachPixel(job, source, target, columns, pixelFn, [](const SourcePixel*, TargetPixel*, int) { return 0; });
}

// The rows the vector loops take (SSE2, AVX2 where the processor has it);
// none without SSE2.
template <class Pixel, bool Keyed>
int RawRowFast([[maybe_unused]] const Pixel* source, [[maybe_unused]] Pixel* target, [[maybe_unused]] int width,
               [[maybe_unused]] Pixel key) {
#if defined(QM_PIXEL_ROWS_SSE2)
    if constexpr (Keyed) {
        int done = 0;
#if defined(QM_PIXEL_ROWS_AVX2)
        if (avx2::Available()) done = avx2::KeyedRow(source, target, width, key);
#endif
        return done + sse2::KeyedRow(source + done, target + done, width - done, key);
    }
#endif
    return 0;
}

#if defined(QM_PIXEL_ROWS16)
using Lanes8 = uint16_t __attribute__((vector_size(16)));
#endif

template <PixelFormat From, PixelFormat To>
int QuadRowFast([[maybe_unused]] const typename Traits<From>::Pixel* source,
                [[maybe_unused]] typename Traits<To>::Pixel* target, [[maybe_unused]] int width,
                [[maybe_unused]] const TextureStage* stage, [[maybe_unused]] const std::optional<uint32_t>& clear) {
#if defined(QM_PIXEL_ROWS_SSE2)
    if constexpr (From == PixelFormat::A8R8G8B8 && (To == PixelFormat::X8R8G8B8 || To == PixelFormat::A8R8G8B8)) {
        const uint32_t alphaMask = To == PixelFormat::A8R8G8B8 ? 0xFF000000u : 0;
        const uint32_t* cleared = clear ? &*clear : nullptr;
        int done = 0;
#if defined(QM_PIXEL_ROWS_AVX2)
        if (avx2::Available()) done = avx2::QuadRow32(source, target, width, stage, alphaMask, cleared);
#endif
        return done + sse2::QuadRow32(source + done, target + done, width - done, stage, alphaMask, cleared);
    }
    if constexpr (From == PixelFormat::A1R5G5B5 && To == PixelFormat::A1R5G5B5) {
        if (!stage) {
            const uint16_t cleared = static_cast<uint16_t>(clear.value_or(0));
            return sse2::AlphaBitRow(source, target, width, clear ? &cleared : nullptr);
        }
    }
#endif
#if defined(QM_PIXEL_ROWS16)
    if constexpr (rows16::IsPixel16(From) && rows16::IsPixel16(To)) {
        const uint16_t clearValue = static_cast<uint16_t>(clear.value_or(0));
        const uint16_t* cleared = clear ? &clearValue : nullptr;
        int done = 0;
#if defined(QM_PIXEL_ROWS_AVX2)
        if (avx2::Available()) done = avx2::QuadRow16(From, To, source, target, width, stage, cleared);
#endif
        return done +
               rows16::QuadRow16<Lanes8, From, To>(source + done, target + done, width - done, stage, cleared);
    }
#endif
    return 0;
}

template <class Pixel, bool Keyed>
void RawCopy(const CopyJob& job) {
    const Pixel key = static_cast<Pixel>(job.key);
#if defined(QM_PIXEL_ROWS_AVX2)
    if constexpr (Keyed && sizeof(Pixel) == 4) {
        if (avx2::Available() && RowForRow(job.rects)) {
            const Rect32 rect = RectOf(job);
            avx2::KeyedRect32(rect.source, rect.sourceStride, rect.target, rect.targetStride, job.rects.width,
                              job.rects.height, key);
            return;
        }
    }
#endif
    ForEachRow<Pixel, Pixel>(job, [&](const Pixel* source, Pixel* target, const std::vector<int>* columns) {
        if (!Keyed && !columns) {
            std::memcpy(target, source + job.rects.srcX, static_cast<size_t>(job.rects.width) * sizeof(Pixel));
            return;
        }
        ForEachPixel(
            job, source, target, columns,
            [key](Pixel s, Pixel& d) {
                if (!Keyed || s != key) d = s;
            },
            [key](const Pixel* s, Pixel* d, int width) { return RawRowFast<Pixel, Keyed>(s, d, width, key); });
    });
}

template <PixelFormat From, PixelFormat To, bool Keyed>
void ProcessorCopy(const CopyJob& job) {
    using S = Traits<From>;
    using D = Traits<To>;
    ForEachRow<typename S::Pixel, typename D::Pixel>(
        job, [&](const typename S::Pixel* source, typename D::Pixel* target, const std::vector<int>* columns) {
            ForEachPixel(job, source, target, columns, [](typename S::Pixel s, typename D::Pixel& d) {
                if (Keyed && S::Transparent(s)) return;
                d = Repack<From, To>(s);
            });
        });
}

// Any texture stage maps each channel of a texel on its own, so one table
// per channel stands for it.
struct StageTables {
    explicit StageTables(const TextureStage& stage) {
        uint32_t v = stage.vertexColour;
        for (uint32_t t = 0; t < 256; ++t) {
            alpha[t] = static_cast<uint8_t>(ApplyTextureOp(stage.alphaOp, t, AlphaOf(v)));
            red[t] = static_cast<uint8_t>(ApplyTextureOp(stage.colourOp, t, RedOf(v)));
            green[t] = static_cast<uint8_t>(ApplyTextureOp(stage.colourOp, t, GreenOf(v)));
            blue[t] = static_cast<uint8_t>(ApplyTextureOp(stage.colourOp, t, BlueOf(v)));
        }
    }
    uint32_t operator()(uint32_t texel) const {
        return MakeArgb(alpha[AlphaOf(texel)], red[RedOf(texel)], green[GreenOf(texel)], blue[BlueOf(texel)]);
    }
    std::array<uint8_t, 256> alpha, red, green, blue;
};

// A row-for-row quad from a 32-bit texture onto a 32-bit target, whole,
// when the processor has AVX2; false when the rows must go one by one.
template <PixelFormat From, PixelFormat To>
bool QuadRectFast([[maybe_unused]] const CopyJob& job, [[maybe_unused]] const TextureStage* stage) {
#if defined(QM_PIXEL_ROWS_AVX2)
    if constexpr (From == PixelFormat::A8R8G8B8 && (To == PixelFormat::X8R8G8B8 || To == PixelFormat::A8R8G8B8)) {
        if (!avx2::Available() || !RowForRow(job.rects)) return false;
        const uint32_t alphaMask = To == PixelFormat::A8R8G8B8 ? 0xFF000000u : 0;
        const Rect32 rect = RectOf(job);
        avx2::QuadRect32(rect.source, rect.sourceStride, rect.target, rect.targetStride, job.rects.width,
                         job.rects.height, stage, alphaMask, job.clearTo ? &*job.clearTo : nullptr);
        return true;
    }
#endif
    return false;
}

template <PixelFormat From, PixelFormat To>
void QuadCopyPassThrough(const CopyJob& job) {
    using S = Traits<From>;
    using D = Traits<To>;
    if (QuadRectFast<From, To>(job, nullptr)) return;
    ForEachRow<typename S::Pixel, typename D::Pixel>(
        job, [&](const typename S::Pixel* source, typename D::Pixel* target, const std::vector<int>* columns) {
            ForEachPixel(
                job, source, target, columns,
                [](typename S::Pixel s, typename D::Pixel& d) {
                    // Most texels are fully transparent or opaque: those
                    // need no unpacking.
                    uint32_t alpha = S::Alpha(s);
                    if (alpha == 0) return;
                    d = alpha == 255 ? Repack<From, To>(s) : D::Encode(BlendOverPairs(S::Decode(s), D::Decode(d)));
                },
                [&job](const typename S::Pixel* s, typename D::Pixel* d, int width) {
                    return QuadRowFast<From, To>(s, d, width, nullptr, job.clearTo);
                });
        });
}

template <PixelFormat From, PixelFormat To>
void QuadCopyThroughStage(const CopyJob& job) {
    using S = Traits<From>;
    using D = Traits<To>;
    if (QuadRectFast<From, To>(job, &job.stage)) return;
    const StageTables stage(job.stage);
    ForEachRow<typename S::Pixel, typename D::Pixel>(
        job, [&](const typename S::Pixel* source, typename D::Pixel* target, const std::vector<int>* columns) {
            ForEachPixel(
                job, source, target, columns,
                [&stage](typename S::Pixel s, typename D::Pixel& d) {
                    uint32_t colour = stage(S::Decode(s));
                    uint32_t alpha = AlphaOf(colour);
                    if (alpha == 0) return;
                    d = D::Encode(alpha == 255 ? colour : BlendOverPairs(colour, D::Decode(d)));
                },
                [&job](const typename S::Pixel* s, typename D::Pixel* d, int width) {
                    return QuadRowFast<From, To>(s, d, width, &job.stage, job.clearTo);
                });
        });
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
    bool passThrough = job.stage.PassesTexelThrough();
    WithDirectFormat(job.source->Format(), [&](auto from) {
        WithDirectFormat(job.target->Format(), [&](auto to) {
            if (passThrough)
                QuadCopyPassThrough<from.value, to.value>(job);
            else
                QuadCopyThroughStage<from.value, to.value>(job);
            done = true;
        });
    });
    return done;
}

template <PixelFormat F>
void BlendRectFast(PixelPlane& target, int x, int y, int width, int height, uint32_t argb) {
    using D = Traits<F>;
    for (int row = y; row < y + height; ++row) {
        typename D::Pixel* pixel = target.Row<typename D::Pixel>(row) + x;
        for (int i = 0; i < width; ++i) pixel[i] = D::Encode(BlendOverPairs(argb, D::Decode(pixel[i])));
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
