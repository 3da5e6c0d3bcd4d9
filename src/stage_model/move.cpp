/*
 * Describes which movement fields are stored, and upgrades records from older files. A number
 * after a field's name matches the version below which Upgrade gives that field its old value.
 * Several fields default to nonzero values in the class, mirrorAngle being one, so older files
 * need these explicit zeros.
 */
#include "stage_model/move.h"

namespace qm {

namespace {
using M = cEdMove;
}

const Layout& cEdMove::GetLayout() const {
    static const Layout layout{{
        Fixed<&M::moveMode>("moveMode"),
        Fixed<&M::direction>("direction"),
        Fixed<&M::angle>("angle"),
        Fixed<&M::anglePerClone>("anglePerClone"),
        Fixed<&M::mirrorAngle>("mirrorAngle", 158),
        Fixed<&M::useX>("useX"),
        Fixed<&M::useY>("useY"),
        Fixed<&M::targetXBlocks>("targetXBlocks"),
        Fixed<&M::targetYBlocks>("targetYBlocks"),
        Fixed<&M::targetXDots>("targetXDots"),
        Fixed<&M::targetYDots>("targetYDots"),
        Fixed<&M::coordMode>("coordMode"),
        Fixed<&M::timeFromDistance>("timeFromDistance"),
        Fixed<&M::noMoveX>("noMoveX"),
        Fixed<&M::noMoveY>("noMoveY"),
        Fixed<&M::mirrorX>("mirrorX"),
        Fixed<&M::mirrorY>("mirrorY"),
        Fixed<&M::reverseOnTurn>("reverseOnTurn"),
        Fixed<&M::stopOnArrival>("stopOnArrival"),
        Fixed<&M::keepFacing>("keepFacing", 162),
        Fixed<&M::timingMode>("timingMode"),
        Fixed<&M::speed>("speed"),
        Fixed<&M::speedPerClone>("speedPerClone"),
        Fixed<&M::distance>("distance"),
        Fixed<&M::distancePerClone>("distancePerClone"),
        Fixed<&M::distanceUnit>("distanceUnit", 159),
        Fixed<&M::radius>("radius"),
        Fixed<&M::radiusPerClone>("radiusPerClone"),
        Fixed<&M::accelerate>("accelerate"),
        Fixed<&M::maxSpeed>("maxSpeed"),
        Fixed<&M::brake>("brake"),
        Fixed<&M::animeKind>("animeKind", 162),
        Fixed<&M::targetSlot>("targetSlot", 767),
    }};
    return layout;
}

// Each check looks at the file version on its own, so a very old file passes through every step in
// turn.
void cEdMove::Upgrade(uint32_t fileVersion) {
    // Moves older than these fields behaved as their zero values do.
    if (fileVersion < 158) mirrorAngle = 0;
    // 0 keeps the distance in hbl, as moves were before this field existed.
    if (fileVersion < 159) distanceUnit = 0;
    // This has to come before the remap of 1 to 2: files older than 162 get animeKind 0 here, so
    // the remap touches only files from 162 to 829.
    if (fileVersion < 162) {
        keepFacing = 0;
        animeKind = 0;
    }
    // "Standing" was inserted as 1 in 830; the old 1 is now 2.
    if (fileVersion < 830 && animeKind == 1) animeKind = 2;
}

}  // namespace qm
