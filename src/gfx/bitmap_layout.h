// The headers of a bitmap file, checked: what the pixel decoders need to know
// about where the pixels are and how they are packed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gfx/bitmap_file.h"

namespace qm {

enum class BitmapEncoding { Plain, Rle8, Rle4 };

struct BitmapLayout {
    int width = 0;
    int height = 0;  // always positive; the file's sign is in topDown
    bool topDown = false;
    int bitsPerPixel = 0;
    BitmapEncoding encoding = BitmapEncoding::Plain;
    // Red, green, blue masks of a 16- or 32-bit pixel.
    std::array<uint32_t, 3> masks{};
    std::vector<BitmapRgb> colourTable;
    // The pixel data: where it starts and how many bytes of it may be read.
    size_t pixelOffset = 0;
    size_t pixelBytes = 0;
};

// Bytes in one stored row of an uncompressed image: rows are padded to a
// multiple of four bytes.
uint64_t BitmapRowBytes(int width, int bitsPerPixel);

std::optional<BitmapLayout> ReadBitmapLayout(std::span<const uint8_t> file, std::string& error);

}  // namespace qm
