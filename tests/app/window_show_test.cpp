/*
 * Checks PlanWindowShow, which turns the Window.dat placement into a plan for showing the window.
 * In these window cases, a saved placement moves the corner after clamping it into the work area
 * (-30 becomes 0). The saved size is restored only for a Direct3D window in window mode 2 whose
 * size fits the work area, so 3200 wide is dropped. Full screen ignores the file, and with no file
 * the plan is a default WindowShow.
 */
#include "app/window_show.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(WindowShow, WindowDatPlacesOnlyWindowsAndSizesOnlyTheRememberedDirect3DWindow) {
    const Rect workArea{0, 0, 1920, 1040};
    cWindowPlacement saved;
    saved.X = -30;
    saved.Y = 200;
    saved.Width = 1280;
    saved.Height = 960;
    saved.Maximized = 1;
    cWindowPlacement tooLarge = saved;
    tooLarge.Width = 3200;
    const DisplayMode window{true, 32, false, false}, fullScreen{false, 32, false, false};

    struct Case {
        const char* what;
        bool direct3D;
        int windowMode;
        DisplayMode mode;
        std::optional<cWindowPlacement> placement;
        WindowShow show;
    };
    const Case cases[] = {
        {"no file", true, 2, window, std::nullopt, {}},
        {"remembered Direct3D window", true, 2, window, saved, {true, 0, 200, true, 1280, 960, true, false}},
        {"plain window keeps its size", true, 1, window, saved, {true, 0, 200, false, 0, 0, true, false}},
        {"DirectDraw window keeps its size", false, 2, window, saved, {true, 0, 200, false, 0, 0, true, false}},
        {"a size beyond the work area is not restored", true, 2, window, tooLarge,
         {true, 0, 200, false, 0, 0, true, false}},
        {"full screen ignores the file", false, 0, fullScreen, saved, {false, 0, 0, false, 0, 0, false, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanWindowShow(c.direct3D, c.windowMode, c.mode, c.placement, workArea), c.show) << c.what;
}

}  // namespace
}  // namespace qm
