/*
 * Tests the display's palette functions in each back end. PalNumToRGB turns a palette number into
 * the value a fill writes. DDLoadPaletteFromFile and DDSetPalette_UnPal read entries from the
 * 16-column block of a palette image. SetTrans and DDSetTransmit set the transparent colour. Each
 * case calls Init for its back end and depth and DDRelease after, so it starts from a new display.
 * The 16-bit cases check how 8-bit channels are narrowed to 5 or 6 bits with rounding.
 */
#include <gtest/gtest.h>

#include "gfx/draw.h"
#include "gfx/gfx_fixture.h"
#include "gfx/surface_ops.h"
#include "platform/text_encoding.h"

namespace qm::test {
namespace {

// The colour of palette entry k in the block of the palette image.
uint32_t BlockRgb(int k) { return (uint32_t(k) << 16) | (uint32_t(255 - k) << 8) | uint32_t(k / 2); }

// 16 x 24, 24 bits: a 10-20-30 top-left pixel, the block at rows 8-23.
SourceImage PaletteImage(int height = 24) {
    // The block starts at row 8, so the pixel at row y, column x is entry 16 × (y - 8) + x, and 24
    // rows hold entries 0-255. Rows 0-7 hold the colour that SetTrans reads from the top-left
    // pixel.
    return MakeRgbImage(16, height, [](int x, int y) { return y >= 8 ? BlockRgb(16 * (y - 8) + x) : 0x0A141E; });
}

using PaletteTest = GfxTest;

TEST_F(PaletteTest, PaletteNumbersInEachBackEnd) {
    struct Case {
        bool direct3D;
        int bits;
        PixelFormat highColour;
        uint32_t number;
        PaletteEntry entry;
        uint32_t expected;
    };
    const Case cases[] = {
        {true, 32, PixelFormat::R5G6B5, 0, {1, 2, 3, 0}, 0u},  // nothing: filling with 0 clears
        {true, 32, PixelFormat::R5G6B5, 7, {1, 2, 3, 0}, 0xFF010203u},
        {true, 16, PixelFormat::R5G6B5, 7, {1, 2, 3, 0}, 0xFF010203u},
        {false, 8, PixelFormat::R5G6B5, 7, {1, 2, 3, 0}, 7u},
        {false, 32, PixelFormat::R5G6B5, 7, {1, 2, 3, 0}, 0x010203u},
        {false, 32, PixelFormat::R5G6B5, 0, {1, 2, 3, 0}, 0x010203u},
        // 16 bits: the entry holds raw channel values of the screen.
        {false, 16, PixelFormat::R5G6B5, 7, {31, 63, 1, 0}, 0xFFE1u},
        {false, 16, PixelFormat::X1R5G5B5, 7, {31, 1, 31, 0}, 0x7C3Fu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direct3D << " " << c.bits << " #" << c.number);
        // Set before Init so the display is created with this 16-bit layout.
        D().device.highColourFormat = c.highColour;
        Init(c.direct3D, c.bits);
        D().palette[c.number] = c.entry;
        // At 16 bits the raw channels are packed: R5G6B5 {31, 63, 1} gives 31 << 11 | 63 << 5 | 1
        // = 0xFFE1, and X1R5G5B5 {31, 1, 31} gives 31 << 10 | 1 << 5 | 31 = 0x7C3F.
        EXPECT_EQ(PalNumToRGB(c.number), c.expected);
        DDRelease();
    }
}

TEST_F(PaletteTest, NumberAbove255IsLoggedAndTakenAsZero) {
    Init(false, 32);
    DDSURFACEDATA surface;
    ASSERT_TRUE(DDCreateSurface(&surface, 4, 4, false, false, DTMEMORYTYPE_VIDEO_RT, nullptr, false));
    // 256 is one past the last entry; the fill still succeeds, using entry 0's colour, and logs
    // the number.
    EXPECT_TRUE(DDFillRect(&surface, 0, 0, 4, 4, 256));
    EXPECT_EQ(Packed(surface, 3, 3), TestPaletteRgb(0));
    EXPECT_TRUE(Contains(ReportLines(), "PalNumToRGB(DWORD dwPalNum) Err dwPalNum = 256"));
}

TEST_F(PaletteTest, PaletteImageGivesTheBlockColoursAtTheScreensPrecision) {
    images["Palette.bmp"] = PaletteImage();
    struct Case {
        bool direct3D;
        int bits;
        int k;
        PaletteEntry expected;
    };
    // c is only printed in hex to label a failure.
    uint32_t c = BlockRgb(100);  // (100, 155, 50)
    const Case cases[] = {
        {true, 32, 100, {100, 155, 50, 255}},  // flag takes the pixel's alpha
        {false, 32, 100, {100, 155, 50, 0}},
        // 5-6-5 raw values: (100 x 31 + 127) / 255 = 12, 155 -> 38, 50 -> 6.
        {false, 16, 100, {12, 38, 6, 0}},
        // Direct3D at 16 bits widens the packed channels again: 12 -> 98.
        {true, 16, 100, {98, 156, 49, 0}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.direct3D << " " << t.bits);
        Init(t.direct3D, t.bits);
        Palette palette{};
        ASSERT_TRUE(DDLoadPaletteFromFile(palette, "Palette.bmp"));
        EXPECT_EQ(palette[static_cast<size_t>(t.k)], t.expected) << std::hex << c;
        DDRelease();
    }
}

TEST_F(PaletteTest, EightBitScreenTakesTheColourTableWithReservedFlagsAndShowsIt) {
    images["Palette.bmp"] = MakeIndexedImage(16, 24, TestColourTable(), [](int x, int) { return x; });
    Init(false, 8);
    Palette palette{};
    ASSERT_TRUE(DDLoadPaletteFromFile(palette, "Palette.bmp"));
    // Entries 9 and 246 carry flag 2 as reserved, while 10 and 245 carry the designer flag 1.
    EXPECT_EQ(palette[9], (PaletteEntry{9, 27, 246, 2}));
    EXPECT_EQ(palette[10], (PaletteEntry{10, 30, 245, 1}));
    EXPECT_EQ(palette[245].flags, 1);
    EXPECT_EQ(palette[246].flags, 2);
    // The loaded palette is also put on the 8-bit screen.
    EXPECT_EQ(D().displayPalette, palette);
}

// Direct3D: a pixel of the transparent colour (alpha 0) leaves its entry.
TEST_F(PaletteTest, Direct3DTransparentPixelsKeepTheirEntries) {
    // Row 8 holds entries 0-15 as BlockRgb(x), except entry 3, whose pixel is 0xFF00FF; the image
    // is loaded with its colour key on.
    images["Palette.bmp"] = MakeRgbImage(16, 24, [](int x, int y) { return x == 3 && y == 8 ? 0xFF00FF : BlockRgb(x); });
    Init(true, 32);
    DDSURFACEDATA keyed;
    ASSERT_EQ(DDCreateSurfaceFromFile(&keyed, "Palette.bmp", true, true, DTMEMORYTYPE_SYSTEM, nullptr, 0, 0, false),
              kSurfaceOk);
    Palette palette{};
    palette[3] = {7, 7, 7, 7};
    // Entry 3 keeps its earlier value, and entry 4 takes BlockRgb(4) = (4, 251, 2) with alpha 255.
    ASSERT_TRUE(DDSetPalette_UnPal(palette, &keyed));
    EXPECT_EQ(palette[3], (PaletteEntry{7, 7, 7, 7}));
    EXPECT_EQ(palette[4], (PaletteEntry{4, 251, 2, 255}));
}

// The block needs 24 rows; a shorter image must not be read past its end.
TEST_F(PaletteTest, ImageTooSmallForTheBlockLeavesThePaletteAlone) {
    SetDebugLogEnabled(true);
    // 20 rows give the block only 12 rows, entries 0-191.
    images["Short.bmp"] = PaletteImage(20);
    for (bool direct3D : {false, true}) {
        Init(direct3D, 32);
        Palette palette{};
        palette[200] = {1, 2, 3, 4};
        EXPECT_FALSE(DDLoadPaletteFromFile(palette, "Short.bmp"));
        // The refused load leaves the palette untouched in both back ends, and the debug log gives
        // the image's size.
        EXPECT_EQ(palette[200], (PaletteEntry{1, 2, 3, 4}));
        DDRelease();
    }
    EXPECT_TRUE(Contains(DebugLines(), "DDSetPalette_UnPal Size Err (16,20)"));
}

TEST_F(PaletteTest, TransparentColourFromTheTopLeftPixelKeepsItsExactChannels) {
    SetDebugLogEnabled(true);
    images["Palette.bmp"] = PaletteImage();
    Init(false, 16);
    // The top-left pixel, (10, 20, 30), becomes the transparent colour.
    ASSERT_TRUE(SetTrans("Palette.bmp"));
    EXPECT_EQ(D().rgbTransmit, (RgbTriple{10, 20, 30}));
    EXPECT_EQ(D().ArgbTransmit(), 0xFF0A141Eu);
    // 5-bit channels (10 x 31 + 127) / 255 = 1, 20 -> 2, 30 -> 4; 6-bit green 20 -> 5.
    EXPECT_EQ(D().wTransmit_16, 0x8000u | (1u << 10) | (2u << 5) | 4u);
    // screenTransmit is the 5-6-5 packing; wTransmit_16 is the 5-5-5 packing with the top bit set.
    EXPECT_EQ(D().screenTransmit, (1u << 11) | (5u << 5) | 4u);
    // The log writes wTransmit_16 in hex: 0x8000 + (1 << 10) + (2 << 5) + 4 = 0x8444.
    EXPECT_TRUE(Contains(DebugLines(), "SetTrans(filename) lpDTCon->wTransmit_16 = (8444)"));

    EXPECT_FALSE(SetTrans("missing.bmp"));
    // A file that cannot be read leaves a report line with its name and a failure text.
    EXPECT_EQ(ReportLines().back(), "missing.bmp 作成失敗！");
}

TEST_F(PaletteTest, DirectDrawSixteenBitTransmitIsPackedAndReported) {
    SetDebugLogEnabled(true);
    Init(false, 16);
    // Red 255 narrows to (255 × 31 + 127) / 255 = 31 and green 128 to (128 × 63 + 127) / 255 = 32,
    // giving 31 << 11 | 32 << 5 = 64512, the number in the log's last line.
    ASSERT_TRUE(DDSetTransmit(255, 128, 0));
    EXPECT_EQ(D().screenTransmit, (31u << 11) | (32u << 5));
    auto lines = DebugLines();
    ASSERT_GE(lines.size(), 2u);
    // The line before it is a fixed notice naming this call at 16-bit colour.
    EXPECT_EQ(lines[lines.size() - 2], "※16bit色で　DDSetTransmit(BYTE cbRed,BYTE cbGreen,BYTE cbBlue)　は未対応！");
    EXPECT_EQ(lines.back(), "Tr 64512 RGB32(255,128,0) -> RGB16(31,32,0)");
}

}  // namespace
}  // namespace qm::test
