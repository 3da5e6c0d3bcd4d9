#include "gfx/display.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/port.h"

namespace qm {

Display& TheDisplay() {
    static Display display;
    return display;
}

bool Display::Present(int frameRate) {
    if (backEnd == BackEnd::Direct3D && !verticalSync) presentPacer_.Wait(ProcessClock(), frameRate);
    Port* port = ActivePort();
    if (!port) return false;
    port->Present(backBuffer);
    return true;
}

void Display::Clear(int paletteNumber) {
    uint32_t rgb = palette[static_cast<size_t>(std::clamp(paletteNumber, 0, 255))];
    std::fill(backBuffer.pixels.begin(), backBuffer.pixels.end(), rgb);
}

void Display::FillRgb(int x, int y, int width, int height, uint32_t rgb) {
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = std::min(x + width, FrameImage::kWidth);
    int bottom = std::min(y + height, FrameImage::kHeight);
    for (int row = top; row < bottom; ++row)
        std::fill_n(&backBuffer.At(left, row), std::max(right - left, 0), rgb);
}

}  // namespace qm
