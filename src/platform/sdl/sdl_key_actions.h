// What a key press means to the game window. Keys pressed with Alt are
// system keys, as on the desktop the game was made for: they never reach the
// game as key-down messages. A few of them stand in for the size entries of
// that desktop's window menu and for its full-screen switch.
#pragma once

#include <cstdint>

#include "platform/port.h"

namespace qm {

struct KeyPress {
    uint8_t virtualKey = 0;  // 0 = a key without a virtual key
    bool altHeld = false;
    bool controlOrGuiHeld = false;  // Ctrl+Alt is AltGr on many layouts: not a system key
    bool repeat = false;
};

struct WindowMode {
    bool fullscreen = false;
    Rect workArea;
};

struct KeyAction {
    enum Kind { None, KeyDown, ResizeCommand, ToggleFullscreen };
    Kind kind = None;
    // KeyDown: the virtual key (Shift, Control or Alt for either side);
    // ResizeCommand: the size factor 1-5.
    uint32_t value = 0;
};

// Alt+1 .. Alt+5 ask for a client area of 100 % .. 500 %, offered only in a
// window and only when the work area holds that size (the window menu listed
// no larger entries). Alt+Enter switches full screen. Held shortcuts do not
// repeat; ordinary keys repeat as key-down messages do.
KeyAction KeyActionFor(const KeyPress& press, const WindowMode& mode);

}  // namespace qm
