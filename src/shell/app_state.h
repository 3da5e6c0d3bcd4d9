// Process-wide flags of the shell, each written by one thread and read by
// the others.
#pragma once

#include <atomic>
#include <cstdint>

namespace qm {

struct AppState {
    std::atomic<bool> startedByEditor{false};
    std::atomic<bool> testPlay{false};
    std::atomic<bool> active{true};   // while false the game thread steps no frames
    std::atomic<bool> running{false};  // set just before the game thread starts
    std::atomic<bool> closing{false};
    std::atomic<bool> windowMode{true};
    std::atomic<bool> english{false};
    // Settings from System.ini that the close protocol reads.
    std::atomic<int> windowModeSetting{1};

    // --frames N: after N frames the game thread stops stepping and closes
    // the program.
    std::atomic<uint32_t> frameLimit{0};
    std::atomic<bool> holdingAtFrameLimit{false};
};

AppState& App();
// --frames N: true from the N-th frame on, for every frame loop, the
// nested ones included; the first time it also asks the main window to
// close. The limit is the caller's, not the user's, so its close is the
// program's own: never asked.
bool ReachedFrameLimit();

// Frames stepped since the start, by whichever loop steps them.
extern std::atomic<uint32_t> g_frameCounter;

}  // namespace qm
