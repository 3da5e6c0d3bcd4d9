// Rows of the commonest copies four or eight pixels at a time with SSE2,
// which every x86-64 processor has. Each gives exactly the pixels of the
// per-pixel loops: the colour key and the 1-bit alpha as masks, the texture
// stage and the blend in 16-bit lanes with the same rounding
// ((t + 128) x 257 >> 16 is (t + 127) / 255 for every t up to 65407).
// Each returns how many pixels it did; the caller does the rest one by one.
#pragma once

#include <cstdint>

#include "gfx/texture_stage.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define QM_PIXEL_ROWS_SSE2 1
#endif

namespace qm::sse2 {

#if defined(QM_PIXEL_ROWS_SSE2)

// A row filled with one packed value.
template <class Pixel>
inline void FillRow(Pixel* target, int width, Pixel value) {
    const __m128i values =
        sizeof(Pixel) == 2 ? _mm_set1_epi16(static_cast<short>(value)) : _mm_set1_epi32(static_cast<int>(value));
    constexpr int kPerStore = 16 / sizeof(Pixel);
    int i = 0;
    for (; i + kPerStore <= width; i += kPerStore) _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), values);
    for (; i < width; ++i) target[i] = value;
}

// Pixels that differ from `key` are copied, 16 bytes at a time; sprites
// and layers have their transparent parts in runs, which need no store.
// Mixed groups take no branch of their own: the pattern of transparent
// parts is seldom one the processor can foresee.
template <class Pixel>
inline int KeyedRow(const Pixel* source, Pixel* target, int width, Pixel key) {
    constexpr int kPerStep = 16 / sizeof(Pixel);
    const __m128i keys = sizeof(Pixel) == 1   ? _mm_set1_epi8(static_cast<char>(key))
                         : sizeof(Pixel) == 2 ? _mm_set1_epi16(static_cast<short>(key))
                                              : _mm_set1_epi32(static_cast<int>(key));
    int i = 0;
    for (; i + kPerStep <= width; i += kPerStep) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        __m128i skip = sizeof(Pixel) == 1   ? _mm_cmpeq_epi8(s, keys)
                       : sizeof(Pixel) == 2 ? _mm_cmpeq_epi16(s, keys)
                                            : _mm_cmpeq_epi32(s, keys);
        if (_mm_movemask_epi8(skip) == 0xFFFF) continue;
        __m128i* out = reinterpret_cast<__m128i*>(target + i);
        _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(skip, _mm_loadu_si128(out)), _mm_andnot_si128(skip, s)));
    }
    return i;
}

// A1R5G5B5 texels onto A1R5G5B5: the texels with their alpha bit set,
// over the target or, when given, over a cleared target.
inline int AlphaBitRow(const uint16_t* source, uint16_t* target, int width, const uint16_t* clear) {
    const __m128i cleared = _mm_set1_epi16(static_cast<short>(clear ? *clear : 0));
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        __m128i d = clear ? cleared : _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
        __m128i take = _mm_srai_epi16(s, 15);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i),
                         _mm_or_si128(_mm_and_si128(take, s), _mm_andnot_si128(take, d)));
    }
    return i;
}

// (t + 127) / 255 for 16-bit lanes (the rounding of Mul255 and BlendOver).
inline __m128i Rounded255(__m128i t) {
    return _mm_mulhi_epu16(_mm_add_epi16(t, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Each lane's alpha (lane 3 of each pixel's four) in all four lanes.
inline __m128i SpreadAlpha(__m128i pixels16) {
    __m128i low = _mm_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_shufflehi_epi16(low, _MM_SHUFFLE(3, 3, 3, 3));
}

// Two ARGB pixels unpacked to 16-bit lanes blended: s x a + d x (255 - a).
inline __m128i BlendLanes(__m128i s16, __m128i d16) {
    const __m128i full = _mm_set1_epi16(255);
    __m128i a = SpreadAlpha(s16);
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(full, a)));
    return Rounded255(t);
}

// Four ARGB pixels blended over four ARGB pixels (BlendOver).
inline __m128i BlendOver4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    __m128i low = BlendLanes(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    __m128i high = BlendLanes(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    return _mm_packus_epi16(low, high);
}

// One texture operation on every byte of four texels with the vertex colour.
inline __m128i TextureOp4(TextureOp op, __m128i t, __m128i v) {
    switch (op) {
        case TextureOp::Modulate: {
            const __m128i zero = _mm_setzero_si128();
            auto lanes = [&](__m128i t16, __m128i v16) { return Rounded255(_mm_mullo_epi16(t16, v16)); };
            return _mm_packus_epi16(lanes(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(v, zero)),
                                    lanes(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(v, zero)));
        }
        case TextureOp::SelectArg1: return t;
        case TextureOp::SelectArg2: return v;
        case TextureOp::Add: return _mm_adds_epu8(t, v);
        case TextureOp::Subtract: return _mm_subs_epu8(t, v);
    }
    return t;
}

// Four texels through the texture stage: the colour bytes by the colour
// operation, the alpha byte by the alpha operation.
inline __m128i Stage4(const TextureStage& stage, __m128i texels) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(stage.vertexColour));
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i colour = TextureOp4(stage.colourOp, texels, v);
    if (stage.alphaOp == stage.colourOp) return colour;
    __m128i alpha = TextureOp4(stage.alphaOp, texels, v);
    return _mm_or_si128(_mm_and_si128(alphaBytes, alpha), _mm_andnot_si128(alphaBytes, colour));
}

// A8R8G8B8 texels onto a 32-bit target through the stage and the blend,
// over the target or, when given, over a cleared target: groups of four
// wholly opaque or wholly transparent texels need no blend. `alphaMask`
// keeps the target's alpha byte (0 for X8R8G8B8).
inline int QuadRow32(const uint32_t* source, uint32_t* target, int width, const TextureStage* stage,
                     uint32_t alphaMask, const uint32_t* clear) {
    const __m128i cleared = _mm_set1_epi32(static_cast<int>(clear ? *clear : 0));
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0x00FFFFFFu | alphaMask));
    const __m128i opaqueDestination = _mm_set1_epi32(static_cast<int>(~alphaMask & 0xFF000000u));
    int i = 0;
    for (; i + 4 <= width; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        if (stage) s = Stage4(*stage, s);
        __m128i alpha = _mm_and_si128(s, alphaBytes);
        __m128i* out = reinterpret_cast<__m128i*>(target + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) {
            if (clear) _mm_storeu_si128(out, cleared);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBytes)) == 0xFFFF) {
            _mm_storeu_si128(out, _mm_and_si128(s, keep));
            continue;
        }
        // The target as ARGB: an X8R8G8B8 pixel counts as opaque. Where
        // a texel is transparent the target stays exactly as it was.
        __m128i original = clear ? cleared : _mm_loadu_si128(out);
        __m128i blended = _mm_and_si128(BlendOver4(s, _mm_or_si128(original, opaqueDestination)), keep);
        __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(clear, original), _mm_andnot_si128(clear, blended)));
    }
    return i;
}

#endif

}  // namespace qm::sse2
