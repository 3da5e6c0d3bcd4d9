/*
 * Checks the fill calls on the DirectDraw and Direct3D back ends: what palette number 0 means, how
 * an RGB value is packed into each screen format, nearest-index fills on the 8-bit screen,
 * clipping, Direct3D fill batches that blend when they end, transparent fills that keyed copies
 * skip, and DDChangeColor. Tests that loop over back ends release their surfaces and then the
 * display before the next Init starts a fresh one.
 */
#include <gtest/gtest.h>

#include "gfx/draw.h"
#include "gfx/gfx_fixture.h"
#include "gfx/surface_ops.h"

namespace qm::test {
namespace {

using FillTest = GfxTest;

// Direct3D: number 0 clears to nothing (black on the back buffer, which
// has no alpha). DirectDraw: it paints palette entry 0.
TEST_F(FillTest, PaletteNumberZeroInEachBackEnd) {
    for (bool direct3D : {false, true}) {
        SCOPED_TRACE(direct3D ? "Direct3D" : "DirectDraw");
        Init(direct3D, 32);
        DDSURFACEDATA texture;
        ASSERT_TRUE(DDCreateSurface(&texture, 8, 8, true, false, DTMEMORYTYPE_VIDEO_RT, nullptr, false));
        // The texture is filled with 20 first, so the later fill with 0 has to replace a visible
        // colour.
        DDFill(&texture, 20);
        DDFillRectRGB(Back(), 0, 0, 8, 8, 0x445566);
        EXPECT_TRUE(DDFill(&texture, 0));
        EXPECT_TRUE(DDFillRect(Back(), 0, 0, 8, 8, 0));
        EXPECT_EQ(Argb(texture, 4, 4), direct3D ? 0u : 0xFF000000 | TestPaletteRgb(0));
        EXPECT_EQ(Argb(*Back(), 4, 4), direct3D ? 0xFF000000u : 0xFF000000 | TestPaletteRgb(0));
        DDReleaseSurface(&texture);
        DDRelease();
    }
}

TEST_F(FillTest, ColoursArePackedIntoEachScreenFormat) {
    struct Case {
        bool direct3D;
        int bits;
        bool windowed;
        PixelFormat format;
        uint32_t packed;  // 0x80FF40 as the back buffer stores it
    };
    // 0x80FF40 packs as red 0x80 >> 3 = 16, green 0xFF >> 2 = 63 at six bits or >> 3 = 31 at five,
    // and blue 0x40 >> 3 = 8; A1R5G5B5 adds the opaque bit 0x8000.
    const Case cases[] = {
        {false, 32, true, PixelFormat::X8R8G8B8, 0x80FF40},
        {false, 16, true, PixelFormat::R5G6B5, (16u << 11) | (63u << 5) | 8u},
        {false, 16, true, PixelFormat::X1R5G5B5, (16u << 10) | (31u << 5) | 8u},
        {true, 32, true, PixelFormat::X8R8G8B8, 0x80FF40},
        {true, 16, false, PixelFormat::R5G6B5, (16u << 11) | (63u << 5) | 8u},
        {true, 16, true, PixelFormat::A1R5G5B5, 0x8000u | (16u << 10) | (31u << 5) | 8u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direct3D << " " << FormatName(c.format));
        // The requested 16-bit layout is set before Init. The windowed Direct3D case asks for
        // R5G6B5 yet expects A1R5G5B5; only full-screen Direct3D keeps R5G6B5.
        D().device.highColourFormat = c.format == PixelFormat::X1R5G5B5 ? c.format : PixelFormat::R5G6B5;
        Init(c.direct3D, c.bits, c.windowed);
        EXPECT_EQ(PlaneOf(Back())->Format(), c.format);
        DDFillRectRGB(Back(), 0, 0, 640, 480, 0x80FF40);
        EXPECT_EQ(Packed(*Back(), 639, 479), c.packed);
        DDRelease();
    }
}

TEST_F(FillTest, EightBitScreenFillsWithTheNearestPaletteIndex) {
    Init(false, 8);
    DDFillRect(Back(), 0, 0, 4, 4, 77);
    EXPECT_EQ(Packed(*Back(), 0, 0), 77u);
    // A colour one step off entry 140 still selects index 140.
    DDFillRectRGB(Back(), 0, 0, 4, 4, TestPaletteRgb(140) + 0x000001);
    EXPECT_EQ(Packed(*Back(), 0, 0), 140u);
}

TEST_F(FillTest, FillsAreClippedToTheSurface) {
    Init(false, 32);
    // x from -5 with width 10 clips to columns 0-4, and y from 470 with height 20 clips to rows
    // 470-479, so (4, 479) is painted and (5, 479) is not. A rectangle wholly outside or of zero
    // width returns false.
    EXPECT_TRUE(DDFillRect(Back(), -5, 470, 10, 20, 3));
    EXPECT_EQ(Packed(*Back(), 4, 479), TestPaletteRgb(3));
    EXPECT_EQ(Packed(*Back(), 5, 479), 0u);
    EXPECT_FALSE(DDFillRect(Back(), 640, 0, 10, 10, 3));
    EXPECT_FALSE(DDFillRect(Back(), 0, 0, 0, 10, 3));
}

// Batched fills are untextured quads: blended by their alpha, so number 0
// draws nothing there, unlike a direct fill.
TEST_F(FillTest, Direct3DFillBatchBlendsItsQuadsWhenItEnds) {
    Init(true, 32);
    DDFillRect(Back(), 0, 0, 8, 8, 5);
    // Fills between the begin and end calls are held back. At the end, number 0 leaves entry 5 in
    // columns 0-3 and entry 9 covers columns 4-7.
    DDBeginFillBatch();
    DDFillRect(Back(), 0, 0, 4, 8, 0);
    DDFillRect(Back(), 4, 0, 4, 8, 9);
    EXPECT_EQ(Packed(*Back(), 6, 0), TestPaletteRgb(5));  // not drawn yet
    DDEndFillBatch();
    EXPECT_EQ(Packed(*Back(), 1, 0), TestPaletteRgb(5));
    EXPECT_EQ(Packed(*Back(), 6, 0), TestPaletteRgb(9));
}

// The transparent fill makes keyed copies skip the pixels, also inside a
// Direct3D fill batch, where other fills blend.
TEST_F(FillTest, TransparentFillCutsHolesThatKeyedCopiesSkip) {
    for (auto [direct3D, bits] : {std::pair{false, 8}, std::pair{false, 16}, std::pair{true, 32}}) {
        SCOPED_TRACE(testing::Message() << (direct3D ? "Direct3D " : "DirectDraw ") << bits);
        Init(direct3D, bits);
        DDSURFACEDATA mask;
        ASSERT_TRUE(DDCreateSurface(&mask, 8, 8, true, true, DTMEMORYTYPE_VIDEO_RT, nullptr, false));
        // The mask is filled with 16 and one back-buffer pixel is painted with 16, which gives a
        // reference for the mask's colour after the copy at any depth; inside the hole at (3, 3)
        // the back buffer's 30 must stay.
        DDFill(&mask, 16);
        DDBeginFillBatch();
        EXPECT_TRUE(DDFillRectTransparent(&mask, 2, 2, 4, 4));
        DDEndFillBatch();
        DDFill(Back(), 30);
        DDFillRect(Back(), 20, 20, 1, 1, 16);
        DDBlt(Back(), 0, 0, 8, 8, &mask, 0, 0, true);
        EXPECT_EQ(Packed(*Back(), 3, 3), Packed(*Back(), 30, 30));
        EXPECT_EQ(Packed(*Back(), 1, 1), Packed(*Back(), 20, 20));
        DDReleaseSurface(&mask);
        DDRelease();
    }
}

// The colour lies over the picture at opacity (255 - nAlpha) / 255.
TEST_F(FillTest, ChangeColorLaysTheColourOverThePicture) {
    Init(true, 32);
    struct Case {
        int nAlpha;
        uint32_t shown;
    };
    // Opacity is 255 - nAlpha, so nAlpha 128 mixes at 127.
    auto over = [](uint32_t colour, uint32_t picture, uint32_t opacity) {
        return (colour * opacity + picture * (255 - opacity) + 127) / 255;
    };
    const Case cases[] = {
        {255, 0x204060},
        {0, 0xFF8000},
        {128, over(0xFF, 0x20, 127) << 16 | over(0x80, 0x40, 127) << 8 | over(0, 0x60, 127)},
        {300, 0x204060},  // beyond the range: as 255
    };
    for (const Case& c : cases) {
        DDFillRectRGB(Back(), 0, 0, 640, 480, 0x204060);
        EXPECT_TRUE(DDChangeColor(Back(), 0, 0, 1, 1, c.nAlpha, 0xFF, 0x80, 0x00));
        EXPECT_EQ(Packed(*Back(), 0, 0), c.shown) << c.nAlpha;
        EXPECT_EQ(Packed(*Back(), 639, 479), c.shown) << "the whole surface, whatever the rectangle";
    }
}

TEST_F(FillTest, ChangeColorIsDirect3DOnly) {
    SetDebugLogEnabled(true);
    Init(false, 32);
    DDFillRectRGB(Back(), 0, 0, 640, 480, 0x204060);
    // DirectDraw returns true but leaves the pixels as they were and only writes the log line.
    EXPECT_TRUE(DDChangeColor(Back(), 0, 0, 640, 480, 0, 0xFF, 0, 0));
    EXPECT_EQ(Packed(*Back(), 0, 0), 0x204060u);
    EXPECT_EQ(DebugLines().back(), "DDrawでは DDChangeColor(DDSURFACEDATA *lpDstSD,int x,int y,int nWidth,int nHeight,"
                                   "int nAlpha,BYTE bRed,BYTE bGreen,BYTE bBlue) は未対応");
}

}  // namespace
}  // namespace qm::test
