// The menus the stage scene shows when play stops: the pause menu and the
// miss menu, with the game-over banner.
#pragma once

#include <cstddef>
#include <vector>

#include "data/project_settings.h"
#include "progress/progress.h"

namespace qm {

// The pause menu's entries by code: 0 quit, 1 continue, 2 retry, 3 back to
// the map. Retry and the map are offered by the mode's rules: in the story
// for a stage cleared before (each by its own switch), retry in a challenge
// cleared before; the map never outside the story.
enum PauseCode : int { kPauseQuit = 0, kPauseContinue = 1, kPauseRetry = 2, kPauseToMap = 3, kPauseEntries = 4 };
std::vector<cMenuText> PauseMenuEntries(const cProjectSettings& settings, const cProgress& progress, size_t modeGroup);

}  // namespace qm
