/*
 * Checks how the three game fonts are made from project settings and released. CreateGameFonts
 * builds them through a glyph factory whose recorded requests show each face and height asked for,
 * and ReleaseGameFonts writes each cached font's glyph count to the report. Also checks the errors
 * logged when a font cannot be made, the face-name list for indices inside and outside it, and how
 * face names map to styles.
 */
#include <gtest/gtest.h>

#include "gfx/font/font_fixture.h"
#include "gfx/font_faces.h"
#include "gfx/game_fonts.h"
#include "gfx/glyph_cache.h"

namespace qm::test {
namespace {

class GameFontsTest : public FontTest {
protected:
    // The game fonts do not belong to the fixture, so they are released here, before the base
    // class tears the display down.
    void TearDown() override {
        for (Font& font : GameFonts()) font.Release();
        FontTest::TearDown();
    }
    // Records every face and height requested; its factory is what CreateGameFonts receives.
    TestGlyphFactory glyphs;
};

TEST_F(GameFontsTest, ThreeFontsTakeTheProjectsChoices) {
    Init(false, 32);
    cProjectSettings settings;
    settings.FontIndex = 59;  // "ＭＳ ゴシック"
    settings.LettersAsIcons = 1;
    settings.CentreGlyphs = 1;
    ASSERT_TRUE(CreateGameFonts(&windowImage, &iconImage, settings, true, glyphs.Factory()));

    // Exactly one glyph source is requested per font.
    ASSERT_EQ(glyphs.requests.size(), 3u);
    const int heights[] = {9, 16, 30}, steps[] = {10, 16, 32};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const FontDefinition& d = GameFonts()[i].Definition();
        EXPECT_EQ(glyphs.requests[i].faceName, Utf8ToCp932("ＭＳ ゴシック"));
        EXPECT_EQ(glyphs.requests[i].height, heights[i]);
        EXPECT_EQ(d.advance, steps[i]);
        EXPECT_EQ(d.lineHeight, steps[i]);
        EXPECT_EQ(d.textColour, 241u);
        EXPECT_EQ(d.windowColour, 240u);
        EXPECT_EQ(d.windowSetting, 1);
        EXPECT_EQ(d.windowImage, &windowImage);
        // Only the 9-dot and 16-dot fonts keep a glyph cache; the 30-dot one does not.
        EXPECT_EQ(d.glyphCache, i != 2);
        // Only the 16-dot font shows icons and centres its glyphs.
        EXPECT_EQ(GameFonts()[i].iconLetters, i == 1);
        EXPECT_EQ(d.centreGlyphs, i == 1);
    }
    // Shutdown's counters: the cached full-width characters of fonts 0 and 1.
    GameFonts()[1].DrawText(Back(), 0, 0, Utf8ToCp932("漢"));
    ReleaseGameFonts();
    // Releasing the game fonts leaves them no longer created.
    EXPECT_FALSE(GameFonts()[1].Created());
    const std::vector<std::string> lines = ReportLines();
    EXPECT_TRUE(Contains(lines, "Font10 : 258"));
    EXPECT_TRUE(Contains(lines, "Font16 : 259"));
}

// Index 123 is past the list, so the face requested is the one at index 60.
TEST_F(GameFontsTest, AFontIndexOutsideTheListTakesTheDefaultFace) {
    Init(true, 32);
    cProjectSettings settings;
    settings.FontIndex = 123;
    ASSERT_TRUE(CreateGameFonts(&windowImage, &iconImage, settings, false, glyphs.Factory()));
    EXPECT_EQ(glyphs.requests[0].faceName, Utf8ToCp932("ＭＳ Ｐゴシック"));
    EXPECT_FALSE(GameFonts()[1].iconLetters);
    EXPECT_EQ(GameFonts()[1].CachedGlyphCount(), 0);
}

TEST_F(GameFontsTest, AFaceThatCannotBeOpenedFailsStartUp) {
    Init(false, 32);
    // A factory that opens no face returns null for every request.
    GlyphSourceFactory none = [](const std::string&, int) { return std::unique_ptr<GlyphSource>(); };
    EXPECT_FALSE(CreateGameFonts(&windowImage, &iconImage, cProjectSettings(), true, none));
}

TEST_F(FontTest, CreationFailuresAreLogged) {
    Font font;
    FontDefinition d = Definition(16, 16, 16);
    // Before Init there is no display, so the font's work surface cannot be made, and the failure
    // is logged under that surface's name.
    EXPECT_FALSE(font.CreateFont(d, std::make_unique<TestBitmapFont>(16)));  // no display yet
    EXPECT_EQ(ReportLines().back(), "DDCreateSurface Font::Work");
    EXPECT_FALSE(font.Created());

    Init(false, 32);
    // A cache without an advance logs a warning and stays empty, yet drawing still succeeds.
    d.advance = 0;
    d.glyphCache = true;
    Create(font, d);
    EXPECT_EQ(ReportLines().back(), "※フォントクラスで文字間が未設定！");
    EXPECT_EQ(font.CachedGlyphCount(), 0);
    EXPECT_TRUE(font.DrawText(Back(), 0, 0, "A"));
    font.Release();
}

TEST(FontFaces, TheListAndItsStandIns) {
    EXPECT_EQ(FontFaceName(0), "System");
    EXPECT_EQ(FontFaceName(59), Utf8ToCp932("ＭＳ ゴシック"));
    EXPECT_EQ(FontFaceName(60), Utf8ToCp932("ＭＳ Ｐゴシック"));
    EXPECT_EQ(FontFaceName(86), Utf8ToCp932("HGｺﾞｼｯｸE"));
    EXPECT_EQ(FontFaceName(121), "Sydnie");
    EXPECT_EQ(FontFaceName(122), "");
    // Indices -1 and 123 are both outside the list and both resolve to entry 60.
    EXPECT_EQ(FontFaceName(-1), FontFaceName(60));
    EXPECT_EQ(FontFaceName(123), FontFaceName(60));

    const struct {
        const char* face;
        FaceStyle style;
    } styles[] = {
        {"ＭＳ ゴシック", FaceStyle::Gothic},
        {"ＭＳ Ｐゴシック", FaceStyle::ProportionalGothic},
        {"HGPｺﾞｼｯｸM", FaceStyle::ProportionalGothic},
        {"ＭＳ 明朝", FaceStyle::Mincho},
        {"HGS明朝E", FaceStyle::Mincho},
        {"ＭＳ Ｐ明朝", FaceStyle::ProportionalMincho},
        {"HGP明朝B", FaceStyle::ProportionalMincho},
        {"Arial", FaceStyle::Gothic},
        {"", FaceStyle::Gothic},
    };
    // Names are matched by pattern: a proportional or Mincho mark in the name picks that style,
    // and a name like Arial falls back to Gothic.
    for (const auto& s : styles) EXPECT_EQ(StyleOfFace(Utf8ToCp932(s.face)), s.style) << s.face;
}

// The common characters are kept as CP932 bytes; they must read as the
// characters meant.
TEST(FontFaces, PreloadedGlyphsAreTheCommonCharacters) {
    // Cp932ToUtf8 turns the stored bytes back into readable text so they can be compared with the
    // list written out here.
    EXPECT_EQ(Cp932ToUtf8(kPreloadedGlyphs),
              "０１２３４５６７８９ー～、。．！？「」（）｛｝・…※→↑↓←＋－＝○●×ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
              "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ"
              "まみむめもやゆよらりるれろわをんがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょアイウエオ"
              "カキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンガギグゲゴザジズゼゾダヂヅ"
              "デトバビブベボヴパピプペポァィゥェォッャュョ□■☆★％＆＜＞：");
}

}  // namespace
}  // namespace qm::test
