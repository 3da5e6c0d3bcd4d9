/*
 * Holds the single process-wide AppState and the frame counter, and turns a --frames limit into
 * one close request.
 */
#include "shell/app_state.h"

#include "platform/window.h"

namespace qm {

AppState& App() {
    static AppState state;
    return state;
}

std::atomic<uint32_t> g_frameCounter{0};

bool ReachedFrameLimit() {
    AppState& app = App();
    // Once holding, the check returns true without posting another close.
    if (app.holdingAtFrameLimit) return true;
    const uint32_t limit = app.frameLimit;
    if (limit == 0 || g_frameCounter < limit) return false;
    app.holdingAtFrameLimit = true;
    PostToMainWindow({WM_CLOSE, 0, 0});
    return true;
}

}  // namespace qm
