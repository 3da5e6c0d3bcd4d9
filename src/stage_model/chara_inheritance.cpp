// The inheritance groups of a character: which settings each flag takes
// from the source.
#include "stage_model/chara.h"

namespace qm {

namespace {
// Copies one inheritance group from the source s into c. The group number is the flag's index in
// inheritFlags. Some groups move several fields at once, so related settings always come from the
// same definition: the appearance conditions with their combination and latch, or one axis's copy
// offset, step and mirror. A number with no case copies nothing.
void CopyGroup(cEdChara& c, const cEdChara& s, size_t group) {
    switch (group) {
    case 0: c.name = s.name; break;
    case 1:
        c.isComputer = s.isComputer;
        c.playerNumber = s.playerNumber;
        break;
    case 2: c.faction = s.faction; break;
    case 3: c.charaId = s.charaId; break;
    case 4:
        c.appearConditions = s.appearConditions;
        c.appearCombination = s.appearCombination;
        c.appearLatch = s.appearLatch;
        break;
    case 5: c.facing = s.facing; break;
    case 6: c.copyCount = s.copyCount; break;
    case 7:
        c.copyOffsetX = s.copyOffsetX;
        c.copyStepX = s.copyStepX;
        c.copyMirrorX = s.copyMirrorX;
        break;
    case 8:
        c.copyOffsetY = s.copyOffsetY;
        c.copyStepY = s.copyStepY;
        c.copyMirrorY = s.copyMirrorY;
        break;
    case 9:
        // Number, kind and image travel together, so an inherited graphic number is never paired
        // with this character's own sheet kind.
        c.graphicNumber = s.graphicNumber;
        c.graphicKind = s.graphicKind;
        c.graphicImage = s.graphicImage;
        break;
    case 10: c.baseAnimeSet = s.baseAnimeSet; break;
    case 11: c.z = s.z; break;
    case 12: c.transparent = s.transparent; break;
    case 13:
        c.appearEffect = s.appearEffect;
        c.appearEffectParam1 = s.appearEffectParam1;
        c.appearEffectParam2 = s.appearEffectParam2;
        break;
    case 14:
        c.defeatEffect = s.defeatEffect;
        c.defeatEffectParam = s.defeatEffectParam;
        break;
    case 15:
        c.markDisplay = s.markDisplay;
        c.mark = s.mark;
        break;
    case 16: c.directionFixed = s.directionFixed; break;
    case 17: c.flying = s.flying; break;
    case 18:
        c.invincible = s.invincible;
        c.colourIndex = s.colourIndex;
        break;
    case 19: c.isBlockCharacter = s.isBlockCharacter; break;
    case 20: c.sizeLevel = s.sizeLevel; break;
    case 21: c.syncAutoScroll = s.syncAutoScroll; break;
    case 22:
        c.sightShape = s.sightShape;
        c.sight = s.sight;
        break;
    case 23: c.maxHitPoints = s.maxHitPoints; break;
    case 24: c.maxSkillPoints = s.maxSkillPoints; break;
    case 25: c.hitRangeMode = s.hitRangeMode; break;
    case 26: c.attackPower = s.attackPower; break;
    case 27: c.impactPower = s.impactPower; break;
    case 28: c.hitEffect = s.hitEffect; break;
    case 29: c.defence = s.defence; break;
    case 30: c.impactResistance = s.impactResistance; break;
    case 31: c.stopping = s.stopping; break;
    case 32:
        c.activeRange = s.activeRange;
        c.activeRule = s.activeRule;
        break;
    case 33:
        c.activeGroupOn = s.activeGroupOn;
        c.activeGroup = s.activeGroup;
        break;
    case 34: c.scoreOnDefeat = s.scoreOnDefeat; break;
    case 35: c.editorValue = s.editorValue; break;
    // Group 36 replaces the whole flow list, not single flows.
    case 36: c.flows = s.flows; break;
    default: break;
    }
}
}  // namespace

// Takes the flagged groups from the inheritance source. InheritGroups stops at the shorter of
// inheritFlags and kCharaInheritGroups, and does nothing when the source is null or is the
// character itself. For example, with flag 7 set, copyOffsetX, copyStepX and copyMirrorX come from
// the source and every other field stays.
void cEdChara::ApplyInheritance(const PaletteSources& sources) {
    InheritGroups(*this, sources, kCharaInheritGroups, CopyGroup);
}

}  // namespace qm
