/*
 * Moves a hero's status between the stage's hero and the heroes stored in the game record, group
 * by group. The groups are those of the project's carry-over flags. StoreCarried copies out every
 * group the project carries and marks it in CarriedGroups as holding a value. ApplyCarried copies
 * back only groups that are both carried by the project and marked in the record. ForgetCarried
 * clears marks after a miss, so a later ApplyCarried leaves those parts as the stage set them up.
 * CopyGroup is the single mapping from group number to fields, shared by storing and restoring.
 */
#include "progress/progress_carry.h"

#include "data/project_settings.h"

namespace qm {

namespace {
// Copies carry-over group `group` from one hero to another.
void CopyGroup(size_t group, const cCarriedHero& from, cCarriedHero& to) {
    // Groups 11, 12 and 22 to 24 are the carried stage values; the others are character fields. A
    // group can move several fields together, such as group 10 with sight shape and sight. Numbers
    // with no case copy nothing.
    switch (group) {
    case 0:
        to.graphicNumber = from.graphicNumber;
        to.graphicKind = from.graphicKind;
        to.graphicImage = from.graphicImage;
        break;
    case 1: to.baseAnimeSet = from.baseAnimeSet; break;
    case 2: to.z = from.z; break;
    case 3: to.transparent = from.transparent; break;
    case 4:  // the running character effect, started again at the next stage
        to.appearEffect = from.appearEffect;
        to.appearEffectParam1 = from.appearEffectParam1;
        to.appearEffectParam2 = from.appearEffectParam2;
        break;
    case 5: to.directionFixed = from.directionFixed; break;
    case 6: to.flying = from.flying; break;
    case 7: to.invincible = from.invincible; break;
    case 8: to.sizeLevel = from.sizeLevel; break;
    case 9: to.syncAutoScroll = from.syncAutoScroll; break;
    case 10:
        to.sightShape = from.sightShape;
        to.sight = from.sight;
        break;
    case 11: to.CarriedHp = from.CarriedHp; break;
    case 12: to.CarriedSp = from.CarriedSp; break;
    case 13: to.maxHitPoints = from.maxHitPoints; break;
    case 14: to.maxSkillPoints = from.maxSkillPoints; break;
    case 15: to.hitRangeMode = from.hitRangeMode; break;
    case 16: to.attackPower = from.attackPower; break;
    case 17: to.impactPower = from.impactPower; break;
    case 18: to.defence = from.defence; break;
    case 19: to.impactResistance = from.impactResistance; break;
    case 20: to.stopping = from.stopping; break;
    case 21: to.flows = from.flows; break;
    case 22: to.CarriedTime = from.CarriedTime; break;
    case 23: to.CarriedLives = from.CarriedLives; break;
    case 24: to.CarriedMusic = from.CarriedMusic; break;
    default: break;
    }
}

// The project's flag of `group` in `flags`, and the record's in `carried`;
// lists too short for the group hold nothing.
bool IsSet(const std::vector<uint8_t>& flags, size_t group) { return group < flags.size() && flags[group] != 0; }
// This overload reads the record's marks. A list shorter than the group reads as "no value", so
// old or damaged lists are never indexed past their end.
bool IsSet(const std::vector<int32_t>& carried, size_t group) {
    return group < carried.size() && carried[group] != 0;
}
}  // namespace

void StoreCarried(cProgress& progress, size_t hero, const cCarriedHero& current) {
    const std::vector<uint8_t>& carried = ProjectSettings().CarryOverFlags;
    progress.HasCarriedStatus = 1;
    // Grows the stored heroes so index `hero` exists. For example, hero 2 in a one-hero list gives
    // three entries, the new ones default.
    if (progress.CarriedHeroes.size() <= hero) progress.CarriedHeroes.resize(hero + 1);
    if (progress.CarriedGroups.size() < kCarryOverGroupCount) progress.CarriedGroups.resize(kCarryOverGroupCount, 0);
    // Groups the project does not carry keep whatever value and mark they had from earlier.
    for (size_t group = 0; group < kCarryOverGroupCount; ++group) {
        if (!IsSet(carried, group)) continue;
        CopyGroup(group, current, progress.CarriedHeroes[hero]);
        progress.CarriedGroups[group] = 1;
    }
}

void ApplyCarried(const cProgress& progress, size_t hero, cCarriedHero& target) {
    // Returns with `target` untouched when nothing has been stored yet or the hero index has no
    // stored entry.
    if (progress.HasCarriedStatus == 0 || hero >= progress.CarriedHeroes.size()) return;
    const std::vector<uint8_t>& carried = ProjectSettings().CarryOverFlags;
    const cCarriedHero& stored = progress.CarriedHeroes[hero];
    for (size_t group = 0; group < kCarryOverGroupCount; ++group) {
        if (!IsSet(carried, group) || !IsSet(progress.CarriedGroups, group)) continue;
        CopyGroup(group, stored, target);
        // Only after group 0 (the graphic) is copied: a stored graphic number 0 is replaced by 1.
        if (group == 0 && target.graphicNumber == 0) target.graphicNumber = 1;
    }
}

// Clears only the marks in CarriedGroups. The stored values stay in CarriedHeroes but are no
// longer applied. Forget flags shorter than the group list leave the remaining groups marked.
void ForgetCarried(cProgress& progress) {
    const std::vector<uint8_t>& forget = ProjectSettings().ForgetOnMissFlags;
    for (size_t group = 0; group < progress.CarriedGroups.size(); ++group)
        if (IsSet(forget, group)) progress.CarriedGroups[group] = 0;
}

}  // namespace qm
