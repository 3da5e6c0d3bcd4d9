// Jumping, as a Jump command drives it one sub-step at a time: computer
// characters take off when they can and the command ends when they stand
// again; the hero's jump may be held for height or take its height from
// the speed it runs at.
#pragma once

#include <cstdint>

#include "engine/jump_order.h"
#include "engine/running_stage.h"

namespace qm {

// Prepares an order for the stage: the take-off speed for its height.
JumpOrder MakeJumpOrder(const RunningStage& stage, int32_t kind, double height, double lowHeight,
                        int32_t upperThreshold, int32_t lowerThreshold, int32_t riseSubSteps, int32_t sound,
                        bool hero);

// One sub-step of the order. `keyHeld` is whether the key condition that
// runs the hero's held jump still holds. True when the command ends.
bool Jump(RunningStage& stage, Character& character, JumpOrder& order, bool keyHeld);

}  // namespace qm
