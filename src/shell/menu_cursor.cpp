/*
 * Keeps one stack of cursor frames, reached through MenuCursor: nested menus push a frame and pop
 * back to the one below. MoveGrid and MoveList update the top frame's row, column and screen
 * position from the pad. MoveGrid wraps over a grid, and MoveList scrolls a window over a longer
 * list through the caller's top index.
 */
#include "shell/menu_cursor.h"

#include <algorithm>

namespace qm {

namespace {
// An index moved by one with wrap-around over `count` entries.
int32_t Wrapped(int32_t index, int count) {
    // Any negative index gives the last entry and any index at or past count gives the first; a
    // count of 0 or less gives 0.
    if (count <= 0) return 0;
    if (index < 0) return count - 1;
    if (index >= count) return 0;
    return index;
}
}  // namespace

void cMenuCursor::Reset() { frames_.assign(1, CursorFrame{}); }

void cMenuCursor::Push(bool copy) { frames_.push_back(copy ? frames_.back() : CursorFrame{}); }

void cMenuCursor::Pop(PopMode mode) {
    // The bottom frame is never removed: with one frame left it stays, and the mode still applies
    // to it.
    const CursorFrame removed = frames_.back();
    if (frames_.size() > 1) frames_.pop_back();
    switch (mode) {
        case PopMode::kZero: frames_.back() = CursorFrame{}; break;
        case PopMode::kCopyRemoved: frames_.back() = removed; break;
        case PopMode::kKeep: break;
    }
}

void cMenuCursor::MoveGrid(const cPad& pad, int x0, int y0, int dx, int dy, int columns, int rows) {
    if (columns < 0 || rows < 0) return;
    CursorFrame& frame = Current();
    // Left beats right and up beats down, but one horizontal and one vertical move can both happen
    // in the same call.
    if (pad.directions & kDirectionLeft)
        --frame.column;
    else if (pad.directions & kDirectionRight)
        ++frame.column;
    if (pad.directions & kDirectionUp)
        --frame.row;
    else if (pad.directions & kDirectionDown)
        ++frame.row;
    frame.column = Wrapped(frame.column, columns);
    frame.row = Wrapped(frame.row, rows);
    frame.x = x0 + dx * frame.column;
    frame.y = y0 + dy * frame.row;
}

void cMenuCursor::MoveList(const cPad& pad, int32_t& top, int startY, int spacing, int x, int visible, int total,
                           bool pageKeys) {
    CursorFrame& frame = Current();
    int32_t& index = frame.row;
    // lastTop is the highest top that still fills the window, and page keeps one old row in view:
    // 10 entries with 4 visible give 6 and 3.
    const int32_t lastTop = std::max(0, total - visible);
    const int32_t page = std::max(1, visible - 1);
    if (pad.directions & kDirectionUp) {
        --index;
        if (index < top) top = index;
    } else if (pad.directions & kDirectionDown) {
        ++index;
        if (index >= top + visible) top = index - visible + 1;
    }
    // At the first page, left jumps to row 0; at the last page, right jumps to the final row.
    if (pageKeys && (pad.directions & kDirectionLeft)) {
        if (top <= 0) {
            index = 0;
        } else {
            top -= page;
            index -= page;
        }
    } else if (pageKeys && (pad.directions & kDirectionRight)) {
        if (top >= lastTop) {
            index = total - 1;
        } else {
            top += page;
            index += page;
        }
    }
    // With a total of 0, both bounds are 0, so the index becomes 0.
    index = std::clamp(index, 0, std::max(0, total - 1));
    top = std::clamp(top, 0, lastTop);
    // A row outside the window after the clamps scrolls it into view.
    if (index < top) top = index;
    // visible of 0 or less leaves top as clamped.
    if (visible > 0 && index >= top + visible) top = index - visible + 1;
    frame.x = x;
    frame.y = startY + spacing * (index - top);
}

cMenuCursor& MenuCursor() {
    static cMenuCursor cursor;
    return cursor;
}

}  // namespace qm
