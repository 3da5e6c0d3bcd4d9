#include "engine/view_tests.h"

#include <cmath>

#include "stage_model/stage_parts.h"

namespace qm {

namespace {
// While an axis scrolls by itself the view moves by fractions of a dot, so
// the object and the view are cut to whole dots apart; that keeps an object
// moving with the view from jittering against it.
int32_t ScreenStart(double start, const ScrollAxis& axis, int32_t offset) {
    if (axis.autoScroll != 0) {
        return static_cast<int32_t>(std::trunc(start)) - static_cast<int32_t>(std::trunc(axis.position)) - offset;
    }
    return static_cast<int32_t>(std::trunc(start - axis.position)) - offset;
}

// Margins come from the stage file: a damaged one must not overflow.
int32_t MarginDots(int32_t blocks) {
    constexpr int32_t kLargestMargin = 1 << 20;
    return (blocks < 0 ? 0 : blocks > kLargestMargin ? kLargestMargin : blocks) * kBlockDots;
}

int32_t Whole(double value) { return static_cast<int32_t>(std::trunc(value)); }
}  // namespace

ScreenRect ScreenBox(const CellPlacement& cell, const ScrollAxis& scrollX, const ScrollAxis& scrollY) {
    ScreenRect rect;
    rect.x = ScreenStart(cell.left, scrollX, cell.offsetX);
    rect.y = ScreenStart(cell.top, scrollY, cell.offsetY);
    rect.right = rect.x + cell.cellWidth - 1;
    rect.bottom = rect.y + cell.cellHeight - 1;
    return rect;
}

bool IsOnScreen(const DotRect& rect, const ScrollAxis& scrollX, const ScrollAxis& scrollY) {
    return rect.right >= scrollX.position && scrollX.position + kScreenWidth > rect.left &&
           rect.bottom >= scrollY.position && scrollY.position + kScreenHeight > rect.top;
}

bool IsOutsideEraseRange(const DotRect& rect, const cEdEraseRange& range, const ScrollAxis& scrollX,
                         const ScrollAxis& scrollY) {
    if (IsOnScreen(rect, scrollX, scrollY)) return false;
    const int32_t left = Whole(rect.left), top = Whole(rect.top);
    const int32_t right = Whole(rect.right), bottom = Whole(rect.bottom);
    const int32_t viewX = Whole(scrollX.position), viewY = Whole(scrollY.position);
    if (range.CheckLeft != 0 && viewX - MarginDots(range.MarginLeft) >= right) return true;
    if (range.CheckRight != 0 && viewX + MarginDots(range.MarginRight) + kScreenWidth <= left) return true;
    if (range.CheckTop != 0 && viewY - MarginDots(range.MarginTop) >= bottom) return true;
    if (range.CheckBottom != 0 && viewY + MarginDots(range.MarginBottom) + kScreenHeight <= top) return true;
    return left <= 0 || right >= scrollX.mapSizeDots - 1 || top <= 0 || bottom >= scrollY.mapSizeDots - 1;
}

}  // namespace qm
