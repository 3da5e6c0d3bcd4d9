// The process entry: logs, the single-instance rule, the window, start-up,
// the game thread, the window thread's message loop and shutdown.
#pragma once

#include "app/command_line.h"

namespace qm {

// Exit status: 0 after a normal close, non-zero when start-up fails.
int RunPlayer(AppOptions options);

}  // namespace qm
