// Graphics of the stage: where one is found (the sheet of its kind and the
// cell of its number, column and facing) and how a cell or a mark is copied
// onto the screen. Character sheets and dedicated images face left; their
// mirrored copies, at the same cell coordinates, face right.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "data/databases/bitmap.h"
#include "gfx/display.h"
#include "gfx/surface.h"
#include "gfx/texture_stage.h"
#include "stage_model/definition.h"

namespace qm {

inline constexpr int32_t kCellDots = 32;

struct GraphicRequest {
    uint8_t kind = kCharaSheet;
    int32_t number = 0;
    // Character sheets and dedicated images: the cell column (the base
    // column and the animation cell). Items and shots: the frame, 0 or 1.
    int32_t column = 0;
    bool facingRight = false;
    // The sheet's system-memory copy, where the sheet has one.
    bool systemCopy = false;
};

// A square source cell.
struct GraphicCell {
    DDSURFACEDATA* sheet = nullptr;
    int32_t x = 0, y = 0;
    int32_t size = kCellDots;
};

// The cell, or nothing when the request names no picture: a character
// sheet beyond the eighth, a negative column, a dedicated image that is
// not in the list, or a sheet that is not loaded.
std::optional<GraphicCell> LookUpGraphic(const GraphicRequest& request, std::span<const cDbBitmap> dedicatedImages);

// The cell size in blocks of a dedicated image: its own when it sets one
// (at least 1), else 1.
int32_t DedicatedCellBlocks(const cDbBitmap& entry);

// The cell's top-left `sourceWidth` x `sourceHeight` copied onto the
// rectangle with the colour key, stretched when the sizes differ and
// tinted with `tint` when one is given.
void CopyCell(DDSURFACEDATA* target, int x, int y, int width, int height, const GraphicCell& cell, int sourceWidth,
              int sourceHeight, const ColourBlend* tint = nullptr);
// Mark `mark` of the mark sheet over the square at (x, y), stretched from
// its 32 x 32 cell to `size`.
void DrawMark(DDSURFACEDATA* target, int x, int y, int size, int32_t mark);

}  // namespace qm
