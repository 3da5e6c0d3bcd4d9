// A rectangle of pixels in one format, rows stored top-down without
// padding. It is the memory of a DirectDraw surface, of a texture level or
// of a device back buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/pixel_format.h"

namespace qm {

class PixelPlane {
public:
    PixelPlane(int width, int height, PixelFormat format);
    PixelPlane(const PixelPlane& other);
    PixelPlane& operator=(const PixelPlane&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelFormat Format() const { return format_; }
    int BytesPerPixel() const { return bytesPerPixel_; }
    size_t Pitch() const { return static_cast<size_t>(width_) * static_cast<size_t>(bytesPerPixel_); }
    size_t SizeInBytes() const { return Pitch() * static_cast<size_t>(height_); }

    std::byte* RowBytes(int y) { return bytes_.get() + Pitch() * static_cast<size_t>(y); }
    const std::byte* RowBytes(int y) const { return bytes_.get() + Pitch() * static_cast<size_t>(y); }
    // The row as pixels of the plane's storage type: uint8_t, uint16_t or
    // uint32_t for 1, 2 or 4 bytes per pixel.
    template <class Pixel>
    Pixel* Row(int y) {
        return reinterpret_cast<Pixel*>(RowBytes(y));
    }
    template <class Pixel>
    const Pixel* Row(int y) const {
        return reinterpret_cast<const Pixel*>(RowBytes(y));
    }

    // Packed value access for plain loops; (x, y) must lie inside.
    uint32_t Get(int x, int y) const;
    void Set(int x, int y, uint32_t packed);
    // Sets every pixel of the rectangle, which must lie inside.
    void FillRect(int x, int y, int width, int height, uint32_t packed);
    void Fill(uint32_t packed) { FillRect(0, 0, width_, height_, packed); }

private:
    int width_;
    int height_;
    PixelFormat format_;
    int bytesPerPixel_;
    // Raw bytes: an array of std::byte may hold pixels of any storage type.
    std::unique_ptr<std::byte[]> bytes_;
};

}  // namespace qm
