// Seeded mutations of small good bitmaps of every kind: bit flips, header
// fields set to extreme values, cuts and splices. The decoder must refuse or
// decode each one without reading outside the input; run this under the
// sanitizers to see that. A decoded result must be consistent with itself.
#include <gtest/gtest.h>

#include <iterator>

#include "gfx/bitmap/bitmap_bytes.h"
#include "fuzz_random.h"
#include "gfx/bitmap_file.h"

namespace qm {
namespace {

using test::BitmapBytes;
using test::NumberedColours;
using Bytes = std::vector<uint8_t>;

using Random = test::FuzzRandom;

// Nine seeds, one per decoder path: 1, 4 and 8-bit indexed (the 4-bit one top-down with a 5-entry
// table), the 1-bit picture under a 12-byte core header, RLE8, RLE4, 24 bits, and 16 and 32 bits
// with masks, the 32-bit one inside a 124-byte header.
std::vector<Bytes> SeedBitmaps() {
    std::vector<Bytes> seeds;
    auto add = [&seeds](BitmapBytes file) { seeds.push_back(file.Build()); };
    BitmapBytes oneBit;
    oneBit.width = 10, oneBit.height = 2, oneBit.bitsPerPixel = 1, oneBit.colourTable = NumberedColours(2);
    oneBit.pixels = {0xB3, 0x80, 0, 0, 0x40, 0x40, 0, 0};
    add(oneBit);
    BitmapBytes fourBit;
    fourBit.width = 3, fourBit.height = -2, fourBit.bitsPerPixel = 4, fourBit.coloursUsed = 5;
    fourBit.colourTable = NumberedColours(5), fourBit.pixels = {0x12, 0x30, 0, 0, 0x40, 0x10, 0, 0};
    add(fourBit);
    BitmapBytes eightBit;
    eightBit.width = 5, eightBit.height = 2, eightBit.colourTable = NumberedColours(256);
    eightBit.pixels = {0, 1, 2, 3, 4, 0, 0, 0, 250, 251, 252, 253, 255, 0, 0, 0};
    add(eightBit);
    BitmapBytes core = oneBit;
    core.headerBytes = 12;
    add(core);
    BitmapBytes rle8;
    rle8.width = 4, rle8.height = 4, rle8.compression = 1, rle8.coloursUsed = 16;
    rle8.colourTable = NumberedColours(16);
    rle8.pixels = {3, 7, 0, 0, 0, 3, 1, 2, 3, 0, 2, 9, 0, 0, 0, 2, 2, 1, 2, 5, 0, 1};
    add(rle8);
    BitmapBytes rle4;
    rle4.width = 5, rle4.height = 2, rle4.bitsPerPixel = 4, rle4.compression = 2;
    // Five-pixel rows, so the top row's literal of five fills it exactly before the 0 1 end mark.
    rle4.colourTable = NumberedColours(16), rle4.pixels = {5, 0x12, 0, 0, 0, 5, 0xAB, 0xCD, 0xE0, 0, 0, 1};
    add(rle4);
    BitmapBytes rgb;
    rgb.width = 2, rgb.height = 2, rgb.bitsPerPixel = 24;
    rgb.pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    add(rgb);
    BitmapBytes masked16;
    masked16.width = 3, masked16.bitsPerPixel = 16, masked16.compression = 3;
    masked16.masks = {0xF800, 0x07E0, 0x001F}, masked16.pixels = {0xE0, 0x07, 0x20, 0x08, 0xFF, 0xFF, 0, 0};
    add(masked16);
    BitmapBytes masked32;
    masked32.width = 2, masked32.height = -1, masked32.bitsPerPixel = 32, masked32.compression = 3;
    masked32.headerBytes = 124, masked32.masks = {0xFF, 0xFF00, 0xFF0000}, masked32.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    add(masked32);
    return seeds;
}

// Offsets of the header fields that say how large things are.
const size_t kSizeFields[] = {2, 10, 14, 18, 22, 26, 28, 30, 34, 46, 54, 58, 62};
// Values at and around the limits under test: 16384 and 16385 either side of the side limit, 256
// and 257 either side of the 8-bit table limit, and the sign and wrap-around edges of 32 bits;
// 0xFFFFC000 read as a signed 32-bit field is -16384.
const uint32_t kExtremes[] = {0,     1,     2,     3,     4,          8,          12,         16,        24,
                              32,    40,    124,   255,   256,        257,        16384,      16385,     65535,
                              65536, 1u << 24, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFC000};

// Applies one to three edits in sequence, so a later edit can land on bytes an earlier one
// changed, cut or moved.
Bytes Mutate(const Bytes& seed, Random& random) {
    Bytes bytes = seed;
    const size_t edits = 1 + random.Below(3);
    for (size_t i = 0; i < edits; ++i) {
        switch (random.Below(6)) {
        case 0:
            if (!bytes.empty()) bytes[random.Below(bytes.size())] ^= static_cast<uint8_t>(1u << random.Below(8));
            break;
        case 1:
            if (!bytes.empty()) bytes[random.Below(bytes.size())] = static_cast<uint8_t>(random.Next());
            break;
        case 2:
        case 3: {
            // Twice as likely: these are what the size checks are about.
            const size_t at = kSizeFields[random.Below(std::size(kSizeFields))];
            const uint32_t value = kExtremes[random.Below(std::size(kExtremes))];
            const size_t width = random.Below(2) == 0 ? 4 : 2;
            // Writes the value low byte first as 2 or 4 bytes and stops at the end of the file, so
            // a field already cut off stays cut off and the file does not grow.
            for (size_t b = 0; b < width && at + b < bytes.size(); ++b) bytes[at + b] = uint8_t(value >> (8 * b));
            break;
        }
        // Cuts the file at a random length; the other edits check for an empty file before
        // indexing into it.
        case 4: bytes.resize(random.Below(bytes.size() + 1)); break;
        default: {
            // A slice of the file repeated somewhere: lengths grow, sizes
            // no longer match.
            if (bytes.empty()) break;
            const size_t from = random.Below(bytes.size());
            const size_t length = random.Below(bytes.size() - from + 1);
            const Bytes slice(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(from + length));
            bytes.insert(bytes.begin() + static_cast<long>(random.Below(bytes.size() + 1)), slice.begin(), slice.end());
        }
        }
    }
    return bytes;
}

// Checks what every accepted image must satisfy: sides within 1..kMaxSide, exactly width*height
// entries in whichever of `indices` or `pixels` the image uses, and a table and indices that fit
// the depth; indices may still exceed the table, as the short-table test allows. Reading the first
// and last pixels then makes PixelRgb touch both ends of the buffer under the sanitizers.
void ExpectConsistent(const BitmapImage& image) {
    ASSERT_GE(image.width, 1);
    ASSERT_GE(image.height, 1);
    ASSERT_LE(image.width, BitmapImage::kMaxSide);
    ASSERT_LE(image.height, BitmapImage::kMaxSide);
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    if (image.Indexed()) {
        ASSERT_EQ(image.indices.size(), count);
        ASSERT_LE(image.colourTable.size(), size_t{1} << image.bitsPerPixel);
        for (uint8_t index : image.indices) ASSERT_LT(index, 1u << image.bitsPerPixel);
    } else {
        ASSERT_EQ(image.pixels.size(), count);
    }
    (void)image.PixelRgb(0, 0);
    (void)image.PixelRgb(image.width - 1, image.height - 1);
}

TEST(BitmapFuzz, MutatedBitmapsAreDecodedOrRefusedSafely) {
    const std::vector<Bytes> seeds = SeedBitmaps();
    // A fixed seed makes each run produce the same inputs, so a failing one can be reproduced.
    Random random{20240611};
    size_t decoded = 0, refused = 0;
    // 600 rounds over the 9 seeds give 5400 inputs, of which the final counts require more than
    // 100 decoded and more than 100 refused.
    for (int round = 0; round < 600; ++round) {
        for (const Bytes& seed : seeds) {
            const Bytes input = Mutate(seed, random);
            std::string error;
            auto image = DecodeBitmap(input, error);
            if (image) {
                ++decoded;
                ExpectConsistent(*image);
                // An ASSERT failure inside ExpectConsistent returns only from that helper; this
                // check ends the whole test at the first inconsistent image.
                if (HasFatalFailure()) return;
            } else {
                ++refused;
                // Every refusal must come with a reason.
                ASSERT_FALSE(error.empty());
            }
        }
    }
    // Both outcomes must be reached, or the mutations test nothing.
    EXPECT_GT(decoded, 100u);
    EXPECT_GT(refused, 100u);
}

// A seed the decoder already refuses would leave its mutations exercising only refusal paths.
TEST(BitmapFuzz, EverySeedDecodes) {
    for (const Bytes& seed : SeedBitmaps()) {
        std::string error;
        EXPECT_TRUE(DecodeBitmap(seed, error)) << error;
    }
}

}  // namespace
}  // namespace qm
