/*
 * Tests BuildShotCells, which copies each 16 × 16 frame of the shot sheet into the middle of a 32
 * × 32 cell of the shot-cell surfaces. Also tests ShotCellsLost, which follows the cell surface's
 * bLost flag until a build clears it. The sheet, its mirrored entry and both cell surfaces are
 * loaded through LoadFixedSurfaces before building, and the checks run under both back ends.
 */
#include "gfx/images/shot_cells.h"

#include <gtest/gtest.h>

#include "gfx/gfx_fixture.h"
#include "gfx/surface_ops.h"
#include "gfx/images/fixed_surfaces.h"

namespace qm::test {
namespace {

class ShotCellsTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        // Every 16 x 16 frame of the sheet is one colour, 1 + its frame
        // column + 8 x its row, with a transparent pixel in its corner.
        images["bmp\\Shot.bmp"] = MakeIndexedImage(128, 480, TestColourTable(), [](int x, int y) {
            // The top-left pixel of each frame is entry 0, the transparent colour.
            if (x % 16 == 0 && y % 16 == 0) return 0;
            return 1 + x / 16 + 8 * (y / 16 % 30);
        });
    }
    FixedSurfaceTable table;
};

TEST_F(ShotCellsTest, EachShotsFramesSitInTheMiddleOfTheirThirtyTwoDotCells) {
    for (bool direct3D : {false, true}) {
        Init(direct3D, 32, true, table.surfaces.data(), table.definitions.data(), kFixedSurfaceCount);
        ASSERT_TRUE(LoadFixedSurfaces(std::array<int, 4>{fixed::kShotSheet, fixed::kShotSheetMirrored, fixed::kShotCells, fixed::kShotCellsMirrored}));
        table.surfaces[fixed::kShotCells].bLost = true;
        EXPECT_TRUE(ShotCellsLost());
        BuildShotCells();
        EXPECT_FALSE(ShotCellsLost());
        DDSURFACEDATA& cells = table.surfaces[fixed::kShotCells];
        // Unfilled cell pixels read as transparent 0 under Direct3D and as opaque palette colour 0
        // under DirectDraw.
        const uint32_t clear = direct3D ? 0u : 0xFF000000u | TestPaletteRgb(0);
        for (int shot : {0, 29, 30, 61, 119}) {
            // Shots run down 30 rows and then across, each taking two cells for its two frames.
            // Shot 61 is column 61 / 30 = 2, row 1, so its cells start at (128, 32) and its frames
            // come from sheet columns 4 and 5 of row 1, colours 13 and 14.
            const int cellX = 64 * (shot / 30), cellY = 32 * (shot % 30);
            const int frameColumn = 2 * (shot / 30), row = shot % 30;
            for (int frame = 0; frame < 2; ++frame) {
                const int x = cellX + 32 * frame;
                const uint32_t colour = TestPaletteRgb(1 + frameColumn + frame + 8 * row);
                // A frame spans pixels 8 to 23 of its cell, so 9 and 23 lie inside it and (8, 8)
                // is its keyed corner.
                EXPECT_EQ(Argb(cells, x + 9, cellY + 9), 0xFF000000u | colour) << shot;
                EXPECT_EQ(Argb(cells, x + 23, cellY + 23), 0xFF000000u | colour) << shot;
                EXPECT_EQ(Argb(cells, x + 8, cellY + 8), clear) << "the keyed corner stays clear";
                EXPECT_EQ(Argb(cells, x + 7, cellY + 7), clear) << "the border around the frame";
                EXPECT_EQ(Argb(cells, x + 24, cellY + 24), clear);
            }
        }
        // The mirrored cells come from the mirrored sheet: the corner moves right.
        DDSURFACEDATA& mirrored = table.surfaces[fixed::kShotCellsMirrored];
        // A mirrored frame is flipped within its 16 columns. The keyed corner lands at x = 23, and
        // x = 8 shows shot 0's colour 1.
        EXPECT_EQ(Argb(mirrored, 8 + 15, 8), clear);
        EXPECT_EQ(Argb(mirrored, 8, 8), 0xFF000000u | TestPaletteRgb(1));
        DDRelease();
    }
}

}  // namespace
}  // namespace qm::test
