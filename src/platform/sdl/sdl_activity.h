// Whether the game counts as the active application. Normally that is input
// focus. A server without a window manager (a bare X server, as on test
// machines) may never report focus at all; until focus has been seen once, a
// shown window that is not minimised counts as active so that the game runs.
#pragma once

namespace qm {

struct WindowActivity {
    bool hasFocus = false;
    bool focusEverReported = false;
    bool shown = false;
    bool minimised = false;
};

bool CountsAsActive(const WindowActivity& activity);

}  // namespace qm
