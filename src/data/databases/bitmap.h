// The Bmp_CharaExc database: dedicated character images, each with its own
// cell width.
#pragma once

#include <cstdint>
#include <string>

#include "data/record.h"

namespace qm {

// A dedicated image is 16 blocks wide and its cells are numbered across
// 16 / cellBlocks columns, so a wider cell would leave no column at all.
constexpr int32_t kMaxCellBlocks = 16;

class cDbBitmap : public cRecord {
public:
    int32_t bitmapFlag = 0;  // kept for the editing tool
    // When nonzero, cells are cellBlocks x 32 dots wide instead of 32.
    int32_t customCellSize = 0;
    // Brought into 1..kMaxCellBlocks when read: consumers divide by it and
    // size surfaces with it.
    int32_t cellBlocks = 0;
    std::string name;
    std::string file;  // the image, under "bmp"

    cDbBitmap();
    const Layout& GetLayout() const override;

    // The cell width in 32-dot blocks that drawing uses.
    int32_t CellWidthInBlocks() const { return customCellSize != 0 ? cellBlocks : 1; }

protected:
    void Upgrade(uint32_t fileVersion) override;
    void Normalise() override;
};

}  // namespace qm
