// The per-draw colour arithmetic of the Direct3D back end: one texture
// stage (first argument the texture, second the vertex colour) followed by
// alpha blending with source alpha and one minus source alpha.
#pragma once

#include <cstdint>

namespace qm {

enum class TextureOp {
    Modulate,    // texture x vertex colour
    SelectArg1,  // the texture alone
    SelectArg2,  // the vertex colour alone
    Add,         // texture + vertex colour, saturated
    Subtract,    // texture - vertex colour, saturated at 0
};

struct TextureStage {
    uint32_t vertexColour = 0xFFFFFFFF;
    TextureOp colourOp = TextureOp::Modulate;
    TextureOp alphaOp = TextureOp::Modulate;

    // White vertex colour with modulate or select-first leaves every texel
    // as it is; the copy loops have a shorter path for it.
    bool PassesTexelThrough() const;
};

// A colour slot handed to DDBltBlend: vertex colour and colour operation.
struct ColourBlend {
    uint32_t argb = 0xFFFFFFFF;
    TextureOp colourOp = TextureOp::Modulate;
};

uint32_t ApplyTextureOp(TextureOp op, uint32_t texture, uint32_t vertex);
// ARGB texel through the stage: colour and alpha by their operations.
uint32_t ApplyStage(const TextureStage& stage, uint32_t texel);
// `source` (ARGB) blended over `destination` (ARGB): every channel, alpha
// included, becomes (s x a + d x (255 - a) + 127) / 255.
uint32_t BlendOver(uint32_t source, uint32_t destination);

}  // namespace qm
