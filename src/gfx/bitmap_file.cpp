/*
 * Decodes a bitmap file into a BitmapImage. ReadBitmapLayout checks every header first. Run-length
 * data then goes to ExpandRunLengths, and plain data goes to UnpackIndices for 8 bits or fewer or
 * to UnpackColours for deeper pixels. Both unpackers read rows through StoredRows, which maps a
 * picture row, top first, to its place in the file. LoadBitmapFile checks the file size before
 * reading the whole file into memory.
 */
#include "gfx/bitmap_file.h"

#include <bit>
#include <fstream>

#include "gfx/bitmap_layout.h"
#include "gfx/bitmap_rle.h"

namespace qm {

namespace {

// The start of each stored row in the file, in picture order (top first).
class StoredRows {
public:
    StoredRows(std::span<const uint8_t> file, const BitmapLayout& layout)
        : pixels_(file.subspan(layout.pixelOffset, layout.pixelBytes)),
          rowBytes_(BitmapRowBytes(layout.width, layout.bitsPerPixel)),
          height_(layout.height),
          topDown_(layout.topDown) {}

    // The layout check guarantees every row's pixels lie inside the data;
    // only the padding of the last stored row may be missing.
    const uint8_t* Row(int y) const {
        // Bottom-up files store the top row last: with height 10, picture row 0 is stored row 9.
        const int stored = topDown_ ? y : height_ - 1 - y;
        return pixels_.data() + static_cast<size_t>(stored) * rowBytes_;
    }

private:
    std::span<const uint8_t> pixels_;
    size_t rowBytes_;
    int height_;
    bool topDown_;
};

void UnpackIndices(std::span<const uint8_t> file, const BitmapLayout& layout, std::vector<uint8_t>& indices) {
    const StoredRows rows(file, layout);
    const unsigned bits = static_cast<unsigned>(layout.bitsPerPixel);
    const unsigned valueMask = (1u << bits) - 1;
    // The size is computed in size_t; kMaxSide has already bounded both sides.
    indices.resize(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height));
    uint8_t* out = indices.data();
    for (int y = 0; y < layout.height; ++y) {
        const uint8_t* row = rows.Row(y);
        // The shift is 8 - bits - bit % 8. For example, at 4 bits and x = 3, bit is 12, so the
        // pixel is in byte 1 with a shift of 0, which is the low nibble.
        for (unsigned x = 0; x < static_cast<unsigned>(layout.width); ++x) {
            // Pixels fill each byte from its high bits down.
            const unsigned bit = x * bits;
            *out++ = static_cast<uint8_t>(row[bit / 8] >> (8 - bits - bit % 8) & valueMask);
        }
    }
}

// One channel of a masked pixel, widened to 0-255.
class MaskedChannel {
public:
    explicit MaskedChannel(uint32_t mask)
        : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)), top_(mask >> shift_) {}

    uint8_t Of(uint32_t pixel) const {
        if (top_ == 0) return 0;
        // The product is taken in 64 bits, because a 32-bit top value times 255 would overflow.
        // For example, the mask 0x03E0 gives top 31, so 31 maps to 255 and 16 maps to 16 * 255 /
        // 31 = 131.
        return static_cast<uint8_t>(uint64_t{(pixel & mask_) >> shift_} * 255 / top_);
    }

private:
    uint32_t mask_;
    int shift_;
    uint32_t top_;
};

void UnpackColours(std::span<const uint8_t> file, const BitmapLayout& layout, std::vector<BitmapRgb>& pixels) {
    const StoredRows rows(file, layout);
    const MaskedChannel red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]);
    const size_t bytesPerPixel = static_cast<size_t>(layout.bitsPerPixel) / 8;
    pixels.resize(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height));
    BitmapRgb* out = pixels.data();
    for (int y = 0; y < layout.height; ++y) {
        const uint8_t* at = rows.Row(y);
        for (int x = 0; x < layout.width; ++x, at += bytesPerPixel) {
            // A 24-bit pixel is stored as blue, green, red and does not use masks.
            if (bytesPerPixel == 3) {
                *out++ = {at[2], at[1], at[0]};
                continue;
            }
            uint32_t pixel = 0;
            // The 2 or 4 bytes are joined low byte first.
            for (size_t b = 0; b < bytesPerPixel; ++b) pixel |= uint32_t{at[b]} << (8 * b);
            *out++ = {red.Of(pixel), green.Of(pixel), blue.Of(pixel)};
        }
    }
}

}  // namespace

BitmapRgb BitmapImage::PixelRgb(int x, int y) const {
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    if (!Indexed()) return pixels[at];
    const uint8_t index = indices[at];
    // An index past a short table returns BitmapRgb{}, which is all zeros.
    return index < colourTable.size() ? colourTable[index] : BitmapRgb{};
}

std::optional<BitmapImage> DecodeBitmap(std::span<const uint8_t> bytes, std::string& error) {
    auto layout = ReadBitmapLayout(bytes, error);
    if (!layout) return std::nullopt;
    BitmapImage image;
    image.width = layout->width;
    image.height = layout->height;
    image.bitsPerPixel = layout->bitsPerPixel;
    // The colour table is moved out of the layout. After this, only its offsets and sizes are
    // used.
    image.colourTable = std::move(layout->colourTable);
    switch (layout->encoding) {
    case BitmapEncoding::Rle8:
    case BitmapEncoding::Rle4:
        // Only the span of pixel data that LocatePixels allowed is handed to the expander.
        if (!ExpandRunLengths(bytes.subspan(layout->pixelOffset, layout->pixelBytes), layout->bitsPerPixel,
                              layout->width, layout->height, image.indices, error))
            return std::nullopt;
        break;
    case BitmapEncoding::Plain:
        if (image.Indexed()) UnpackIndices(bytes, *layout, image.indices);
        else UnpackColours(bytes, *layout, image.pixels);
        break;
    }
    return image;
}

std::optional<BitmapImage> LoadBitmapFile(const std::filesystem::path& path, std::string& error) {
    std::error_code failure;
    const uintmax_t size = std::filesystem::file_size(path, failure);
    if (failure) {
        error = "cannot be read: " + failure.message();
        return std::nullopt;
    }
    // The size check comes before allocation, so a huge file is refused without reserving its
    // bytes.
    if (size > BitmapImage::kMaxFileBytes) {
        error = "file of " + std::to_string(size) + " bytes is too large for a bitmap";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read sets the stream's fail state, which is reported the same way as an open
    // failure.
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    return DecodeBitmap(bytes, error);
}

}  // namespace qm
