// Attacks: shots of different groups cancel each other, then shots and
// swords hit the characters of other factions.
#pragma once

#include "engine/running_stage.h"

namespace qm {

// On the sub-steps that resolve attacks: cancelling, then hits. kClear or
// kMiss when a hit ends the frame (a death that clears, the hero lost, an
// item the shot carried).
StepResult ResolveShotHits(RunningStage& stage);

}  // namespace qm
