// The palette variants of the DirectDraw 8-bit display: the user's choice
// (0-23) rearranges the designer colours 16-207 of the palette image and
// picks the blending table that translucency and colour mixing use there
// in place of arithmetic.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gfx/display.h"

namespace qm {

inline constexpr int kPaletteVariants = 24;
inline constexpr size_t kBlendTableBytes = 256 * 256;

// Entry i x 256 + j: the palette index of the mixture of colours i and j.
struct BlendTable {
    std::vector<uint8_t> mix;
    uint8_t Mix(uint8_t first, uint8_t second) const { return mix[size_t{first} * 256 + second]; }
};

// The blending table of the running 8-bit display.
BlendTable& TheBlendTable();

// Reads a blending table file; a file that cannot be read or is not
// exactly 65,536 bytes long gives nothing.
std::optional<BlendTable> ReadBlendTable(const std::filesystem::path& path);

// "bmp\\hbt\\hbt07.dat" for variant 7.
std::string BlendTableName(int variant);

// The palette of variant n made from the loaded palette: up to 11 the
// colours 16-207 turn by 16n entries; from 12 on every group of 16 in that
// range repeats entries 16n to 16n + 15, a group past the palette's end
// taken as its last one (240-255). Other entries stay.
Palette PaletteVariant(const Palette& loaded, int variant);

// Applies variant n (brought into 0-23) on a DirectDraw 8-bit display:
// reads its blending table, reloads the palette image and sets the
// variant's palette as the loaded palette and on the display (entries
// 0-254). No effect in other modes. False when the table or the palette
// image cannot be read (the table's failure shown in a box).
bool LoadPaletteVariant(int variant);

}  // namespace qm
