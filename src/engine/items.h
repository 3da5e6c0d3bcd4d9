// Giving the hero an item: the same procedure serves items touched, item
// floors, defeated characters' items and items carried by shots.
#pragma once

#include "engine/running_stage.h"

namespace qm {

// The item's sound and commands on the hero. kClear or kMiss when the
// commands clear the stage or empty the hero's hit points.
StepResult GiveItem(RunningStage& stage, const cEdItem& item, Character& hero);
// The item a block gives the hero standing on it (an item floor or a
// spring that carries one), from the palette the block names.
StepResult GiveBlockItem(RunningStage& stage, Character& hero, const cEdBlock& block);

}  // namespace qm
