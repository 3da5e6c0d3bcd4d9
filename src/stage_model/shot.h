// The parameters of a shot, sword or summon command: the volley's
// formation and aim, the shots' look, flight, range and hits, and what a
// summon places. Commands share this record with their copies, so it is
// read-only once loaded; cCmd::EditShot gives a copy its own.
//
// Distances in hbl are 16 dots, speeds tenths of a dot per frame, times
// tenths of a second. A per-clone field is added once per copy of the
// volley: base + per-clone value x copy index.
#pragma once

#include <array>
#include <cstdint>

#include "data/record.h"

namespace qm {

class cEdShot : public cRecord {
public:
    uint8_t count = 0;      // shots per copy, 1..127
    uint8_t formation = 0;  // 0 straight A, 1 straight B, 2 spread, 3 lightning, 4 burst, 5 surround
    std::array<int16_t, 3> formationParams{};
    uint8_t reference = 0;  // aim or centre: 0 the target in referenceSlot, 1 the hero, 2 the shooter
    uint8_t direction = 0;  // direction code
    uint8_t aim = 0;        // nonzero: aim at the reference instead of using direction
    uint8_t referenceSlot = 0;
    int16_t angle = 0;
    int16_t anglePerClone = 0;
    uint8_t mirrorAngle = 0;  // nonzero: 360 - angle when the shooter faces right
    int16_t spread = 0;       // a random -spread..spread degrees per shot
    uint8_t angledLayout = 0;
    uint8_t copies = 0;  // the volley is fired for copies 0..copies (0..20)
    int16_t offsetX = 0;
    int16_t offsetXPerClone = 0;
    int16_t offsetY = 0;
    int16_t offsetYPerClone = 0;
    uint8_t mirrorOffsetX = 0;
    uint8_t mirrorOffsetY = 0;
    uint16_t graphicNumber = 0;  // cell on the shot sheet
    uint8_t z = 0;               // drawing pass 0..7
    uint8_t invisible = 0;
    uint8_t ownerFaction = 0;  // nonzero: the shot belongs to its owner's faction
    uint8_t faction = 0;       // 0..7, when ownerFaction is 0
    uint8_t editorValue25 = 0;  // kept for the editing tool
    uint8_t sizeLevel = 0;      // 1 normal; the hit box and picture grow with it
    uint8_t editorValue27 = 0;  // kept for the editing tool
    uint8_t moveType = 0;       // shots: movement type 0..9; swords: the SwordType entry
    std::array<int16_t, 3> moveParams{};
    uint8_t targetSlot = 0;  // the shooter's slot whose character the shot targets
    uint8_t syncAutoScroll = 0;
    int16_t speed = 0;
    int16_t speedPerClone = 0;
    uint8_t accelerate = 0;
    int16_t acceleration = 0;  // tenths of a dot per frame per frame
    int16_t accelerationPerClone = 0;
    uint16_t range = 0;  // hbl; character summons: the lifetime in tenths
    uint8_t rangeOn = 0;
    int16_t rangePerClone = 0;
    uint8_t stopAtRange = 0;  // nonzero: stop at the end of the range, else vanish
    uint8_t lifetimeOn = 0;
    uint16_t lifetime = 0;
    int16_t lifetimePerClone = 0;
    uint8_t passBlocks = 0;
    uint8_t piercesCharacters = 0;
    uint8_t piercesBlockCharas = 0;
    uint8_t cancelsShots = 0;
    uint8_t cancelPriority = 0;  // 1..9: the lower of two cancelling shots vanishes
    int32_t power = 0;
    uint16_t editorValue50 = 0;  // kept for the editing tool
    uint8_t impact = 0;
    uint16_t hitEffect = 0;  // Effect database entry
    uint8_t itemKind = 0;    // item for the hero on a hit: 0 none, 1 common palette, 2 stage palette
    uint16_t itemNumber = 0;
    uint8_t summonMode = 0;  // block summons: 0 place, 1 remove, 2 toggle
    uint8_t cancelOnHero = 0;
    uint8_t cancelOnCharacter = 0;
    uint8_t summonPalette = 0;  // 0 the common palette, else the stage palette
    uint16_t summonIndex = 0;
    uint8_t summonFaction = 0;  // 0 the definition's, 1 the summoner's, 2 faction
    uint8_t noScore = 0;
    uint8_t reverseFacing = 0;
    // Character summons: the summoned character's body contacts count for
    // its summoner, with flow ID parentFlowId (0: any flow).
    uint8_t hitsForParent = 0;
    uint8_t parentFlowId = 0;

    cEdShot() = default;
    const Layout& GetLayout() const override;

protected:
    void Upgrade(uint32_t fileVersion) override;
    void Normalise() override;
};

}  // namespace qm
