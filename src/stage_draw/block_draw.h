// The blocks under the view: the 21 x 16 cells the screen can show, those
// behind the objects or those in front of them.
#pragma once

#include "engine/running_stage.h"
#include "stage_draw/stage_draw.h"

namespace qm {

void DrawBlocks(RunningStage& stage, StageDrawState& state, bool front);

}  // namespace qm
