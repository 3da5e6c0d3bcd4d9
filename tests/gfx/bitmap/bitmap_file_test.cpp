/*
 * Checks DecodeBitmap and LoadBitmapFile against bitmaps assembled field by field with
 * test::BitmapBytes, whose Build() produces the file bytes. Decode tests set only the fields a
 * case needs, decode, and compare the resulting BitmapImage: its size and depth, its colour table,
 * the top-first `indices` of indexed images or the `pixels` of direct-colour ones, and the colours
 * PixelRgb reports. Damage tests start from GoodBitmap, break one header field or one byte, and
 * require a refusal whose error text contains a given reason. A fixture with a per-process
 * temporary folder covers reading from disk, missing paths, directories and oversized files.
 */
#include "gfx/bitmap_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "gfx/bitmap/bitmap_bytes.h"

namespace qm {
namespace {

using test::BitmapBytes;
using test::NumberedColours;
using Bytes = std::vector<uint8_t>;

// Builds the file bytes and decodes them; on refusal `error` holds the reason, which the
// assertions print.
std::optional<BitmapImage> Decode(const BitmapBytes& file, std::string& error) {
    return DecodeBitmap(file.Build(), error);
}

// An indexed picture, hand-packed: the stored rows (padding written out)
// listed top first, and the indices they must decode to.
struct IndexedCase {
    const char* name;
    uint16_t bitsPerPixel;
    int width;
    // Each stored row already carries its padding to a multiple of 4 bytes; the test itself
    // reorders the rows for bottom-up files.
    std::vector<Bytes> storedRowsTopFirst;
    // Expected indices, row y at position y, which the decoder must report whatever order the rows
    // were stored in.
    std::vector<std::vector<uint8_t>> pictureTopFirst;
};

// Worked example for 1 bit: 0xB3 is 1011 0011 and 0x80 adds a 1 then a 0, giving the ten indices
// of the first row; the remaining six bits and the two zero bytes are padding.
const IndexedCase kIndexedCases[] = {
    // 1 bit: the first pixel is the byte's high bit; 10 pixels need 2 bytes,
    // padded to 4.
    {"1 bit", 1, 10,
     {{0xB3, 0x80, 0, 0}, {0x40, 0x40, 0, 0}},
     {{1, 0, 1, 1, 0, 0, 1, 1, 1, 0}, {0, 1, 0, 0, 0, 0, 0, 0, 0, 1}}},
    // 4 bits: high nibble first; 3 pixels need 2 bytes.
    {"4 bits", 4, 3, {{0x12, 0x30, 0, 0}, {0xF0, 0xA0, 0, 0}}, {{1, 2, 3}, {15, 0, 10}}},
    // 8 bits: 5 pixels padded to 8 bytes.
    {"8 bits", 8, 5, {{0, 1, 2, 3, 4, 0, 0, 0}, {250, 251, 252, 253, 255, 0, 0, 0}},
     {{0, 1, 2, 3, 4}, {250, 251, 252, 253, 255}}},
};

TEST(BitmapDecode, IndexedDepthsInBothRowOrders) {
    for (const IndexedCase& c : kIndexedCases) {
        // A negative height marks a top-down file whose first stored row is the picture's top; a
        // positive height stores the bottom row first.
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (topDown ? ", top-down" : ", bottom-up"));
            const int height = static_cast<int>(c.storedRowsTopFirst.size());
            BitmapBytes file;
            file.width = c.width;
            file.height = topDown ? -height : height;
            file.bitsPerPixel = c.bitsPerPixel;
            // A full table of 2^bitsPerPixel entries (2, 16 or 256), so every index in the picture
            // has a colour to compare PixelRgb against.
            file.colourTable = NumberedColours(size_t{1} << c.bitsPerPixel);
            for (int r = 0; r < height; ++r) {
                // Stored row r is picture row r for top-down files and picture row height-1-r
                // otherwise; bottom-up with height 2 writes picture row 1 first, then row 0.
                const Bytes& row = c.storedRowsTopFirst[static_cast<size_t>(topDown ? r : height - 1 - r)];
                file.pixels.insert(file.pixels.end(), row.begin(), row.end());
            }
            std::string error;
            auto image = Decode(file, error);
            ASSERT_TRUE(image) << error;
            EXPECT_EQ(image->width, c.width);
            // The decoded height is positive even for the top-down file's negative height.
            EXPECT_EQ(image->height, height);
            EXPECT_EQ(image->bitsPerPixel, c.bitsPerPixel);
            EXPECT_EQ(image->colourTable, file.colourTable);
            // Indexed images keep their pixels only as `indices`; the direct-colour `pixels`
            // vector stays empty.
            EXPECT_TRUE(image->pixels.empty());
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    const uint8_t index = c.pictureTopFirst[static_cast<size_t>(y)][static_cast<size_t>(x)];
                    // `indices` is row-major and top row first, so pixel (x, y) sits at y*width +
                    // x in both row orders.
                    EXPECT_EQ(image->indices[static_cast<size_t>(y * c.width + x)], index) << x << "," << y;
                    EXPECT_EQ(image->PixelRgb(x, y), file.colourTable[index]) << x << "," << y;
                }
            }
        }
    }
}

TEST(BitmapDecode, TwentyFourBitsInBothRowOrders) {
    // Two pixels stored blue, green, red: 6 bytes padded to 8.
    const Bytes top = {0x01, 0x02, 0x03, 0xFF, 0x00, 0x80, 0, 0};
    const Bytes bottom = {0x10, 0x20, 0x30, 0x00, 0x00, 0x00, 0, 0};
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        BitmapBytes file;
        file.width = 2;
        file.height = topDown ? -2 : 2;
        file.bitsPerPixel = 24;
        file.pixels = topDown ? top : bottom;
        // The second stored row is appended to the first; which array goes first depends on row
        // order, so the picture is the same both times.
        file.pixels.insert(file.pixels.end(), (topDown ? bottom : top).begin(), (topDown ? bottom : top).end());
        std::string error;
        auto image = Decode(file, error);
        ASSERT_TRUE(image) << error;
        // 24-bit images are not indexed and carry no colour table; PixelRgb reads the direct
        // colour.
        EXPECT_FALSE(image->Indexed());
        EXPECT_TRUE(image->colourTable.empty());
        EXPECT_EQ(image->PixelRgb(0, 0), (BitmapRgb{0x03, 0x02, 0x01}));
        EXPECT_EQ(image->PixelRgb(1, 0), (BitmapRgb{0x80, 0x00, 0xFF}));
        EXPECT_EQ(image->PixelRgb(0, 1), (BitmapRgb{0x30, 0x20, 0x10}));
        EXPECT_EQ(image->PixelRgb(1, 1), (BitmapRgb{0, 0, 0}));
    }
}

TEST(BitmapDecode, LastRowWithoutItsPaddingIsAccepted) {
    BitmapBytes file;
    file.height = 2;
    file.coloursUsed = 8;
    file.colourTable = NumberedColours(8);
    // The bottom row is stored first and padded; the top row's padding is
    // missing at the end of the file.
    file.pixels = {5, 0, 0, 0, 6};
    std::string error;
    auto image = Decode(file, error);
    ASSERT_TRUE(image) << error;
    // With one pixel per row, as the two decoded indices show, `indices` lists the top row's 6
    // before the bottom row's 5.
    EXPECT_EQ(image->indices, (std::vector<uint8_t>{6, 5}));
}

TEST(BitmapColourTable, ShortTableKeepsIndicesBeyondIt) {
    BitmapBytes file;
    file.width = 2;
    file.coloursUsed = 2;
    file.colourTable = NumberedColours(2);
    file.pixels = {1, 200, 0, 0};
    std::string error;
    auto image = Decode(file, error);
    ASSERT_TRUE(image) << error;
    // The pixels follow the two-entry table directly, so the table size
    // decides where they are read.
    EXPECT_EQ(image->colourTable.size(), 2u);
    EXPECT_EQ(image->indices, (std::vector<uint8_t>{1, 200}));
    EXPECT_EQ(image->PixelRgb(0, 0), file.colourTable[1]);
    // Index 200 lies beyond the two-entry table yet is kept as decoded; PixelRgb answers with a
    // default-constructed BitmapRgb for it.
    EXPECT_EQ(image->PixelRgb(1, 0), BitmapRgb{});
}

TEST(BitmapColourTable, EveryHeaderFormReadsItsTable) {
    struct Case {
        const char* name;
        uint32_t headerBytes;
        uint16_t bitsPerPixel;
        uint32_t coloursUsed;
        size_t tableEntries;
        Bytes pixels;
        uint8_t firstIndex;
    };
    // coloursUsed 0 asks for the full 2^bitsPerPixel table, so the 4-bit info-header case writes
    // 16 entries and the V4 case 256, while a nonzero coloursUsed (5 or 3) shrinks the table to
    // that count.
    const Case cases[] = {
        {"core header, three-byte entries", 12, 1, 0, 2, {0x80, 0, 0, 0}, 1},
        {"info header, full 4-bit table", 40, 4, 0, 16, {0xE0, 0, 0, 0}, 14},
        {"info header, 5 of 16 entries", 40, 4, 5, 5, {0x40, 0, 0, 0}, 4},
        {"V4 header", 108, 8, 0, 256, {77, 0, 0, 0}, 77},
        {"V5 header", 124, 8, 3, 3, {2, 0, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapBytes file;
        // The header size selects the form: 12 is the core header, whose table entries take three
        // bytes, and 40, 108 and 124 are the longer forms named in the cases.
        file.headerBytes = c.headerBytes;
        file.bitsPerPixel = c.bitsPerPixel;
        file.coloursUsed = c.coloursUsed;
        file.colourTable = NumberedColours(c.tableEntries);
        file.pixels = c.pixels;
        std::string error;
        auto image = Decode(file, error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->colourTable, file.colourTable);
        // Only the first pixel is checked, held in the first byte's high bits: 0xE0 at 4 bits is
        // index 14, 0x80 at 1 bit is index 1.
        EXPECT_EQ(image->indices, (std::vector<uint8_t>{c.firstIndex}));
    }
}

TEST(BitmapColourTable, PixelsAreReadFromTheDeclaredOffset) {
    BitmapBytes file;
    file.colourTable = NumberedColours(4);
    file.coloursUsed = 4;
    // Six bytes of something else between the table and the pixels.
    file.pixelOffset = 14 + 40 + 16 + 6;
    file.pixels = {3, 0, 0, 0};
    std::string error;
    auto image = Decode(file, error);
    ASSERT_TRUE(image) << error;
    // Index 3 can only come from the byte at the declared offset, past 14 + 40 + 16 bytes of
    // headers and table and the 6-byte gap.
    EXPECT_EQ(image->indices, (std::vector<uint8_t>{3}));
}

TEST(BitmapDecode, SixteenAndThirtyTwoBitPixelsThroughTheirMasks) {
    struct Case {
        const char* name;
        uint16_t bitsPerPixel;
        uint32_t compression;
        uint32_t headerBytes;
        std::vector<uint32_t> masks;
        Bytes pixels;
        std::vector<BitmapRgb> expected;
    };
    // Worked numbers for plain 16 bits: bytes 00 7C form 0x7C00, whose 5 red bits are all set,
    // giving 255; bytes 10 00 form 0x0010, a blue of 16 out of 31, widened to 16*255/31 = 131. For
    // 5-6-5, 0x0820 holds red 1 of 31 and green 1 of 63, widened to 255/31 = 8 and 255/63 = 4.
    const Case cases[] = {
        // Plain 16 bits are 5-5-5; each channel widened to 0-255.
        {"16 bits plain", 16, 0, 40, {}, {0x00, 0x7C, 0xE0, 0x03, 0x10, 0x00, 0, 0},
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 16 * 255 / 31}}},
        {"16 bits 5-6-5, masks after the header", 16, 3, 40, {0xF800, 0x07E0, 0x001F},
         {0xE0, 0x07, 0x20, 0x08, 0xFF, 0xFF, 0, 0},
         {{0, 255, 0}, {255 / 31, 255 / 63, 0}, {255, 255, 255}}},
        // Plain 32 bits: blue, green, red and an unused byte.
        {"32 bits plain", 32, 0, 40, {}, {0x10, 0x20, 0x30, 0xFF, 1, 2, 3, 4, 0, 0, 0, 0},
         {{0x30, 0x20, 0x10}, {3, 2, 1}, {0, 0, 0}}},
        {"32 bits, masks inside a V5 header", 32, 3, 124, {0x000000FF, 0x0000FF00, 0x00FF0000},
         {0x10, 0x20, 0x30, 0x00, 1, 2, 3, 4, 0xFF, 0, 0, 0},
         {{0x10, 0x20, 0x30}, {1, 2, 3}, {255, 0, 0}}},
        {"32 bits, a channel without mask", 32, 3, 40, {0x00FF0000, 0, 0x000000FF},
         {0x10, 0x20, 0x30, 0x00, 1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF},
         {{0x30, 0, 0x10}, {3, 0, 1}, {255, 0, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapBytes file;
        file.width = 3;
        file.bitsPerPixel = c.bitsPerPixel;
        file.compression = c.compression;
        file.headerBytes = c.headerBytes;
        // With masks {0xFF, 0xFF00, 0xFF0000}, red is the lowest byte, so bytes 10 20 30 give red
        // 0x10; a zero green mask makes green 0 for every pixel, even 0xFFFFFFFF.
        file.masks = c.masks;
        // Three 16-bit pixels take 6 bytes, padded to 8; three 32-bit pixels take 12 and need no
        // padding.
        file.pixels = c.pixels;
        std::string error;
        auto image = Decode(file, error);
        ASSERT_TRUE(image) << error;
        // A direct-colour image holds one `pixels` entry per pixel: 3 wide by one row gives 3.
        ASSERT_EQ(image->pixels.size(), 3u);
        for (int x = 0; x < 3; ++x) EXPECT_EQ(image->PixelRgb(x, 0), c.expected[static_cast<size_t>(x)]) << x;
    }
}

TEST(BitmapRunLengths, Rle8RunsLiteralsMovesAndClipping) {
    BitmapBytes file;
    file.width = 4;
    file.height = 4;
    // Compression 1 codes 8-bit indices as count and index pairs; a zero count starts an escape: 0
    // 0 ends the line, 0 1 ends the bitmap, 0 2 moves by the next two bytes, and a larger second
    // byte opens a literal of that many indices.
    file.compression = 1;
    file.coloursUsed = 16;
    file.colourTable = NumberedColours(16);
    file.pixels = {
        3, 7, 0, 0,              // bottom row: three 7s, end of line
        0, 3, 1, 2, 3, 0,        // next row: literal 1 2 3, padded to even
        2, 9, 0, 0,              // a run of two 9s, one past the right edge
        0, 2, 2, 1,              // move 2 right and 1 up, skipping a row
        2, 5, 0, 1,              // top row: two 5s, end of bitmap
        9, 9,                    // after the end: ignored
    };
    std::string error;
    auto image = Decode(file, error);
    // Traced from the bottom: row 3 gets 7 7 7; row 2 gets the literal 1 2 3 and one 9 at x 3, the
    // second 9 falling past the edge; the move goes from x 0 of row 1 to x 2 of row 0, so row 1
    // stays 0; row 0 gets 5 5 at x 2 and 3.
    ASSERT_TRUE(image) << error;
    // Skipped pixels stay 0; the run cut at the edge does not wrap.
    EXPECT_EQ(image->indices,
              (std::vector<uint8_t>{0, 0, 5, 5, /**/ 0, 0, 0, 0, /**/ 1, 2, 3, 9, /**/ 7, 7, 7, 0}));
}

TEST(BitmapRunLengths, Rle4AlternatesNibbles) {
    BitmapBytes file;
    file.width = 6;
    file.height = 2;
    file.bitsPerPixel = 4;
    // Compression 2 packs two indices per byte; a run alternates the byte's high and low nibbles,
    // so 5 0x12 paints 1 2 1 2 1.
    file.compression = 2;
    file.colourTable = NumberedColours(16);
    file.pixels = {
        5, 0x12, 0, 0,                 // bottom row: 1 2 1 2 1, end of line
        0, 5, 0xAB, 0xCD, 0xE0, 0,     // top row: literal of five, three bytes padded to four
        1, 0xF0,                       // one more pixel: the high nibble
        0, 1,
    };
    std::string error;
    auto image = Decode(file, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->bitsPerPixel, 4);
    // The top row is 10 to 14 from the literal's nibbles plus 15 from the F of 0xF0; the bottom
    // row's sixth pixel is never painted and stays 0.
    EXPECT_EQ(image->indices, (std::vector<uint8_t>{10, 11, 12, 13, 14, 15, /**/ 1, 2, 1, 2, 1, 0}));
}

TEST(BitmapRunLengths, EndMarkMayBeMissingOnceEveryRowIsDone) {
    BitmapBytes file;
    file.width = 2;
    file.compression = 1;
    file.coloursUsed = 8;
    file.colourTable = NumberedColours(8);
    // One row (two indices come back): the run fills it and the end-of-line leaves nothing to
    // paint, so the missing 0 1 mark is accepted, unlike the damage case where a two-row picture
    // stops after its first row.
    file.pixels = {2, 7, 0, 0};
    std::string error;
    auto image = Decode(file, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->indices, (std::vector<uint8_t>{7, 7}));
}

// A good 3 x 2 8-bit bitmap with a four-colour table, damaged one way.
struct DamageCase {
    const char* name;
    // Applied to the fields before Build().
    std::function<void(BitmapBytes&)> editFields;
    // Applied to the built bytes, for damage the fields cannot express.
    std::function<void(Bytes&)> editBytes;
    // A substring the error must contain, not the whole message.
    const char* expectedError;
};

// At the default 8 bits, three pixels per row pad to four bytes, so the 8 pixel bytes follow 14 +
// 40 header bytes and a 16-byte table, at offset 70.
BitmapBytes GoodBitmap() {
    BitmapBytes file;
    file.width = 3;
    file.height = 2;
    file.coloursUsed = 4;
    file.colourTable = NumberedColours(4);
    // Bottom row 0 1 2 is stored first and top row 3 2 1 second, each followed by one padding
    // byte.
    file.pixels = {0, 1, 2, 0, 3, 2, 1, 0};
    return file;
}

TEST(BitmapDamage, RefusedWithTheReason) {
    // A generic no-op lambda converts to either std::function, for cases that edit only fields or
    // only bytes.
    auto none = [](auto&) {};
    // Worked offsets: setting byte 12 to 1 adds 65536 to the little-endian pixel offset 70, giving
    // 65606; a 60-byte file stops inside the three 4-byte masks that follow the 54 header bytes;
    // dropping 2 bytes loses a real pixel, not just the last row's padding that
    // LastRowWithoutItsPaddingIsAccepted tolerates.
    const DamageCase cases[] = {
        {"empty file", none, [](Bytes& b) { b.clear(); }, "too short to be a bitmap"},
        {"no signature", none, [](Bytes& b) { b[1] = 'A'; }, "no \"BM\" signature"},
        {"OS/2 2.x header", [](BitmapBytes& f) { f.headerBytes = 64; }, none, "unknown bitmap header size 64"},
        {"cut inside the header", none, [](Bytes& b) { b.resize(40); }, "ends inside the bitmap header"},
        {"zero width", [](BitmapBytes& f) { f.width = 0; }, none, "width 0 is not positive"},
        {"negative width", [](BitmapBytes& f) { f.width = -3; }, none, "width -3 is not positive"},
        {"zero height", [](BitmapBytes& f) { f.height = 0; }, none, "height is zero"},
        {"too wide", [](BitmapBytes& f) { f.width = 16385; }, none, "larger than 16384 x 16384"},
        {"most negative height", [](BitmapBytes& f) { f.height = INT_MIN; }, none, "larger than 16384 x 16384"},
        {"2 bits per pixel", [](BitmapBytes& f) { f.bitsPerPixel = 2; }, none, "2 bits per pixel is not a supported"},
        {"0 bits per pixel", [](BitmapBytes& f) { f.bitsPerPixel = 0; }, none, "0 bits per pixel is not a supported"},
        {"JPEG inside", [](BitmapBytes& f) { f.compression = 4; }, none, "JPEG data inside a bitmap"},
        {"PNG inside", [](BitmapBytes& f) { f.compression = 5; }, none, "PNG data inside a bitmap"},
        {"unknown compression", [](BitmapBytes& f) { f.compression = 9; }, none, "compression 9 is not supported"},
        {"RLE4 on 8 bits", [](BitmapBytes& f) { f.compression = 2; }, none, "RLE4 compression needs 4 bits"},
        {"RLE8 on 4 bits", [](BitmapBytes& f) { f.compression = 1, f.bitsPerPixel = 4; }, none,
         "RLE8 compression needs 8 bits"},
        {"top-down RLE", [](BitmapBytes& f) { f.compression = 1, f.height = -2; }, none, "top-down"},
        {"masks on 24 bits", [](BitmapBytes& f) { f.compression = 3, f.bitsPerPixel = 24; }, none,
         "colour masks need 16 or 32 bits"},
        {"cut inside the masks", [](BitmapBytes& f) { f.compression = 3, f.bitsPerPixel = 16; },
         [](Bytes& b) { b.resize(60); }, "ends inside the colour masks"},
        {"mask with a gap", [](BitmapBytes& f) { f.compression = 3, f.bitsPerPixel = 16, f.masks = {0xF00F, 0xF0, 0}; },
         none, "colour mask 0x0000F00F is not one run"},
        {"table larger than 8 bits index", [](BitmapBytes& f) { f.coloursUsed = 257; }, none,
         "colour table of 257 entries is more than 8 bits"},
        {"table larger than 1 bit indexes", [](BitmapBytes& f) { f.coloursUsed = 3, f.bitsPerPixel = 1; }, none,
         "colour table of 3 entries is more than 1 bits"},
        // The usual damage: a full table declared, only a few entries there.
        {"table past the end", [](BitmapBytes& f) { f.coloursUsed = 0; }, none,
         "colour table of 256 entries runs past the end"},
        {"pixel offset inside the headers", [](BitmapBytes& f) { f.pixelOffset = 30; }, none,
         "offset 30 lies inside the headers"},
        {"pixel offset beyond the end", none, [](Bytes& b) { b[12] = 1; }, "offset 65606 lies beyond the end"},
        {"pixels cut short", none, [](Bytes& b) { b.resize(b.size() - 2); }, "pixel data is cut short"},
        {"huge size in a small file", [](BitmapBytes& f) { f.width = f.height = 16384; }, none,
         "pixel data is cut short"},
        {"compressed size past the end", [](BitmapBytes& f) { f.compression = 1, f.compressedBytes = 9; }, none,
         "compressed pixel data of 9 bytes runs past the end"},
        {"RLE ends before the image", [](BitmapBytes& f) { f.compression = 1, f.pixels = {2, 1, 0, 0}; }, none,
         "ends before the end-of-bitmap mark"},
        {"RLE ends inside a literal", [](BitmapBytes& f) { f.compression = 1, f.pixels = {0, 5, 1, 2}; }, none,
         "ends inside a literal run"},
        {"RLE ends inside a move", [](BitmapBytes& f) { f.compression = 1, f.pixels = {0, 2, 1}; }, none,
         "ends inside a move"},
    };
    // INT_MIN has no positive counterpart in int, yet it must meet the same size-limit refusal as
    // a too-wide image; the 16384-square case passes that limit and is refused as cut short, its
    // 8-bit pixels needing 256 MiB.
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapBytes file = GoodBitmap();
        // Fields are edited before Build() and bytes after it, so byte edits see the finished file
        // with its offsets and sizes.
        c.editFields(file);
        Bytes bytes = file.Build();
        c.editBytes(bytes);
        std::string error;
        EXPECT_FALSE(DecodeBitmap(bytes, error));
        EXPECT_NE(error.find(c.expectedError), std::string::npos) << error;
    }
}

class BitmapFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test process gets its own folder, named by its process id, created in SetUp and
        // removed with its contents in TearDown.
        folder_ = std::filesystem::temp_directory_path() /
                  ("qm_bitmap_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(BitmapFileTest, LoadsFromDisk) {
    const Bytes bytes = GoodBitmap().Build();
    std::ofstream(folder_ / "Block.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::string error;
    auto image = LoadBitmapFile(folder_ / "Block.bmp", error);
    ASSERT_TRUE(image) << error;
    // The bottom row is stored first, so the top row 3 2 1 leads `indices`.
    EXPECT_EQ(image->indices, (std::vector<uint8_t>{3, 2, 1, 0, 1, 2}));
}

TEST_F(BitmapFileTest, UnreadableOrOversizedFilesAreRefused) {
    std::string error;
    EXPECT_FALSE(LoadBitmapFile(folder_ / "missing.bmp", error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;

    // The folder itself exists but is not a readable file, and gets the same refusal.
    EXPECT_FALSE(LoadBitmapFile(folder_, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;

    // A sparse file past the limit: refused from its size, never read in.
    const std::filesystem::path huge = folder_ / "huge.bmp";
    std::ofstream(huge, std::ios::binary) << "BM";
    // One byte past BitmapImage::kMaxFileBytes is enough to hit the limit, though the file holds
    // only its two signature bytes.
    std::filesystem::resize_file(huge, BitmapImage::kMaxFileBytes + 1);
    EXPECT_FALSE(LoadBitmapFile(huge, error));
    EXPECT_NE(error.find("too large for a bitmap"), std::string::npos) << error;
}

}  // namespace
}  // namespace qm
