/*
 * Builds a complete uncompressed 8-bit bitmap file in memory: a 14-byte file header, a 40-byte
 * info header, a colour table of exactly 256 four-byte entries, then the pixel rows. Every
 * multi-byte field goes through Put16 and Put32, so the file is little-endian throughout. The
 * arguments are checked first. The buffer is then reserved at the size written into the header,
 * and the bytes appended add up to exactly that size.
 */
#include "gfx/bitmap_writer.h"

namespace qm {

namespace {
constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kColourTableEntries = 256;
// 72 dots per inch, as pixels per metre.
constexpr uint32_t kPixelsPerMetre = 2835;

// Writes the low 16 bits of `value`, low byte first; any higher bits are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
// A little-endian 32-bit field, written as its low half and then its high half.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}
}  // namespace

std::optional<std::vector<uint8_t>> EncodeIndexedBitmap(int width, int height,
                                                        const std::vector<BitmapRgb>& colourTable,
                                                        const std::vector<uint8_t>& indices) {
    // Rejects an empty or oversized side, a colour table longer than 256 entries, and any index
    // count other than width x height.
    if (width <= 0 || height <= 0 || width > BitmapImage::kMaxSide || height > BitmapImage::kMaxSide ||
        colourTable.size() > kColourTableEntries ||
        indices.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return std::nullopt;
    // Rows are padded to a multiple of four bytes. For example, width 5 gives (5 + 3) & ~3 = 8, so
    // three zero bytes follow each row.
    const uint32_t stride = (static_cast<uint32_t>(width) + 3) & ~3u;
    // The table always has 256 entries however short colourTable is, so pixels start at 14 + 40 +
    // 1024 = 1078.
    const uint32_t pixelOffset = kFileHeaderBytes + kInfoHeaderBytes + 4 * kColourTableEntries;
    const uint32_t pixelBytes = stride * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    out.reserve(pixelOffset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, pixelOffset + pixelBytes);
    Put32(out, 0);  // reserved
    Put32(out, pixelOffset);
    Put32(out, kInfoHeaderBytes);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));  // positive: bottom-up
    Put16(out, 1);                              // planes
    Put16(out, 8);                              // bits per pixel
    Put32(out, 0);                              // no compression
    Put32(out, pixelBytes);
    Put32(out, kPixelsPerMetre);
    Put32(out, kPixelsPerMetre);
    Put32(out, kColourTableEntries);
    Put32(out, 0);  // every colour matters
    // Entries past the end of colourTable are written as BitmapRgb{}. Each entry is stored blue,
    // green, red, then a zero byte.
    for (uint32_t i = 0; i < kColourTableEntries; ++i) {
        BitmapRgb colour = i < colourTable.size() ? colourTable[i] : BitmapRgb{};
        out.insert(out.end(), {colour.blue, colour.green, colour.red, 0});
    }
    // Rows go out last to first, because a positive height makes the first stored row the bottom
    // one. Row y of `indices` starts at y * width.
    for (int y = height - 1; y >= 0; --y) {
        auto row = indices.begin() + static_cast<ptrdiff_t>(y) * width;
        out.insert(out.end(), row, row + width);
        out.insert(out.end(), stride - static_cast<uint32_t>(width), 0);
    }
    return out;
}

}  // namespace qm
