// "ワープ": the acting character moves at once by a direction and distance
// (from itself or from a target) or to coordinates relative to itself, to
// the stage or to the screen. A place outside the scroll limits, or in a
// block or block character for one that does not fly through blocks,
// leaves it where it was.
#pragma once

#include <cstdint>

#include "engine/running_stage.h"

namespace qm {

// `inputDirection` is the direction entry held when the flow started.
void Warp(RunningStage& stage, Character& character, const cCmd& command, int32_t inputDirection);

}  // namespace qm
