// The banners drawn over the stage picture from the word image: the replay,
// stage-number and ready banners of the stage start, the stage-clear banner
// that slides in, and the game-over banner.
#pragma once

#include <cstdint>

namespace qm {

enum class ReadyBanner { kNone, kReplay, kStageNumber, kReady };

// The banner of the stage start; the stage number beside its banner.
void DrawReadyBanner(ReadyBanner banner, int32_t stageNumber);
// The clear banner at `counter` (rising by 4 a frame): split into bands
// that close in until 96, whole from then on.
void DrawClearBanner(int32_t counter);
void DrawGameOverBanner();

}  // namespace qm
