// "ステータスの操作" and "ステータスの操作2": a status of a character or
// of the system, or a variable, changed by an operator with a value from a
// constant, a random number, another status or a variable; and the states
// of a character (vanish, transparency, fixed direction, flying,
// invincibility, size, moving with the view) or of the view's auto-scroll.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/running_stage.h"

namespace qm {

// `params` are the command's eighteen parameters.
void OperateStatus(RunningStage& stage, Character& self, const std::vector<int32_t>& params);
// `params` are the command's five parameters.
void OperateState(RunningStage& stage, Character& self, const std::vector<int32_t>& params);

}  // namespace qm
