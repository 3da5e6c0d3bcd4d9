/*
 * Turns a graphic request into a sheet and a square cell, and copies cells and marks onto a target
 * surface. Block, item, character and mark sheets number their cells down columns of 15, with
 * 32-dot cells. Shots use their own row count, and dedicated images take their cell size from
 * their database entry. Any request that cannot be placed yields nothing, and callers then skip
 * the picture.
 */
#include "stage_draw/graphic_lookup.h"

#include <algorithm>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/images/fixed_surfaces.h"
#include "gfx/images/shot_cells.h"
#include "gfx/images/stage_images.h"

namespace qm {

namespace {
constexpr int32_t kRowsPerColumn = 15;  // cells are numbered down the columns
constexpr int32_t kShotRowsPerColumn = kShotRows;
// A dedicated image is 16 blocks wide.
constexpr int32_t kDedicatedWidthBlocks = 16;

// Any column, negative or not, maps to frame 0 or 1. For example, -3 gives (-1 + 2) % 2 = 1.
int32_t FrameOf(int32_t column) { return ((column % 2) + 2) % 2; }

std::optional<GraphicCell> OnSheet(int sheetIndex, int32_t x, int32_t y, int32_t size = kCellDots) {
    DDSURFACEDATA* sheet = FixedSurfaceAt(sheetIndex);
    // A sheet that is not loaded gives no cell rather than a null sheet.
    if (!sheet) return std::nullopt;
    return GraphicCell{sheet, x, y, size};
}
}  // namespace

int32_t DedicatedCellBlocks(const cDbBitmap& entry) { return std::max(1, entry.CellWidthInBlocks()); }

std::optional<GraphicCell> LookUpGraphic(const GraphicRequest& r, std::span<const cDbBitmap> dedicatedImages) {
    if (r.number < 0) return std::nullopt;
    // Number 37 lies in sheet column 2, row 7.
    const int32_t sheetColumn = r.number / kRowsPerColumn;
    const int32_t row = r.number % kRowsPerColumn;
    switch (r.kind) {
        case kBlockSheet:
            return OnSheet(r.systemCopy ? fixed::kBlockSheetCopy : fixed::kBlockSheet, kCellDots * sheetColumn,
                           kCellDots * row);
        case kCharaSheet: {
            // Numbers from 120 on would run past the eighth sheet into the
            // shot sheet.
            if (sheetColumn >= kCharacterSheets || r.column < 0) return std::nullopt;
            const int first = r.systemCopy ? fixed::kCharacterSheetCopy1 : fixed::kCharacterSheet1;
            // Character sheets come in pairs, left-facing then mirrored. Number 37 facing right
            // takes sheet first + 5, with x from the requested column and y at 7 * 32.
            return OnSheet(first + 2 * sheetColumn + (r.facingRight ? 1 : 0), kCellDots * r.column, kCellDots * row);
        }
        case kItemSheet:
            return OnSheet(r.systemCopy ? fixed::kItemSheetCopy : fixed::kItemSheet,
                           2 * kCellDots * sheetColumn + kCellDots * FrameOf(r.column), kCellDots * row);
        case kShotSheet:
            // Shots follow the same two-frame layout on their own cells, with the mirrored cells
            // used for facing right.
            return OnSheet(r.facingRight ? fixed::kShotCellsMirrored : fixed::kShotCells,
                           2 * kCellDots * (r.number / kShotRowsPerColumn) + kCellDots * FrameOf(r.column),
                           kCellDots * (r.number % kShotRowsPerColumn));
        case kDedicatedBitmap: {
            // Entry 0 is "none"; an entry the images were not built for
            // shows nothing rather than failing the stage.
            if (r.number < 1 || static_cast<size_t>(r.number) >= dedicatedImages.size() ||
                static_cast<size_t>(r.number) > StageImages().DedicatedCount() || r.column < 0)
                return std::nullopt;
            const int32_t blocks = DedicatedCellBlocks(dedicatedImages[static_cast<size_t>(r.number)]);
            const int32_t size = kCellDots * blocks;
            // Cells fill 16-block rows. With 2-block cells there are 8 per row of 64 dots, so
            // column 10 is at x 128, y 64. With 3-block cells there are 5 per row, and with cells
            // wider than 16 blocks there is 1.
            const int32_t columns = std::max(1, kDedicatedWidthBlocks / blocks);
            DDSURFACEDATA* image = StageImages().Dedicated(r.number, r.facingRight, r.systemCopy);
            return GraphicCell{image, size * (r.column % columns), size * (r.column / columns), size};
        }
        default: return std::nullopt;
    }
}

void CopyCell(DDSURFACEDATA* target, int x, int y, int width, int height, const GraphicCell& cell, int sourceWidth,
              int sourceHeight, const ColourBlend* tint) {
    // A tint always blends, scaling if the sizes differ. Otherwise equal sizes copy directly and
    // different sizes stretch.
    if (tint) {
        DDBltBlend(target, x, y, width, height, cell.sheet, cell.x, cell.y, sourceWidth, sourceHeight, true, *tint);
    } else if (width == sourceWidth && height == sourceHeight) {
        DDBlt(target, x, y, width, height, cell.sheet, cell.x, cell.y, true);
    } else {
        DDBltStretch(target, x, y, width, height, cell.sheet, cell.x, cell.y, sourceWidth, sourceHeight, true);
    }
}

void DrawMark(DDSURFACEDATA* target, int x, int y, int size, int32_t mark) {
    if (mark < 0) return;
    DDSURFACEDATA* marks = FixedSurfaceAt(fixed::kMarkSheet);
    // Mark numbers follow the same 15-per-column layout of 32-dot cells.
    CopyCell(target, x, y, size, size,
             GraphicCell{marks, kCellDots * (mark / kRowsPerColumn), kCellDots * (mark % kRowsPerColumn)}, kCellDots,
             kCellDots);
}

}  // namespace qm
