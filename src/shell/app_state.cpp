#include "shell/app_state.h"

namespace qm {

AppState& App() {
    static AppState state;
    return state;
}

std::atomic<uint32_t> g_frameCounter{0};

}  // namespace qm
