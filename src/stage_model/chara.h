// A character definition: the hero or a computer character (block
// characters included), with its look, placement copies, combat values,
// activity range and flows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stage_model/definition.h"
#include "stage_model/flow.h"

namespace qm {

constexpr size_t kCharaInheritGroups = 37;

class cEdChara : public cEdDefinition {
public:
    // In a stage: the index of the placed item this placed character
    // carries, or -1.
    int32_t carriedItem = -1;

    uint8_t facing = 0;  // at creation: 0 left, 1 right (angles and offsets mirror)
    // Placement copies besides the first (copy indices 0..copyCount); a
    // negative count makes none.
    int8_t copyCount = 0;
    int16_t copyOffsetX = 0;  // dots, copy 0
    int16_t copyStepX = 0;    // added per copy index
    int16_t copyOffsetY = 0;
    int16_t copyStepY = 0;
    uint8_t copyMirrorX = 0;  // nonzero: negated when facing right
    uint8_t copyMirrorY = 0;
    uint16_t graphicNumber = 0;  // 0: no character (an empty entry)
    uint8_t graphicKind = 0;
    uint16_t graphicImage = 0;
    uint16_t baseAnimeSet = 0;  // AnimeSet database entry
    uint8_t z = 0;              // drawing pass 0..7
    uint8_t transparent = 0;    // nonzero: not drawn, its effect still runs
    uint16_t appearEffect = 0;  // CharaEffect database entry started at creation
    uint8_t appearEffectParam1 = 0;  // run mode: 0 normal, 1 reversed, 2 there and back
    uint8_t appearEffectParam2 = 0;  // repeat
    uint16_t defeatEffect = 0;       // CharaEffect database entry started at defeat
    uint8_t defeatEffectParam = 0;   // run mode
    uint8_t markDisplay = 0;         // 0 hidden, 1 shown, 2 only in test play
    uint16_t mark = 0;               // 0..119
    uint8_t isComputer = 0;          // 0 the hero, 1 a computer character
    uint8_t playerNumber = 0;
    uint8_t faction = 0;  // 0..7
    uint8_t charaId = 0;  // 0..99
    // 0 off, 1 through blocks, 2 stopped by blocks, 3 killed by blocks
    uint8_t flying = 0;
    uint8_t directionFixed = 0;
    uint8_t invincible = 0;   // 0 off, 1 shots hit, 2 shots pass
    uint8_t colourIndex = 0;  // animated colour slot 1..9 while invincible; 0 none
    uint8_t isBlockCharacter = 0;
    uint8_t sizeLevel = 0;  // 1 normal .. 10; area x level squared
    uint8_t syncAutoScroll = 0;
    uint8_t sightShape = 0;  // the hero's field of view, 0 the whole screen
    uint8_t sight = 0;       // hbl, 0..40
    int32_t maxHitPoints = 0;
    int32_t maxSkillPoints = 0;
    uint16_t stopping = 0;  // 0..200
    uint8_t hitRangeMode = 0;
    int32_t attackPower = 0;  // body contact
    int8_t impactPower = 0;   // -20..20
    uint16_t hitEffect = 0;   // Effect database entry
    int32_t defence = 0;
    uint8_t impactResistance = 0;  // 0..20
    int32_t scoreOnDefeat = 0;
    uint8_t editorValue = 0;  // inheritance group 35; kept for the editing tool
    uint8_t activeGroupOn = 0;
    uint16_t activeGroup = 0;
    uint8_t activeRange = 0;  // 0 on screen, 1 x on screen, 2 y on screen, 3 anywhere
    uint8_t activeRule = 0;

    std::vector<cEdFlow> flows;

    // A new definition is the palette's "none" entry.
    cEdChara();
    const Layout& GetLayout() const override;

    // The palette's "none" entry.
    void ResetAsNone();
    void ApplyInheritance(const PaletteSources& sources);
    // The repairs that need no palette (run after every read).
    void Normalise() override;
    // All repairs, with the references checked against the palettes.
    void Normalise(const PaletteSources& sources);
    // Drops the flows meant only for a test play started by the editing
    // tool, at every depth.
    void RemoveTestPlayFlows();

protected:
    void Upgrade(uint32_t fileVersion) override;
};

}  // namespace qm
