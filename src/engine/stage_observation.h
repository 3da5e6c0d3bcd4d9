// The running stage seen from outside: a hash of its whole state, to tell
// two runs apart frame by frame, and one line of JSON per frame for the
// trace (--trace, --state-hash).
#pragma once

#include <cstdint>
#include <string>

#include "engine/running_stage.h"

namespace qm {

// Every field that decides how play goes on: the stage's counters and
// requests, the random state, the view, the clock, the variables, the
// score and lives, and every character's state in list order.
uint64_t StateHash(const RunningStage& stage);

// The hash as the trace and the state-hash lines print it.
std::string HashText(uint64_t hash);

// One JSON object: the frame, the scene's phase, the hash, the view, the
// time, score and lives, the sounds asked for in the frame, and every
// character (the hero first).
std::string TraceLine(const RunningStage& stage, int phase);

}  // namespace qm
