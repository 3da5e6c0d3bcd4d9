// Where the fonts get their glyphs: the system's text renderer in a box.
// The player's own source renders a system font with FreeType; tests use a
// small generated font whose pixels they know.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm {

// One character as the text renderer puts it down with its top-left
// corner at a point: a cell as wide as the character's advance and as
// high as the font, holding the ink. Glyphs are monochrome, so they never
// leave mixed edge pixels beside the transparent colour.
struct GlyphCell {
    int width = 0, height = 0;
    std::vector<uint8_t> ink;  // width x height, row by row; 1 is ink

    bool InkAt(int x, int y) const { return ink[static_cast<size_t>(y) * static_cast<size_t>(width) + x] != 0; }
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // The character `code` (a single byte, or lead << 8 | trail of a
    // double-byte CP932 character). A character the face cannot show is an
    // empty cell of its advance.
    virtual GlyphCell Render(uint16_t code) = 0;
};

// Opens the glyphs of a face (its CP932 name) at a glyph height in pixels;
// null, with the reason reported, when it cannot.
using GlyphSourceFactory = std::function<std::unique_ptr<GlyphSource>(const std::string& faceName, int height)>;

}  // namespace qm
