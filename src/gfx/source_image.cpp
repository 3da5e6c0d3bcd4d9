/*
 * Reads pixels of a decoded image and mirrors it cell by cell. Each plane is mirrored into a fresh
 * buffer that then replaces the old one.
 */
#include "gfx/source_image.h"

#include <algorithm>

namespace qm {

uint32_t SourceImage::RgbAt(int x, int y) const {
    size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    if (!Indexed()) return rgb[at];
    uint8_t index = indices[at];
    return index < colourTable.size() ? colourTable[index] : 0;
}

int MirroredPosition(int x, int cell, int size) {
    int start = x / cell * cell;
    // The formula cell * (x / cell + 1) - x % cell - 1 would send the
    // columns of a short last cell past the image edge.
    int length = std::min(cell, size - start);
    // Example with cell 4 and size 10: x 1 maps to 2, and x 9, in the short last cell 8..9, maps
    // to 8.
    return start + length - 1 - (x - start);
}

namespace {
template <class Pixel>
void MirrorPixels(std::vector<Pixel>& pixels, int width, int height, int cellWidth, int cellHeight) {
    if (pixels.empty()) return;
    // A copy is needed because mirroring in place would read pixels already overwritten. An empty
    // plane, the unused one of indices and rgb, is skipped above.
    std::vector<Pixel> mirrored(pixels.size());
    for (int y = 0; y < height; ++y) {
        int fromY = cellHeight > 0 ? MirroredPosition(y, cellHeight, height) : y;
        for (int x = 0; x < width; ++x) {
            int fromX = cellWidth > 0 ? MirroredPosition(x, cellWidth, width) : x;
            mirrored[static_cast<size_t>(y) * width + x] = pixels[static_cast<size_t>(fromY) * width + fromX];
        }
    }
    pixels.swap(mirrored);
}
}  // namespace

void MirrorCells(SourceImage& image, int cellWidth, int cellHeight) {
    if (cellWidth <= 0 && cellHeight <= 0) return;
    MirrorPixels(image.indices, image.width, image.height, cellWidth, cellHeight);
    MirrorPixels(image.rgb, image.width, image.height, cellWidth, cellHeight);
}

}  // namespace qm
