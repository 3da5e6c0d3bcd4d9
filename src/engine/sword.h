// Swords: a sword command swings a sword, a shot that does not fly but is
// placed by its owner every sub-step, steps through the frames of its sword
// type and ends after the last, or when its owner is gone.
#pragma once

#include "engine/running_stage.h"

namespace qm {

// The sword command's first step: its sound and the sword. A sword type
// outside the database counts as type 0; a type without frames (or no
// sword types at all) swings nothing.
void SwingSword(RunningStage& stage, Character& owner, const cCmd& command);
// One sub-step of a sword in place of a shot's flight; false when it ends.
bool StepSword(RunningStage& stage, Shot& sword);
// The frame a sword shows; null when its type is gone.
const cDbSwordFrame* SwordFrameOf(const RunningStage& stage, const Shot& sword);

}  // namespace qm
