// Rows of 16-bit texels through the texture stage and the blend onto a
// 16-bit target, a whole vector of pixels at a time: one vector per channel
// with a pixel in each 16-bit lane. They give exactly the pixels of the
// per-pixel loops: the channels widen as v x 255 / mask (truncated, here by
// a multiply and shift that agree for every 5- and 6-bit value), the stage
// and the blend round as Mul255 and BlendOver ((t + 128) x 257 >> 16 is
// (t + 127) / 255 for every t up to 65407), and they narrow as Narrow.
//
// The loops are written once for any width of vector (GCC and Clang vector
// extensions): the SSE2 loops use eight lanes, the AVX2 file sixteen.
#pragma once

#include <cstdint>
#include <cstring>

#include "gfx/pixel_format.h"
#include "gfx/texture_stage.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QM_PIXEL_ROWS16 1
#endif

namespace qm::rows16 {

#if defined(QM_PIXEL_ROWS16)

// Unnamed: every file that includes this compiles its own copies, so the
// AVX2 file's copies (built with other instruction flags) are never called
// from code that may run without AVX2.
namespace {

struct Layout16 {
    int redShift;
    int greenBits;
    bool alphaBit;
};

constexpr bool IsPixel16(PixelFormat format) {
    return format == PixelFormat::R5G6B5 || format == PixelFormat::X1R5G5B5 || format == PixelFormat::A1R5G5B5;
}

constexpr Layout16 LayoutOf16(PixelFormat format) {
    return format == PixelFormat::R5G6B5     ? Layout16{11, 6, false}
           : format == PixelFormat::A1R5G5B5 ? Layout16{10, 5, true}
                                             : Layout16{10, 5, false};
}

template <class V>
struct Channels {
    V a, r, g, b;
};

template <class V>
inline V Splat(uint32_t value) {
    return V{} + static_cast<uint16_t>(value);
}

template <class V>
inline V Load(const uint16_t* pixels) {
    V v;
    std::memcpy(&v, pixels, sizeof v);
    return v;
}

template <class V>
inline void Store(uint16_t* pixels, V v) {
    std::memcpy(pixels, &v, sizeof v);
}

// Lanes where `condition` holds are all ones.
template <class V, class Mask>
inline V AsMask(Mask condition) {
    return reinterpret_cast<V>(condition);
}

template <class V>
inline bool AllOnes(V mask) {
    if constexpr (sizeof(V) == 16)
        return _mm_movemask_epi8(reinterpret_cast<__m128i>(mask)) == 0xFFFF;
    else
        return _mm256_movemask_epi8(reinterpret_cast<__m256i>(mask)) == -1;
}

// (t + 127) / 255: the high half of a product, which the vector
// extensions cannot say.
template <class V>
inline V Rounded255(V t) {
    t += 128;
    if constexpr (sizeof(V) == 16) {
        return reinterpret_cast<V>(_mm_mulhi_epu16(reinterpret_cast<__m128i>(t), _mm_set1_epi16(257)));
    } else {
        static_assert(sizeof(V) == 32);
        return reinterpret_cast<V>(_mm256_mulhi_epu16(reinterpret_cast<__m256i>(t), _mm256_set1_epi16(257)));
    }
}

// v x 255 / 31 and v x 255 / 63, truncated.
template <class V>
inline V Widen5(V v) {
    return (v * 1053) >> 7;
}
template <class V>
inline V Widen6(V v) {
    return (v * 259 + 3) >> 6;
}

template <PixelFormat F, class V>
inline Channels<V> Decode(V p) {
    constexpr Layout16 l = LayoutOf16(F);
    Channels<V> c;
    c.a = l.alphaBit ? (p >> 15) * 255 : Splat<V>(255);
    c.r = Widen5((p >> l.redShift) & 31);
    c.g = l.greenBits == 6 ? Widen6((p >> 5) & 63) : Widen5((p >> 5) & 31);
    c.b = Widen5(p & 31);
    return c;
}

template <PixelFormat F, class V>
inline V Encode(const Channels<V>& c) {
    constexpr Layout16 l = LayoutOf16(F);
    constexpr uint32_t greenMask = l.greenBits == 6 ? 63 : 31;
    V p = (Rounded255(c.r * 31) << l.redShift) | (Rounded255(c.g * greenMask) << 5) | Rounded255(c.b * 31);
    if constexpr (l.alphaBit) p |= (c.a >> 7) << 15;
    return p;
}

template <class V>
inline V ApplyOp(TextureOp op, V t, V v) {
    switch (op) {
        case TextureOp::Modulate: return Rounded255(t * v);
        case TextureOp::SelectArg1: return t;
        case TextureOp::SelectArg2: return v;
        case TextureOp::Add: {
            V sum = t + v;
            V over = AsMask<V>(sum > 255);
            return (sum & ~over) | (Splat<V>(255) & over);
        }
        case TextureOp::Subtract: return (t - v) & AsMask<V>(t > v);
    }
    return t;
}

// Every channel, alpha included, as BlendOver; the alpha only where the
// target keeps it.
template <bool WithAlpha, class V>
inline Channels<V> BlendOverLanes(const Channels<V>& s, const Channels<V>& d) {
    const V keep = 255 - s.a;
    auto mix = [&](V sc, V dc) { return Rounded255(sc * s.a + dc * keep); };
    return {WithAlpha ? mix(s.a, d.a) : s.a, mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b)};
}

// `applyStage(channels)` stands for the texture stage, so that each kind of
// stage gets a loop of its own.
template <class V, PixelFormat From, PixelFormat To, class StageFn>
int QuadRows(const uint16_t* source, uint16_t* target, int width, const uint16_t* clear, StageFn applyStage) {
    constexpr int kLanes = sizeof(V) / sizeof(uint16_t);
    const V cleared = Splat<V>(clear ? *clear : 0);
    int i = 0;
    for (; i + kLanes <= width; i += kLanes) {
        const Channels<V> s = applyStage(Decode<From>(Load<V>(source + i)));
        const V transparent = AsMask<V>(s.a == 0);
        if (AllOnes(transparent)) {
            if (clear) Store(target + i, cleared);
            continue;
        }
        // Where a texel is transparent the target stays exactly as it was.
        const V original = clear ? cleared : Load<V>(target + i);
        const V blended = Encode<To>(BlendOverLanes<LayoutOf16(To).alphaBit>(s, Decode<To>(original)));
        Store(target + i, (original & transparent) | (blended & ~transparent));
    }
    return i;
}

// 16-bit texels (`From`) onto a 16-bit target (`To`) through the stage (none
// for a texel passed through) and the blend, over the target or, when
// given, over a cleared target. Returns how many pixels it did.
template <class V, PixelFormat From, PixelFormat To>
int QuadRow16(const uint16_t* source, uint16_t* target, int width, const TextureStage* stage, const uint16_t* clear) {
    if (!stage) return QuadRows<V, From, To>(source, target, width, clear, [](const Channels<V>& c) { return c; });
    const uint32_t v = stage->vertexColour;
    const Channels<V> vertex{Splat<V>(AlphaOf(v)), Splat<V>(RedOf(v)), Splat<V>(GreenOf(v)), Splat<V>(BlueOf(v))};
    // The half-transparent sprite, the commonest stage of all: modulate by
    // a white vertex colour changes only the alpha.
    if (stage->colourOp == TextureOp::Modulate && stage->alphaOp == TextureOp::Modulate &&
        (v & 0x00FFFFFFu) == 0x00FFFFFFu)
        return QuadRows<V, From, To>(source, target, width, clear, [&vertex](const Channels<V>& c) {
            return Channels<V>{Rounded255(c.a * vertex.a), c.r, c.g, c.b};
        });
    if (stage->colourOp == TextureOp::Modulate && stage->alphaOp == TextureOp::Modulate)
        return QuadRows<V, From, To>(source, target, width, clear, [&vertex](const Channels<V>& c) {
            return Channels<V>{Rounded255(c.a * vertex.a), Rounded255(c.r * vertex.r),
                               Rounded255(c.g * vertex.g), Rounded255(c.b * vertex.b)};
        });
    const TextureOp colourOp = stage->colourOp, alphaOp = stage->alphaOp;
    return QuadRows<V, From, To>(source, target, width, clear, [&](const Channels<V>& c) {
        return Channels<V>{ApplyOp(alphaOp, c.a, vertex.a), ApplyOp(colourOp, c.r, vertex.r),
                           ApplyOp(colourOp, c.g, vertex.g), ApplyOp(colourOp, c.b, vertex.b)};
    });
}

}  // namespace

#endif

}  // namespace qm::rows16
