// A block definition: a cell of the block map with its look, collision,
// effect on characters standing on it, and an item floor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "stage_model/definition.h"

namespace qm {

constexpr size_t kBlockInheritGroups = 11;
// passFaction: no faction passes.
constexpr uint8_t kNoPassFaction = 255;

class cEdBlock : public cEdDefinition {
public:
    uint16_t graphicNumber = 0;  // 0: no block, the cell is empty
    uint8_t graphicKind = 0;
    uint16_t graphicImage = 0;
    uint8_t drawInFront = 0;  // 0 before the characters, 1 after them
    uint8_t invisible = 0;
    uint8_t markDisplay = 0;  // 0 hidden, 1 shown, 2 only in the editing tool
    uint16_t markNumber = 0;
    uint8_t collision = 0;  // 0 none, 1 solid, 2 deadly for the hero
    uint8_t passFaction = 0;  // characters of this faction pass through
    // 0 none, 1 jump (X height in hbl), 2 no jumping, 3 speed X %, 4 move
    // left at X, 5 move right at X
    uint8_t effect = 0;
    int32_t effectValue = 0;
    uint8_t itemKind = 0;  // item floor: a PaletteChoice
    uint16_t itemNumber = 0;
    uint8_t summonProof = 0;  // nonzero: block summons leave the cell alone

    // A new definition is the palette's "none" entry.
    cEdBlock();
    const Layout& GetLayout() const override;

    // The palette's "none" entry.
    void ResetAsNone();
    void ApplyInheritance(const PaletteSources& sources);
    // The repairs that need no palette (run after every read).
    void Normalise() override;
    // All repairs, with the references checked against the palettes.
    void Normalise(const PaletteSources& sources);

protected:
    void Upgrade(uint32_t fileVersion) override;
};

}  // namespace qm
