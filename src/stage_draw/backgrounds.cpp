/*
 * Draws a running stage's background layers onto the back buffer and moves their auto-scroll
 * offsets. DrawBackgrounds is called once per side: each visible layer of that side either fills
 * the screen with a palette index or tiles its picture, starting from an origin that is the scroll
 * position times the layer's rate, plus its offset. AdvanceBackgrounds shifts OffsetX and OffsetY
 * by the auto speeds, wrapping them within the picture's size; those offsets are what Tile adds.
 * Only the first kBackgroundLayers layers are considered.
 */
#include "stage_draw/backgrounds.h"

#include <algorithm>
#include <cmath>

#include "gfx/draw.h"
#include "gfx/images/fixed_surfaces.h"
#include "gfx/surface_access.h"
#include "stage_draw/graphic_lookup.h"

namespace qm {

namespace {
// The fill for a back side on which no layer drew anything.
constexpr uint32_t kScreenFill = 16;
// Copies per row and rows per layer never exceed this, however small the
// picture.
constexpr int32_t kMostTiles = 1000;
// The view's position counts from the block map's border.
constexpr double kBorderDots = kBorderBlocks * kBlockDots;

size_t LayerCount(const RunningStage& stage) {
    return std::min<size_t>(stage.stage.Backgrounds.size(), kBackgroundLayers);
}

// The layer's picture, when it has one with pixels.
DDSURFACEDATA* LayerImage(size_t layer) {
    DDSURFACEDATA* image = FixedSurfaceAt(fixed::kFirstBackgroundLayer + static_cast<int>(layer));
    // A missing image, an empty one or one without a plane counts as no picture: drawing skips the
    // layer and advancing leaves its offsets alone.
    if (!image || image->width <= 0 || image->height <= 0 || !PlaneOf(SharedSurface(image))) return nullptr;
    return image;
}

// Where in a picture `size` dots long an origin falls: 0..size-1, without
// converting a far origin to an integer first.
int32_t Wrap(double origin, int32_t size) {
    // The origin is wrapped as a double and only then converted, and non-finite values give 0. An
    // origin of -30 in a 100-dot picture gives 70; the clamp absorbs rounding at the edges.
    if (!std::isfinite(origin)) return 0;
    double place = std::fmod(std::trunc(origin), static_cast<double>(size));
    if (place < 0) place += size;
    return std::clamp(static_cast<int32_t>(place), 0, size - 1);
}

double WrapOffset(double offset, int32_t size) {
    // Unlike Wrap, the fraction is kept: -0.5 in a 64-dot picture gives 63.5.
    if (!std::isfinite(offset)) return 0;
    const double place = std::fmod(offset, static_cast<double>(size));
    return place < 0 ? place + size : place;
}

void Tile(const RunningStage& stage, const cEdBackground& layer, DDSURFACEDATA* image, bool colourKey) {
    // X rounds the scroll position to the nearest dot while Y truncates it. With rate 0.5 and X at
    // 100.4 dots past the border, the origin is 50.
    double originX = (std::trunc(stage.scrollX.position + 0.5) - kBorderDots) * layer.RateX;
    double originY = (std::trunc(stage.scrollY.position) - kBorderDots) * layer.RateY;
    if (layer.AutoX != 0) originX += layer.OffsetX;
    if (layer.AutoY != 0) originY += layer.OffsetY;
    const int32_t width = image->width, height = image->height;
    DDSURFACEDATA* back = BackBuffer();
    int32_t sourceY = Wrap(originY, height);
    // The first row and column start inside the picture at the wrapped source, and later ones
    // start at 0. With width 100 and sourceX 70, the blits are 30 dots wide at x 0, then 100 wide
    // at 30, 130 and so on.
    for (int32_t y = 0, rows = 0; y < kScreenHeight && rows < kMostTiles; ++rows) {
        const int32_t rowHeight = height - sourceY;
        int32_t sourceX = Wrap(originX, width);
        // The cap stops a tiny picture from looping for long, but a picture narrower than
        // kScreenWidth / kMostTiles leaves the rest of its row undrawn.
        for (int32_t x = 0, tiles = 0; x < kScreenWidth && tiles < kMostTiles; ++tiles) {
            DDBlt(back, x, y, width - sourceX, rowHeight, image, sourceX, sourceY, colourKey);
            x += width - sourceX;
            sourceX = 0;
        }
        y += rowHeight;
        sourceY = 0;
    }
}
}  // namespace

void DrawBackgrounds(RunningStage& stage, bool front) {
    const std::vector<cEdBackground>& layers = stage.stage.Backgrounds;
    const size_t count = LayerCount(stage);
    DDSURFACEDATA* back = BackBuffer();
    // On the back side the first layer drawn is copied without a colour key and later ones with
    // it. Front layers are always keyed and never trigger the fallback fill.
    bool covered = front;  // the back side's first layer covers the screen
    for (size_t index = 0; index < count; ++index) {
        const cEdBackground& layer = layers[index];
        if (layer.Visible == 0 || (layer.FrontLayer != 0) != front) continue;
        if (layer.FillColour != 0) {
            // The index is clamped to 0..255, and the fill covers the whole screen.
            DDFill(back, static_cast<uint32_t>(std::clamp(layer.FillColourIndex, 0, 255)));
        } else if (DDSURFACEDATA* image = LayerImage(index)) {
            Tile(stage, layer, image, covered);
        } else {
            // A layer with neither a fill nor a picture draws nothing and does not count as
            // covering.
            continue;
        }
        covered = true;
    }
    if (!covered) DDFill(back, kScreenFill);
}

void AdvanceBackgrounds(RunningStage& stage) {
    std::vector<cEdBackground>& layers = stage.stage.Backgrounds;
    for (size_t index = 0; index < LayerCount(stage); ++index) {
        cEdBackground& layer = layers[index];
        if (layer.AutoX == 0 && layer.AutoY == 0) continue;
        const DDSURFACEDATA* image = LayerImage(index);
        if (!image) continue;
        // The speed is subtracted from the offset, and the result is wrapped into 0..width.
        if (layer.AutoX != 0) layer.OffsetX = WrapOffset(layer.OffsetX - layer.AutoSpeedX, image->width);
        if (layer.AutoY != 0) layer.OffsetY = WrapOffset(layer.OffsetY - layer.AutoSpeedY, image->height);
    }
}

}  // namespace qm
