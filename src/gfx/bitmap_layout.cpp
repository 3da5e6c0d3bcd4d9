/*
 * Checks the headers of a bitmap file and builds a BitmapLayout from them, one step after another.
 * The steps are: the signature, the header size, the dimensions, the encoding with its default
 * masks, the masks of a masked image, the colour table of an indexed image, and finally the pixel
 * offset and length. Each step either fills in part of the layout or writes an error and stops the
 * chain. Every offset is compared with the file size before it is read, so the pixel decoders can
 * rely on the offsets and lengths they are given.
 */
#include "gfx/bitmap_layout.h"

#include <bit>
#include <cstdio>

namespace qm {

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kCoreHeaderBytes = 12;
constexpr size_t kInfoHeaderBytes = 40;

// Compression codes of the info header.
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kJpeg = 4;
constexpr uint32_t kPng = 5;

// Values are read low byte first with span indexing. Callers must check that the bytes exist
// before reading.
uint16_t U16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t U32(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

// The fields both header forms share, before they are checked.
struct StoredHeader {
    uint32_t headerBytes = 0;
    // Width and height are 64-bit so that negating a height of -2147483648 cannot overflow before
    // CheckSize rejects it.
    int64_t width = 0;
    int64_t height = 0;
    int bitsPerPixel = 0;
    uint32_t compression = kUncompressed;
    uint32_t compressedBytes = 0;
    uint32_t coloursUsed = 0;
    // Where the colour masks of a masked image are, if it has them.
    size_t masksAt = 0;
    // Colour table entries take 4 bytes after an info header and 3 after a core header.
    size_t colourEntryBytes = 4;
};

bool KnownInfoHeaderSize(uint32_t size) {
    // The 40-byte info header and its later extensions (with masks, alpha
    // mask, colour space, profile), which all begin with the same 40 bytes.
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

std::optional<StoredHeader> ReadStoredHeader(std::span<const uint8_t> file, std::string& error) {
    StoredHeader header;
    // The 4 bytes at offset 14 exist because ReadBitmapLayout required at least 18 bytes.
    header.headerBytes = U32(file, kFileHeaderBytes);
    if (header.headerBytes != kCoreHeaderBytes && !KnownInfoHeaderSize(header.headerBytes)) {
        error = "unknown bitmap header size " + std::to_string(header.headerBytes);
        return std::nullopt;
    }
    // The file holds at least 18 bytes here, so the subtraction cannot wrap. Comparing this way
    // avoids adding a declared size to an offset.
    if (file.size() - kFileHeaderBytes < header.headerBytes) {
        error = "the file ends inside the bitmap header";
        return std::nullopt;
    }
    const size_t at = kFileHeaderBytes;
    if (header.headerBytes == kCoreHeaderBytes) {
        // The old core header: unsigned 16-bit sizes, always bottom-up, and
        // three-byte colour table entries.
        header.width = U16(file, at + 4);
        header.height = U16(file, at + 6);
        header.bitsPerPixel = U16(file, at + 10);
        header.colourEntryBytes = 3;
        return header;
    }
    // Casting through int32_t keeps the sign. For example, a stored height of 0xFFFFFF9C becomes
    // -100, which marks a top-down image 100 rows tall.
    header.width = static_cast<int32_t>(U32(file, at + 4));
    header.height = static_cast<int32_t>(U32(file, at + 8));
    header.bitsPerPixel = U16(file, at + 14);
    header.compression = U32(file, at + 16);
    header.compressedBytes = U32(file, at + 20);
    header.coloursUsed = U32(file, at + 32);
    // The 40-byte header keeps its masks just after itself; the longer
    // headers hold them as their next fields.
    header.masksAt = at + kInfoHeaderBytes;
    return header;
}

bool CheckSize(const StoredHeader& header, std::string& error) {
    if (header.width <= 0) {
        error = "width " + std::to_string(header.width) + " is not positive";
        return false;
    }
    if (header.height == 0) {
        error = "height is zero";
        return false;
    }
    // A negative height only marks top-down order, so its absolute value is what must fit within
    // kMaxSide.
    const int64_t height = header.height < 0 ? -header.height : header.height;
    if (header.width > BitmapImage::kMaxSide || height > BitmapImage::kMaxSide) {
        error = "size " + std::to_string(header.width) + " x " + std::to_string(height) + " is larger than " +
                std::to_string(BitmapImage::kMaxSide) + " x " + std::to_string(BitmapImage::kMaxSide);
        return false;
    }
    return true;
}

bool ChooseEncoding(const StoredHeader& header, BitmapLayout& layout, std::string& error) {
    const int bits = header.bitsPerPixel;
    const std::string depth = std::to_string(bits);
    switch (header.compression) {
    case kUncompressed:
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
            error = std::to_string(bits) + " bits per pixel is not a supported depth";
            return false;
        }
        // Uncompressed 16-bit pixels default to five bits for each channel, and 32-bit pixels to
        // eight bits each. A masked image replaces these values in ReadMasks.
        if (bits == 16) layout.masks = {0x7C00, 0x03E0, 0x001F};
        if (bits == 32) layout.masks = {0xFF0000, 0x00FF00, 0x0000FF};
        return true;
    case kRle8:
    case kRle4: {
        const bool rle8 = header.compression == kRle8;
        if (bits != (rle8 ? 8 : 4)) {
            error = std::string(rle8 ? "RLE8 compression needs 8" : "RLE4 compression needs 4") +
                    " bits per pixel, not " + depth;
            return false;
        }
        // Run-length data is accepted only bottom-up.
        if (header.height < 0) {
            error = "a top-down bitmap cannot be run-length compressed";
            return false;
        }
        layout.encoding = rle8 ? BitmapEncoding::Rle8 : BitmapEncoding::Rle4;
        return true;
    }
    case kBitFields:
        if (bits != 16 && bits != 32) {
            error = "colour masks need 16 or 32 bits per pixel, not " + depth;
            return false;
        }
        return true;
    case kJpeg: error = "JPEG data inside a bitmap is not supported"; return false;
    case kPng: error = "PNG data inside a bitmap is not supported"; return false;
    default: error = "compression " + std::to_string(header.compression) + " is not supported"; return false;
    }
}

bool ReadMasks(std::span<const uint8_t> file, const StoredHeader& header, BitmapLayout& layout, std::string& error) {
    // Three masks of 4 bytes each must fit after masksAt.
    if (file.size() < header.masksAt + 12) {
        error = "the file ends inside the colour masks";
        return false;
    }
    for (size_t channel = 0; channel < 3; ++channel) {
        const uint32_t mask = U32(file, header.masksAt + 4 * channel);
        // Channels are widened from one run of bits; a mask with gaps has no
        // sensible reading.
        const uint32_t run = mask == 0 ? 0 : mask >> std::countr_zero(mask);
        // A run of ones plus one has no bits in common with the run. For example, 0x03E0 shifts
        // down to 0x1F, and 0x1F & 0x20 is 0, so it passes. A zero mask passes as well and later
        // reads as 0.
        if ((run & (run + 1)) != 0) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%08X", mask);
            error = std::string("colour mask ") + hex + " is not one run of bits";
            return false;
        }
        layout.masks[channel] = mask;
    }
    return true;
}

bool ReadColourTable(std::span<const uint8_t> file, const StoredHeader& header, BitmapLayout& layout,
                     std::string& error) {
    // The depth is 8 bits or fewer here. A coloursUsed of 0 means the full table: at 4 bits that
    // is 16 entries, or 64 bytes with 4-byte entries.
    const uint32_t fullTable = 1u << header.bitsPerPixel;
    if (header.coloursUsed > fullTable) {
        error = "colour table of " + std::to_string(header.coloursUsed) + " entries is more than " +
                std::to_string(header.bitsPerPixel) + " bits per pixel can index";
        return false;
    }
    const size_t entries = header.coloursUsed == 0 ? fullTable : header.coloursUsed;
    const size_t tableAt = kFileHeaderBytes + header.headerBytes;
    // The header check already ensured tableAt is not past the end, so this subtraction cannot
    // wrap.
    if (file.size() - tableAt < entries * header.colourEntryBytes) {
        error = "the colour table of " + std::to_string(entries) + " entries runs past the end of the file";
        return false;
    }
    layout.colourTable.resize(entries);
    for (size_t i = 0; i < entries; ++i) {
        // Entries are stored blue, green, red (and a fourth byte unused).
        const size_t at = tableAt + i * header.colourEntryBytes;
        layout.colourTable[i] = {file[at + 2], file[at + 1], file[at]};
    }
    return true;
}

bool LocatePixels(std::span<const uint8_t> file, const StoredHeader& header, BitmapLayout& layout,
                  std::string& error) {
    // The pixel offset is a field of the file header, at byte 10.
    const uint32_t offset = U32(file, 10);
    size_t headersEnd = kFileHeaderBytes + header.headerBytes;
    // A 40-byte header with masks has 12 mask bytes after it, so the pixels cannot start before
    // byte 66.
    if (header.compression == kBitFields && header.headerBytes == kInfoHeaderBytes) headersEnd += 12;
    if (offset < headersEnd) {
        error = "pixel data offset " + std::to_string(offset) + " lies inside the headers";
        return false;
    }
    // An offset equal to the file size is accepted and leaves 0 bytes present.
    if (offset > file.size()) {
        error = "pixel data offset " + std::to_string(offset) + " lies beyond the end of the file";
        return false;
    }
    layout.pixelOffset = offset;
    const size_t present = file.size() - offset;
    if (layout.encoding != BitmapEncoding::Plain) {
        if (header.compressedBytes > present) {
            error = "compressed pixel data of " + std::to_string(header.compressedBytes) +
                    " bytes runs past the end of the file";
            return false;
        }
        // Writers may leave the compressed size 0: the data then runs to
        // the end of the file, ended by its own end mark.
        layout.pixelBytes = header.compressedBytes == 0 ? present : header.compressedBytes;
        return true;
    }
    // Some writers drop the padding after the last row, so it is not asked
    // for.
    const uint64_t rowBytes = BitmapRowBytes(layout.width, layout.bitsPerPixel);
    // Every row except the last is counted padded, and the last row is counted unpadded. For
    // example, width 10 at 24 bits gives 32-byte rows, so height 3 needs 32 * 2 + 30 = 94 bytes.
    const uint64_t needed = rowBytes * static_cast<uint64_t>(layout.height - 1) +
                            (static_cast<uint64_t>(layout.width) * static_cast<uint64_t>(layout.bitsPerPixel) + 7) / 8;
    if (needed > present) {
        error = "pixel data is cut short: " + std::to_string(needed) + " bytes needed, " + std::to_string(present) +
                " present";
        return false;
    }
    layout.pixelBytes = present;
    return true;
}

}  // namespace

uint64_t BitmapRowBytes(int width, int bitsPerPixel) {
    // Bits are rounded up to whole 32-bit words. For example, width 10 at 4 bits is 40 bits, which
    // becomes 2 words or 8 bytes.
    return (static_cast<uint64_t>(width) * static_cast<uint64_t>(bitsPerPixel) + 31) / 32 * 4;
}

std::optional<BitmapLayout> ReadBitmapLayout(std::span<const uint8_t> file, std::string& error) {
    // The 14-byte file header plus the 4-byte header size field must be present before anything is
    // read.
    if (file.size() < kFileHeaderBytes + 4) {
        error = "too short to be a bitmap file";
        return std::nullopt;
    }
    if (file[0] != 'B' || file[1] != 'M') {
        error = "not a bitmap file (no \"BM\" signature)";
        return std::nullopt;
    }
    auto header = ReadStoredHeader(file, error);
    if (!header || !CheckSize(*header, error)) return std::nullopt;

    BitmapLayout layout;
    layout.width = static_cast<int>(header->width);
    layout.height = static_cast<int>(header->height < 0 ? -header->height : header->height);
    layout.topDown = header->height < 0;
    layout.bitsPerPixel = header->bitsPerPixel;
    if (!ChooseEncoding(*header, layout, error)) return std::nullopt;
    // Only compression 3 reads masks from the file. Uncompressed 16- and 32-bit images keep the
    // defaults set by ChooseEncoding.
    if (header->compression == kBitFields && !ReadMasks(file, *header, layout, error)) return std::nullopt;
    // Deeper images may carry a table too, as a hint for palette displays;
    // their pixels do not use it.
    if (layout.bitsPerPixel <= 8 && !ReadColourTable(file, *header, layout, error)) return std::nullopt;
    // LocatePixels runs last because it needs the encoding, width, height and depth that the
    // earlier steps stored in the layout.
    if (!LocatePixels(file, *header, layout, error)) return std::nullopt;
    return layout;
}

}  // namespace qm
