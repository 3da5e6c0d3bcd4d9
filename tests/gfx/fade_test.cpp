#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gfx/draw.h"
#include "gfx/gfx_fixture.h"
#include "gfx/present.h"
#include "gfx/scene_fade.h"

namespace qm::test {
namespace {

int Sine255(int degrees) { return static_cast<int>(255.0 * std::sin(degrees * 3.14159265358979323846 / 180.0)); }

struct Step {
    int shown;  // the red channel of a white picture after the call
    bool done;
    bool operator==(const Step&) const = default;
};
void PrintTo(const Step& s, std::ostream* os) { *os << "{" << s.shown << (s.done ? ", done}" : "}"); }

class FadeTest : public GfxTest {
protected:
    // Calls a fade on a freshly white back buffer until it completes (at
    // most `limit` calls).
    std::vector<Step> Run(bool out, int step, bool finishNow = false, uint8_t red = 0, int limit = 30) {
        std::vector<Step> steps;
        Display& d = D();
        for (int i = 0; i < limit; ++i) {
            DDFillRectRGB(Back(), 0, 0, 640, 480, 0xFFFFFF);
            bool done = out ? DDFadeOut(d.palette, 0, 255, red, red, red, step, d.loadedPalette, finishNow)
                            : DDFadeIn(d.palette, 0, 255, red, red, red, step, d.loadedPalette, finishNow);
            steps.push_back({static_cast<int>((Packed(*Back(), 7, 7) >> 16) & 0xFF), done});
            if (done) break;
        }
        return steps;
    }
    static std::vector<Step> Expected(std::vector<int> angles) {
        std::vector<Step> steps;
        for (size_t i = 0; i < angles.size(); ++i) steps.push_back({Sine255(angles[i]), i + 1 == angles.size()});
        return steps;
    }
};

// Black over the picture at opacity 255 - trunc(255 sin a): a white
// picture shows trunc(255 sin a).
TEST_F(FadeTest, Direct3DAnglesWithStepTenAndSeven) {
    Init(true, 32);
    EXPECT_EQ(Run(true, 10), Expected({90, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
    EXPECT_EQ(Run(false, 10), Expected({0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(Run(true, 7), Expected({90, 83, 76, 69, 62, 55, 48, 41, 34, 27, 20, 13, 6, 0}));
    // The next fade-out starts at 90 again.
    EXPECT_EQ(Run(true, 7).front(), (Step{255, false}));
}

TEST_F(FadeTest, FinishNowDrawsTheEndAtOnce) {
    Init(true, 32);
    EXPECT_EQ(Run(true, 10, true), (std::vector<Step>{{0, true}}));
    EXPECT_EQ(Run(false, 10, true), (std::vector<Step>{{255, true}}));
    // Part way through, too.
    Run(true, 10, false, 0, 3);
    EXPECT_EQ(Run(true, 10, true), (std::vector<Step>{{0, true}}));
}

TEST_F(FadeTest, Direct3DFadeTowardsWhiteStillGoesToBlack) {
    Init(true, 32);
    EXPECT_EQ(Run(true, 45, false, 255), Expected({90, 45, 0}));
}

// The 8-bit screen fades the palette: (colour x (256 - k) + entry x k) >> 8
// with k = trunc(256 sin a), shown from the next presented frame.
TEST_F(FadeTest, EightBitScreenMixesThePaletteEntries) {
    Init(false, 8);
    Display& d = D();
    DDFillRect(Back(), 0, 0, 640, 480, 5);  // entry 5: (5, 15, 250)
    EXPECT_FALSE(DDFadeOut(d.palette, 0, 255, 255, 255, 255, 30, d.loadedPalette, false));  // 90: unchanged
    EXPECT_EQ(d.displayPalette[5], (PaletteEntry{5, 15, 250, 1}));
    EXPECT_FALSE(DDFadeOut(d.palette, 0, 255, 255, 255, 255, 30, d.loadedPalette, false));  // 60: k = 221
    PaletteEntry expected{static_cast<uint8_t>((255 * 35 + 5 * 221) >> 8),
                          static_cast<uint8_t>((255 * 35 + 15 * 221) >> 8),
                          static_cast<uint8_t>((255 * 35 + 250 * 221) >> 8), 1};
    EXPECT_EQ(d.palette[5], expected);
    EXPECT_EQ(d.displayPalette[5], expected);
    ASSERT_TRUE(DDPresent(60));
    uint32_t rgb = (uint32_t{expected.red} << 16) | (uint32_t{expected.green} << 8) | expected.blue;
    EXPECT_EQ(port.frames.back().At(100, 100), rgb);
    // The palette the fade started from is untouched.
    EXPECT_EQ(d.loadedPalette[5], (PaletteEntry{5, 15, 250, 0}));
}

// At 16 and 32 bits the fade mixes a snapshot taken on its first call, so
// what is drawn meanwhile does not feed back into the fade.
TEST_F(FadeTest, HighColourFadesTheSnapshotOfTheFirstCall) {
    for (int bits : {32, 16}) {
        SCOPED_TRACE(bits);
        Init(false, bits);
        Display& d = D();
        DDFillRectRGB(Back(), 0, 0, 640, 480, 0x808080);
        uint32_t picture = Packed(*Back(), 0, 0);
        EXPECT_FALSE(DDFadeOut(d.palette, 0, 255, 0, 0, 0, 10, d.loadedPalette, false));
        EXPECT_EQ(Packed(*Back(), 0, 0), picture);  // k = 256 leaves the picture exact
        DDFillRectRGB(Back(), 0, 0, 640, 480, 0xFFFFFF);
        EXPECT_FALSE(DDFadeOut(d.palette, 0, 255, 0, 0, 0, 10, d.loadedPalette, false));  // 80: k = 252
        // Each channel of the snapshot at 8 bits, times 252, shifted down.
        PixelFormat format = PlaneOf(Back())->Format();
        uint32_t shown = DecodeArgb(format, picture);
        uint32_t expected = EncodeArgb(format, MakeArgb(255, RedOf(shown) * 252 >> 8, GreenOf(shown) * 252 >> 8,
                                                        BlueOf(shown) * 252 >> 8));
        EXPECT_EQ(Packed(*Back(), 0, 0), expected);
        DDFadeOut(d.palette, 0, 255, 0, 0, 0, 90, d.loadedPalette, true);
        DDRelease();
    }
}

TEST_F(FadeTest, FadeUnPalIsDirectDrawOnly) {
    SetDebugLogEnabled(true);
    Init(true, 32);
    EXPECT_TRUE(DDFade_UnPal(Back(), 0, 0, 0, 0, &D().workSurface));
    EXPECT_EQ(DebugLines().back(), "D3DではDDFade_UnPalは未対応");
}

}  // namespace
}  // namespace qm::test
