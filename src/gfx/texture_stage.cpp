/*
 * Carries out the Direct3D back end's per-draw colour arithmetic. ApplyStage sends each ARGB
 * channel of a texel through the stage's operation against the vertex colour. BlendOver then mixes
 * the result onto the destination by its alpha. PassesTexelThrough tells the copy loops when the
 * stage cannot change a texel.
 */
#include "gfx/texture_stage.h"

#include <algorithm>

#include "gfx/pixel_format.h"

namespace qm {

bool TextureStage::PassesTexelThrough() const {
    auto passes = [](TextureOp op) { return op == TextureOp::Modulate || op == TextureOp::SelectArg1; };
    // The second clause ignores the vertex colour, since select-first on both colour and alpha
    // never reads it; a mixed pair such as select-first colour with modulate alpha passes only
    // under white.
    return (vertexColour == 0xFFFFFFFF && passes(colourOp) && passes(alphaOp)) ||
           (colourOp == TextureOp::SelectArg1 && alphaOp == TextureOp::SelectArg1);
}

uint32_t ApplyTextureOp(TextureOp op, uint32_t texture, uint32_t vertex) {
    switch (op) {
        case TextureOp::Modulate: return Mul255(texture, vertex);
        case TextureOp::SelectArg1: return texture;
        case TextureOp::SelectArg2: return vertex;
        // Channels are 0-255, so the sum is clamped (200 + 100 gives 255), and Subtract floors at
        // 0 (50 - 80 gives 0).
        case TextureOp::Add: return std::min<uint32_t>(texture + vertex, 255);
        case TextureOp::Subtract: return texture > vertex ? texture - vertex : 0;
    }
    // Reached only for a value outside the enumerators; the texture channel is kept.
    return texture;
}

uint32_t ApplyStage(const TextureStage& stage, uint32_t texel) {
    uint32_t v = stage.vertexColour;
    // Alpha goes through alphaOp, while red, green and blue all share colourOp.
    return MakeArgb(ApplyTextureOp(stage.alphaOp, AlphaOf(texel), AlphaOf(v)),
                    ApplyTextureOp(stage.colourOp, RedOf(texel), RedOf(v)),
                    ApplyTextureOp(stage.colourOp, GreenOf(texel), GreenOf(v)),
                    ApplyTextureOp(stage.colourOp, BlueOf(texel), BlueOf(v)));
}

uint32_t BlendOver(uint32_t source, uint32_t destination) {
    uint32_t a = AlphaOf(source);
    uint32_t keep = 255 - a;
    // Rounded division: with a = 128, s = 200, d = 100, (25600 + 12700 + 127) / 255 gives 150.
    auto mix = [&](uint32_t s, uint32_t d) { return (s * a + d * keep + 127) / 255; };
    return MakeArgb(mix(a, AlphaOf(destination)), mix(RedOf(source), RedOf(destination)),
                    mix(GreenOf(source), GreenOf(destination)), mix(BlueOf(source), BlueOf(destination)));
}

}  // namespace qm
