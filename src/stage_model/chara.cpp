/*
 * Defines the character palette entry, used for the hero and for computer characters: its stored
 * layout, its "none" entry, upgrades of older files and the repairs after a read. Upgrade inserts
 * inheritance groups and resets values by file version, so older flag lists line up with the
 * current 37-group table. Normalise clamps values against the databases and limits, removes blank
 * flows, and its palette overload also checks the inheritance source. RemoveTestPlayFlows hands
 * the flows to the shared flow filter.
 */
#include "stage_model/chara.h"

#include <algorithm>

#include "data/databases/databases.h"
#include "stage_model/index_repair.h"

namespace qm {

namespace {
using C = cEdChara;

// A group inserted into the table at `at` by a later version: the list is
// made whole, the later flags move up one (the last drops off) and the new
// group is inherited, as it was part of a neighbouring group before.
void InsertInheritedGroup(std::vector<uint8_t>& flags, size_t at) {
    // Resizing first pads or truncates the list to 37, so inserting at `at` is in range and
    // pop_back brings the count back to 37. For example, 35 flags become 37, then 38 with the new
    // 1, then 37.
    flags.resize(kCharaInheritGroups, 0);
    flags.insert(flags.begin() + static_cast<std::ptrdiff_t>(at), 1);
    flags.pop_back();
}
}  // namespace

// ResetAsNone sets carriedItem to 0, so the constructor sets -1 afterwards and a new definition
// carries nothing.
cEdChara::cEdChara() {
    ResetAsNone();
    carriedItem = -1;
}

const Layout& cEdChara::GetLayout() const {
    // The second argument on some fields matches the version where Upgrade stops resetting them.
    // For hitRangeMode, the 201 here matches Upgrade's "<= 200".
    static const Layout layout{{
        Fixed<&C::inheritFrom>("inheritFrom"),
        Fixed<&C::inheritIndex>("inheritIndex"),
        Text<&C::name>("name"),
        Fixed<&C::appearCombination>("appearCombination"),
        Fixed<&C::appearLatch>("appearLatch"),
        Fixed<&C::facing>("facing"),
        Fixed<&C::copyCount>("copyCount"),
        Fixed<&C::copyOffsetX>("copyOffsetX"),
        Fixed<&C::copyStepX>("copyStepX"),
        Fixed<&C::copyOffsetY>("copyOffsetY"),
        Fixed<&C::copyStepY>("copyStepY"),
        Fixed<&C::copyMirrorX>("copyMirrorX"),
        Fixed<&C::copyMirrorY>("copyMirrorY"),
        Fixed<&C::graphicNumber>("graphicNumber"),
        Fixed<&C::graphicKind>("graphicKind"),
        Fixed<&C::graphicImage>("graphicImage"),
        Fixed<&C::baseAnimeSet>("baseAnimeSet"),
        Fixed<&C::z>("z"),
        Fixed<&C::transparent>("transparent"),
        Fixed<&C::appearEffect>("appearEffect"),
        Fixed<&C::appearEffectParam1>("appearEffectParam1", 196),
        Fixed<&C::appearEffectParam2>("appearEffectParam2"),
        Fixed<&C::defeatEffect>("defeatEffect"),
        Fixed<&C::defeatEffectParam>("defeatEffectParam", 196),
        Fixed<&C::markDisplay>("markDisplay"),
        Fixed<&C::mark>("mark"),
        Fixed<&C::isComputer>("isComputer"),
        Fixed<&C::playerNumber>("playerNumber"),
        Fixed<&C::faction>("faction"),
        Fixed<&C::charaId>("charaId"),
        Fixed<&C::flying>("flying"),
        Fixed<&C::directionFixed>("directionFixed"),
        Fixed<&C::invincible>("invincible"),
        Fixed<&C::colourIndex>("colourIndex", 285),
        Fixed<&C::isBlockCharacter>("isBlockCharacter"),
        Fixed<&C::sizeLevel>("sizeLevel"),
        Fixed<&C::syncAutoScroll>("syncAutoScroll", 210),
        Fixed<&C::sightShape>("sightShape"),
        Fixed<&C::sight>("sight"),
        Fixed<&C::maxHitPoints>("maxHitPoints"),
        Fixed<&C::maxSkillPoints>("maxSkillPoints"),
        Fixed<&C::stopping>("stopping"),
        Fixed<&C::hitRangeMode>("hitRangeMode", 201),
        Fixed<&C::attackPower>("attackPower"),
        Fixed<&C::impactPower>("impactPower"),
        Fixed<&C::hitEffect>("hitEffect"),
        Fixed<&C::defence>("defence", 168),
        Fixed<&C::impactResistance>("impactResistance"),
        Fixed<&C::scoreOnDefeat>("scoreOnDefeat"),
        Fixed<&C::editorValue>("editorValue"),
        Fixed<&C::activeGroupOn>("activeGroupOn"),
        Fixed<&C::activeGroup>("activeGroup"),
        Fixed<&C::activeRange>("activeRange"),
        Fixed<&C::activeRule>("activeRule"),
        NestedFixed<&C::posX>("posX"),
        NestedFixed<&C::posY>("posY"),
        NestedFixed<&C::carriedItem>("carriedItem"),
        ByteArray<&C::inheritFlags>("inheritFlags"),
        RecordList<&C::appearConditions>("appearConditions"),
        RecordList<&C::flows>("flows"),
    }};
    return layout;
}

// The none entry is a computer character of faction 1 on drawing pass 3, with 10 HP, no graphic,
// size level 1 and no flows; fields not set here are left as ClearAll leaves them.
void cEdChara::ResetAsNone() {
    carriedItem = 0;
    ClearAll(kCharaInheritGroups);
    flows.clear();
    isComputer = 1;
    faction = 1;
    z = 3;
    appearEffectParam2 = 1;
    maxHitPoints = 10;
    defence = 0;
    graphicKind = kCharaSheet;
    graphicNumber = 0;
    sizeLevel = 1;
    stopping = 10;
    directionFixed = 1;
    editorValue = 1;
}

// The steps run oldest version first, and each insertion works on the list the one before left.
// For a file before 168, groups 27, 24 and 21 are inserted in that order.
void cEdChara::Upgrade(uint32_t fileVersion) {
    UpgradeShotCell(fileVersion, graphicKind, graphicNumber);
    // Each new setting got an inheritance group of its own, inserted where
    // the table now has it.
    if (fileVersion < 168) {
        defence = 0;
        InsertInheritedGroup(inheritFlags, 27);
    }
    if (fileVersion < 196) {
        appearEffectParam1 = 0;
        defeatEffectParam = 0;
    }
    if (fileVersion <= 200) {
        hitRangeMode = 0;
        InsertInheritedGroup(inheritFlags, 24);
    }
    // The shot-against-character range was inserted as 2.
    if (fileVersion < 206 && hitRangeMode > 1) ++hitRangeMode;
    if (fileVersion < 210) {
        syncAutoScroll = 0;
        InsertInheritedGroup(inheritFlags, 21);
    }
    // Files before 285 get colour slot 1.
    if (fileVersion < 285) colourIndex = 1;
}

void cEdChara::Normalise() {
    const Databases& databases = GetDatabases();
    // An out-of-range dedicated bitmap falls back to 1, not 0, because graphicNumber 0 means no
    // character.
    if (graphicKind == kDedicatedBitmap && graphicNumber >= databases.Bitmaps().size()) graphicNumber = 1;
    if (sizeLevel == 0) sizeLevel = 1;
    ZeroUnlessBelow(baseAnimeSet, databases.AnimeSets().size());
    ZeroUnlessBelow(appearEffect, databases.CharaEffects().size());
    ZeroUnlessBelow(defeatEffect, databases.CharaEffects().size());
    ZeroUnlessBelow(hitEffect, databases.Effects().size());
    // Faction and drawing pass are clamped to their last values rather than zeroed.
    faction = std::min(faction, kLastFaction);
    z = std::min(z, kLastZ);
    // The hero is never a block and never copied.
    if (isComputer == 0) {
        isBlockCharacter = 0;
        copyCount = 0;
    }
    // Flows are normalised before blank ones are erased, so a flow that normalising leaves blank
    // is removed too.
    for (cEdFlow& flow : flows) flow.Normalise();
    std::erase_if(flows, [](const cEdFlow& flow) { return flow.IsBlank(); });
}

void cEdChara::Normalise(const PaletteSources& sources) {
    Normalise();
    CheckInheritanceSource(*this, sources);
}

// Calls the namespace-level function on this character's flows; the qualification keeps this
// member from calling itself.
void cEdChara::RemoveTestPlayFlows() { qm::RemoveTestPlayFlows(flows); }

}  // namespace qm
