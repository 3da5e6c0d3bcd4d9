/*
 * Places a 640×480 client area scaled by n, centred across the old frame at its old top, then
 * pushed inside the work area.
 */
#include "app/window_geometry.h"

namespace qm {

Rect ResizedClientArea(const Rect& oldFrame, int n, const Rect& workArea) {
    Rect client{0, 0, 640 * n, 480 * n};
    int right = workArea.x + workArea.width;
    int bottom = workArea.y + workArea.height;
    // Frame x 100, width 800, n 2: 100 + 400 - 640 = -140, clamped to 0.
    client.x = oldFrame.x + oldFrame.width / 2 - 320 * n;
    if (client.x < 0)
        client.x = 0;
    else if (client.x + client.width >= right)
        client.x = right - client.width;
    client.y = oldFrame.y;
    if (client.y < 0)
        client.y = 0;
    else if (client.y + client.height >= bottom)
        client.y = bottom - client.height;
    return client;
}

}  // namespace qm
