/*
 * Draws item, shot and sword pictures into their ObjectPlace rectangles on the back buffer. At
 * size level 1 a picture is copied at the place's size. Above it, the source is the place divided
 * by the level, or the sword frame's own size, and CopyCell stretches it. StretchSource decides
 * whether a stretched picture's source is a sheet's system-memory copy.
 */
#include "stage_draw/object_draw.h"

#include <algorithm>

#include "gfx/display.h"
#include "gfx/images/fixed_surfaces.h"
#include "gfx/images/stage_images.h"
#include "gfx/surface_access.h"
#include "stage_draw/graphic_lookup.h"

namespace qm {

namespace {
constexpr int32_t kShotDots = 16;
constexpr int32_t kShotsPerColumn = 30;

// A size level below 1 is treated as 1.
int32_t Level(const ObjectPlace& place) { return std::max(1, place.sizeLevel); }
}  // namespace

// Under Direct3D this is always true; under DirectDraw it is true only without video stretching.
bool StretchSource::SystemCopy() const { return TheDisplay().IsDirect3D() || !videoStretch; }

void DrawItemPicture(const cEdItem& item, int32_t frame, const ObjectPlace& place,
                     std::span<const cDbBitmap> dedicatedImages, StretchSource stretch) {
    if (item.invisible != 0) return;
    const int32_t level = Level(place);
    // A dedicated image with cells of its own size is drawn 1:1 only at
    // the size level equal to its cell size in blocks.
    int32_t cellBlocks = 1;
    // Only dedicated images can have cells larger than one block, and a number outside the list
    // keeps 1.
    if (item.graphicKind == kDedicatedBitmap && item.graphicNumber < dedicatedImages.size())
        cellBlocks = DedicatedCellBlocks(dedicatedImages[item.graphicNumber]);
    // A 2-block dedicated image at level 1 is scaled: a 32-dot place takes 32 / 1 * 2 = 64 source
    // dots. At level 2 with 1-block cells, a 64-dot place takes 32.
    const bool scaled = level > 1 || (cellBlocks > 1 && level != cellBlocks);
    GraphicRequest request{item.graphicKind, item.graphicNumber, frame, false, scaled && stretch.SystemCopy()};
    // Character sheets and dedicated images add the frame to the item's base image column, while
    // items and shots use the frame alone.
    if (item.graphicKind == kCharaSheet || item.graphicKind == kDedicatedBitmap) request.column += item.graphicImage;
    DDSURFACEDATA* back = BackBuffer();
    if (auto source = LookUpGraphic(request, dedicatedImages)) {
        if (scaled)
            CopyCell(back, place.x, place.y, place.width, place.height, *source, place.width / level * cellBlocks,
                     place.height / level * cellBlocks);
        else
            CopyCell(back, place.x, place.y, place.width, place.height, *source, place.width, place.height);
    }
    // The mark covers 32 dots per level, independent of the place's width.
    if (item.markDisplay == 1) DrawMark(back, place.x, place.y, kCellDots * level, item.markNumber);
}

void DrawShotPicture(int32_t number, int32_t frame, bool facingRight, const ObjectPlace& place, StretchSource stretch) {
    if (number < 0) return;
    const int32_t level = Level(place);
    const bool scaled = level > 1;
    // DirectDraw falls back on the system-memory copy when the sheet is
    // missing; Direct3D always draws from the sheet.
    DDSURFACEDATA* sheet = FixedSurfaceAt(facingRight ? fixed::kShotSheetMirrored : fixed::kShotSheet);
    // The sheet counts as missing when the surface or its plane is absent.
    const bool sheetMissing = !sheet || !PlaneOf(SharedSurface(sheet));
    // Only DirectDraw switches to the system-memory copy: for a scaled picture that stretches from
    // it, or for an unscaled one whose sheet is missing.
    if (!TheDisplay().IsDirect3D() && ((scaled && stretch.SystemCopy()) || (!scaled && sheetMissing)))
        sheet = FixedSurfaceAt(facingRight ? fixed::kShotSheetCopyMirrored : fixed::kShotSheetCopy);
    // Shot cells are 16 dots, with 30 per column and two frames side by side, and the frame is
    // clamped to 0..1. Number 31 in frame 1 is at x 16 * (1 + 2) = 48, y 16.
    const GraphicCell cell{sheet, kShotDots * (std::clamp(frame, 0, 1) + 2 * (number / kShotsPerColumn)),
                           kShotDots * (number % kShotsPerColumn), kShotDots};
    // The source is the place divided by the level, so a 32-dot place at level 2 takes 16 source
    // dots.
    CopyCell(BackBuffer(), place.x, place.y, place.width, place.height, cell, place.width / level,
             place.height / level);
}

void DrawSwordPicture(int32_t type, const cDbSwordFrame& frame, bool facingRight, const ObjectPlace& place,
                      StretchSource stretch) {
    // A sword type outside the built images draws nothing.
    if (type < 0 || static_cast<size_t>(type) >= StageImages().SwordCount()) return;
    const bool scaled = Level(place) > 1;
    DDSURFACEDATA* picture = StageImages().Sword(type, facingRight, scaled && stretch.SystemCopy());
    // The cell's size field goes unused here, because CopyCell is always given explicit source
    // sizes.
    const GraphicCell cell{picture, frame.imageX, frame.imageY, 0};
    // A scaled sword stretches from its frame's own width and height; an unscaled one takes the
    // place's size as its source.
    if (scaled)
        CopyCell(BackBuffer(), place.x, place.y, place.width, place.height, cell, frame.width, frame.height);
    else
        CopyCell(BackBuffer(), place.x, place.y, place.width, place.height, cell, place.width, place.height);
}

}  // namespace qm
