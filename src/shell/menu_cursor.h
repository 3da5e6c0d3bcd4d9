// The menu cursor every menu shares: a stack of frames, the top one
// current. A menu that opens a sub-menu pushes a frame and pops it on the
// way back, so the outer menu finds its row again.
#pragma once

#include <cstdint>
#include <vector>

#include "input/pad.h"

namespace qm {

struct CursorFrame {
    int32_t column = 0;
    int32_t row = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// What Pop leaves in the frame that becomes current.
enum class PopMode { kZero = 0, kKeep = 1, kCopyRemoved = 2 };

class cMenuCursor {
public:
    cMenuCursor() { Reset(); }

    // Exactly one frame, zeroed.
    void Reset();
    // A new frame on top: a copy of the current one, or zeroed.
    void Push(bool copy);
    // Removes the top frame. The last frame always stays: popping it only
    // applies the mode to it.
    void Pop(PopMode mode);

    // Left and right move the column (left wins), up and down the row (up
    // wins), each wrapping at its ends; the position follows as
    // x0 + dx * column, y0 + dy * row. Nothing for a negative count; a
    // count of 0 keeps the index at 0.
    void MoveGrid(const cPad& pad, int x0, int y0, int dx, int dy, int columns, int rows);
    // A list of `total` rows of which `visible` show from `top`: up and
    // down move one row without wrapping, scrolling `top` along; with page
    // keys right and left move a page. The row is kept in the list, top in
    // 0 .. total - visible; y = startY + spacing * (row - top), x = x.
    void MoveList(const cPad& pad, int32_t& top, int startY, int spacing, int x, int visible, int total,
                  bool pageKeys);

    CursorFrame& Current() { return frames_.back(); }
    const CursorFrame& Current() const { return frames_.back(); }
    size_t Depth() const { return frames_.size(); }

private:
    std::vector<CursorFrame> frames_;
};

// The cursor of the running game.
cMenuCursor& MenuCursor();

}  // namespace qm
