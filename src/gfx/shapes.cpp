/*
 * Draws simple shapes and numbers onto a surface through the fill and copy primitives: a rectangle
 * frame as four bands, a circle outline pixel by pixel, and a decimal number as cells copied from
 * a digit strip.
 */
#include <algorithm>
#include <string>

#include "gfx/draw.h"

namespace qm {

bool DDFrameRect(DDSURFACEDATA* dst, int x, int y, int width, int height, int thickness, uint32_t paletteNumber) {
    if (width <= 0 || height <= 0 || thickness <= 0) return false;
    // The bands do not overlap, so a translucent batch covers every pixel once.
    int top = std::min(thickness, height);
    // Bands are shrunk so they never cross. Height 3 with thickness 2 gives a top of 2, a bottom
    // of 1 and side bands of height 0.
    int bottom = std::min(thickness, height - top);
    int sideHeight = height - top - bottom;
    int left = std::min(thickness, width);
    int right = std::min(thickness, width - left);
    DDBeginFillBatch();
    DDFillRect(dst, x, y, width, top, paletteNumber);
    DDFillRect(dst, x, y + height - bottom, width, bottom, paletteNumber);
    DDFillRect(dst, x, y + top, left, sideHeight, paletteNumber);
    DDFillRect(dst, x + width - right, y + top, right, sideHeight, paletteNumber);
    DDEndFillBatch();
    return true;
}

bool DDCircle(DDSURFACEDATA* dst, int centreX, int centreY, int radius, uint32_t paletteNumber) {
    if (radius < 1) return false;
    int x = 0, y = radius;
    // Midpoint circle: each pass plots the eight mirror images of (x, y) as 1x1 fills, and the
    // decision term chooses whether y steps in. Radius 1 ends after one pass with its four axis
    // pixels, each filled twice.
    int decision = 3 - 2 * radius;
    while (x <= y) {
        const int points[8][2] = {{x, y}, {-x, y}, {x, -y}, {-x, -y}, {y, x}, {-y, x}, {y, -x}, {-y, -x}};
        for (const auto& point : points) DDFillRect(dst, centreX + point[0], centreY + point[1], 1, 1, paletteNumber);
        if (decision < 0) {
            decision += 4 * x + 6;
        } else {
            decision += 4 * (x - y) + 10;
            --y;
        }
        ++x;
    }
    return true;
}

bool DDDrawDigits(DDSURFACEDATA* dst, int x, int y, int digitWidth, int digitHeight, DDSURFACEDATA* src, int srcX,
                  int srcY, bool colourKey, int64_t value, int minDigits, bool centre) {
    if (value < 0) return false;
    std::string digits = std::to_string(value);
    int count = static_cast<int>(digits.size());
    if (count > 10) return false;
    // Short numbers are padded with blank cells, not zeros. For example, 42 with minDigits 5 and
    // digitWidth 8 moves right by 24, or by 12 when centred.
    if (count < minDigits) {
        int shift = digitWidth * (minDigits - count);
        x += centre ? shift / 2 : shift;
    }
    for (int i = 0; i < count; ++i)
        DDBlt(dst, x + i * digitWidth, y, digitWidth, digitHeight, src, srcX + (digits[i] - '0') * digitWidth, srcY,
              colourKey);
    return true;
}

}  // namespace qm
