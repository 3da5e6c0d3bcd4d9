// Compile-time forms of the pixel formats for the specialised loops: the
// storage type and inline packing that give exactly EncodeArgb/DecodeArgb.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/pixel_format.h"

namespace qm::pixel_traits {

// Builds, at compile time, a byte per channel value 0 to Mask holding Widen(v, Mask), so decoding
// a 5- or 6-bit channel is one table read; Widen must therefore be constexpr.
template <uint32_t Mask>
constexpr std::array<uint8_t, Mask + 1> MakeWidenTable() {
    std::array<uint8_t, Mask + 1> table{};
    for (uint32_t v = 0; v <= Mask; ++v) table[v] = static_cast<uint8_t>(Widen(v, Mask));
    return table;
}
// Builds the reverse table, indexed by any 8-bit channel 0 to 255, so encoding needs no arithmetic
// per pixel.
template <uint32_t Mask>
constexpr std::array<uint8_t, 256> MakeNarrowTable() {
    std::array<uint8_t, 256> table{};
    for (uint32_t c = 0; c < 256; ++c) table[c] = static_cast<uint8_t>(Narrow(c, Mask));
    return table;
}
inline constexpr auto kWiden5 = MakeWidenTable<31>();
inline constexpr auto kWiden6 = MakeWidenTable<63>();
inline constexpr auto kNarrow5 = MakeNarrowTable<31>();
inline constexpr auto kNarrow6 = MakeNarrowTable<63>();

// Declared only: a format with no specialisation below, such as Index8, fails to compile when used
// here.
template <PixelFormat F>
struct Traits;

template <>
struct Traits<PixelFormat::A8R8G8B8> {
    using Pixel = uint32_t;
    static uint32_t Decode(Pixel p) { return p; }
    static Pixel Encode(uint32_t argb) { return argb; }
    // True only for alpha byte 0: 0x00FFFFFF is below 0x01000000, while 0x01000000 itself is not.
    static bool Transparent(Pixel p) { return p < 0x01000000u; }
    static uint32_t Alpha(Pixel p) { return p >> 24; }
};

template <>
struct Traits<PixelFormat::X8R8G8B8> {
    using Pixel = uint32_t;
    // The target has no alpha, so decoding reports it opaque and encoding drops the alpha byte.
    static uint32_t Decode(Pixel p) { return p | 0xFF000000u; }
    static Pixel Encode(uint32_t argb) { return argb & 0x00FFFFFFu; }
    static bool Transparent(Pixel) { return false; }
    static uint32_t Alpha(Pixel) { return 255; }
};

template <>
struct Traits<PixelFormat::A1R5G5B5> {
    using Pixel = uint16_t;
    static uint32_t Decode(Pixel p) {
        return MakeArgb((p & 0x8000u) ? 255u : 0u, kWiden5[(p >> 10) & 31], kWiden5[(p >> 5) & 31], kWiden5[p & 31]);
    }
    static Pixel Encode(uint32_t argb) {
        // One alpha bit: alpha 128 to 255 sets it and 0 to 127 clears it, so 127 encodes as
        // transparent.
        return static_cast<Pixel>((AlphaOf(argb) >= 128 ? 0x8000u : 0u) | (kNarrow5[RedOf(argb)] << 10) |
                                  (kNarrow5[GreenOf(argb)] << 5) | kNarrow5[BlueOf(argb)]);
    }
    // A clear top bit marks a transparent texel, matching Alpha giving 0.
    static bool Transparent(Pixel p) { return (p & 0x8000u) == 0; }
    static uint32_t Alpha(Pixel p) { return (p & 0x8000u) ? 255u : 0u; }
};

template <>
struct Traits<PixelFormat::X1R5G5B5> {
    using Pixel = uint16_t;
    static uint32_t Decode(Pixel p) {
        return MakeArgb(255, kWiden5[(p >> 10) & 31], kWiden5[(p >> 5) & 31], kWiden5[p & 31]);
    }
    static Pixel Encode(uint32_t argb) {
        return static_cast<Pixel>((kNarrow5[RedOf(argb)] << 10) | (kNarrow5[GreenOf(argb)] << 5) |
                                  kNarrow5[BlueOf(argb)]);
    }
    static bool Transparent(Pixel) { return false; }
    static uint32_t Alpha(Pixel) { return 255; }
};

template <>
struct Traits<PixelFormat::R5G6B5> {
    using Pixel = uint16_t;
    static uint32_t Decode(Pixel p) {
        // Red in bits 11 to 15 and green in six bits 5 to 10: 0xF800 decodes as red kWiden5[31],
        // green kWiden6[0], blue kWiden5[0].
        return MakeArgb(255, kWiden5[(p >> 11) & 31], kWiden6[(p >> 5) & 63], kWiden5[p & 31]);
    }
    static Pixel Encode(uint32_t argb) {
        return static_cast<Pixel>((kNarrow5[RedOf(argb)] << 11) | (kNarrow6[GreenOf(argb)] << 5) |
                                  kNarrow5[BlueOf(argb)]);
    }
    static bool Transparent(Pixel) { return false; }
    static uint32_t Alpha(Pixel) { return 255; }
};

// Calls fn(std::integral_constant<PixelFormat, F>) for the direct-colour
// formats; false for the others.
template <class Fn>
bool WithDirectFormat(PixelFormat format, Fn&& fn) {
    // Calls fn once with the format as a compile-time tag, so each format gets a loop of its own.
    switch (format) {
        case PixelFormat::A8R8G8B8: fn(std::integral_constant<PixelFormat, PixelFormat::A8R8G8B8>{}); return true;
        case PixelFormat::X8R8G8B8: fn(std::integral_constant<PixelFormat, PixelFormat::X8R8G8B8>{}); return true;
        case PixelFormat::A1R5G5B5: fn(std::integral_constant<PixelFormat, PixelFormat::A1R5G5B5>{}); return true;
        case PixelFormat::X1R5G5B5: fn(std::integral_constant<PixelFormat, PixelFormat::X1R5G5B5>{}); return true;
        case PixelFormat::R5G6B5: fn(std::integral_constant<PixelFormat, PixelFormat::R5G6B5>{}); return true;
        case PixelFormat::Index8: return false;
    }
    // Reached for values outside the enumerators.
    return false;
}

}  // namespace qm::pixel_traits
