// Moves that aim: at a point in two dimensions (flyers) or along x
// (walkers), with the view's auto-scroll taken into account, and the
// arrival that places the mover on its point.
#pragma once

#include "engine/running_stage.h"

namespace qm {

class cEdMove;

// Aims the command's velocity (running.speed) from the mover's cell centre
// at `point`; `target` is the character the point belongs to, or null.
void AimAt(RunningStage& stage, Character& mover, const cEdMove& move, RunningCommand& running, AimPoint point,
           const Character* target);
// The same along x only, for a walker.
void AimAlongX(RunningStage& stage, Character& mover, const cEdMove& move, RunningCommand& running, AimPoint point,
               const Character* target);

// The velocity (vx, vy) of `speed` that meets a point (dx, dy) away which
// moves with the view at (scrollX, scrollY) per sub-step. False when there
// is no such velocity; vx and vy are then left as they were.
bool SolveIntercept(double dx, double dy, double speed, double scrollX, double scrollY, double& vx, double& vy);

// Puts the character's cell centre on the point; the command stops moving it.
void ArriveAt(RunningStage& stage, Character& character, RunningCommand& running, AimPoint point);

}  // namespace qm
