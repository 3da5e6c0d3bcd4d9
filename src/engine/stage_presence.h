// Step A of a sub-step: which characters are present (their appearance
// conditions), on the screen and active (near enough to the view, or woken
// by their activity group).
#pragma once

#include "engine/running_stage.h"

namespace qm {

void EvaluatePresence(RunningStage& stage);

// The character against the view on the axes its activity range selects.
bool InActivityRange(const RunningStage& stage, const Character& character);

}  // namespace qm
