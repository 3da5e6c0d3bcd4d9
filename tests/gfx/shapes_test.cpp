/*
 * Pins down the exact pixels of rectangle frames, circles and digit strips drawn on a 32-bit back
 * buffer that starts black. Painted collects every non-black pixel of the top-left 40 x 40 for
 * comparison with a set built by hand. DigitsTest reads digits back by matching one sampled pixel
 * per 4-pixel cell against the ten colours of a 40 x 4 strip.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "gfx/draw.h"
#include "gfx/gfx_fixture.h"
#include "gfx/surface_ops.h"

namespace qm::test {
namespace {

class ShapesTest : public GfxTest {
protected:
    // The pixels of the back buffer's top-left 40 x 40 that are not black.
    std::set<std::pair<int, int>> Painted() {
        std::set<std::pair<int, int>> painted;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (Packed(*Back(), x, y) != 0) painted.insert({x, y});
        return painted;
    }
};

TEST_F(ShapesTest, FrameIsFourBandsInsideTheRectangle) {
    for (bool direct3D : {false, true}) {
        Init(direct3D, 32);
        EXPECT_TRUE(DDFrameRect(Back(), 2, 3, 6, 5, 2, 40));
        std::set<std::pair<int, int>> expected;
        // The rectangle spans x 2..7 and y 3..7, and bands 2 thick leave only x 4..5 on row 5
        // unpainted.
        for (int y = 3; y < 8; ++y)
            for (int x = 2; x < 8; ++x)
                if (y < 5 || y >= 6 || x < 4 || x >= 6) expected.insert({x, y});
        EXPECT_EQ(Painted(), expected) << direct3D;
        DDRelease();
    }
}

TEST_F(ShapesTest, CircleFollowsTheMidpointRule) {
    Init(false, 32);
    EXPECT_TRUE(DDCircle(Back(), 10, 10, 2, 40));
    std::set<std::pair<int, int>> expected;
    // Radius 2 at (10,10) gives three pixels on each side of a square two away from the centre,
    // and that square's corners stay black.
    for (int x : {-1, 0, 1}) expected.insert({{10 + x, 8}, {10 + x, 12}});
    for (int y : {-1, 0, 1}) expected.insert({{8, 10 + y}, {12, 10 + y}});
    EXPECT_EQ(Painted(), expected);

    // Radius 0 draws nothing and reports failure.
    EXPECT_FALSE(DDCircle(Back(), 30, 30, 0, 40));
    EXPECT_EQ(Painted(), expected);
}

// A strip of ten 4 x 4 digits; digit k is palette colour 100 + k.
class DigitsTest : public ShapesTest {
protected:
    void SetUp() override {
        ShapesTest::SetUp();
        Init(true, 32);
        images["digits.bmp"] = MakeRgbImage(40, 4, [](int x, int) { return TestPaletteRgb(100 + x / 4); });
        ASSERT_EQ(DDCreateSurfaceFromFile(&strip, "digits.bmp", true, false, DTMEMORYTYPE_VIDEO_RT, nullptr, 0, 0,
                                          false),
                  kSurfaceOk);
    }
    void TearDown() override {
        DDReleaseSurface(&strip);
        ShapesTest::TearDown();
    }
    // The digits shown in row 1 from x = 0, one per 4 pixels; '.' for none.
    std::string Shown(int count) {
        std::string shown;
        for (int i = 0; i < count; ++i) {
            // Pixel (4i + 1, 1) lies inside cell i whatever digit that cell holds.
            uint32_t rgb = Packed(*Back(), 4 * i + 1, 1);
            char digit = '.';
            for (int k = 0; k < 10; ++k)
                if (rgb == TestPaletteRgb(100 + k)) digit = static_cast<char>('0' + k);
            shown += digit;
        }
        return shown;
    }
    DDSURFACEDATA strip;
};

TEST_F(DigitsTest, MissingDigitsMoveTheNumberRight) {
    struct Case {
        int64_t value;
        int minDigits;
        bool centre;
        const char* shown;
    };
    // Padding up to minDigits goes on the left, or is split 1 + 1 when centred (7 - 5 = 2 spare
    // cells). Ten digits is the most drawn, and an eleven-digit value draws nothing at all.
    const Case cases[] = {
        {12345, 7, false, "..12345"},
        {12345, 7, true, ".12345."},
        {0, 1, false, "0......."},
        {9876543210, 0, false, "9876543210"},
        {12345678901, 0, false, "..........."},
    };
    for (const Case& c : cases) {
        // Clearing the first 8 rows keeps one case's digits from being read by the next.
        DDFillRect(Back(), 0, 0, 640, 8, 0);
        DDDrawDigits(Back(), 0, 0, 4, 4, &strip, 0, 0, true, c.value, c.minDigits, c.centre);
        EXPECT_EQ(Shown(static_cast<int>(std::string(c.shown).size())), c.shown) << c.value;
    }
    // The too-long value also makes the call return false.
    EXPECT_FALSE(DDDrawDigits(Back(), 0, 0, 4, 4, &strip, 0, 0, true, 12345678901, 0, false));
}

}  // namespace
}  // namespace qm::test
