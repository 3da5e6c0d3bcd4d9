// A character's own motion in a sub-step: the action step that runs its
// flows, the horizontal and vertical moves with their bounds, gravity,
// riding block characters, the decay of knock-back, and jumping.
#pragma once

#include <cstdint>

#include "engine/running_stage.h"

namespace qm {

// The start of a character's turn: its base velocity, the marks of the
// sub-step, its flows. True when it reports death: its hit points ran out
// or its removal was asked for.
bool ActionStep(RunningStage& stage, Character& character, bool dying);
MoveResult MoveHorizontal(RunningStage& stage, Character& character);
void ApplyGravity(RunningStage& stage, Character& character);
MoveResult MoveVertical(RunningStage& stage, Character& character);
// Knock-back speeds shrink towards 0 at the end of the character's turn.
void DecayImpact(RunningStage& stage, Character& character);
// A rider moves with the block character it stands on.
void Ride(RunningStage& stage, Character& character);

// After a change of x (y): the bounds, the right (bottom) edge, the map
// columns (rows) and the hit boxes; the view follows the hero.
void OnXChanged(RunningStage& stage, Character& character);
void OnYChanged(RunningStage& stage, Character& character);

// The vertical speed that rises `heightHbl` half-blocks under the stage's
// gravity (negative: up), the hero's scaled when the project says so.
double JumpSpeed(const RunningStage& stage, double heightHbl, bool hero);
// Sub-steps from the take-off at `speed` to the top of the jump.
double SubStepsToTop(const RunningStage& stage, double speed);

}  // namespace qm
