/*
 * Describes each pixel format by its byte size, its name and a shift and mask per channel, and
 * converts pixels between those formats and 8-bit ARGB. EncodeArgb narrows each channel and packs
 * it in place, and DecodeArgb unpacks and widens it, using the header's Narrow and Widen rules so
 * that round trips come back exact.
 */
#include "gfx/pixel_format.h"

namespace qm {

namespace {
constexpr ChannelLayout kNoChannels{};
// Shifts come in red, green, blue, alpha order, then masks in the same order, so red sits in bits
// 11 to 15 with mask 31.
constexpr ChannelLayout k565{11, 5, 0, 0, 31, 63, 31, 0};
constexpr ChannelLayout kX555{10, 5, 0, 0, 31, 31, 31, 0};
constexpr ChannelLayout kA555{10, 5, 0, 15, 31, 31, 31, 1};
constexpr ChannelLayout kX888{16, 8, 0, 0, 255, 255, 255, 0};
constexpr ChannelLayout kA888{16, 8, 0, 24, 255, 255, 255, 255};

uint32_t PackChannel(uint32_t channel, int shift, uint32_t mask) {
    // A channel with mask 0 adds no bits. Red 255 into R5G6B5 gives (255 x 31 + 127) / 255 = 31,
    // shifted by 11 to 0xF800.
    return mask == 0 ? 0 : Narrow(channel, mask) << shift;
}
uint32_t UnpackChannel(uint32_t packed, int shift, uint32_t mask, uint32_t absent) {
    // A 5-bit value of 16 widens to 16 x 255 / 31 = 131, which narrows back to (131 x 31 + 127) /
    // 255 = 16.
    return mask == 0 ? absent : Widen((packed >> shift) & mask, mask);
}
}  // namespace

int BytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::Index8: return 1;
        case PixelFormat::R5G6B5:
        case PixelFormat::X1R5G5B5:
        case PixelFormat::A1R5G5B5: return 2;
        case PixelFormat::X8R8G8B8:
        case PixelFormat::A8R8G8B8: return 4;
    }
    return 4;
}

const ChannelLayout& LayoutOf(PixelFormat format) {
    switch (format) {
        // Index8 has no channels, so it encodes to 0 and decodes to opaque black, 0xFF000000.
        case PixelFormat::Index8: return kNoChannels;
        case PixelFormat::R5G6B5: return k565;
        case PixelFormat::X1R5G5B5: return kX555;
        case PixelFormat::A1R5G5B5: return kA555;
        case PixelFormat::X8R8G8B8: return kX888;
        case PixelFormat::A8R8G8B8: return kA888;
    }
    return kNoChannels;
}

const char* FormatName(PixelFormat format) {
    switch (format) {
        case PixelFormat::Index8: return "P8";
        case PixelFormat::R5G6B5: return "R5G6B5";
        case PixelFormat::X1R5G5B5: return "X1R5G5B5";
        case PixelFormat::A1R5G5B5: return "A1R5G5B5";
        case PixelFormat::X8R8G8B8: return "X8R8G8B8";
        case PixelFormat::A8R8G8B8: return "A8R8G8B8";
    }
    return "";
}

bool HasAlpha(PixelFormat format) { return LayoutOf(format).alphaMask != 0; }

uint32_t EncodeArgb(PixelFormat format, uint32_t argb) {
    const ChannelLayout& l = LayoutOf(format);
    return PackChannel(AlphaOf(argb), l.alphaShift, l.alphaMask) |
           PackChannel(RedOf(argb), l.redShift, l.redMask) |
           PackChannel(GreenOf(argb), l.greenShift, l.greenMask) |
           PackChannel(BlueOf(argb), l.blueShift, l.blueMask);
}

uint32_t DecodeArgb(PixelFormat format, uint32_t packed) {
    const ChannelLayout& l = LayoutOf(format);
    return MakeArgb(UnpackChannel(packed, l.alphaShift, l.alphaMask, 255),
                    UnpackChannel(packed, l.redShift, l.redMask, 0),
                    UnpackChannel(packed, l.greenShift, l.greenMask, 0),
                    UnpackChannel(packed, l.blueShift, l.blueMask, 0));
}

}  // namespace qm
