#include <gtest/gtest.h>

#include "gfx/font/font_fixture.h"
#include "gfx/freetype_glyph_source.h"

namespace qm::test {
namespace {

bool IpaFontsInstalled() {
    return FindFaceFile(FaceStyle::Gothic) && FindFaceFile(FaceStyle::ProportionalGothic);
}

// The system faces draw CP932 text at the three glyph heights in the text
// colour alone, every character with ink inside its cell.
TEST_F(FontTest, FreeTypeGlyphsAreMonochromeInsideTheirCells) {
    if (!IpaFontsInstalled()) GTEST_SKIP() << "the IPA fonts are not installed (fonts-ipafont-gothic)";
    Init(false, 32);
    const std::string text = Utf8ToCp932("Aあ漢ア");
    for (int height : {9, 16, 30}) {
        SCOPED_TRACE(height);
        const int advance = height + 2;
        FontDefinition d = Definition(height, advance, advance);
        Font font;
        ASSERT_TRUE(font.CreateFont(d, OpenFreeTypeGlyphs(d.faceName, height)));
        DDFill(Back(), 16);
        font.DrawText(Back(), 10, 10, text);
        for (int cell = 0; cell < 4; ++cell) {
            const Rect area{10 + cell * advance, 10, advance, advance};
            int ink = 0;
            for (uint32_t colour : Pixels(area)) {
                EXPECT_TRUE(colour == PaletteColour(kTextColour) || colour == PaletteColour(16));
                ink += colour == PaletteColour(kTextColour);
            }
            EXPECT_GT(ink, 0) << "cell " << cell;
        }
        EXPECT_EQ(InkBox({0, 0, 10, 60}).width, 0);  // nothing left of the text
        font.Release();
    }
}

// The proportional face gives narrow letters their own widths.
TEST(FreeTypeGlyphs, ProportionalFaceHasItsOwnWidths) {
    if (!IpaFontsInstalled()) GTEST_SKIP() << "the IPA fonts are not installed (fonts-ipafont-gothic)";
    auto fixed = OpenFreeTypeGlyphs(Utf8ToCp932("ＭＳ ゴシック"), 16);
    auto proportional = OpenFreeTypeGlyphs(Utf8ToCp932("ＭＳ Ｐゴシック"), 16);
    ASSERT_TRUE(fixed && proportional);
    EXPECT_EQ(fixed->Render('i').width, fixed->Render('W').width);
    EXPECT_LT(proportional->Render('i').width, proportional->Render('W').width);
}

}  // namespace
}  // namespace qm::test
