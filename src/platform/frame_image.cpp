#include "platform/frame_image.h"

#include <png.h>

#include <cstdio>
#include <filesystem>

namespace qm {

uint64_t FrameHash(const FrameImage& frame) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (uint32_t pixel : frame.pixels) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (pixel >> shift) & 0xFF;
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

namespace {
bool WritePngRows(std::FILE* file, const FrameImage& frame) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(FrameImage::kWidth * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, FrameImage::kWidth, FrameImage::kHeight, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < FrameImage::kHeight; ++y) {
        for (int x = 0; x < FrameImage::kWidth; ++x) {
            uint32_t pixel = frame.At(x, y);
            row[x * 3 + 0] = static_cast<png_byte>(pixel >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(pixel >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(pixel);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

bool WritePng(const FrameImage& frame, const std::string& path) {
    // Written beside the target and renamed, so a failed write never leaves a
    // half picture under the requested name.
    std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool ok = WritePngRows(file, frame);
    ok = (std::fclose(file) == 0) && ok;
    std::error_code error;
    if (ok) std::filesystem::rename(temporary, path, error);
    if (!ok || error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace qm
