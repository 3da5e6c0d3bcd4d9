// Reading back what the player wrote as PNG.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace qm::test {

// The colour of one pixel of a PNG, as 0xRRGGBB; all ones when the file
// cannot be read.
inline uint32_t PngPixel(const std::filesystem::path& path, int x, int y) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return 0xFFFFFFFFu;
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return 0xFFFFFFFFu;
    const size_t at = (static_cast<size_t>(y) * png.width + static_cast<size_t>(x)) * 3;
    return (uint32_t{rgb[at]} << 16) | (uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
}

}  // namespace qm::test
