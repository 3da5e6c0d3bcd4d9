/*
 * Checks where Font puts ink for a text: each character's place on the advance and line grid,
 * centred glyphs and the bracket shift of one face, lowercase letters drawn as icons, text
 * measurement, spacing by character widths when there is no fixed advance, Direct3D drawing into a
 * texture, and window frames. Most tests run on each back end through ForEachBackEnd and compare
 * the box that InkBox finds with an expected rectangle. The layout cases are drawn both with and
 * without the glyph cache, so a cached glyph must land exactly where a freshly rendered one does.
 */
#include <gtest/gtest.h>

#include "gfx/font/font_fixture.h"

namespace qm::test {
namespace {

// Text origin for the tests; ink regions are taken from 10 pixels above and left of it.
constexpr int kX = 100, kY = 50;

// Where a text's ink lands on the grid, through the work surface
// (DirectDraw) and straight into the back buffer (Direct3D) alike. Test
// glyphs fill their cell outline, so the ink box is the glyph's place.
TEST_F(FontTest, TextLandsOnTheGrid) {
    struct Case {
        const char* what;
        int height, advance, lineHeight;
        bool centre;
        const char* face;
        const char* text;  // UTF-8
        Rect ink;
    };
    const char* gothic = "ＭＳ ゴシック";
    const char* pGothic = "ＭＳ Ｐゴシック";
    // Worked example for the 10-dot case: x is 100 + 10 / 8 = 101 and y is 50 + 10 / 16 - 1 = 49,
    // so the glyph's first row falls above the cell and only 8 of its 9 rows show. Its width is 9
    // / 2 = 4, because a test glyph is half its height wide.
    const Case cases[] = {
        {"half width: x + advance / 8, y + line / 16 - 1", 16, 16, 16, false, gothic, "A", {102, 50, 8, 16}},
        {"half width on the 10-dot grid: the row above the cell is cut", 9, 10, 10, false, gothic, "A",
         {101, 50, 4, 8}},
        {"full width at the cell's corner", 16, 16, 16, false, gothic, "あ", {100, 50, 16, 16}},
        {"centred half width", 9, 10, 10, true, gothic, "A", {103, 51, 4, 9}},
        {"centred full width", 9, 10, 10, true, gothic, "あ", {101, 51, 9, 9}},
        {"line feed and full-width space only move", 16, 16, 16, false, gothic, "\n　B", {118, 66, 8, 16}},
        {"third cell", 16, 16, 16, false, gothic, "  あ", {132, 50, 16, 16}},
        {"a lead byte at the end ends the text", 16, 16, 16, false, gothic, "A\x82", {102, 50, 8, 16}},
        {"bracket a quarter advance right in the P gothic face", 16, 16, 16, false, pGothic, "(",
         {106, 50, 8, 16}},
        {"full-width bracket shifted and cut at the text's end", 16, 16, 16, false, pGothic, "（",
         {104, 50, 12, 16}},
        {"no shift when centred", 16, 16, 16, true, pGothic, "(", {104, 50, 8, 16}},
        {"no shift in another face", 16, 16, 16, false, gothic, "(", {102, 50, 8, 16}},
    };
    // Each case is drawn once with the glyph cache and once without it, and both runs must give
    // the same box.
    ForEachBackEnd([&](const BackEndCase&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            for (bool cache : {false, true}) {
                Font font;
                FontDefinition d = Definition(c.height, c.advance, c.lineHeight, cache);
                d.centreGlyphs = c.centre;
                d.faceName = Utf8ToCp932(c.face);
                Create(font, d);
                // Clearing to colour 16 before every draw keeps the previous case's ink out of the
                // box.
                DDFill(Back(), 16);
                // "A\x82" keeps its raw lead byte.
                std::string text = std::string(c.text).ends_with('\x82') ? c.text : Utf8ToCp932(c.text);
                EXPECT_TRUE(font.DrawText(Back(), kX, kY, text));
                // The 80 x 60 region reaches x 170 and y 100, which is enough for the third cell
                // (132 to 148) and for the second line (66 to 82).
                EXPECT_EQ(InkBox({kX - 10, kY - 10, 80, 60}), c.ink) << (cache ? "cached" : "uncached");
                font.Release();
            }
        }
    });
}

// With iconLetters set, 'a' and 'b' become cells of the icon image in successive icon colours
// instead of text ink. Passing true as the last argument, or clearing iconLetters, brings back the
// plain letters.
TEST_F(FontTest, LowercaseLettersShowIconsUnlessPlain) {
    ForEachBackEnd([&](const BackEndCase&) {
        Font font;
        Create(font, Definition(16, 16, 16, true));
        ASSERT_TRUE(font.iconLetters);  // the font has an icon image
        const Rect region{kX - 10, kY - 10, 80, 40};

        font.DrawText(Back(), kX, kY, "ab");
        EXPECT_EQ(InkBox(region).width, 0);
        // Each icon fills a whole 16 x 16 cell at the 16-dot advance, so 'b' starts at 100 + 16 =
        // 116.
        EXPECT_EQ(InkBox(region, kFirstIconColour), (Rect{100, 50, 16, 16}));
        EXPECT_EQ(InkBox(region, kFirstIconColour + 1), (Rect{116, 50, 16, 16}));

        // Plain letters: 'a' starts at 100 + 16 / 8 = 102, and 'b' ends at 116 + 2 + 8 = 126,
        // giving a box 24 wide.
        const Rect letters{102, 50, 24, 16};
        DDFill(Back(), 16);
        font.DrawText(Back(), kX, kY, "ab", true);
        EXPECT_EQ(InkBox(region), letters);
        EXPECT_EQ(InkBox(region, kFirstIconColour).width, 0);

        DDFill(Back(), 16);
        font.iconLetters = false;
        font.DrawText(Back(), kX, kY, "ab");
        EXPECT_EQ(InkBox(region), letters);
        font.Release();
    });
}

// The grid font steps 16 per character, while byWidths (advance 0) steps by each glyph's own
// width, which is 8 for a half-width letter. "ab" is therefore 32 against 16. Even an empty text
// is one 16-dot line high, a trailing line feed adds a second line, and a lone lead byte ends the
// text.
TEST_F(FontTest, MeasureCountsCharactersAndLines) {
    Init(false, 32);
    Font grid, byWidths;
    Create(grid, Definition(16, 16, 16));
    Create(byWidths, Definition(16, 0, 0));
    struct Case {
        std::string text;
        TextSize grid, byWidths;
    };
    const Case cases[] = {
        {"", {0, 16}, {0, 16}},
        {"ab", {32, 16}, {16, 16}},
        {Utf8ToCp932("ab\nあいう"), {48, 32}, {48, 32}},
        {"ab\n", {32, 32}, {16, 32}},
        {"a\x82", {16, 16}, {8, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextSize g = grid.MeasureText(c.text), w = byWidths.MeasureText(c.text);
        EXPECT_EQ(g.width, c.grid.width);
        EXPECT_EQ(g.height, c.grid.height);
        EXPECT_EQ(w.width, c.byWidths.width);
        EXPECT_EQ(w.height, c.byWidths.height);
    }
    EXPECT_FALSE(grid.DrawText(Back(), 0, 0, ""));  // an empty text draws nothing
}

// A font without a fixed advance sets each character after the last by its
// own width.
TEST_F(FontTest, TextWithoutAFixedAdvanceFollowsTheCharacterWidths) {
    ForEachBackEnd([&](const BackEndCase&) {
        Font font;
        Create(font, Definition(16, 0, 0));
        // Worked example: 'A' is 8 wide at 100, so 'あ' starts at 108; after the line feed, 'B'
        // returns to x 100 one line (16) lower.
        font.DrawText(Back(), kX, kY, Utf8ToCp932("Aあ\nB"));
        EXPECT_EQ(InkBox({kX, kY, 8, 16}), (Rect{100, 50, 8, 16}));
        EXPECT_EQ(InkBox({kX + 8, kY, 16, 16}), (Rect{108, 50, 16, 16}));
        EXPECT_EQ(InkBox({kX, kY + 16, 24, 16}), (Rect{100, 66, 8, 16}));
        font.Release();
    });
}

// With Direct3D, text for a surface the device cannot draw into goes
// through the work surface and looks the same.
TEST_F(FontTest, Direct3DTextForATextureGoesThroughTheWorkSurface) {
    Init(true, 32);
    Font font;
    Create(font, Definition(16, 16, 16, true));
    DDSURFACEDATA texture;
    ASSERT_TRUE(DDCreateSurface(&texture, 64, 16, true, true, DTMEMORYTYPE_SYSTEM, nullptr, false));
    const std::string text = Utf8ToCp932("Aあb漢");
    EXPECT_TRUE(font.DrawText(&texture, 0, 0, text));
    // The texture is copied to the back buffer so that both paths are compared on the same
    // surface.
    DDBlt(Back(), 0, 0, 64, 16, &texture, 0, 0, true);
    const std::vector<uint32_t> viaWork = Pixels({0, 0, 64, 16});
    DDFill(Back(), 16);
    EXPECT_TRUE(font.DrawText(Back(), 0, 0, text));
    // Text that goes through the work surface must match text drawn straight into the back buffer
    // pixel for pixel.
    EXPECT_EQ(Pixels({0, 0, 64, 16}), viaWork);
    DDReleaseSurface(&texture);
    font.Release();
}

TEST_F(FontTest, WindowCentresOnTheWindowImageAndFramesOutside) {
    ForEachBackEnd([&](const BackEndCase&) {
        Font font;
        Create(font, Definition(16, 16, 16));
        font.iconLetters = false;
        // The window image is 200 x 100: (100 - 50, 50 - 20).
        font.DrawWindow(Back(), kCentreWindow, kCentreWindow, 100, 40);
        // The window covers 50 to 149 by 30 to 69. The pixels just outside each corner are in the
        // window colour and those two pixels out are background, so the frame is one pixel wide
        // and lies outside the window.
        EXPECT_EQ(Colour(49, 29), PaletteColour(kWindowColour));
        EXPECT_EQ(Colour(150, 70), PaletteColour(kWindowColour));
        EXPECT_EQ(Colour(48, 28), PaletteColour(16));
        // Inside the window, each pixel is the window image's own pixel at (x - 50, y - 30). For
        // example, (51, 30) reads image pixel (1, 0), which gives 20 + 0 = 20.
        EXPECT_EQ(Colour(51, 30), PaletteColour(20 + (1 * 0) % 40));
        EXPECT_EQ(Colour(149, 69), PaletteColour(20 + (99 * 39) % 40));
        EXPECT_EQ(Colour(50, 30), PaletteColour(16));  // the image's transparent pixel

        // Sized from the text: margin + text width, one line high, and the
        // text at x + margin.
        DDFill(Back(), 16);
        font.DrawTextWindow(Back(), kCentreWindow, 20, 0, 0, "ab", 8);
        // Worked example: the window is 8 + 2 x 16 = 40 wide and centred on the image's 100, so it
        // spans 80 to 119 with its frame at 79 and 120. It is one line high from y 20, so its
        // bottom frame is at 36. The text starts at 80 + 8 = 88, and the ink of 'a' at 88 + 2 =
        // 90.
        EXPECT_EQ(Colour(79, 19), PaletteColour(kWindowColour));
        EXPECT_EQ(Colour(120, 36), PaletteColour(kWindowColour));
        EXPECT_EQ(InkBox({70, 10, 60, 30}), (Rect{90, 20, 24, 16}));
        font.Release();
    });
}

}  // namespace
}  // namespace qm::test
