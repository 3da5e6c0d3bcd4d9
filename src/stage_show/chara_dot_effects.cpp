#include "stage_show/chara_dot_effects.h"

#include <algorithm>

#include "gfx/display.h"
#include "gfx/images/palette_variant.h"
#include "gfx/texture_stage.h"

namespace qm {

namespace {
bool BlendTableLoaded() { return TheBlendTable().mix.size() == kBlendTableBytes; }

uint32_t PaletteArgb(uint32_t number) {
    const PaletteEntry& e = TheDisplay().palette[std::min<uint32_t>(number, 255)];
    return MakeArgb(255, e.red, e.green, e.blue);
}
}  // namespace

void TintCell(CellPixels& cell, int32_t strength, uint32_t colour) {
    strength = std::clamp(strength, 1, 4);
    if (cell.Indexed()) {
        if (!BlendTableLoaded()) return;
        const auto index = static_cast<uint8_t>(std::min<uint32_t>(colour, 255));
        for (size_t i = 0; i < cell.colours.size(); ++i) {
            if (!cell.opaque[i]) continue;
            auto mixed = static_cast<uint8_t>(cell.colours[i]);
            for (int32_t n = 0; n < strength; ++n) mixed = TheBlendTable().Mix(mixed, index);
            cell.colours[i] = mixed;
        }
        return;
    }
    const uint32_t kept = 256u >> strength;  // 128, 64, 32, 16 parts of 255
    const uint32_t packedColour = EncodeArgb(cell.format, PaletteArgb(colour));
    for (size_t i = 0; i < cell.colours.size(); ++i) {
        if (!cell.opaque[i]) continue;
        cell.colours[i] = MixChannels(cell.format, cell.colours[i], packedColour,
                                      [kept](uint32_t dot, uint32_t tint, uint32_t) {
                                          return (dot * kept + tint * (255 - kept)) / 255;
                                      });
    }
}

void DrawHalfThrough(DDSURFACEDATA* target, const CellPixels& cell, int32_t x, int32_t y) {
    const PixelFormat format = cell.format;
    if (cell.Indexed()) {
        if (!BlendTableLoaded()) return;
        // Over the colour of index 0 the dot shows as it is.
        WriteCell(target, cell, x, y, [](uint32_t dot, uint32_t below) -> uint32_t {
            if (below == 0) return dot;
            return TheBlendTable().Mix(static_cast<uint8_t>(below), static_cast<uint8_t>(dot));
        });
    } else if (TheDisplay().IsDirect3D()) {
        // A quad of vertex alpha 128.
        WriteCell(target, cell, x, y, [format](uint32_t dot, uint32_t below) {
            const uint32_t half = (DecodeArgb(format, dot) & 0x00FFFFFFu) | 0x80000000u;
            return EncodeArgb(format, BlendOver(half, DecodeArgb(format, below)));
        });
    } else {
        WriteCell(target, cell, x, y, [format](uint32_t dot, uint32_t below) {
            return MixChannels(format, dot, below, [](uint32_t a, uint32_t b, uint32_t) { return (a + b) / 2; });
        });
    }
}

}  // namespace qm
