// Built with AVX2 enabled for this file alone: nothing here may be called
// before Available() says the processor has it, and the file uses no
// inline functions shared with the rest of the program.
#include "gfx/pixel_rows_avx2.h"

#if defined(QM_PIXEL_ROWS_AVX2)

#include <immintrin.h>

#include "gfx/pixel_rows16.h"

namespace qm::avx2 {

namespace {

// (t + 127) / 255 for 16-bit lanes, as the SSE2 rows.
inline __m256i Rounded255(__m256i t) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(t, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// s x a + d x (255 - a) as one multiply-add of byte pairs: the weights
// (a, 255 - a) unsigned, the pixels less 128 as signed bytes, which gives the
// sum less 128 x 255 without ever saturating; adding 32768 puts back that
// and the 128 the rounding wants. Unpacking and packing both work within
// each 128-bit half, so the pixels come back in their places.
inline __m256i BlendOver8(__m256i s, __m256i d) {
    const __m256i spreadAlpha = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15,  //
                                                 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const __m256i bias = _mm256_set1_epi8(-128);
    const __m256i alpha = _mm256_shuffle_epi8(s, spreadAlpha);
    const __m256i keep = _mm256_xor_si256(alpha, _mm256_set1_epi8(-1));
    const __m256i sourceLess = _mm256_xor_si256(s, bias), targetLess = _mm256_xor_si256(d, bias);
    auto lanes = [](__m256i weights, __m256i pixels) {
        __m256i t = _mm256_add_epi16(_mm256_maddubs_epi16(weights, pixels), _mm256_set1_epi16(-32768));
        return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
    };
    __m256i low = lanes(_mm256_unpacklo_epi8(alpha, keep), _mm256_unpacklo_epi8(sourceLess, targetLess));
    __m256i high = lanes(_mm256_unpackhi_epi8(alpha, keep), _mm256_unpackhi_epi8(sourceLess, targetLess));
    return _mm256_packus_epi16(low, high);
}

inline __m256i TextureOp8(TextureOp op, __m256i t, __m256i v) {
    switch (op) {
        case TextureOp::Modulate: {
            const __m256i zero = _mm256_setzero_si256();
            auto lanes = [&](__m256i t16, __m256i v16) { return Rounded255(_mm256_mullo_epi16(t16, v16)); };
            return _mm256_packus_epi16(lanes(_mm256_unpacklo_epi8(t, zero), _mm256_unpacklo_epi8(v, zero)),
                                       lanes(_mm256_unpackhi_epi8(t, zero), _mm256_unpackhi_epi8(v, zero)));
        }
        case TextureOp::SelectArg1: return t;
        case TextureOp::SelectArg2: return v;
        case TextureOp::Add: return _mm256_adds_epu8(t, v);
        case TextureOp::Subtract: return _mm256_subs_epu8(t, v);
    }
    return t;
}

// The alpha byte alone modulated by `vertexAlpha`, for a stage that keeps
// the colour bytes as they are (white vertex colour): t x v / 255 in the
// low 16 bits of each pixel's lane, the high bits staying 0.
inline __m256i ModulateAlpha8(__m256i texels, __m256i vertexAlpha) {
    __m256i alpha = _mm256_srli_epi32(texels, 24);
    // The high lanes hold 0 and stay so: 128 x 257 >> 16 is 0.
    __m256i scaled = Rounded255(_mm256_mullo_epi16(alpha, vertexAlpha));
    return _mm256_or_si256(_mm256_and_si256(texels, _mm256_set1_epi32(0x00FFFFFF)), _mm256_slli_epi32(scaled, 24));
}

inline __m256i Stage8(const TextureStage& stage, __m256i texels) {
    const __m256i v = _mm256_set1_epi32(static_cast<int>(stage.vertexColour));
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    __m256i colour = TextureOp8(stage.colourOp, texels, v);
    if (stage.alphaOp == stage.colourOp) return colour;
    return _mm256_blendv_epi8(colour, TextureOp8(stage.alphaOp, texels, v), alphaBytes);
}

}  // namespace

bool Available() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

namespace {

// The masks of the first `count` (0 to 8) of eight 32-bit lanes.
inline __m256i FirstLanes(int count) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// What the quad rows write for eight texels (already through the stage)
// over eight target pixels.
struct QuadGroup {
    QuadGroup(uint32_t alphaMask, const uint32_t* clear)
        : cleared(_mm256_set1_epi32(static_cast<int>(clear ? *clear : 0))),
          keep(_mm256_set1_epi32(static_cast<int>(0x00FFFFFFu | alphaMask))),
          opaqueDestination(_mm256_set1_epi32(static_cast<int>(~alphaMask & 0xFF000000u))),
          clears(clear != nullptr) {}

    __m256i operator()(__m256i s, __m256i original) const {
        const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        __m256i alpha = _mm256_and_si256(s, alphaBytes);
        __m256i transparent = _mm256_cmpeq_epi32(alpha, _mm256_setzero_si256());
        __m256i whole = _mm256_or_si256(transparent, _mm256_cmpeq_epi32(alpha, alphaBytes));
        // A wholly opaque texel blends to itself, so eight that are each
        // opaque or transparent need no blend, only the choice by mask.
        if (_mm256_movemask_epi8(whole) != -1) s = BlendOver8(s, _mm256_or_si256(original, opaqueDestination));
        return _mm256_blendv_epi8(_mm256_and_si256(s, keep), original, transparent);
    }

    __m256i cleared, keep, opaqueDestination;
    bool clears;
};

// The row with the stage given as `applyStage(texels)`, so that each kind
// of stage gets a loop of its own without a test per group.
template <class StageFn>
int QuadRows(const uint32_t* source, uint32_t* target, int width, QuadGroup group, StageFn applyStage) {
    // `group` is a copy of its own: the stores cannot change it, so its
    // constants stay in registers.
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        __m256i s = applyStage(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i)));
        __m256i* out = reinterpret_cast<__m256i*>(target + i);
        // A copy that clears blends over the cleared value, never reading the target.
        _mm256_storeu_si256(out, group(s, group.clears ? group.cleared : _mm256_loadu_si256(out)));
    }
    return i;
}

// Calls `run(applyStage)` with the stage as a function of eight texels.
template <class Run>
auto WithStage(const TextureStage* stage, Run&& run) {
    if (!stage) return run([](__m256i texels) { return texels; });
    // Modulate by a white vertex colour changes only the alpha byte; the
    // half-transparent sprite is the commonest stage of all.
    if (stage->colourOp == TextureOp::Modulate && stage->alphaOp == TextureOp::Modulate &&
        (stage->vertexColour & 0x00FFFFFFu) == 0x00FFFFFFu) {
        const __m256i vertexAlpha = _mm256_set1_epi32(static_cast<int>(stage->vertexColour >> 24));
        return run([vertexAlpha](__m256i texels) { return ModulateAlpha8(texels, vertexAlpha); });
    }
    return run([stage](__m256i texels) { return Stage8(*stage, texels); });
}

}  // namespace

namespace {

template <class Pixel>
int KeyedRows(const Pixel* source, Pixel* target, int width, Pixel key) {
    constexpr int kPerStep = 32 / sizeof(Pixel);
    const __m256i keys = sizeof(Pixel) == 1   ? _mm256_set1_epi8(static_cast<char>(key))
                         : sizeof(Pixel) == 2 ? _mm256_set1_epi16(static_cast<short>(key))
                                              : _mm256_set1_epi32(static_cast<int>(key));
    int i = 0;
    for (; i + kPerStep <= width; i += kPerStep) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        __m256i skip = sizeof(Pixel) == 1   ? _mm256_cmpeq_epi8(s, keys)
                       : sizeof(Pixel) == 2 ? _mm256_cmpeq_epi16(s, keys)
                                            : _mm256_cmpeq_epi32(s, keys);
        if (_mm256_movemask_epi8(skip) == -1) continue;
        __m256i* out = reinterpret_cast<__m256i*>(target + i);
        _mm256_storeu_si256(out, _mm256_blendv_epi8(s, _mm256_loadu_si256(out), skip));
    }
    return i;
}

}  // namespace

int KeyedRow(const uint8_t* source, uint8_t* target, int width, uint8_t key) {
    return KeyedRows(source, target, width, key);
}
int KeyedRow(const uint16_t* source, uint16_t* target, int width, uint16_t key) {
    return KeyedRows(source, target, width, key);
}
int KeyedRow(const uint32_t* source, uint32_t* target, int width, uint32_t key) {
    return KeyedRows(source, target, width, key);
}

int QuadRow32(const uint32_t* source, uint32_t* target, int width, const TextureStage* stage, uint32_t alphaMask,
              const uint32_t* clear) {
    const QuadGroup group(alphaMask, clear);
    return WithStage(stage, [&](auto applyStage) { return QuadRows(source, target, width, group, applyStage); });
}

void KeyedRect32(const uint32_t* source, ptrdiff_t sourceStride, uint32_t* target, ptrdiff_t targetStride, int width,
                 int height, uint32_t key) {
    const __m256i keys = _mm256_set1_epi32(static_cast<int>(key));
    const int whole = width & ~7;
    const __m256i tail = FirstLanes(width - whole);
    for (int row = 0; row < height; ++row, source += sourceStride, target += targetStride) {
        KeyedRows(source, target, whole, key);
        if (whole == width) continue;
        const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(source + whole), tail);
        const __m256i write = _mm256_andnot_si256(_mm256_cmpeq_epi32(s, keys), tail);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(target + whole), write, s);
    }
}

void QuadRect32(const uint32_t* source, ptrdiff_t sourceStride, uint32_t* target, ptrdiff_t targetStride, int width,
                int height, const TextureStage* stage, uint32_t alphaMask, const uint32_t* clear) {
    const QuadGroup group(alphaMask, clear);
    const int whole = width & ~7;
    const __m256i tail = FirstLanes(width - whole);
    WithStage(stage, [&](auto applyStage) {
        for (int row = 0; row < height; ++row, source += sourceStride, target += targetStride) {
            QuadRows(source, target, whole, group, applyStage);
            if (whole == width) continue;
            // The lanes past the end load as 0 and are never stored.
            int* out = reinterpret_cast<int*>(target + whole);
            const __m256i s = applyStage(_mm256_maskload_epi32(reinterpret_cast<const int*>(source + whole), tail));
            const __m256i original = group.clears ? group.cleared : _mm256_maskload_epi32(out, tail);
            _mm256_maskstore_epi32(out, tail, group(s, original));
        }
        return 0;
    });
}

namespace {

using Lanes16 = uint16_t __attribute__((vector_size(32)));

template <PixelFormat From>
int QuadRow16From(PixelFormat to, const uint16_t* source, uint16_t* target, int width, const TextureStage* stage,
                  const uint16_t* clear) {
    switch (to) {
        case PixelFormat::R5G6B5:
            return rows16::QuadRow16<Lanes16, From, PixelFormat::R5G6B5>(source, target, width, stage, clear);
        case PixelFormat::X1R5G5B5:
            return rows16::QuadRow16<Lanes16, From, PixelFormat::X1R5G5B5>(source, target, width, stage, clear);
        case PixelFormat::A1R5G5B5:
            return rows16::QuadRow16<Lanes16, From, PixelFormat::A1R5G5B5>(source, target, width, stage, clear);
        default: return 0;
    }
}

}  // namespace

int QuadRow16(PixelFormat from, PixelFormat to, const uint16_t* source, uint16_t* target, int width,
              const TextureStage* stage, const uint16_t* clear) {
    switch (from) {
        case PixelFormat::R5G6B5:
            return QuadRow16From<PixelFormat::R5G6B5>(to, source, target, width, stage, clear);
        case PixelFormat::X1R5G5B5:
            return QuadRow16From<PixelFormat::X1R5G5B5>(to, source, target, width, stage, clear);
        case PixelFormat::A1R5G5B5:
            return QuadRow16From<PixelFormat::A1R5G5B5>(to, source, target, width, stage, clear);
        default: return 0;
    }
}

}  // namespace qm::avx2

#endif
