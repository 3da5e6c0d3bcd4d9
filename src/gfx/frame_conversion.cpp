/*
 * Copies the back buffer into the fixed-size frame as 0x00RRGGBB. Only the overlap of the two
 * sizes is copied. Indexed pixels go through a 256-entry colour table built from the palette.
 * Direct formats are decoded pixel by pixel through the pixel traits, with alpha cleared.
 */
#include "gfx/frame_conversion.h"

#include <algorithm>
#include <array>

#include "gfx/pixel_traits.h"

namespace qm {

namespace {

template <PixelFormat F>
void ConvertRows(const PixelPlane& plane, int width, int height, FrameImage& frame) {
    using T = pixel_traits::Traits<F>;
    for (int y = 0; y < height; ++y) {
        const typename T::Pixel* row = plane.Row<typename T::Pixel>(y);
        uint32_t* out = &frame.At(0, y);
        // Alpha is masked off so the frame always holds 0x00RRGGBB.
        for (int x = 0; x < width; ++x) out[x] = T::Decode(row[x]) & 0x00FFFFFFu;
    }
}

void ConvertIndexed(const PixelPlane& plane, const Palette& palette, int width, int height, FrameImage& frame) {
    // Built once per call, so each indexed pixel costs one table lookup.
    std::array<uint32_t, 256> colours;
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = (uint32_t{palette[i].red} << 16) | (uint32_t{palette[i].green} << 8) | palette[i].blue;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = plane.Row<uint8_t>(y);
        uint32_t* out = &frame.At(0, y);
        for (int x = 0; x < width; ++x) out[x] = colours[row[x]];
    }
}

}  // namespace

void ConvertToFrame(const PixelPlane& backBuffer, const Palette& palette, FrameImage& frame) {
    // A back buffer larger than the frame is cut; a smaller one leaves the rest of the frame as it
    // was.
    int width = std::min(backBuffer.Width(), FrameImage::kWidth);
    int height = std::min(backBuffer.Height(), FrameImage::kHeight);
    if (backBuffer.Format() == PixelFormat::Index8) {
        ConvertIndexed(backBuffer, palette, width, height, frame);
        return;
    }
    pixel_traits::WithDirectFormat(backBuffer.Format(),
                                   [&](auto format) { ConvertRows<format.value>(backBuffer, width, height, frame); });
}

}  // namespace qm
