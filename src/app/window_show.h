// How the window is shown once the display exists: where Window.dat last
// left it, at its remembered size for a sizable window, maximised, or full
// screen.
#pragma once

#include <cstdint>
#include <optional>

#include "app/display_decision.h"
#include "app/window_file.h"
#include "platform/port.h"

namespace qm {

struct WindowShow {
    bool move = false;  // to the outer top-left corner x, y
    int x = 0, y = 0;
    bool resize = false;  // to a client area of width x height
    int width = 0, height = 0;
    bool maximised = false;
    bool fullScreen = false;

    bool operator==(const WindowShow&) const = default;
};

// Window.dat counts only for a window ("WindowMode" not 0); its size only
// for the remembered sizable Direct3D window, and only when it fits the work
// area. A full-screen display fills the screen.
WindowShow PlanWindowShow(bool direct3D, int32_t windowModeSetting, const DisplayMode& mode,
                          std::optional<cWindowPlacement> placement, const Rect& workArea);

}  // namespace qm
