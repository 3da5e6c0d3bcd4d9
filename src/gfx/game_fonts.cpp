/*
 * Keeps the game's three Font objects in one function-local static array and builds them from
 * default sizes plus the project's settings. CreateGameFonts has to run before the fonts draw.
 * ReleaseGameFonts logs the cached glyph counts of fonts 0 and 1 before it releases all three.
 */
#include "gfx/game_fonts.h"

#include "gfx/font_faces.h"
#include "platform/text_encoding.h"
#include "report/log.h"

namespace qm {

std::array<Font, kGameFontCount>& GameFonts() {
    static std::array<Font, kGameFontCount> fonts;
    return fonts;
}

namespace {
// The three fonts before the project's choices: glyph heights 9, 16 and
// 30 on grids of 10, 16 and 32.
std::array<FontDefinition, kGameFontCount> DefaultGameFontDefinitions() {
    std::array<FontDefinition, kGameFontCount> definitions;
    const int heights[] = {9, 16, 30}, steps[] = {10, 16, 32};
    for (int i = 0; i < kGameFontCount; ++i) {
        FontDefinition& d = definitions[static_cast<size_t>(i)];
        // This face is replaced by the project's face in CreateGameFonts; only the sizes of these
        // defaults survive.
        d.faceName = Utf8ToCp932("ＭＳ ゴシック");
        d.glyphHeight = heights[i];
        // Advance and line height share the grid step; font 1 is a 16 x 16 cell for a 16-pixel
        // glyph.
        d.advance = d.lineHeight = steps[i];
    }
    return definitions;
}
}  // namespace

bool CreateGameFonts(DDSURFACEDATA* windowImage, DDSURFACEDATA* iconImage, const cProjectSettings& settings,
                     bool cacheOn, const GlyphSourceFactory& glyphs) {
    std::array<FontDefinition, kGameFontCount> definitions = DefaultGameFontDefinitions();
    for (int i = 0; i < kGameFontCount; ++i) {
        FontDefinition& d = definitions[static_cast<size_t>(i)];
        d.faceName = FontFaceName(settings.FontIndex);
        d.windowImage = windowImage;
        d.iconImage = iconImage;
        // Font 2, the 32-dot font, never keeps a cache, whatever `cacheOn` says.
        d.glyphCache = cacheOn && i != 2;
        d.centreGlyphs = i == 1 && settings.CentreGlyphs != 0;
        Font& font = GameFonts()[static_cast<size_t>(i)];
        // Stops at the first font that fails; fonts created before it stay created, and no font
        // gets its iconLetters set.
        if (!font.CreateFont(d, glyphs(d.faceName, d.glyphHeight))) return false;
    }
    GameFonts()[0].iconLetters = false;
    // Icon letters also need an icon image; a null `iconImage` turns them off.
    GameFonts()[1].iconLetters = settings.LettersAsIcons != 0 && iconImage;
    GameFonts()[2].iconLetters = false;
    return true;
}

void ReleaseGameFonts() {
    std::array<Font, kGameFontCount>& fonts = GameFonts();
    // Skips the log lines when no font was ever created, so a shutdown before start-up finished
    // prints nothing.
    if (!fonts[0].Created() && !fonts[1].Created() && !fonts[2].Created()) return;
    Log("Font10 : %d", fonts[0].CachedGlyphCount());
    Log("Font16 : %d", fonts[1].CachedGlyphCount());
    for (Font& font : fonts) font.Release();
}

}  // namespace qm
