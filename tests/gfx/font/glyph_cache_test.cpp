#include <gtest/gtest.h>

#include "gfx/font/font_fixture.h"
#include "gfx/present.h"

namespace qm::test {
namespace {

// The common characters are cached when the font is made; others join the
// first time they are drawn, once.
TEST_F(FontTest, FullWidthCacheStartsWithTheCommonCharactersAndGrows) {
    Init(false, 32);
    Font font;
    Create(font, Definition(16, 16, 16, true));
    const int preloaded = font.CachedGlyphCount();
    EXPECT_EQ(preloaded, 258);
    font.DrawText(Back(), 0, 0, Utf8ToCp932("漢字あ"));
    EXPECT_EQ(font.CachedGlyphCount(), preloaded + 2);
    font.DrawText(Back(), 0, 20, Utf8ToCp932("字漢"));
    EXPECT_EQ(font.CachedGlyphCount(), preloaded + 2);
    font.Release();
}

// A grid of big cells holds fewer glyphs than the common characters; the
// rest, and every new character, are rendered straight to the target and
// look as they would without a cache.
TEST_F(FontTest, CharactersBeyondAFullCacheAreRenderedDirectly) {
    ForEachBackEnd([&](const BackEndCase& backEnd) {
        Font cached, uncached;
        Create(cached, Definition(16, 64, 96, true));
        Create(uncached, Definition(16, 64, 96, false));
        // DirectDraw: 640 / 64 x 480 / 96 cells; Direct3D: 1024 / 64 x 1024 / 96.
        const int capacity = backEnd.direct3D ? 16 * 10 : 10 * 5;
        EXPECT_EQ(cached.CachedGlyphCount(), capacity);

        const std::string text = Utf8ToCp932("０漢ヲ\nA字ン");
        const Rect area{10, 10, 3 * 64, 2 * 96};
        EXPECT_TRUE(uncached.DrawText(Back(), area.x, area.y, text));
        const std::vector<uint32_t> expected = Pixels(area);
        DDFill(Back(), 16);
        EXPECT_TRUE(cached.DrawText(Back(), area.x, area.y, text));
        EXPECT_EQ(Pixels(area), expected);
        EXPECT_EQ(cached.CachedGlyphCount(), capacity);
        cached.Release();
        uncached.Release();
    });
}

// After a Direct3D device loss or a loss of DirectDraw surface memory, the
// caches come back with every glyph, the ones added while drawing too.
TEST_F(FontTest, LostCachesAreRenderedAgain) {
    for (bool direct3D : {true, false}) {
        SCOPED_TRACE(direct3D ? "Direct3D" : "DirectDraw");
        Init(direct3D, 16);
        Font font;
        Create(font, Definition(16, 16, 16, true));
        auto draw = [&] {
            DDFill(Back(), 16);
            font.DrawText(Back(), 20, 20, Utf8ToCp932("あ漢Z9"));
            return Pixels({20, 20, 64, 16});
        };
        const std::vector<uint32_t> before = draw();
        if (direct3D) {
            D().MarkDeviceLost();
            ASSERT_TRUE(DDRestoreSurface());
        } else {
            D().MarkSurfacesLost();
            ASSERT_TRUE(DDRestore());
        }
        EXPECT_EQ(draw(), before);
        EXPECT_EQ(font.CachedGlyphCount(), 259);
        font.Release();
        DDReleaseSurface(&windowImage);
        DDReleaseSurface(&iconImage);
        DDRelease();
    }
}

}  // namespace
}  // namespace qm::test
