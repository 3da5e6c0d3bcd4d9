#include <gtest/gtest.h>

#include "gfx/draw.h"
#include "gfx/gfx_fixture.h"
#include "gfx/present.h"
#include "gfx/scene_fade.h"
#include "gfx/surface_ops.h"
#include "platform/clock.h"

namespace qm::test {
namespace {

class PresentTest : public GfxTest {
protected:
    void TearDown() override {
        SetProcessClock(nullptr);
        GfxTest::TearDown();
    }
};

// The 8-bit screen keeps indices; the palette turns them into colours only
// when the frame is shown, so a palette change reaches every pixel at once.
TEST_F(PresentTest, EightBitPaletteIsAppliedWhenTheFrameIsPresented) {
    Init(false, 8);
    DDFillRect(Back(), 0, 0, 320, 480, 30);
    DDFillRect(Back(), 320, 0, 320, 480, 31);
    Palette changed = D().palette;
    changed[30] = {1, 2, 3, 0};
    DDSetPaletteEntries(changed, 30, 1);
    ASSERT_TRUE(DDPresent(60));
    ASSERT_EQ(port.frames.size(), 1u);
    EXPECT_EQ(port.frames[0].At(0, 0), 0x010203u);
    EXPECT_EQ(port.frames[0].At(639, 479), TestPaletteRgb(31));
}

// Direct3D holds frame k of a second back until k x 1000 / rate ms after the
// second began, with vertical sync too: the port's present never waits for
// the display. DirectDraw is paced by the frame step instead.
TEST_F(PresentTest, Direct3DPacesThePresentWithAndWithoutVerticalSync) {
    struct Case {
        bool direct3D, verticalSync;
        uint32_t msAfterSixtyFrames;
    };
    for (Case c : {Case{false, false, 0}, Case{false, true, 0}, Case{true, false, 984}, Case{true, true, 984}}) {
        ManualClock clock;
        SetProcessClock(&clock);
        ASSERT_TRUE(DDInit(c.direct3D, nullptr, 640, 480, 32, c.verticalSync, true, 1, 60, false, nullptr, nullptr, 0));
        for (int frame = 0; frame < 60; ++frame) ASSERT_TRUE(DDPresent(60));
        // Frame 59 is due 59 x 16.67 ms = 983.3 ms after the first.
        EXPECT_EQ(clock.NowMs(), c.msAfterSixtyFrames) << c.direct3D << c.verticalSync;
        DDRelease();
        SetProcessClock(nullptr);
    }
}

TEST_F(PresentTest, NoDisplayPresentsBlack) {
    ASSERT_TRUE(DDPresent(60));
    ASSERT_EQ(port.frames.size(), 1u);
    EXPECT_EQ(FrameHash(port.frames[0]), FrameHash(FrameImage{}));
}

// A small scene with every kind of drawing gives the same frame on every
// run, for each back end and depth.
class GoldenFrameTest : public PresentTest {
protected:
    void SetUp() override {
        PresentTest::SetUp();
        images["sheet.bmp"] = MakeIndexedImage(64, 32, TestColourTable(),
                                               [](int x, int y) { return (x + 2 * y) % 7 == 0 ? 0 : 20 + x + y; });
        images["digits.bmp"] = MakeIndexedImage(80, 8, TestColourTable(),
                                                [](int x, int y) { return (x % 8 + y) % 3 == 0 ? 0 : 150 + x / 8; });
    }

    uint64_t DrawScene() {
        DDSURFACEDATA sheet, digits;
        EXPECT_EQ(DDCreateSurfaceFromFile(&sheet, "sheet.bmp", true, false, DTMEMORYTYPE_VIDEO_RT, nullptr, 0, 0, false),
                  kSurfaceOk);
        EXPECT_EQ(DDCreateSurfaceFromFile(&digits, "digits.bmp", true, false, DTMEMORYTYPE_VIDEO_RT, nullptr, 0, 0,
                                          false),
                  kSurfaceOk);
        DDFill(Back(), 16);
        DDBlt(Back(), 10, 10, 64, 32, &sheet, 0, 0, true);
        DDBlt(Back(), 90, 10, 64, 32, &sheet, 0, 0, false);
        DDBltStretch(Back(), 170, 10, 96, 48, &sheet, 64, 0, -64, 32, true);
        DDBltBlend(Back(), 280, 10, 64, 32, &sheet, 0, 0, true, ColourBlend{0xFF404040, TextureOp::Add});
        DDSetVertexColor(0x80FFFFFF);
        DDBlt(Back(), 300, 20, 64, 32, &sheet, 0, 0, true);
        DDResetVertexColor();
        DDBeginBatch(true);
        for (int i = 0; i < 10; ++i) DDBlt(Back(), 10 + 20 * i, 80 + (i % 2) * 4, 16, 16, &sheet, (i % 3) * 16, 0, true);
        DDEndBatch();
        DDFrameRect(Back(), 400, 10, 60, 40, 3, 40);
        DDCircle(Back(), 520, 60, 30, 200);
        DDDrawDigits(Back(), 10, 120, 8, 8, &digits, 0, 0, true, 12345, 7, false);
        DDDrawDigits(Back(), 10, 140, 8, 8, &digits, 0, 0, true, 987, 5, true);
        DDChangeColor(Back(), 0, 0, 0, 0, 230, 255, 0, 0);
        Display& d = D();
        for (int i = 0; i < 2; ++i) DDFadeOut(d.palette, 0, 255, 0, 0, 0, 30, d.loadedPalette, false);
        EXPECT_TRUE(DDPresent(60));
        DDReleaseSurface(&sheet);
        DDReleaseSurface(&digits);
        return FrameHash(port.frames.back());
    }
};

TEST_F(GoldenFrameTest, EachBackEndAndDepthDrawsItsPinnedFrame) {
    struct Case {
        const char* name;
        bool direct3D;
        int bits;
        bool windowed;
        PixelFormat highColour;
        uint64_t hash;
    };
    // The 8-bit palette fade and the 32-bit pixel fade mix alike, and
    // DirectDraw does not blend, so those two frames agree.
    const Case cases[] = {
        {"DirectDraw 8", false, 8, true, PixelFormat::R5G6B5, 0x95393FFC36E9FA6Fu},
        {"DirectDraw 16 (5-6-5)", false, 16, true, PixelFormat::R5G6B5, 0x573D764C5C0AA430u},
        {"DirectDraw 16 (5-5-5)", false, 16, true, PixelFormat::X1R5G5B5, 0x174A17496E8CD089u},
        {"DirectDraw 32", false, 32, true, PixelFormat::R5G6B5, 0x95393FFC36E9FA6Fu},
        {"Direct3D 16 windowed", true, 16, true, PixelFormat::R5G6B5, 0x3BC220FFEDAEEF60u},
        {"Direct3D 16 full screen", true, 16, false, PixelFormat::R5G6B5, 0x4421898FB090CB9Fu},
        {"Direct3D 32", true, 32, true, PixelFormat::R5G6B5, 0x094FC7E9798F3804u},
    };
    for (const Case& c : cases) {
        D().device.highColourFormat = c.highColour;
        D().fadeOutAngle = 90;
        Init(c.direct3D, c.bits, c.windowed);
        D().verticalSync = true;  // no pacing in the test
        uint64_t first = DrawScene();
        D().fadeOutAngle = 90;
        EXPECT_EQ(DrawScene(), first) << c.name;
        EXPECT_EQ(first, c.hash) << c.name << std::hex << " 0x" << first;
        DDRelease();
    }
}

}  // namespace
}  // namespace qm::test
