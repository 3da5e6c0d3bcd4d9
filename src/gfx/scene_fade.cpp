#include "gfx/scene_fade.h"

#include <cmath>

#include "gfx/display.h"

namespace qm {

namespace {
// Darkens the back buffer as a black layer of opacity 255 - trunc(255 sin a).
void DrawFadeStep(Display& display, int angle) {
    const double kPi = 3.14159265358979323846;
    int opacity = 255 - static_cast<int>(255.0 * std::sin(angle * kPi / 180.0));
    if (opacity <= 0) return;
    int keep = 255 - opacity;
    for (uint32_t& pixel : display.backBuffer.pixels) {
        uint32_t r = ((pixel >> 16) & 0xFF) * keep / 255;
        uint32_t g = ((pixel >> 8) & 0xFF) * keep / 255;
        uint32_t b = (pixel & 0xFF) * keep / 255;
        pixel = (r << 16) | (g << 8) | b;
    }
}
}  // namespace

bool DDFadeOut(Display& display, int step, bool finishNow) {
    int& angle = display.fadeOutAngle;
    if (finishNow) angle = 0;
    DrawFadeStep(display, angle);
    if (angle > 0) {
        angle = angle - step < 0 ? 0 : angle - step;
        return false;
    }
    angle = 90;
    return true;
}

bool DDFadeIn(Display& display, int step, bool finishNow) {
    int& angle = display.fadeInAngle;
    if (finishNow) angle = 90;
    DrawFadeStep(display, angle);
    if (angle < 90) {
        angle = angle + step > 90 ? 90 : angle + step;
        return false;
    }
    angle = 0;
    return true;
}

}  // namespace qm
