// Where objects stand against the view: their place on the screen, whether
// they can be seen, and whether they have gone far enough beyond the
// screen to be erased.
#pragma once

#include <cstdint>

#include "engine/scroll_axis.h"

namespace qm {

class cEdEraseRange;

// An object's rectangle in stage dots; right and bottom are its last dots.
struct DotRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct ScreenRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t right = 0;  // last column of the cell
    int32_t bottom = 0;
    bool operator==(const ScreenRect&) const = default;
};

// Where a graphic cell of `cellWidth` x `cellHeight` dots is drawn when the
// object's box lies `offsetX`, `offsetY` dots inside the cell.
struct CellPlacement {
    double left = 0;  // the box's top-left corner, stage dots
    double top = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
};

ScreenRect ScreenBox(const CellPlacement& cell, const ScrollAxis& scrollX, const ScrollAxis& scrollY);
bool IsOnScreen(const DotRect& rect, const ScrollAxis& scrollX, const ScrollAxis& scrollY);
// False for an object on the screen. True once the object lies beyond a
// checked side by more than its margin, or touches the edge of the block map.
bool IsOutsideEraseRange(const DotRect& rect, const cEdEraseRange& range, const ScrollAxis& scrollX,
                         const ScrollAxis& scrollY);

}  // namespace qm
