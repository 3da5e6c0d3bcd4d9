// Window sizes 100 % to 500 %: the window is re-centred on its old
// horizontal centre and kept inside the desktop's work area.
#pragma once

#include "platform/port.h"

namespace qm {

// The client area for size step n (1-5) of a window whose outer rectangle
// is `oldFrame`.
Rect ResizedClientArea(const Rect& oldFrame, int n, const Rect& workArea);

}  // namespace qm
