// "消滅": characters or shots of a faction (on the screen or anywhere), or
// the acting character's own shots and the characters it summoned, their
// summons, and their shots.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/running_stage.h"

namespace qm {

// Summons are followed this many generations deep.
constexpr int32_t kMostVanishGenerations = 1000;

// `params` are the command's three parameters.
void Vanish(RunningStage& stage, Character& self, const std::vector<int32_t>& params);

}  // namespace qm
