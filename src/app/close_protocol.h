// What happens when the window is asked to close: maybe a question, then
// the game-side threads are stopped in order and the window is destroyed.
#pragma once

#include <cstdint>

namespace qm {

class Window;

// wParam of a WM_CLOSE that the user asked for (the window's close button,
// Escape). Closes the program asks for itself (the --frames limit among
// them) carry 0 and are never questioned.
constexpr uintptr_t kCloseAskedByUser = 1;

struct CloseContext {
    bool askedByUser = false;
    bool testPlay = false;
    bool startedByEditor = false;
    bool windowed = true;
    int currentScene = 0;
};

// The quit question is asked only for a user's close, in a window, outside
// test play and the editor's runs, and not on the title screen.
bool ShouldAskBeforeClosing(const CloseContext& context);

void CloseProtocol(Window& window, bool askedByUser);

}  // namespace qm
