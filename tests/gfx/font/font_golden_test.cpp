#include <gtest/gtest.h>

#include "gfx/font/font_fixture.h"
#include "gfx/present.h"

namespace qm::test {
namespace {

class FontGoldenFrameTest : public FontTest {
protected:
    // A menu-like screen: framed windows with text, icon letters, plain
    // letters, the three font sizes and text drawn without the work
    // surface.
    uint64_t DrawMenu() {
        Font small, medium, large;
        Create(small, Definition(9, 10, 10, true));
        Create(medium, Definition(16, 16, 16, true));
        Create(large, Definition(30, 32, 32, false));
        medium.DrawTextWindow(Back(), 40, 30, 0, 0, "MENU abc", 16);
        medium.DrawWindow(Back(), 40, 70, 180, 48);
        medium.DrawText(Back(), 56, 70, Utf8ToCp932("はじめから\nつづき（漢）"));
        small.DrawText(Back(), 300, 30, "Score: 012345\nLv.9");
        large.DrawText(Back(), 300, 100, Utf8ToCp932("ＧＯ！"));
        medium.DrawText(Back(), 40, 140, "plain abc", true);
        medium.DrawTextDirect(Back(), 40, 160, "direct xyz");
        medium.DrawWindow(Back(), kCentreWindow, kCentreWindow, 60, 20);
        EXPECT_TRUE(DDPresent(60));
        small.Release();
        medium.Release();
        large.Release();
        return FrameHash(port.frames.back());
    }
};

TEST_F(FontGoldenFrameTest, EachBackEndDrawsItsPinnedMenu) {
    const struct {
        const char* name;
        bool direct3D;
        int bits;
        uint64_t hash;
    } cases[] = {
        // Text, windows and icons are exact copies, so the back ends agree
        // wherever the depth keeps the palette's colours whole.
        {"DirectDraw 8", false, 8, 0xC5469B37410B65A0u},
        {"DirectDraw 16", false, 16, 0xDFE171C091696F54u},
        {"DirectDraw 32", false, 32, 0xC5469B37410B65A0u},
        {"Direct3D 16", true, 16, 0x3C25E47BF7A5916Du},
        {"Direct3D 32", true, 32, 0xC5469B37410B65A0u},
    };
    for (const auto& c : cases) {
        Init(c.direct3D, c.bits);
        D().verticalSync = true;  // no pacing in the test
        const uint64_t first = DrawMenu();
        DDFill(Back(), 16);
        EXPECT_EQ(DrawMenu(), first) << c.name;
        EXPECT_EQ(first, c.hash) << c.name << std::hex << " 0x" << first;
        DDReleaseSurface(&windowImage);
        DDReleaseSurface(&iconImage);
        DDRelease();
    }
}

}  // namespace
}  // namespace qm::test
