// The executors of the movement and turning commands, one sub-step each.
#pragma once

#include "engine/running_stage.h"
#include "stage_model/command.h"

namespace qm {

class cEdMove;

// Aims once on its first step, along a direction or at a point named by its coordinate mode.
void LinearMove(RunningStage& stage, Character& character, const cEdMove& move, RunningCommand& running);
// Walkers only: walks ahead and turns at floor edges or off block characters.
void GroundTurnMove(RunningStage& stage, Character& character, const cEdMove& move, RunningCommand& running);
void CircleMove(RunningStage& stage, Character& character, const cEdMove& move, RunningCommand& running);
void ChargeMove(RunningStage& stage, Character& character, const cEdMove& move, RunningCommand& running);
// Re-aims at the target every step, with an optional lag.
void HomingMove(RunningStage& stage, Character& character, const cEdMove& move, RunningCommand& running);
void OffscreenAvoidMove(RunningStage& stage, Character& character, const cEdMove& move, RunningCommand& running);
// Clears every velocity and marks the movement disabled.
void DisableMove(Character& character);
// Sets the facing from its parameter, at most once per frame.
void Turn(RunningStage& stage, Character& character, const cCmd& command);

}  // namespace qm
