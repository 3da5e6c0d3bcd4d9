/*
 * Handles an item definition's stored layout, its reset to the palette's "none" entry, its version
 * upgrade, its inheritance and its repairs. The constructor resets to the "none" entry. After a
 * read, Upgrade corrects old graphic cells, ApplyInheritance copies whole field groups from a
 * palette entry through CopyGroup, and Normalise repairs values that later code uses as indices.
 * The overload taking the palette sources also checks where the inheritance comes from.
 */
#include "stage_model/item.h"

#include <algorithm>

#include "data/databases/databases.h"
#include "stage_model/flow.h"
#include "stage_model/index_repair.h"

namespace qm {

namespace {
using I = cEdItem;

// Group numbers 0 to 12 match kItemInheritGroups. A group copies all the fields that belong
// together; for instance, group 1 copies the appear conditions along with how they combine and
// latch. Any other number copies nothing.
void CopyGroup(cEdItem& item, const cEdItem& source, size_t group) {
    switch (group) {
    case 0: item.name = source.name; break;
    case 1:
        item.appearConditions = source.appearConditions;
        item.appearCombination = source.appearCombination;
        item.appearLatch = source.appearLatch;
        break;
    case 2: item.editorValue1 = source.editorValue1; break;
    case 3: item.editorValue2 = source.editorValue2; break;
    case 4:
        item.graphicNumber = source.graphicNumber;
        item.graphicKind = source.graphicKind;
        item.graphicImage = source.graphicImage;
        break;
    case 5: item.z = source.z; break;
    case 6: item.invisible = source.invisible; break;
    case 7:
        item.markDisplay = source.markDisplay;
        item.markNumber = source.markNumber;
        break;
    case 8: item.sizeLevel = source.sizeLevel; break;
    case 9: item.takeMode = source.takeMode; break;
    case 10: item.showOnTake = source.showOnTake; break;
    case 11: item.sound = source.sound; break;
    case 12: item.commands = source.commands; break;
    default: break;
    }
}
}  // namespace

cEdItem::cEdItem() { ResetAsNone(); }

const Layout& cEdItem::GetLayout() const {
    static const Layout layout{{
        Fixed<&I::inheritFrom>("inheritFrom"),
        Fixed<&I::inheritIndex>("inheritIndex"),
        Text<&I::name>("name"),
        Fixed<&I::appearCombination>("appearCombination"),
        Fixed<&I::appearLatch>("appearLatch"),
        Fixed<&I::editorValue1>("editorValue1"),
        Fixed<&I::editorValue2>("editorValue2"),
        Fixed<&I::graphicNumber>("graphicNumber"),
        Fixed<&I::graphicKind>("graphicKind"),
        Fixed<&I::graphicImage>("graphicImage"),
        Fixed<&I::z>("z"),
        Fixed<&I::invisible>("invisible"),
        Fixed<&I::markDisplay>("markDisplay"),
        Fixed<&I::markNumber>("markNumber"),
        Fixed<&I::showOnTake>("showOnTake"),
        Fixed<&I::takeMode>("takeMode"),
        Fixed<&I::sizeLevel>("sizeLevel"),
        Fixed<&I::sound>("sound"),
        NestedFixed<&I::posX>("posX"),
        NestedFixed<&I::posY>("posY"),
        ByteArray<&I::inheritFlags>("inheritFlags"),
        RecordList<&I::appearConditions>("appearConditions"),
        RecordList<&I::commands>("commands"),
    }};
    return layout;
}

// After the groups are cleared, the nonzero defaults are set: a graphic from the item sheet, its
// picture shown on take, normal size and drawing pass 6.
void cEdItem::ResetAsNone() {
    ClearAll(kItemInheritGroups);
    commands.clear();
    graphicKind = kItemSheet;
    graphicNumber = 0;
    showOnTake = 1;
    sizeLevel = 1;
    z = 6;
}

void cEdItem::Upgrade(uint32_t fileVersion) { UpgradeShotCell(fileVersion, graphicKind, graphicNumber); }

void cEdItem::ApplyInheritance(const PaletteSources& sources) {
    InheritGroups(*this, sources, kItemInheritGroups, CopyGroup);
}

void cEdItem::Normalise() {
    // 1 is the normal size, so a stored 0 is treated as normal.
    if (sizeLevel == 0) sizeLevel = 1;
    // A sound number past the Sound database's end becomes 0, meaning none.
    ZeroUnlessBelow(sound, GetDatabases().Sounds().size());
    // A pass above 7 is cut to 7; for example, 9 becomes 7.
    z = std::min(z, kLastZ);
    for (cCmd& command : commands) command.Normalise();
}

void cEdItem::Normalise(const PaletteSources& sources) {
    // The repairs that need no palette run first, then the inheritance source is checked against
    // the palettes.
    Normalise();
    CheckInheritanceSource(*this, sources);
}

void cEdItem::RemoveTestPlayFlows() {
    // The item has no flow list of its own; only those nested in its commands are filtered.
    for (cCmd& command : commands) qm::RemoveTestPlayFlows(command.flows);
}

}  // namespace qm
