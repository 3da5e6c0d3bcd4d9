// The stage's background layers: tiled pictures or plain colours behind the
// blocks or in front of everything drawn with them, each scrolling with
// the view at its own rate and, when it is set to, by itself.
#pragma once

#include "engine/running_stage.h"

namespace qm {

// The layers of one side in list order. The back side covers the screen:
// its first layer is copied whole, and palette colour 16 shows where no
// layer is shown at all.
void DrawBackgrounds(RunningStage& stage, bool front);
// Moves the self-scrolling layers on by a frame, wrapping at their
// pictures' sizes.
void AdvanceBackgrounds(RunningStage& stage);

}  // namespace qm
