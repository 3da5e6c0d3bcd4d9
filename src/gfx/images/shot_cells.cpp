/*
 * Re-lays the shot frames of the normal and mirrored shot sheets into centred 32 x 32 cells of two
 * fixed surfaces, and tells whether either of those has been lost and needs laying again.
 */
#include "gfx/images/shot_cells.h"

#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/images/fixed_surfaces.h"

namespace qm {

namespace {
constexpr int kShotFrame = 16;
constexpr int kCell = 32;
// (32 - 16) / 2 = 8 pixels in from each cell edge.
constexpr int kCentring = (kCell - kShotFrame) / 2;
}  // namespace

void LayShotCells(DDSURFACEDATA* cells, DDSURFACEDATA* sheet) {
    if (!cells || !sheet) return;
    DDFill(cells, 0);
    // Shot column 1, row 2, frame 1: source (48, 32) goes to (104, 72).
    for (int row = 0; row < kShotRows; ++row)
        for (int column = 0; column < kShotColumns; ++column)
            for (int frame = 0; frame < 2; ++frame)
                DDBlt(cells, 2 * kCell * column + kCell * frame + kCentring, kCell * row + kCentring, kShotFrame,
                      kShotFrame, sheet, 2 * kShotFrame * column + kShotFrame * frame, kShotFrame * row, true);
    cells->bLost = false;
}

void BuildShotCells() {
    LayShotCells(FixedSurfaceAt(fixed::kShotCells), FixedSurfaceAt(fixed::kShotSheet));
    LayShotCells(FixedSurfaceAt(fixed::kShotCellsMirrored), FixedSurfaceAt(fixed::kShotSheetMirrored));
}

bool ShotCellsLost() {
    for (int index : {fixed::kShotCells, fixed::kShotCellsMirrored}) {
        const DDSURFACEDATA* cells = FixedSurfaceAt(index);
        // A surface absent from the fixed table does not count as lost.
        if (cells && cells->bLost) return true;
    }
    return false;
}

}  // namespace qm
