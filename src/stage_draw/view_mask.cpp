/*
 * Builds and lays the hero's field-of-view mask. BuildViewMask remakes the fixed mask surface at
 * twice the screen plus twice the radius each way, fills it with the mask colour and cuts a
 * transparent hole at its centre. DrawViewMask copies the screen-sized window of it that puts the
 * hole on the hero, moved forward for the ahead shapes. Drawing reads the surface's size, so it
 * relies on a build made for the same sight.
 */
#include "stage_draw/view_mask.h"

#include <algorithm>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/images/fixed_surfaces.h"
#include "gfx/surface_ops.h"
#include "report/boxes.h"
#include "stage_draw/graphic_lookup.h"

namespace qm {

namespace {
constexpr uint32_t kMaskColour = 16;
constexpr int32_t kHbl = 16;
enum SightShape : int32_t { kSeeAll = 0, kCircle = 1, kCircleAhead = 2, kSquare = 3, kSquareAhead = 4 };

bool Circular(int32_t shape) { return shape == kCircle || shape == kCircleAhead; }
bool Ahead(int32_t shape) { return shape == kCircleAhead || shape == kSquareAhead; }

// Every pixel whose centre lies within `radius` of the mask's centre, one
// row at a time.
void CutCircle(DDSURFACEDATA* mask, int32_t centreX, int32_t centreY, int32_t radius) {
    // Everything is in doubled units, so pixel centres at half dots stay integers. Example: radius
    // 2, row dy = -2 gives rowY = -3 and limit 16; half 2 gives 9 + 9 = 18, too far, while half 1
    // gives 1 + 9 = 10, so that row is 2 pixels wide.
    const int64_t limit = 4 * int64_t{radius} * radius;
    for (int32_t dy = -radius; dy < radius; ++dy) {
        const int64_t rowY = 2 * int64_t{dy} + 1;
        int32_t half = radius;
        // The widest half-row whose outermost pixel centre is inside.
        while (half > 0 && (2 * int64_t{half} - 1) * (2 * int64_t{half} - 1) + rowY * rowY > limit) --half;
        if (half > 0) DDFillRectTransparent(mask, centreX - half, centreY + dy, 2 * half, 1);
    }
}
}  // namespace

int32_t SightRadius(int32_t sight) { return kHbl * std::clamp(sight, 0, kMostSight); }

bool BuildViewMask(int32_t shape, int32_t sight) {
    DDSURFACEDATA* mask = FixedSurfaceAt(fixed::kViewMask);
    if (!mask) return true;
    const int32_t radius = SightRadius(sight);
    // A margin of one screen plus the radius on each side lets the hole sit anywhere on the screen
    // while a full screen of mask is still copied.
    const int32_t width = 2 * kScreenWidth + 2 * radius;
    const int32_t height = 2 * kScreenHeight + 2 * radius;
    const Display& display = TheDisplay();
    const SurfaceDefinition definition =
        display.surfaceDefinitions ? display.surfaceDefinitions[fixed::kViewMask] : SurfaceDefinition{};
    DDReleaseSurface(mask);
    if (!DDCreateSurface(mask, width, height, definition.colourKey, definition.systemMemory, definition.memoryType,
                         nullptr, false)) {
        OutOfMemory();
        return false;
    }
    DDFill(mask, kMaskColour);
    if (radius > 0) {
        if (Circular(shape))
            CutCircle(mask, width / 2, height / 2, radius);
        else
            DDFillRectTransparent(mask, width / 2 - radius, height / 2 - radius, 2 * radius, 2 * radius);
    }
    // With bLost cleared, RefreshViewMask can skip the rebuild on later frames until the sight
    // changes.
    mask->bLost = false;
    return true;
}

void DrawViewMask(const Character& hero, int32_t shape, int32_t sight) {
    DDSURFACEDATA* mask = FixedSurfaceAt(fixed::kViewMask);
    if (!mask) return;
    const int32_t size = kCellDots * hero.sizeLevel;
    int32_t sourceX = mask->width / 2 - size / 2 - hero.screenBox.x;
    const int32_t sourceY = mask->height / 2 - size / 2 - hero.screenBox.y;
    // The hole moves forward by its radius less half the hero.
    if (Ahead(shape)) {
        const int32_t sign = hero.facing == kFacingRight ? 1 : -1;
        // Example: facing right, size 32 and radius 64, the source moves by 16 - 64 = -48 dots,
        // which puts the hole 48 dots further right on the screen.
        sourceX += sign * (size / 2) - sign * SightRadius(sight);
    }
    // The clamp keeps the window inside the mask when the hero is far off screen; the hole then
    // stops at the mask's edge.
    DDBlt(BackBuffer(), 0, 0, kScreenWidth, kScreenHeight, mask,
          std::clamp(sourceX, 0, std::max(0, mask->width - kScreenWidth)),
          std::clamp(sourceY, 0, std::max(0, mask->height - kScreenHeight)), true);
}

}  // namespace qm
