// "ターゲットの設定": a character puts another (the hero, itself, the
// nearest of a faction, the first with an ID, its parent or a child, or
// one of its targets) into one of its four target slots.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/running_stage.h"

namespace qm {

// `params` are the command's sixteen parameters.
void SetTarget(RunningStage& stage, Character& self, const std::vector<int32_t>& params);

}  // namespace qm
