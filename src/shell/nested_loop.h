// A frame loop of its own for work that must hold the game (waits and held
// messages in a stage, the stage results): it runs on `thread` while the
// calling thread waits for it, so only one loop ever draws at a time.
#pragma once

#include <functional>

namespace qm {

class cThread;

// One frame of the nested work after input has been polled: draw, and
// return false once the work is done. The loop presents each frame.
using NestedFrame = std::function<bool()>;

// Runs the loop to its end. False when the program is closing: the loop was
// told to quit, WM_CLOSE has been asked for again, and the caller must leave
// its own work. Also false when the thread could not be started.
bool RunNestedLoop(cThread& thread, NestedFrame frame);

}  // namespace qm
