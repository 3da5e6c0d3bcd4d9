// A decoded image file as the drawing layer consumes it, and the loader
// that turns an image file name into one. The loader is the only way the
// layer reads image files, so recovery can reload a surface from its file
// and tests can hand over images held in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qm {

struct SourceImage {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;  // as stored in the file
    // Images of 8 bits or fewer: the file's colour table (0x00RRGGBB) and
    // one index per pixel. Others: one 0x00RRGGBB colour per pixel. Row 0
    // is the top row in both.
    std::vector<uint32_t> colourTable;
    std::vector<uint8_t> indices;
    std::vector<uint32_t> rgb;

    bool Indexed() const { return bitsPerPixel <= 8; }
    // The colour the file shows at (x, y); an index beyond the table is black.
    uint32_t RgbAt(int x, int y) const;
    // The palette index at (x, y) of an indexed image.
    uint8_t IndexAt(int x, int y) const { return indices[static_cast<size_t>(y) * width + x]; }
};

// File names are CP932 as the project stores them; nothing means the file
// could not be read.
using ImageLoader = std::function<std::optional<SourceImage>(const std::string& fileName)>;

// Mirrors the image in place cell by cell: column x of every cellWidth-wide
// cell moves to the mirrored column of the same cell, rows likewise with
// cellHeight (0 leaves that direction alone). A last cell cut short by the
// image edge is mirrored within the part that exists.
void MirrorCells(SourceImage& image, int cellWidth, int cellHeight);
// The column that x lands on when cells of `cell` pixels are mirrored in an
// image `size` pixels wide.
int MirroredPosition(int x, int cell, int size);

}  // namespace qm
