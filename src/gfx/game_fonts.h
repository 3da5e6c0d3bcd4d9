// The game's three fonts: 0 the 10-dot font, 1 the 16-dot font (the one
// that may show icon letters), 2 the 32-dot font. Start-up creates them
// once the display and the fixed images exist; shutdown releases them
// before the display.
#pragma once

#include <array>

#include "data/project_settings.h"
#include "gfx/font.h"
#include "gfx/freetype_glyph_source.h"

namespace qm {

inline constexpr int kGameFontCount = 3;

std::array<Font, kGameFontCount>& GameFonts();

// Creates the three fonts with the face the project's FontIndex chooses,
// the window image (fixed surface 45) and the icon image (fixed surface
// 50). Fonts 0 and 1 keep a glyph cache when `cacheOn` (the System.ini
// cache setting of the back end in use); font 1 takes the project's
// LettersAsIcons and CentreGlyphs, fonts 0 and 2 have both off. False when
// a font cannot be made.
bool CreateGameFonts(DDSURFACEDATA* windowImage, DDSURFACEDATA* iconImage, const cProjectSettings& settings,
                     bool cacheOn, const GlyphSourceFactory& glyphs = OpenFreeTypeGlyphs);

// Logs "Font10 : %d" and "Font16 : %d", the cached glyphs of fonts 0 and
// 1, and releases the fonts. Nothing when they were never created.
void ReleaseGameFonts();

}  // namespace qm
