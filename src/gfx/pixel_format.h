// Pixel formats of the emulated display and its colour arithmetic.
//
// Every conversion between channel depths in the drawing layer goes through
// these few rules so that both back ends agree to the pixel:
//   widen  v (0..mask) to 8 bits:   v * 255 / mask          (truncated)
//   narrow c (0..255) to mask bits: (c * mask + 127) / 255  (rounded)
//   product of two 8-bit values:    (a * b + 127) / 255     (rounded)
// Narrowing rounds so that narrow(widen(v)) == v for every depth: a 16-bit
// picture that passes through 8-bit arithmetic unchanged comes back exact.
#pragma once

#include <cstdint>

namespace qm {

enum class PixelFormat : uint8_t {
    Index8,    // palette index (DirectDraw 8-bit screen)
    R5G6B5,    // 16-bit screen
    X1R5G5B5,  // 16-bit screen with 5-5-5 channels
    A1R5G5B5,  // 16-bit texture, 16-bit windowed Direct3D back buffer
    X8R8G8B8,  // 32-bit screen
    A8R8G8B8,  // 32-bit texture
};

// Shift and mask of each channel; a mask of 0 means the channel is absent.
struct ChannelLayout {
    int redShift = 0, greenShift = 0, blueShift = 0, alphaShift = 0;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
};

int BytesPerPixel(PixelFormat format);
const ChannelLayout& LayoutOf(PixelFormat format);
// The name the device log uses: "X8R8G8B8", "R5G6B5", "A1R5G5B5", ...
const char* FormatName(PixelFormat format);
bool HasAlpha(PixelFormat format);

constexpr uint32_t Widen(uint32_t value, uint32_t mask) { return value * 255 / mask; }
constexpr uint32_t Narrow(uint32_t channel, uint32_t mask) { return (channel * mask + 127) / 255; }
constexpr uint32_t Mul255(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

constexpr uint32_t AlphaOf(uint32_t argb) { return argb >> 24; }
constexpr uint32_t RedOf(uint32_t argb) { return (argb >> 16) & 0xFF; }
constexpr uint32_t GreenOf(uint32_t argb) { return (argb >> 8) & 0xFF; }
constexpr uint32_t BlueOf(uint32_t argb) { return argb & 0xFF; }
constexpr uint32_t MakeArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Packs an 8-bit-per-channel ARGB colour into a direct-colour format (not
// Index8); absent channels are dropped and unused bits stay 0.
uint32_t EncodeArgb(PixelFormat format, uint32_t argb);
// Unpacks a direct-colour pixel; formats without alpha read as opaque.
uint32_t DecodeArgb(PixelFormat format, uint32_t packed);

}  // namespace qm
