/*
 * Checks ClipCopy and ClipRect against a 640 x 480 target. ClipCopy takes a CopyRects (destination
 * x, y, width and height, then source position and size), cuts it to both the target and a 64 x 64
 * source, and carries each cut over to the other rectangle through the scale between them; a
 * negative source width mirrors the copy, and a false return means nothing is left to draw. Each
 * table entry pairs an input with the exact rectangles expected, or nullopt for a refused copy.
 */
#include "gfx/clip.h"

#include <gtest/gtest.h>

#include <optional>

namespace qm {
namespace {

// Compares all eight fields, so a whole clip result can be matched against the table in one
// expectation.
bool operator==(const CopyRects& a, const CopyRects& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.srcX == b.srcX &&
           a.srcY == b.srcY && a.srcWidth == b.srcWidth && a.srcHeight == b.srcHeight;
}

struct ClipCase {
    const char* what;
    CopyRects in;
    std::optional<CopyRects> out;
};

// Target 640 x 480, source 64 x 64.
const ClipCase kClipCases[] = {
    {"inside", {10, 20, 32, 16, 8, 4, 32, 16}, CopyRects{10, 20, 32, 16, 8, 4, 32, 16}},
    {"left edge moves the source start", {-10, 0, 32, 32, 0, 0, 32, 32}, CopyRects{0, 0, 22, 32, 10, 0, 22, 32}},
    {"top edge", {0, -5, 32, 32, 0, 0, 32, 32}, CopyRects{0, 0, 32, 27, 0, 5, 32, 27}},
    {"right and bottom edges cut", {630, 470, 32, 32, 0, 0, 32, 32}, CopyRects{630, 470, 10, 10, 0, 0, 10, 10}},
    {"negative source start keeps pixels in place", {100, 0, 20, 8, -5, 0, 20, 8},
     CopyRects{105, 0, 15, 8, 0, 0, 15, 8}},
    {"source beyond its right edge", {0, 0, 32, 8, 50, 0, 32, 8}, CopyRects{0, 0, 14, 8, 50, 0, 14, 8}},
    {"mirrored run cut at the destination start", {-8, 0, 32, 8, 32, 0, -32, 8},
     CopyRects{0, 0, 24, 8, 24, 0, -24, 8}},
    {"mirrored run cut at the destination end", {620, 0, 32, 8, 32, 0, -32, 8},
     CopyRects{620, 0, 20, 8, 32, 0, -20, 8}},
    {"mirrored run reaching below source column 0", {0, 0, 32, 8, 16, 0, -32, 8},
     CopyRects{0, 0, 16, 8, 16, 0, -16, 8}},
    {"doubled copy converts the cut by the scale, rounded down", {-11, 0, 64, 8, 0, 0, 32, 8},
     CopyRects{0, 0, 53, 8, 5, 0, 27, 8}},
    {"zero width", {0, 0, 0, 8, 0, 0, 0, 8}, std::nullopt},
    {"negative height", {0, 0, 8, -1, 0, 0, 8, -1}, std::nullopt},
    {"zero source width", {0, 0, 8, 8, 0, 0, 0, 8}, std::nullopt},
    {"wholly right of the target", {640, 0, 8, 8, 0, 0, 8, 8}, std::nullopt},
    {"wholly left of the source", {0, 0, 8, 8, -8, 0, 8, 8}, std::nullopt},
    {"a shrunk copy keeps the source pixel still partly shown", {-63, 0, 64, 8, 0, 0, 1, 8},
     CopyRects{0, 0, 1, 8, 0, 0, 1, 8}},
};

TEST(ClipCopy, CutsEachSideAndCarriesTheCutToTheOther) {
    for (const ClipCase& c : kClipCases) {
        CopyRects rects = c.in;
        // Worked cuts: the doubled copy loses 11 target pixels on the left, 11/2 = 5 source pixels
        // rounded down, leaving 53 and 27; a mirrored copy starting at source column 32 and cut by
        // 8 at the target start begins at column 24 instead.
        bool kept = ClipCopy(rects, 640, 480, 64, 64);
        ASSERT_EQ(kept, c.out.has_value()) << c.what;
        if (kept) {
            EXPECT_TRUE(rects == *c.out) << c.what;
        }
    }
}

TEST(ClipRect, KeepsThePartInsideTheSurface) {
    int x = -4, y = 470, width = 20, height = 20;
    ASSERT_TRUE(ClipRect(x, y, width, height, 640, 480));
    // x -4 is cut to 0, taking 4 off the width; the bottom edge at 480 leaves 10 of the 20 rows
    // from y 470.
    EXPECT_EQ((std::vector<int>{x, y, width, height}), (std::vector<int>{0, 470, 16, 10}));
    x = 640;
    y = 0;
    width = height = 4;
    EXPECT_FALSE(ClipRect(x, y, width, height, 640, 480));
    x = y = 0;
    width = 0;
    // Both a rectangle wholly outside the surface and an empty one return false.
    EXPECT_FALSE(ClipRect(x, y, width, height, 640, 480));
}

}  // namespace
}  // namespace qm
