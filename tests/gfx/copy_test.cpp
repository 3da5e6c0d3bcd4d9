#include <gtest/gtest.h>

#include "gfx/draw.h"
#include "gfx/gfx_fixture.h"
#include "gfx/surface_ops.h"

namespace qm::test {
namespace {

constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kNearMagenta = 0xFF00FE;  // one step off the transparent colour

// 64 x 32: a gradient with magenta on every fifth diagonal and one
// near-magenta pixel at (10, 0).
uint32_t SheetRgb(int x, int y) {
    if (x == 10 && y == 0) return kNearMagenta;
    if ((x + y) % 5 == 0) return kMagenta;
    return (uint32_t(x * 4) << 16) | (uint32_t(y * 8) << 8) | 100;
}

class CopyTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        images["sheet.bmp"] = MakeRgbImage(64, 32, SheetRgb);
    }
    // The colour as the surface's format keeps it.
    static uint32_t Kept(DDSURFACEDATA& surface, uint32_t rgb) {
        PixelFormat format = PlaneOf(&surface)->Format();
        return DecodeArgb(format, EncodeArgb(format, 0xFF000000 | rgb)) & 0xFFFFFF;
    }
    static uint32_t Rgb(DDSURFACEDATA& surface, int x, int y) { return Argb(surface, x, y) & 0xFFFFFF; }
    void LoadSheet(DDSURFACEDATA& sheet, bool colourKey, DTMEMORYTYPE memoryType = DTMEMORYTYPE_VIDEO_RT) {
        ASSERT_EQ(DDCreateSurfaceFromFile(&sheet, "sheet.bmp", colourKey, memoryType == DTMEMORYTYPE_SYSTEM,
                                          memoryType, nullptr, 0, 0, false),
                  kSurfaceOk);
    }
};

// DirectDraw compares packed screen values: at 16 bits a colour that packs
// like the transparent one is transparent too. Direct3D keys on the exact
// 8-bit channels when the image is loaded.
TEST_F(CopyTest, ColourKeyRulesOfBothBackEnds) {
    struct Case {
        bool direct3D;
        int bits;
        bool nearMagentaDrawn;
    };
    for (Case c : {Case{false, 32, true}, Case{false, 16, false}, Case{true, 32, true}, Case{true, 16, true}}) {
        SCOPED_TRACE(testing::Message() << (c.direct3D ? "Direct3D " : "DirectDraw ") << c.bits);
        Init(c.direct3D, c.bits);
        DDSURFACEDATA sheet;
        LoadSheet(sheet, true);
        DDFillRectRGB(Back(), 0, 0, 64, 32, 0x123456);
        EXPECT_TRUE(DDBlt(Back(), 0, 0, 64, 32, &sheet, 0, 0, true));
        EXPECT_EQ(Rgb(*Back(), 0, 0), Kept(*Back(), 0x123456));    // magenta skipped
        EXPECT_EQ(Rgb(*Back(), 1, 0), Kept(*Back(), SheetRgb(1, 0)));
        EXPECT_EQ(Rgb(*Back(), 10, 0), Kept(*Back(), c.nearMagentaDrawn ? kNearMagenta : 0x123456));
        DDReleaseSurface(&sheet);
        DDRelease();
    }
}

// Start-up may replace the transparent bytes after taking the colour from
// the palette image; textures loaded later are keyed on the new bytes.
TEST_F(CopyTest, Direct3DKeysTexturesOnTheTransparentBytesAsTheyStand) {
    Init(true, 16);
    D().rgbTransmit = {0xFF, 0x00, 0xFE};
    DDSURFACEDATA sheet;
    LoadSheet(sheet, true);
    EXPECT_EQ(Argb(sheet, 10, 0), 0u);
    EXPECT_EQ(Argb(sheet, 0, 0), Kept(sheet, kMagenta) | 0xFF000000);
}

TEST_F(CopyTest, DirectDrawKeyedCopyFromASurfaceWithoutKeyCopiesEverything) {
    Init(false, 32);
    DDSURFACEDATA sheet;
    LoadSheet(sheet, false);
    DDBlt(Back(), 0, 0, 64, 32, &sheet, 0, 0, true);
    EXPECT_EQ(Rgb(*Back(), 0, 0), kMagenta);
}

// An unkeyed copy reproduces the image with its transparent pixels, which
// show the transparent colour on the back buffer.
TEST_F(CopyTest, OpaqueCopyShowsTheTransparentColourOnTheBackBuffer) {
    for (bool direct3D : {false, true}) {
        SCOPED_TRACE(direct3D ? "Direct3D" : "DirectDraw");
        Init(direct3D, 32);
        DDSURFACEDATA sheet;
        LoadSheet(sheet, true);
        DDFillRectRGB(Back(), 0, 0, 640, 480, 0x123456);
        DDBlt(Back(), 0, 0, 64, 32, &sheet, 0, 0, false);
        EXPECT_EQ(Rgb(*Back(), 0, 0), kMagenta);
        EXPECT_EQ(Rgb(*Back(), 1, 0), SheetRgb(1, 0));
        DDReleaseSurface(&sheet);
        DDRelease();
    }
}

// Onto a texture, the transparent pixels of an unkeyed copy clear what was
// there to nothing.
TEST_F(CopyTest, Direct3DOpaqueCopyOntoATextureLeavesTransparentPixelsClear) {
    Init(true, 32);
    DDSURFACEDATA sheet, canvas;
    LoadSheet(sheet, true);
    ASSERT_TRUE(DDCreateSurface(&canvas, 64, 32, true, false, DTMEMORYTYPE_VIDEO_RT, nullptr, false));
    DDFillRectRGB(&canvas, 0, 0, 64, 32, 0x123456);
    DDBlt(&canvas, 0, 0, 64, 32, &sheet, 0, 0, false);
    EXPECT_EQ(Argb(canvas, 0, 0), 0u);
    EXPECT_EQ(Argb(canvas, 1, 0), 0xFF000000 | SheetRgb(1, 0));
    DDBlt(&canvas, 0, 0, 64, 32, &sheet, 0, 0, true);  // keyed: nothing changes where alpha is 0
    EXPECT_EQ(Argb(canvas, 0, 0), 0u);
}

TEST_F(CopyTest, ACopyStartingLeftOfTheScreenDrawsItsRightPart) {
    Init(false, 32);
    DDSURFACEDATA sheet;
    LoadSheet(sheet, false);
    EXPECT_TRUE(DDBlt(Back(), -10, 0, 32, 32, &sheet, 0, 0, false));
    for (int x = 0; x < 22; ++x) EXPECT_EQ(Rgb(*Back(), x, 5), SheetRgb(x + 10, 5)) << x;
    EXPECT_EQ(Rgb(*Back(), 22, 5), 0u);
}

TEST_F(CopyTest, AnEmptyCopyDrawsNothingAndReturnsFalse) {
    Init(true, 32);
    DDSURFACEDATA sheet;
    LoadSheet(sheet, false);
    EXPECT_FALSE(DDBlt(Back(), 0, 0, 0, 32, &sheet, 0, 0, false));
    EXPECT_FALSE(DDBlt(Back(), 0, 0, 32, -1, &sheet, 0, 0, false));
    EXPECT_FALSE(DDBlt(Back(), 700, 0, 32, 32, &sheet, 0, 0, false));
    EXPECT_EQ(Rgb(*Back(), 0, 0), 0u);
}

TEST_F(CopyTest, NegativeSourceWidthMirrorsTheCellAtAnyScale) {
    for (bool direct3D : {false, true}) {
        SCOPED_TRACE(direct3D ? "Direct3D" : "DirectDraw");
        Init(direct3D, 32);
        DDSURFACEDATA sheet;
        LoadSheet(sheet, false);
        // Cell 32-63 mirrored: the run goes leftwards from x = 64.
        DDBltStretch(Back(), 0, 0, 32, 32, &sheet, 64, 0, -32, 32, false);
        for (int x = 0; x < 32; ++x) EXPECT_EQ(Rgb(*Back(), x, 3), SheetRgb(63 - x, 3)) << x;
        // Doubled and mirrored: two screen pixels per source pixel.
        DDBltStretch(Back(), 0, 100, 64, 64, &sheet, 64, 0, -32, 32, false);
        for (int x = 0; x < 64; ++x) EXPECT_EQ(Rgb(*Back(), x, 107), SheetRgb(63 - x / 2, 3)) << x;
        DDReleaseSurface(&sheet);
        DDRelease();
    }
}

// Quads go through the texture stage and blending; copies into a
// processor-drawn texture move texels as they are.
TEST_F(CopyTest, VertexColourAndBlendingApplyToQuadsButNotToProcessorCopies) {
    Init(true, 32);
    DDSURFACEDATA sheet, system;
    LoadSheet(sheet, false);
    ASSERT_TRUE(DDCreateSurface(&system, 64, 32, false, true, DTMEMORYTYPE_SYSTEM, nullptr, false));
    DDFillRectRGB(Back(), 0, 0, 64, 32, 0x204060);
    DDSetVertexColor(0x80FF8000);
    DDBlt(Back(), 0, 0, 64, 32, &sheet, 0, 0, false);
    DDBlt(&system, 0, 0, 64, 32, &sheet, 0, 0, false);
    DDResetVertexColor();
    uint32_t texel = SheetRgb(1, 0);
    ASSERT_EQ(texel, 0x040064u);
    // Modulated: (4, 0, 100) x (255, 128, 0) -> (4, 0, 0) with alpha 128,
    // then half over (0x20, 0x40, 0x60): (s x 128 + d x 127 + 127) / 255.
    auto over = [](uint32_t s, uint32_t d) { return (s * 128 + d * 127 + 127) / 255; };
    EXPECT_EQ(Rgb(*Back(), 1, 0), (over(4, 0x20) << 16) | (over(0, 0x40) << 8) | over(0, 0x60));
    EXPECT_EQ(Argb(system, 1, 0), 0xFF000000 | texel);
}

TEST_F(CopyTest, BlendSlotsAddInDirect3DAndAreIgnoredByDirectDraw) {
    for (bool direct3D : {false, true}) {
        Init(direct3D, 32);
        DDSURFACEDATA sheet;
        LoadSheet(sheet, false);
        DDBltBlend(Back(), 0, 0, 64, 32, &sheet, 0, 0, false, ColourBlend{0xFF808080, TextureOp::Add});
        // (4, 8, 100) plus 0x80 in each channel, saturated.
        uint32_t expected = direct3D ? 0x8488E4u : 0x040864u;
        EXPECT_EQ(Rgb(*Back(), 1, 1), expected) << direct3D;
        EXPECT_EQ(D().stage.vertexColour, 0xFFFFFFFFu);
        EXPECT_EQ(D().stage.colourOp, TextureOp::Modulate);
        DDReleaseSurface(&sheet);
        DDRelease();
    }
}

TEST_F(CopyTest, ACopyWithinOneSurfaceReadsThePictureAsItWasBefore) {
    Init(false, 32);
    DDSURFACEDATA sheet;
    LoadSheet(sheet, false);
    DDBlt(&sheet, 1, 0, 63, 32, &sheet, 0, 0, false);
    for (int x = 1; x < 64; ++x) EXPECT_EQ(Rgb(sheet, x, 2), SheetRgb(x - 1, 2)) << x;
}

TEST_F(CopyTest, DrawingThroughASharingSurfaceReachesTheSharedTexture) {
    Init(true, 32);
    DDSURFACEDATA sheet, copy;
    LoadSheet(sheet, false);
    ASSERT_EQ(DDCreateSurfaceFromFile(&copy, "sheet.bmp", false, true, DTMEMORYTYPE_SYSTEM, &sheet, 0, 0, false),
              kSurfaceOk);
    DDFillRectRGB(&copy, 0, 0, 2, 2, 0xABCDEF);
    EXPECT_EQ(Rgb(sheet, 1, 1), 0xABCDEFu);
    DDBlt(Back(), 0, 0, 64, 32, &copy, 0, 0, false);
    EXPECT_EQ(Rgb(*Back(), 5, 5), SheetRgb(5, 5));
    DDReleaseSurface(&copy);
    EXPECT_EQ(Rgb(sheet, 1, 1), 0xABCDEFu);  // releasing the sharer leaves the texture
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// Bands of 4 rows, even ones moved right and odd ones left by the offset;
// the rows left over are not drawn. Columns likewise when vertical.
TEST_F(CopyTest, SplitCopyMovesAlternateBandsApart) {
    for (bool direct3D : {false, true}) {
        SCOPED_TRACE(direct3D ? "Direct3D" : "DirectDraw");
        Init(direct3D, 32);
        DDSURFACEDATA sheet;
        LoadSheet(sheet, false);
        DDFillRectRGB(Back(), 0, 0, 200, 100, 0x010203);
        EXPECT_TRUE(DDBltSplit(Back(), 50, 10, 20, 10, 4, 3, &sheet, 1, 2, false, false));
        EXPECT_EQ(Rgb(*Back(), 53, 10), Kept(*Back(), SheetRgb(1, 2)));     // band 0, right
        EXPECT_EQ(Rgb(*Back(), 47, 14), Kept(*Back(), SheetRgb(1, 6)));     // band 1, left
        EXPECT_EQ(Rgb(*Back(), 53, 18), Rgb(*Back(), 53, 30));               // the last 2 rows are not drawn
        EXPECT_TRUE(DDBltSplit(Back(), 100, 50, 8, 8, 4, 2, &sheet, 0, 0, false, true));
        EXPECT_EQ(Rgb(*Back(), 100, 52), Kept(*Back(), SheetRgb(0, 0)));    // column band 0, down
        EXPECT_EQ(Rgb(*Back(), 104, 48), Kept(*Back(), SheetRgb(4, 0)));    // column band 1, up
        EXPECT_TRUE(DDBltSplit(Back(), 0, 80, 8, 8, 0, 5, &sheet, 0, 0, false, false));
        EXPECT_EQ(Rgb(*Back(), 1, 80), Kept(*Back(), SheetRgb(1, 0)));      // band size 0: a plain copy
        DDReleaseSurface(&sheet);
        DDRelease();
    }
}

}  // namespace
}  // namespace qm::test
