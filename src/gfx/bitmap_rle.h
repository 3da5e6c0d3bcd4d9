// Run-length compressed pixels of 8- and 4-bit bitmaps.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qm {

// Expands RLE8 (bitsPerPixel 8) or RLE4 (4) data of a bottom-up image into
// `indices`, width x height, row 0 the top row. Pixels the data skips keep
// index 0. False, with the reason, when the data ends before the image does.
bool ExpandRunLengths(std::span<const uint8_t> data, int bitsPerPixel, int width, int height,
                      std::vector<uint8_t>& indices, std::string& error);

}  // namespace qm
