// The condition evaluator: variable, status, state and distance conditions
// and their all/any combination. Flows, a command's own condition list and
// the appearance of blocks, characters and items all ask it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/running_stage.h"
#include "stage_model/condition.h"

namespace qm {

enum Comparison : uint8_t {
    kEqual = 0,
    kNotEqual = 1,
    kAtLeast = 2,
    kAtMost = 3,
    kAbove = 4,
    kBelow = 5,
    kMultipleOf = 6,
    kNotMultipleOf = 7,
};

// left against right; false for a comparison outside the table.
bool Compare(int32_t comparison, int64_t left, int64_t right);

// An empty list holds; combination 0 needs every condition, 1 one of them,
// any other value nothing. `self` is the character asking (null for a
// block or item).
bool EvalConditions(RunningStage& stage, const std::vector<cEdCond>& conditions, uint8_t combination, Character* self);
bool EvalCondition(RunningStage& stage, const cEdCond& condition, Character* self);

}  // namespace qm
