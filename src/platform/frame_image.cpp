/*
 * Hashes finished frames for golden tests and writes frames or any RGB buffer as PNG files through
 * libpng's simplified writer. WritePng unpacks each 0x00RRGGBB pixel into three bytes and passes
 * them to WriteRgbPng, which checks the size, writes a temporary file beside the target and
 * renames it into place.
 */
#include "platform/frame_image.h"

#include <png.h>

#include <filesystem>

namespace qm {

uint64_t FrameHash(const FrameImage& frame) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (uint32_t pixel : frame.pixels) {
        // All four bytes of each pixel are hashed, lowest first, including the unused top byte:
        // 0x00112233 feeds 0x33, 0x22, 0x11, 0x00.
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (pixel >> shift) & 0xFF;
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

bool WriteRgbPng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgb) {
    // The sizes are multiplied as size_t so that a large width and height cannot overflow int; 640
    // x 480 must come with exactly 921,600 bytes.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3)
        return false;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGB;
    // Written beside the target and renamed, so a failed write never leaves
    // a half picture under the requested name.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    bool ok = png_image_write_to_file(&png, temporary.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&png);
    std::error_code error;
    // Error codes are used instead of exceptions, and the temporary file is removed whether the
    // write or the rename failed.
    if (ok) std::filesystem::rename(temporary, path, error);
    if (!ok || error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool WritePng(const FrameImage& frame, const std::string& path) {
    std::vector<uint8_t> rgb;
    rgb.reserve(frame.pixels.size() * 3);
    for (uint32_t pixel : frame.pixels)
        rgb.insert(rgb.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
    return WriteRgbPng(path, FrameImage::kWidth, FrameImage::kHeight, rgb);
}

}  // namespace qm
