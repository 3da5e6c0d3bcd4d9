// A character's cell as dots on the screen, for the effects that work pixel
// by pixel: read from the sheet at the drawn size (nearest pixel), changed,
// and written over the target with the transparent dots left out.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gfx/pixel_format.h"
#include "gfx/surface.h"

namespace qm {

struct CharaPicture;

// Colours are packed in the target's format: palette indices on the 8-bit
// screen, the screen's channels otherwise.
struct CellPixels {
    int32_t width = 0, height = 0;
    PixelFormat format = PixelFormat::X8R8G8B8;
    std::vector<uint32_t> colours;
    std::vector<uint8_t> opaque;

    bool Indexed() const { return format == PixelFormat::Index8; }
    size_t At(int32_t x, int32_t y) const { return static_cast<size_t>(y) * static_cast<size_t>(width) + x; }
};

// The cell as drawn on `target`; empty when either surface holds no pixels.
CellPixels ReadCell(DDSURFACEDATA* target, const CharaPicture& picture);

// The colour a visible dot writes over the target's colour below it.
using DotOver = std::function<uint32_t(uint32_t dot, uint32_t below)>;
// Writes the visible dots with their top-left at (x, y), clipped to the
// target; without `over` each dot replaces what is below.
void WriteCell(DDSURFACEDATA* target, const CellPixels& cell, int32_t x, int32_t y, const DotOver& over = {});

// Applies `mix` to each channel of two packed colours of a direct-colour
// format, at the channel's own depth.
uint32_t MixChannels(PixelFormat format, uint32_t first, uint32_t second,
                     const std::function<uint32_t(uint32_t first, uint32_t second, uint32_t mask)>& mix);

}  // namespace qm
