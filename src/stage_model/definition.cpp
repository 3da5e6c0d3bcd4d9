/*
 * Resets a definition's shared fields and upgrades the shot cell numbers stored by files before
 * 219.
 */
#include "stage_model/definition.h"

namespace qm {

void cEdDefinition::ClearAll(size_t groupCount) {
    Clear();
    posX = 0;
    posY = 0;
    inheritFlags.assign(groupCount, 0);
    appearConditions.clear();
}

void cEdDefinition::UpgradeShotCell(uint32_t fileVersion, uint8_t graphicKind, uint16_t& graphicNumber) {
    // Cell 5 becomes 6; anything from 118 up ends at 119.
    if (fileVersion < 219 && graphicKind == kShotSheet)
        graphicNumber = static_cast<uint16_t>(std::min(graphicNumber + 1, 119));
}

}  // namespace qm
