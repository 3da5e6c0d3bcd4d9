// The player's text renderer: the Japanese faces that Debian ships, drawn
// by FreeType without anti-aliasing. A face name of the project's list is
// shown with the IPA face of its style (gothic, mincho, each fixed or
// proportional).
#pragma once

#include <optional>
#include <string>

#include "gfx/font_faces.h"
#include "gfx/glyph_source.h"

namespace qm {

// The font file that shows a style and the package that installs it.
struct FaceFile {
    const char* family;      // the fontconfig family name, "IPAGothic"
    const char* fileName;    // "ipag.ttf"
    const char* folder;      // its folder under the fonts folders, "ipafont-gothic"
    const char* package;     // "fonts-ipafont-gothic"
};
const FaceFile& FaceFileOf(FaceStyle style);

// The installed file of a style: asked of fontconfig by family, then
// looked for in Debian's folders for the package. Nothing when the package
// is not installed.
std::optional<std::string> FindFaceFile(FaceStyle style);

// The factory the game fonts use. A face whose file is missing is reported
// in an error box that names the package to install.
std::unique_ptr<GlyphSource> OpenFreeTypeGlyphs(const std::string& faceName, int height);

}  // namespace qm
