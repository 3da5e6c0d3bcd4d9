/*
 * Owns a zero-filled byte buffer of width x height x bytes per pixel and reads and writes its
 * pixels as 8-, 16- or 32-bit values chosen by the format's byte size. Negative sizes clamp to
 * zero, which gives an empty buffer.
 */
#include "gfx/pixel_plane.h"

#include <algorithm>
#include <cstring>

namespace qm {

// bytes_ is declared after the fields that SizeInBytes reads, so those fields are set before the
// buffer is sized.
PixelPlane::PixelPlane(int width, int height, PixelFormat format)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      format_(format),
      bytesPerPixel_(qm::BytesPerPixel(format)),
      bytes_(new std::byte[SizeInBytes()]()) {}

PixelPlane::PixelPlane(const PixelPlane& other) : PixelPlane(other.width_, other.height_, other.format_) {
    std::memcpy(bytes_.get(), other.bytes_.get(), SizeInBytes());
}

uint32_t PixelPlane::Get(int x, int y) const {
    switch (bytesPerPixel_) {
        case 1: return Row<uint8_t>(y)[x];
        case 2: return Row<uint16_t>(y)[x];
        default: return Row<uint32_t>(y)[x];
    }
}

void PixelPlane::Set(int x, int y, uint32_t packed) {
    switch (bytesPerPixel_) {
        // Set keeps only the low bits that fit the storage width.
        case 1: Row<uint8_t>(y)[x] = static_cast<uint8_t>(packed); break;
        case 2: Row<uint16_t>(y)[x] = static_cast<uint16_t>(packed); break;
        default: Row<uint32_t>(y)[x] = packed; break;
    }
}

void PixelPlane::FillRect(int x, int y, int width, int height, uint32_t packed) {
    if (width <= 0 || height <= 0) return;
    // The first row is filled pixel by pixel, the others copied from it.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel_);
    // Byte address of pixel x in row y; with 2 bytes per pixel and x = 3 that is 6 bytes into the
    // row.
    uint8_t* first = Row<uint8_t>(y) + static_cast<size_t>(x) * static_cast<size_t>(bytesPerPixel_);
    switch (bytesPerPixel_) {
        case 1: std::fill_n(first, width, static_cast<uint8_t>(packed)); break;
        case 2: std::fill_n(reinterpret_cast<uint16_t*>(first), width, static_cast<uint16_t>(packed)); break;
        default: std::fill_n(reinterpret_cast<uint32_t*>(first), width, packed); break;
    }
    for (int row = y + 1; row < y + height; ++row)
        std::memcpy(Row<uint8_t>(row) + static_cast<size_t>(x) * static_cast<size_t>(bytesPerPixel_), first, bytes);
}

}  // namespace qm
