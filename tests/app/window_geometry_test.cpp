/*
 * Checks that ResizedClientArea gives a client area of n times 640 by 480, centred horizontally on
 * the old frame and keeping its top, then moved to lie inside the work area. For example, a frame
 * at x 600 that is 646 wide has its centre at 923, so a 1280-wide area starts at 923 - 640 = 283.
 */
#include "app/window_geometry.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(WindowGeometry, ResizesAroundTheOldCentreInsideTheWorkArea) {
    const Rect workArea{0, 0, 1920, 1080};
    struct Case {
        const char* what;
        Rect oldFrame;
        int n;
        Rect expected;
    };
    // A top of -30 becomes 0. A top of 700 plus a height of 480 passes 1080, so the area moves up
    // to 600.
    const Case cases[] = {
        {"centred on the old centre", {600, 100, 646, 509}, 2, {283, 100, 1280, 960}},
        {"pushed right from a negative left", {-400, 50, 646, 509}, 2, {0, 50, 1280, 960}},
        {"pulled back from the right edge", {1500, 50, 646, 509}, 2, {640, 50, 1280, 960}},
        {"negative top becomes 0", {600, -30, 646, 509}, 1, {603, 0, 640, 480}},
        {"moved up off the bottom", {600, 700, 646, 509}, 1, {603, 600, 640, 480}},
    };
    for (const Case& c : cases) {
        Rect got = ResizedClientArea(c.oldFrame, c.n, workArea);
        EXPECT_EQ(got.x, c.expected.x) << c.what;
        EXPECT_EQ(got.y, c.expected.y) << c.what;
        EXPECT_EQ(got.width, c.expected.width) << c.what;
        EXPECT_EQ(got.height, c.expected.height) << c.what;
    }
}

}  // namespace
}  // namespace qm
