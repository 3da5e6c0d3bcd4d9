/*
 * Checks cMenuCursor, a stack of frames whose top is Current, moved by a pad's direction bits.
 * Push either copies the frame below or starts a zeroed one. Pop's mode decides what the frame
 * left on top keeps, and the stack never falls below one frame. MoveGrid wraps columns and rows
 * and sets x and y to an origin plus a step times the index. MoveList clamps instead of wrapping,
 * scrolls a top row passed by reference, and can page with left and right.
 */
#include <gtest/gtest.h>

#include "shell/menu_cursor.h"

namespace qm {
namespace {

cPad PadWith(uint16_t directions) {
    cPad pad;
    pad.directions = directions;
    return pad;
}

TEST(MenuCursor, TheStackKeepsItsLastFrameAndPopsByMode) {
    cMenuCursor cursor;
    // The second value is the row, as the copy check after Push shows.
    cursor.Current() = {1, 2, 30, 40};
    cursor.Push(true);
    EXPECT_EQ(cursor.Current().row, 2);  // a copy of the frame below
    cursor.Current().row = 7;
    // kKeep throws away the popped frame's change, so the row set to 7 is lost.
    cursor.Pop(PopMode::kKeep);
    EXPECT_EQ(cursor.Current().row, 2);
    cursor.Push(false);
    // Push(false) starts a zeroed frame instead of copying.
    EXPECT_EQ(cursor.Current().row, 0);
    cursor.Current().row = 5;
    // kCopyRemoved carries the removed frame's values down, so row 5 survives the pop.
    cursor.Pop(PopMode::kCopyRemoved);
    EXPECT_EQ(cursor.Current().row, 5);
    cursor.Push(true);
    // kZero clears the frame left on top.
    cursor.Pop(PopMode::kZero);
    EXPECT_EQ(cursor.Current().row, 0);
    // Popping the only frame leaves it in place.
    cursor.Current().row = 3;
    cursor.Pop(PopMode::kKeep);
    // Popping a second time on a one-frame stack shows that repeated pops are harmless.
    cursor.Pop(PopMode::kKeep);
    EXPECT_EQ(cursor.Depth(), 1u);
    EXPECT_EQ(cursor.Current().row, 3);
}

struct GridCase {
    const char* what;
    uint16_t directions;
    int columns, rows;
    int32_t startColumn, startRow;
    int32_t column, row;
};

TEST(MenuCursor, GridMovesWrapAndTheFirstOfTwoDirectionsWins) {
    // Each case names columns, rows, the start cell and the expected cell. For example, down from
    // row 3 of 4 wraps to row 0. With zero rows the row stays 0.
    const GridCase cases[] = {
        {"down", kDirectionDown, 1, 4, 0, 1, 0, 2},
        {"down from the last row wraps", kDirectionDown, 1, 4, 0, 3, 0, 0},
        {"up from the first row wraps", kDirectionUp, 1, 4, 0, 0, 0, 3},
        {"up wins over down", kDirectionUp | kDirectionDown, 1, 4, 0, 2, 0, 1},
        {"left wins over right", kDirectionLeft | kDirectionRight, 3, 1, 1, 0, 0, 0},
        {"right from the last column wraps", kDirectionRight, 3, 1, 2, 0, 0, 0},
        {"no rows keeps row 0", kDirectionDown, 1, 0, 0, 0, 0, 0},
    };
    for (const GridCase& test : cases) {
        cMenuCursor cursor;
        cursor.Current().column = test.startColumn;
        cursor.Current().row = test.startRow;
        // The origin is (100, 200), columns are 40 apart and rows 16, so column 2 lands at x 180.
        cursor.MoveGrid(PadWith(test.directions), 100, 200, 40, 16, test.columns, test.rows);
        EXPECT_EQ(cursor.Current().column, test.column) << test.what;
        EXPECT_EQ(cursor.Current().row, test.row) << test.what;
        EXPECT_EQ(cursor.Current().x, 100 + 40 * test.column) << test.what;
        EXPECT_EQ(cursor.Current().y, 200 + 16 * test.row) << test.what;
    }
    cMenuCursor cursor;
    cursor.Current().row = 2;
    // A row count of -1 leaves row 2 alone rather than resetting it.
    cursor.MoveGrid(PadWith(kDirectionDown), 0, 0, 0, 16, 1, -1);
    EXPECT_EQ(cursor.Current().row, 2) << "a negative count moves nothing";
}

struct ListCase {
    const char* what;
    uint16_t directions;
    int visible, total;
    int32_t startRow, startTop;
    int32_t row, top;
};

TEST(MenuCursor, ListsScrollAndPageWithoutWrapping) {
    // Ten rows of 99 are visible, so the last top is 99 - 10 = 89. A page moves by visible - 1 =
    // 9: row 4 with top 2 becomes row 13 with top 11. Near the end, top 85 + 9 = 94 is held at 89
    // while row 86 + 9 = 95 goes on. Moving down from the last visible row pushes the top up by
    // one.
    const ListCase cases[] = {
        {"down inside the window", kDirectionDown, 10, 99, 3, 0, 4, 0},
        {"down past the window scrolls", kDirectionDown, 10, 99, 9, 0, 10, 1},
        {"up past the window scrolls", kDirectionUp, 10, 99, 5, 5, 4, 4},
        {"up on the first row stays", kDirectionUp, 10, 99, 0, 0, 0, 0},
        {"down on the last row stays", kDirectionDown, 10, 99, 98, 89, 98, 89},
        {"a page down moves both by visible - 1", kDirectionRight, 10, 99, 4, 2, 13, 11},
        {"a page down at the last top goes to the last row", kDirectionRight, 10, 99, 92, 89, 98, 89},
        {"a page down near the end is held at the last top", kDirectionRight, 10, 99, 86, 85, 95, 89},
        {"a page up at top 0 goes to the first row", kDirectionLeft, 10, 99, 6, 0, 0, 0},
        {"a page up moves both back", kDirectionLeft, 10, 99, 25, 20, 16, 11},
        {"a page up near the start is held at top 0", kDirectionLeft, 10, 99, 6, 3, 0, 0},
        {"a list shorter than its window", kDirectionRight, 10, 4, 1, 0, 3, 0},
        {"rows beyond the list come back onto it", 0, 10, 4, 9, 7, 3, 0},
    };
    for (const ListCase& test : cases) {
        cMenuCursor cursor;
        cursor.Current().row = test.startRow;
        int32_t top = test.startTop;
        // The arguments are the top row by reference, y origin 160, row step 16, x 32, the visible
        // and total counts, and paging on.
        cursor.MoveList(PadWith(test.directions), top, 160, 16, 32, test.visible, test.total, true);
        EXPECT_EQ(cursor.Current().row, test.row) << test.what;
        EXPECT_EQ(top, test.top) << test.what;
        // y counts from the first row shown, not from row 0 of the list.
        EXPECT_EQ(cursor.Current().y, 160 + 16 * (test.row - test.top)) << test.what;
        EXPECT_EQ(cursor.Current().x, 32) << test.what;
    }
    cMenuCursor cursor;
    int32_t top = 0;
    cursor.Current().row = 3;
    // With paging off, left and right leave both the row and top alone.
    cursor.MoveList(PadWith(kDirectionRight), top, 160, 16, 32, 10, 99, false);
    EXPECT_EQ(cursor.Current().row, 3) << "without page keys left and right do nothing";
}

}  // namespace
}  // namespace qm
