// What the stage shows over its picture: the status bar with its five
// items, the remaining time and the notice at the bottom of the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/project_settings_items.h"
#include "engine/running_stage.h"

namespace qm {

// A shown status item and its place on the bar.
struct StatusPlace {
    size_t role = 0;  // StatusItemRole
    int32_t x = 0;
    int32_t width = 0;
};

// The shown items from left to right, spread over the bar with equal gaps.
std::vector<StatusPlace> LayOutStatusBar(const std::vector<cStatusItem>& items);

// The bar, when the stage shows it and any item is shown.
void DrawStatusBar(RunningStage& stage);
// The seconds left, when the stage has a time limit; in play, the warning
// sound once a second while they are few.
void DrawRemainingTime(RunningStage& stage, bool inPlay);
// A text centred at the bottom of the screen (CP932, counted in bytes).
void DrawNotice(const std::string& text);

}  // namespace qm
