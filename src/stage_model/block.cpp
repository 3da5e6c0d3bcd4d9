/*
 * Defines the block palette entry: its stored layout, its reset to the "none" entry, inheritance
 * of groups of fields from another palette entry, and the repairs run after a read. CopyGroup maps
 * each inheritance group number to the fields that group covers, and it is handed to
 * InheritGroups. The Normalise overload without palettes fixes values on their own. The one with
 * PaletteSources also checks the inheritance source and the item floor against the palettes.
 */
#include "stage_model/block.h"

#include <algorithm>

#include "stage_model/index_repair.h"
#include "stage_model/item.h"

namespace qm {

namespace {
using B = cEdBlock;

// Group numbers run from 0 to 10, matching kBlockInheritGroups, and a larger number copies
// nothing. Fields that belong together, such as the three appear settings, always move as one
// group.
void CopyGroup(cEdBlock& block, const cEdBlock& source, size_t group) {
    switch (group) {
    case 0: block.name = source.name; break;
    case 1:
        block.appearConditions = source.appearConditions;
        block.appearCombination = source.appearCombination;
        block.appearLatch = source.appearLatch;
        break;
    case 2:
        block.graphicNumber = source.graphicNumber;
        block.graphicKind = source.graphicKind;
        block.graphicImage = source.graphicImage;
        break;
    case 3: block.drawInFront = source.drawInFront; break;
    case 4: block.invisible = source.invisible; break;
    case 5:
        block.markDisplay = source.markDisplay;
        block.markNumber = source.markNumber;
        break;
    case 6: block.collision = source.collision; break;
    case 7: block.passFaction = source.passFaction; break;
    case 8:
        block.effect = source.effect;
        block.effectValue = source.effectValue;
        break;
    case 9:
        block.itemKind = source.itemKind;
        block.itemNumber = source.itemNumber;
        break;
    case 10: block.summonProof = source.summonProof; break;
    default: break;
    }
}
}  // namespace

cEdBlock::cEdBlock() { ResetAsNone(); }

const Layout& cEdBlock::GetLayout() const {
    // Built once on the first call and shared by every block; each entry names a stored field and
    // its kind.
    static const Layout layout{{
        Fixed<&B::inheritFrom>("inheritFrom"),
        Fixed<&B::inheritIndex>("inheritIndex"),
        Text<&B::name>("name"),
        Fixed<&B::appearCombination>("appearCombination"),
        Fixed<&B::appearLatch>("appearLatch"),
        Fixed<&B::graphicNumber>("graphicNumber"),
        Fixed<&B::graphicKind>("graphicKind"),
        Fixed<&B::graphicImage>("graphicImage"),
        Fixed<&B::drawInFront>("drawInFront"),
        Fixed<&B::invisible>("invisible"),
        Fixed<&B::markDisplay>("markDisplay"),
        Fixed<&B::markNumber>("markNumber"),
        Fixed<&B::collision>("collision"),
        Fixed<&B::passFaction>("passFaction"),
        Fixed<&B::effect>("effect"),
        Fixed<&B::effectValue>("effectValue"),
        Fixed<&B::itemKind>("itemKind"),
        Fixed<&B::itemNumber>("itemNumber"),
        Fixed<&B::summonProof>("summonProof"),
        NestedFixed<&B::posX>("posX"),
        NestedFixed<&B::posY>("posY"),
        ByteArray<&B::inheritFlags>("inheritFlags"),
        RecordList<&B::appearConditions>("appearConditions"),
    }};
    return layout;
}

void cEdBlock::ResetAsNone() {
    // After all 11 groups are cleared, the none entry is made solid with no passing faction and no
    // graphic.
    ClearAll(kBlockInheritGroups);
    collision = 1;
    passFaction = kNoPassFaction;
    graphicNumber = 0;
}

// Blocks need only the shot-cell upgrade, which may adjust graphicKind and graphicNumber by file
// version.
void cEdBlock::Upgrade(uint32_t fileVersion) { UpgradeShotCell(fileVersion, graphicKind, graphicNumber); }

void cEdBlock::ApplyInheritance(const PaletteSources& sources) {
    InheritGroups(*this, sources, kBlockInheritGroups, CopyGroup);
}

void cEdBlock::Normalise() {
    // An empty cell: nothing to collide with and nothing to protect.
    if (graphicNumber == 0) {
        collision = 0;
        summonProof = 0;
    }
    // A faction above kLastFaction is pulled down to it, while 255 (no faction) is left as it is.
    if (passFaction != kNoPassFaction) passFaction = std::min(passFaction, kLastFaction);
}

void cEdBlock::Normalise(const PaletteSources& sources) {
    Normalise();
    CheckInheritanceSource(*this, sources);
    // A null list leaves the item floor as it is. An index past the list's end clears the floor,
    // for example itemNumber 7 with 5 items.
    const std::vector<cEdItem>* items = sources.ListOf<cEdItem>(itemKind);
    if (items && itemNumber >= items->size()) {
        itemKind = kNoPalette;
        itemNumber = 0;
    }
}

}  // namespace qm
