/*
 * Active means shown, not minimised, and focused, or focus never reported yet.
 */
#include "platform/sdl/sdl_activity.h"

namespace qm {

bool CountsAsActive(const WindowActivity& activity) {
    if (activity.minimised || !activity.shown) return false;
    return activity.hasFocus || !activity.focusEverReported;
}

}  // namespace qm
