// Palette numbers, the palette and the transparent colour.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/display.h"

namespace qm {

// A palette number (0-255) as a colour of the active back end. Direct3D:
// ARGB, with 0 the transparent colour as transparent black. DirectDraw: the
// palette entry packed into the screen format (the number itself at 8
// bits). A number above 255 is logged and taken as 0.
uint32_t PalNumToRGB(uint32_t dwPalNum);

// Fills the palette from the image file: its colour table, and except on
// the DirectDraw 8-bit screen the 16 x 16 block of its pixels at rows 8-23.
// The DirectDraw 8-bit screen shows the new palette at once. False when the
// file cannot be read.
bool DDLoadPaletteFromFile(Palette& palette, const std::string& fileName);
// Reads the palette from the 16 x 16 block at columns 0-15, rows 8-23 of a
// surface holding the palette image. False (palette unchanged) when the
// surface cannot be read or is too small to hold the block.
bool DDSetPalette_UnPal(Palette& palette, DDSURFACEDATA* surface);
// Sets entries first .. first + count - 1 of the screen's palette
// (DirectDraw 8-bit), shown from the next presented frame on.
void DDSetPaletteEntries(const Palette& palette, int first, int count);

// The transparent colour becomes the colour of the image's top-left pixel.
bool SetTrans(const std::string& fileName);
// Sets the transparent colour directly.
bool DDSetTransmit(uint8_t red, uint8_t green, uint8_t blue);

// 0x00RRGGBB packed into the screen format; at 8 bits the nearest entry of
// the program's palette (the first of equally near ones).
uint32_t PackScreenRgb(uint32_t rgb);

}  // namespace qm
