// Writes 8-bit Windows bitmaps: the form the game's system images take, so
// the data tool can make them from readable sources.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gfx/bitmap_file.h"

namespace qm {

// An uncompressed 8-bit bitmap file (bottom-up rows padded to four bytes,
// a 256-entry colour table with the unused entries black) of `indices`,
// one per pixel with row 0 the top row. The same image always gives the
// same bytes. Nothing when the sizes do not match or exceed the limits of
// a project image.
std::optional<std::vector<uint8_t>> EncodeIndexedBitmap(int width, int height,
                                                        const std::vector<BitmapRgb>& colourTable,
                                                        const std::vector<uint8_t>& indices);

}  // namespace qm
