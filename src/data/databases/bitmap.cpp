/*
 * Gives the Bmp_CharaExc record its layout, drops bitmapFlag from files before version 153, and
 * clamps cellBlocks after reading.
 */
#include "data/databases/bitmap.h"

#include <algorithm>

#include "data/databases/flag_upgrade.h"

namespace qm {

cDbBitmap::cDbBitmap() { Clear(); }

const Layout& cDbBitmap::GetLayout() const {
    static const Layout layout{{
        Fixed<&cDbBitmap::bitmapFlag>("bitmapFlag", 152),
        Fixed<&cDbBitmap::customCellSize>("customCellSize", 172),
        Fixed<&cDbBitmap::cellBlocks>("cellBlocks", 172),
        Text<&cDbBitmap::name>("name"),
        Text<&cDbBitmap::file>("file"),
    }};
    return layout;
}

void cDbBitmap::Upgrade(uint32_t fileVersion) { ClearFlagOfOldFile(bitmapFlag, fileVersion); }

// A stored 0 becomes 1 and 20 becomes 16, so 16 / cellBlocks always leaves at least one column.
void cDbBitmap::Normalise() { cellBlocks = std::clamp(cellBlocks, 1, kMaxCellBlocks); }

}  // namespace qm
