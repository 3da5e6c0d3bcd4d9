// Windows bitmap files as the game's image folders hold them: 1, 4 and 8
// bits with a colour table (uncompressed, RLE8, RLE4), 24 bits, and 16 or 32
// bits plain or with colour masks. The decoder keeps the palette indices of
// indexed images as stored, because the drawing layer maps them through the
// display palette rather than through the file's own colour table.
//
// Files come from users' projects, so every size the file declares is
// checked against the bytes it actually holds before anything is allocated.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qm {

struct BitmapRgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const BitmapRgb&) const = default;
};

struct BitmapImage {
    // Limits on what a project image may be; anything larger is damage.
    static constexpr int kMaxSide = 16384;
    static constexpr uintmax_t kMaxFileBytes = 256u << 20;

    int width = 0;
    int height = 0;
    // As stored in the file: 1, 4, 8, 16, 24 or 32.
    int bitsPerPixel = 0;
    // Indexed images (8 bits or fewer): the colour table as declared (up to
    // 2^bits entries) and one index per pixel, row 0 the top row. An index
    // may lie beyond a short table; it is kept all the same.
    std::vector<BitmapRgb> colourTable;
    std::vector<uint8_t> indices;
    // Images of more than 8 bits: one colour per pixel, row 0 the top row.
    std::vector<BitmapRgb> pixels;

    bool Indexed() const { return bitsPerPixel <= 8; }
    // The colour shown at (x, y), which must lie inside the image; an index
    // beyond the colour table shows black.
    BitmapRgb PixelRgb(int x, int y) const;
};

// Decodes a whole bitmap file held in memory; on failure returns nothing and
// says in `error` what is wrong with the data.
std::optional<BitmapImage> DecodeBitmap(std::span<const uint8_t> bytes, std::string& error);
// Reads and decodes a bitmap file. The error text names the fault, not the
// file: callers report the file name in their own words.
std::optional<BitmapImage> LoadBitmapFile(const std::filesystem::path& path, std::string& error);

}  // namespace qm
