// The views of the game in progress that several screens show: the list of
// story save slots and one category of a stage's rankings.
#pragma once

#include <cstdint>

#include "gfx/surface.h"
#include "progress/progress_files.h"
#include "progress/ranking.h"

namespace qm {

inline constexpr int kSlotListWidth = 320;

// `rows` slots from `top` in a framed box 320 wide at (x, y), a line
// between rows: the slot's number and, when it holds a save, the save
// time.
void DrawSlotList(DDSURFACEDATA* target, int x, int y, int top, int rows, const SlotList& slots);

// The used places of ranking category `category` in a framed box below its
// title; `markedPlace` (0-19, or -1) gets the new-place mark. With
// `switchHint` the box says how to show another category. `english`
// chooses the title's language.
void DrawRanking(DDSURFACEDATA* target, int x, int y, int category, const cRanking& ranking, int markedPlace,
                 bool switchHint, bool english);

}  // namespace qm
