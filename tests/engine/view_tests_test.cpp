/*
 * Tests how stage rectangles in dots map onto the view: the whole-dot box a cell is drawn in,
 * whether a rectangle counts as on screen, and whether it lies outside the erase range. Each test
 * builds a View and checks one function against cases whose expected answers are written out, so a
 * changed rounding or edge rule shows as a named failing case.
 */
#include "engine/view_tests.h"

#include <gtest/gtest.h>

#include "stage_model/stage_parts.h"

namespace qm {
namespace {

// Both axes are set up alike except that x may scroll by itself; the positions are assigned after
// SetUpAxis so the checks read exactly these values.
struct View {
    ScrollAxis x, y;
    View(double atX, double atY, bool autoX = false) {
        SetUpAxis(x, kAxisX, {100, false, 0, false, 0, autoX, 10}, 1);
        SetUpAxis(y, kAxisY, {100}, 1);
        x.position = atX;
        y.position = atY;
    }
};

TEST(ScreenBox, CutsToWholeDotsApartWhileTheAxisScrollsByItself) {
    const CellPlacement cell{1000.2, 500.5, 8, 4, 32, 32};
    // Following the hero the difference is cut: trunc(399.3).
    const View follow(600.9, 320);
    // Worked: 500.5 - 320 = 180.5 cuts to 180, less the offset 4 gives 176; each far edge adds 31,
    // so a 32-dot cell covers 32 whole dots counted inclusively.
    EXPECT_EQ(ScreenBox(cell, follow.x, follow.y), (ScreenRect{399 - 8, 180 - 4, 399 - 8 + 31, 180 - 4 + 31}));
    // With auto-scroll each side is cut first: 1000 - 600.
    const View automatic(600.9, 320, true);
    // Cutting each side first gives 1000 - 600 = 400, so the result is 392 where following the
    // hero gives 391.
    EXPECT_EQ(ScreenBox(cell, automatic.x, automatic.y).x, 400 - 8);
}

TEST(IsOnScreen, TouchingTheViewCountsButTheFarEdgeDoesNot) {
    const View view(1000, 1000);
    struct Case {
        const char* name;
        DotRect rect;
        bool onScreen;
    };
    // By these cases the view covers dots 1000 to 1639 across and 1000 to 1479 down, both ends
    // included; an edge at 999.5 falls short of the first column.
    const Case cases[] = {
        {"inside", {1100, 1100, 1131, 1131}, true},
        {"right edge on the view's first column", {960, 1100, 1000, 1131}, true},
        {"just left of the view", {960, 1100, 999.5, 1131}, false},
        {"left edge on the column past the view", {1640, 1100, 1671, 1131}, false},
        {"left edge on the view's last column", {1639, 1100, 1670, 1131}, true},
        {"below the view", {1100, 1480, 1131, 1511}, false},
        {"bottom on the view's first row", {1100, 960, 1131, 1000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsOnScreen(c.rect, view.x, view.y), c.onScreen);
    }
}

TEST(IsOutsideEraseRange, ChecksOnlyTheEnabledSidesBeyondTheirMargins) {
    const View view(1000, 1000);
    cEdEraseRange leftOnly;
    leftOnly.CheckLeft = 1;
    leftOnly.MarginLeft = 2;  // 64 dots
    cEdEraseRange all;
    all.CheckAllSides(1);
    cEdEraseRange none;
    struct Case {
        const char* name;
        const cEdEraseRange* range;
        DotRect rect;
        bool outside;
    };
    // The left margin ends at 1000 - 64 = 936: a right edge at 936 is outside, and 936.9 is cut to
    // 936 first. The last three cases show that a rectangle touching the map's edge counts as
    // outside even when no side is checked.
    const Case cases[] = {
        {"on screen is never outside", &all, {1100, 1100, 1131, 1131}, false},
        {"left, inside the margin", &leftOnly, {910, 1100, 941, 1131}, false},
        {"left, right edge on the margin", &leftOnly, {905, 1100, 936, 1131}, true},
        {"left, right edge cut to the margin", &leftOnly, {905.5, 1100, 936.9, 1131}, true},
        {"right side not checked", &leftOnly, {3000, 1100, 3031, 1131}, false},
        {"right side past its margin", &all, {1672, 1100, 1703, 1131}, true},
        {"right side within its margin", &all, {1671, 1100, 1702, 1131}, false},
        {"top past its margin", &all, {1100, 900, 1131, 968}, true},
        {"bottom past its margin", &all, {1100, 1512, 1131, 1543}, true},
        {"no side checked", &none, {100, 100, 131, 131}, false},
        {"touching the map's left edge", &none, {0, 1100, 31, 1131}, true},
        {"touching the map's right edge", &none, {3800, 1100, 3839, 1131}, true},
        {"touching the map's bottom edge", &none, {1100, 3800, 1131, 3839}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsOutsideEraseRange(c.rect, *c.range, view.x, view.y), c.outside);
    }
}

}  // namespace
}  // namespace qm
