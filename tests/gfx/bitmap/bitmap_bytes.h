// Builds bitmap files byte by byte, header fields as plain members so a test
// can set any of them to what a damaged or unusual file would hold.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gfx/bitmap_file.h"

namespace qm::test {

struct BitmapBytes {
    int32_t width = 1;
    int32_t height = 1;  // negative: rows stored top first
    uint16_t bitsPerPixel = 8;
    uint32_t compression = 0;
    uint32_t headerBytes = 40;  // 12 writes the old core header
    uint32_t compressedBytes = 0;
    uint32_t coloursUsed = 0;
    std::vector<BitmapRgb> colourTable;
    // Written after a 40-byte header, or as the longer headers' own fields.
    std::vector<uint32_t> masks;
    std::vector<uint8_t> pixels;  // as stored, padding included
    // Default: right after the colour table.
    std::optional<uint32_t> pixelOffset;

    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> out;
        auto put16 = [&out](uint32_t value) {
            for (int b = 0; b < 2; ++b) out.push_back(static_cast<uint8_t>(value >> (8 * b)));
        };
        auto put32 = [&out](uint32_t value) {
            for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(value >> (8 * b)));
        };
        const bool core = headerBytes == 12;
        const uint32_t masksAfterHeader = headerBytes == 40 ? static_cast<uint32_t>(masks.size()) * 4 : 0;
        const uint32_t tableBytes = static_cast<uint32_t>(colourTable.size()) * (core ? 3 : 4);
        const uint32_t offset = pixelOffset.value_or(14 + headerBytes + masksAfterHeader + tableBytes);

        out.insert(out.end(), {'B', 'M'});
        put32(offset + static_cast<uint32_t>(pixels.size()));
        put32(0);
        put32(offset);
        put32(headerBytes);
        if (core) {
            put16(static_cast<uint32_t>(width));
            put16(static_cast<uint32_t>(height));
            put16(1);
            put16(bitsPerPixel);
        } else {
            put32(static_cast<uint32_t>(width));
            put32(static_cast<uint32_t>(height));
            put16(1);
            put16(bitsPerPixel);
            put32(compression);
            put32(compressedBytes);
            put32(2835);
            put32(2835);
            put32(coloursUsed);
            put32(0);
            if (headerBytes > 40) {
                for (size_t i = 0; i < 3; ++i) put32(i < masks.size() ? masks[i] : 0);
                out.resize(14 + headerBytes, 0);
            } else {
                for (uint32_t mask : masks) put32(mask);
            }
        }
        for (const BitmapRgb& colour : colourTable) {
            out.insert(out.end(), {colour.blue, colour.green, colour.red});
            if (!core) out.push_back(0);
        }
        if (out.size() < offset) out.resize(offset, 0);
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

// A table of `count` distinct colours: entry i is (i, 255 - i, i ^ 0x55).
inline std::vector<BitmapRgb> NumberedColours(size_t count) {
    std::vector<BitmapRgb> table;
    for (size_t i = 0; i < count; ++i)
        table.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i ^ 0x55)});
    return table;
}

}  // namespace qm::test
