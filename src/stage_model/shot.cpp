/*
 * Describes a shot's stored fields, with later fields tagged by the file version that added them,
 * and repairs shots read from files. For older files, Upgrade derives several values from other
 * fields of the same record (cancelOnCharacter from cancelOnHero, syncAutoScroll from moveType,
 * piercesBlockCharas from piercesCharacters), so it must run once those fields hold their stored
 * values. Normalise then bounds the values that are used as database, pass and faction indices.
 */
#include "stage_model/shot.h"

#include <algorithm>

#include "data/databases/databases.h"
#include "stage_model/index_repair.h"

namespace qm {

namespace {
using S = cEdShot;
}

const Layout& cEdShot::GetLayout() const {
    static const Layout layout{{
        Fixed<&S::count>("count"),
        Fixed<&S::formation>("formation"),
        Fixed<&S::formationParams>("formationParams"),
        Fixed<&S::reference>("reference", 671),
        Fixed<&S::direction>("direction"),
        Fixed<&S::aim>("aim"),
        Fixed<&S::referenceSlot>("referenceSlot", 767),
        Fixed<&S::angle>("angle"),
        Fixed<&S::anglePerClone>("anglePerClone"),
        Fixed<&S::mirrorAngle>("mirrorAngle", 158),
        Fixed<&S::spread>("spread"),
        Fixed<&S::angledLayout>("angledLayout"),
        Fixed<&S::copies>("copies"),
        Fixed<&S::offsetX>("offsetX"),
        Fixed<&S::offsetXPerClone>("offsetXPerClone"),
        Fixed<&S::offsetY>("offsetY"),
        Fixed<&S::offsetYPerClone>("offsetYPerClone"),
        Fixed<&S::mirrorOffsetX>("mirrorOffsetX"),
        Fixed<&S::mirrorOffsetY>("mirrorOffsetY"),
        Fixed<&S::graphicNumber>("graphicNumber"),
        Fixed<&S::z>("z"),
        Fixed<&S::invisible>("invisible"),
        Fixed<&S::ownerFaction>("ownerFaction"),
        Fixed<&S::faction>("faction"),
        Fixed<&S::editorValue25>("editorValue25"),
        Fixed<&S::sizeLevel>("sizeLevel"),
        Fixed<&S::editorValue27>("editorValue27"),
        Fixed<&S::moveType>("moveType"),
        Fixed<&S::moveParams>("moveParams"),
        Fixed<&S::targetSlot>("targetSlot", 767),
        Fixed<&S::syncAutoScroll>("syncAutoScroll", 211),
        Fixed<&S::speed>("speed"),
        Fixed<&S::speedPerClone>("speedPerClone"),
        Fixed<&S::accelerate>("accelerate", 213),
        Fixed<&S::acceleration>("acceleration", 213),
        Fixed<&S::accelerationPerClone>("accelerationPerClone", 213),
        Fixed<&S::range>("range"),
        Fixed<&S::rangeOn>("rangeOn"),
        Fixed<&S::rangePerClone>("rangePerClone"),
        Fixed<&S::stopAtRange>("stopAtRange"),
        Fixed<&S::lifetimeOn>("lifetimeOn"),
        Fixed<&S::lifetime>("lifetime"),
        Fixed<&S::lifetimePerClone>("lifetimePerClone"),
        Fixed<&S::passBlocks>("passBlocks"),
        Fixed<&S::piercesCharacters>("piercesCharacters"),
        Fixed<&S::piercesBlockCharas>("piercesBlockCharas", 636),
        Fixed<&S::cancelsShots>("cancelsShots"),
        Fixed<&S::cancelPriority>("cancelPriority"),
        Fixed<&S::power>("power"),
        Fixed<&S::editorValue50>("editorValue50"),
        Fixed<&S::impact>("impact"),
        Fixed<&S::hitEffect>("hitEffect"),
        Fixed<&S::itemKind>("itemKind"),
        Fixed<&S::itemNumber>("itemNumber"),
        Fixed<&S::summonMode>("summonMode"),
        Fixed<&S::cancelOnHero>("cancelOnHero"),
        Fixed<&S::cancelOnCharacter>("cancelOnCharacter", 197),
        Fixed<&S::summonPalette>("summonPalette"),
        Fixed<&S::summonIndex>("summonIndex"),
        Fixed<&S::summonFaction>("summonFaction"),
        Fixed<&S::noScore>("noScore"),
        Fixed<&S::reverseFacing>("reverseFacing"),
        Fixed<&S::hitsForParent>("hitsForParent", 762),
        Fixed<&S::parentFlowId>("parentFlowId", 762),
    }};
    return layout;
}

// For example, a version-200 shot with moveType 5 gets syncAutoScroll 1, loses all acceleration,
// takes piercesBlockCharas from piercesCharacters and has reference 0.
void cEdShot::Upgrade(uint32_t fileVersion) {
    // Shots older than 158 did not mirror their angle, even though a new shot's default may
    // differ.
    if (fileVersion < 158) mirrorAngle = 0;
    // Until these had settings of their own, characters and block
    // characters took the hero's.
    if (fileVersion < 197) cancelOnCharacter = cancelOnHero;
    // The homing movement types followed the auto-scroll before the choice
    // existed.
    if (fileVersion < 212) syncAutoScroll = moveType >= 4 && moveType <= 7 ? 1 : 0;
    // Shots older than 213 had no acceleration, so all three acceleration fields start at zero.
    if (fileVersion < 213) {
        accelerate = 0;
        acceleration = 0;
        accelerationPerClone = 0;
    }
    // Before 636, block characters were pierced exactly when other characters were.
    if (fileVersion < 636) piercesBlockCharas = piercesCharacters;
    // Before 671 there was no reference choice, so the zero value applies.
    if (fileVersion < 671) reference = 0;
}

void cEdShot::Normalise() {
    // 1 is the normal size, so a stored 0 is treated as normal.
    if (sizeLevel == 0) sizeLevel = 1;
    // A hit effect outside the Effects database becomes 0; if the type is signed, negative values
    // become 0 as well.
    ZeroUnlessBelow(hitEffect, GetDatabases().Effects().size());
    // Used as pass and faction indices, which stop at 7.
    z = std::min(z, kLastZ);
    // A faction above 7 is cut to 7; for example, 12 becomes 7.
    faction = std::min(faction, kLastFaction);
}

}  // namespace qm
