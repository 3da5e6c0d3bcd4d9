// Bitmap sources: small drawings in text that `quillkit bitmap` turns into
// the 8-bit images of a game. A source is a list of lines, one command
// each ("#" starts a comment line):
//
//   palette FILE            the colour table (and colour names) to use
//   font FILE               glyphs for `text`
//   size W H                the image; every pixel starts as colour 0
//   fill C                  the whole image
//   rect X Y W H C          a filled rectangle
//   frame X Y W H T C       a border T pixels thick inside the rectangle
//   swatch X Y              the 16 x 16 block of colours 0-255, row by row
//   text X Y SCALE C TEXT   TEXT (the rest of the line) in the font's glyphs
//   legend ... end          lines "S C": the grid symbol S means colour C
//   grid X Y [SCALE] ... end  rows of legend symbols, each pixel SCALE big
//   copy X Y W H TX TY      a part of the image drawn again at (TX, TY)
//
// C is a colour number (0-255) or a name the palette gives. Files are
// named relative to the source. A palette file holds "colour N RRGGBB
// [NAME]", "ramp FIRST LAST RRGGBB RRGGBB" and "name N NAME" lines; a
// font file holds
// "glyph C" blocks of "#" and "." rows, each closed by "end".
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gfx/bitmap_file.h"

namespace qm::quillkit {

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<BitmapRgb> colourTable;
    std::vector<uint8_t> indices;  // row 0 the top row
};

// Draws the source; on failure says where and why in `error`.
std::optional<IndexedPicture> DrawBitmapSource(const std::filesystem::path& source, std::string& error);

}  // namespace qm::quillkit
