// The pictures of items, shots and swords: each drawn into its rectangle
// on the screen, from a sheet cell at size level 1 and stretched from its
// unscaled size above it. The objects themselves keep their frames and
// places; these take what drawing needs of them.
#pragma once

#include <cstdint>
#include <span>

#include "data/databases/bitmap.h"
#include "data/databases/sword.h"
#include "stage_model/item.h"

namespace qm {

// An object's rectangle on the screen and its size level (1 normal).
struct ObjectPlace {
    int32_t x = 0, y = 0;
    int32_t width = 0, height = 0;
    int32_t sizeLevel = 1;
};

// How the back end takes stretched pictures: DirectDraw stretches from the
// sheets' system-memory copies unless it may stretch on the display.
struct StretchSource {
    bool videoStretch = false;
    // Whether a stretched picture comes from the system-memory copy.
    bool SystemCopy() const;
};

// An item in frame 0 or 1, with its mark; nothing for an invisible item.
void DrawItemPicture(const cEdItem& item, int32_t frame, const ObjectPlace& place,
                     std::span<const cDbBitmap> dedicatedImages, StretchSource stretch);
// Shot `number` in frame 0 or 1, facing left or right.
void DrawShotPicture(int32_t number, int32_t frame, bool facingRight, const ObjectPlace& place, StretchSource stretch);
// Sword type `type` in its frame `frame`, by its owner's facing.
void DrawSwordPicture(int32_t type, const cDbSwordFrame& frame, bool facingRight, const ObjectPlace& place,
                      StretchSource stretch);

}  // namespace qm
