// Shots re-laid into 32 x 32 cells, so that shot pictures can be drawn with
// the geometry of character cells (the picture icons of stage messages).
#pragma once

#include "gfx/surface.h"

namespace qm {

inline constexpr int kShotRows = 30;
inline constexpr int kShotColumns = 4;

// Fills `cells` with palette number 0 and copies the two 16 x 16 frames of
// every shot of `sheet` (shot column c, row r at (32c, 16r) and
// (32c + 16, 16r)) into the middle of the 32 x 32 cells at (64c, 32r) and
// (64c + 32, 32r). Shot n's first frame is then the cell at
// (64 x (n div 30), 32 x (n mod 30)). Clears the surface's lost mark.
void LayShotCells(DDSURFACEDATA* cells, DDSURFACEDATA* sheet);

// Builds both re-laid surfaces of the fixed table (63 from the shot sheet,
// 64 from its mirrored copy): when a stage is set up, and again when
// either was lost.
void BuildShotCells();
bool ShotCellsLost();

}  // namespace qm
