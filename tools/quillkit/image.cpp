/*
 * Implements the image command. It loads a bitmap, expands every pixel to RGB through the file's
 * own colours, and writes the result as a PNG. Failures print to stderr and return 1.
 */
#include <cstdio>
#include <filesystem>

#include "gfx/bitmap_file.h"
#include "platform/frame_image.h"
#include "quillkit/commands.h"

namespace qm::quillkit {

namespace {

// The picture as the file's own colours show it: the colour table applied
// to indexed images.
std::vector<uint8_t> RgbRows(const BitmapImage& image) {
    // Gives three bytes per pixel, row by row from y = 0 with no padding, so a 2 x 1 image yields
    // 6 bytes.
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const BitmapRgb colour = image.PixelRgb(x, y);
            rgb.insert(rgb.end(), {colour.red, colour.green, colour.blue});
        }
    }
    return rgb;
}

}  // namespace

int Image(const std::string& bitmap, const std::string& output) {
    std::string error;
    auto image = LoadBitmapFile(bitmap, error);
    if (!image) {
        std::fprintf(stderr, "%s: %s\n", bitmap.c_str(), error.c_str());
        return 1;
    }
    if (!WriteRgbPng(output, image->width, image->height, RgbRows(*image))) {
        std::fprintf(stderr, "%s: cannot be written\n", output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace qm::quillkit
