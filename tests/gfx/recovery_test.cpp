/*
 * Checks how lost surfaces come back on each back end. Init loads a three-entry table (a file, a
 * blank video surface and a blank system-memory surface) and stamps palette colour 99 over each
 * top-left 4 x 4 corner, so a reload shows up as the file's pixels returning. After a loss,
 * presenting and drawing fail until DDRestoreSurface (Direct3D) or DDRestore (DirectDraw) runs.
 * Files are then reloaded, blank video surfaces stay marked lost, and system memory keeps its
 * pixels.
 */
#include <gtest/gtest.h>

#include "gfx/draw.h"
#include "gfx/gfx_fixture.h"
#include "gfx/present.h"
#include "gfx/surface_ops.h"

namespace qm::test {
namespace {

// A table of three: a file, a blank surface, a blank one in system memory.
class RecoveryTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        images["tiles.bmp"] = MakeIndexedImage(16, 16, TestColourTable(), [](int x, int y) { return 1 + x + y; });
    }
    void Init(bool direct3D) {
        GfxTest::Init(direct3D, 32, true, table, definitions, 3);
        const int all[] = {0, 1, 2};
        ASSERT_TRUE(DDLoadSurfaces(table, all, 3));
        // Every surface gets drawn on, so a reload is told from a kept picture.
        for (DDSURFACEDATA& surface : table) DDFillRect(&surface, 0, 0, 4, 4, 99);
    }
    // Pixel (2,2) lies under the colour-99 stamp and shows 1 + 2 + 2 = 5 only if the file was read
    // again; (9,9) lies outside the stamp and must show 1 + 9 + 9 = 19.
    bool ShowsFile(DDSURFACEDATA& surface) {
        return (Argb(surface, 2, 2) & 0xFFFFFF) == TestPaletteRgb(5) && (Argb(surface, 9, 9) & 0xFFFFFF) == TestPaletteRgb(19);
    }

    DDSURFACEDATA table[3];
    SurfaceDefinition definitions[3] = {
        {"tiles.bmp", true, false, DTMEMORYTYPE_VIDEO_RT, false, false, 0, 0, 0, 0},
        {"E", true, false, DTMEMORYTYPE_VIDEO_RT, false, false, 0, 0, 16, 16},
        {"E", true, true, DTMEMORYTYPE_SYSTEM, false, false, 0, 0, 16, 16},
    };
};

TEST_F(RecoveryTest, Direct3DDeviceLossReloadsFilesAndMarksBlankSurfaces) {
    Init(true);
    D().MarkDeviceLost();
    EXPECT_FALSE(DDPresent(60));
    EXPECT_FALSE(DDFillRect(Back(), 0, 0, 4, 4, 3));  // drawing waits for the recovery

    ASSERT_TRUE(DDRestoreSurface());
    EXPECT_TRUE(ShowsFile(table[0]));
    // The reloaded file surface counts as restored, while the blank one has nothing to reload
    // from, so it comes back zeroed and still lost.
    EXPECT_TRUE(RestoreSurface(&table[0]));
    EXPECT_TRUE(table[1].bLost);
    EXPECT_EQ(Argb(table[1], 1, 1), 0u);
    EXPECT_FALSE(RestoreSurface(&table[1]));
    // System memory outlives the device.
    EXPECT_FALSE(table[2].bLost);
    EXPECT_EQ(Argb(table[2], 1, 1) & 0xFFFFFF, TestPaletteRgb(99));
    // The virtual back buffer stays marked lost after recovery, yet the next present succeeds.
    EXPECT_EQ(D().virtualBackBuffer.name, "VirBackBuffer");
    EXPECT_TRUE(D().virtualBackBuffer.bLost);
    EXPECT_TRUE(DDPresent(60));
    auto lines = ReportLines();
    EXPECT_TRUE(Contains(lines, "Restore In"));
    EXPECT_EQ(lines.back(), "Restore Out");
}

TEST_F(RecoveryTest, Direct3DRecoveryOfADeviceThatIsNotLostFails) {
    Init(true);
    // Recovery needs a lost device; without one it fails and reports the reason as its last line.
    EXPECT_FALSE(DDRestoreSurface());
    EXPECT_EQ(ReportLines().back(), "復旧失敗…リセット可能な状態ではありません…");
}

TEST_F(RecoveryTest, DirectDrawRestoreReloadsTheTableAndOwnersRestoreTheirOwn) {
    Init(false);
    DDSURFACEDATA own;
    ASSERT_TRUE(DDCreateSurface(&own, 8, 8, false, false, DTMEMORYTYPE_VIDEO_RT, nullptr, false));
    D().MarkSurfacesLost();
    EXPECT_FALSE(DDPresent(60));
    EXPECT_FALSE(DDFillRect(&own, 0, 0, 8, 8, 3));

    ASSERT_TRUE(DDRestore());
    EXPECT_TRUE(ShowsFile(table[0]));
    EXPECT_FALSE(table[0].bLost);
    EXPECT_TRUE(table[1].bLost);
    EXPECT_FALSE(table[2].bLost);
    EXPECT_EQ(Argb(table[2], 1, 1) & 0xFFFFFF, TestPaletteRgb(99));
    EXPECT_TRUE(DDPresent(60));

    // A surface outside the table stays lost until its owner restores it.
    EXPECT_FALSE(DDFillRect(&own, 0, 0, 8, 8, 3));
    // RestoreSurface answers false for as long as bLost is set, and clearing that flag is left to
    // the surface's owner.
    EXPECT_FALSE(RestoreSurface(&own));
    EXPECT_TRUE(own.bLost);
    own.bLost = false;  // the owner has redrawn it
    EXPECT_TRUE(RestoreSurface(&own));
    EXPECT_TRUE(DDFillRect(&own, 0, 0, 8, 8, 3));
    DDReleaseSurface(&own);
}

TEST_F(RecoveryTest, EachRecoveryIsANoOpForTheOtherBackEnd) {
    SetDebugLogEnabled(true);
    Init(false);
    // The other back end's recovery still returns true and only leaves a debug line.
    EXPECT_TRUE(DDRestoreSurface());
    EXPECT_EQ(DebugLines().back(), "DDではDDRestoreSurfaceは未対応");
    DDRelease();
    Init(true);
    EXPECT_TRUE(DDRestore());
    EXPECT_EQ(DebugLines().back(), "D3DではDDRestoreは未対応");
}

}  // namespace
}  // namespace qm::test
