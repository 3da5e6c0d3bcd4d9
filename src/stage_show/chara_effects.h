// A character drawn through its running effect: burst into quarters, split
// into bands, waving, blinking, turned, cut to a disc, turned round, zoomed,
// seen through a lens, tinted towards a colour, shown half through, in
// squares or blurred. The kinds that work dot by dot read the cell at its
// drawn size and write it back by the processor on either back end.
#pragma once

#include <cstdint>

#include "gfx/surface.h"
#include "gfx/texture_stage.h"
#include "stage_show/stage_show.h"

namespace qm {

enum CharaEffectKind : int32_t {
    kCharaBurst = 1,
    kCharaSplitRows = 2,
    kCharaSplitColumns = 3,
    kCharaWaveRows = 4,
    kCharaWaveColumns = 5,
    kCharaBlink = 6,
    kCharaRotationA = 7,
    kCharaRotationB = 8,
    kCharaFlip = 9,
    kCharaIris = 10,
    kCharaZoom = 11,
    kCharaLens = 12,
    kCharaColourChange = 13,
    kCharaTranslucent = 14,
    kCharaMosaic = 15,
    kCharaBlur = 16,
};

// The character's square cell on its sheet, its place on the screen and
// the colour slot it is drawn with (none: drawn as it is).
struct CharaPicture {
    DDSURFACEDATA* sheet = nullptr;
    int32_t sourceX = 0, sourceY = 0, sourceSize = 0;
    int32_t x = 0, y = 0, size = 0;
    const ColourBlend* blend = nullptr;
};

// Draws the character as its effect shows it onto `target` and, unless
// `frozen`, moves the effect on; an effect that ends stops.
void DrawCharaEffect(CharaEffectState& state, const PreparedEffects& effects, const CharaPicture& picture,
                     DDSURFACEDATA* target, bool frozen);

}  // namespace qm
