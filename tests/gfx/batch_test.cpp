#include <gtest/gtest.h>

#include "gfx/draw.h"
#include "gfx/gfx_fixture.h"
#include "gfx/surface_ops.h"

namespace qm::test {
namespace {

// Two 8 x 8 sources, each a strip of two cells: source A shows palette
// colours 50 and 51, source B 60 and 61.
class BatchTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        images["a.bmp"] = MakeRgbImage(16, 8, [](int x, int) { return TestPaletteRgb(50 + x / 8); });
        images["b.bmp"] = MakeRgbImage(16, 8, [](int x, int) { return TestPaletteRgb(60 + x / 8); });
    }
    void Load() {
        ASSERT_EQ(DDCreateSurfaceFromFile(&a, "a.bmp", true, false, DTMEMORYTYPE_VIDEO_RT, nullptr, 0, 0, false), 0);
        ASSERT_EQ(DDCreateSurfaceFromFile(&b, "b.bmp", true, false, DTMEMORYTYPE_VIDEO_RT, nullptr, 0, 0, false), 0);
    }
    void TearDown() override {
        DDReleaseSurface(&a);
        DDReleaseSurface(&b);
        GfxTest::TearDown();
    }
    // A's first cell, then B's, then A's second, all onto the same place.
    void DrawOverlapping() {
        DDBlt(Back(), 0, 0, 8, 8, &a, 0, 0, true);
        DDBlt(Back(), 0, 0, 8, 8, &b, 0, 0, true);
        DDBlt(Back(), 0, 0, 8, 8, &a, 8, 0, true);
    }
    uint32_t Top() { return Packed(*Back(), 4, 4); }

    DDSURFACEDATA a, b;
};

TEST_F(BatchTest, CopiesWaitForTheEndAndSortedBatchesDrawBySource) {
    Init(true, 32);
    Load();
    DDBeginBatch(false);
    DrawOverlapping();
    EXPECT_EQ(Top(), 0u);  // recorded, not drawn
    DDEndBatch();
    EXPECT_EQ(Top(), TestPaletteRgb(51));  // in the order recorded

    DDBeginBatch(true);
    DrawOverlapping();
    DDEndBatch();
    EXPECT_EQ(Top(), TestPaletteRgb(60));  // both copies of A first, then B

    // Keyed by position, A's two cells are groups of their own: A0, B, A1.
    DDBeginBatch(true, true);
    DrawOverlapping();
    DDEndBatch();
    EXPECT_EQ(Top(), TestPaletteRgb(51));
}

TEST_F(BatchTest, NestedBatchesEndInnermostFirst) {
    Init(true, 32);
    Load();
    DDBeginBatch(false);
    DDBlt(Back(), 0, 0, 8, 8, &b, 0, 0, true);
    DDBeginBatch(false);
    DDBlt(Back(), 0, 0, 8, 8, &a, 0, 0, true);
    DDEndBatch();
    EXPECT_EQ(Top(), TestPaletteRgb(50));
    DDEndBatch();
    EXPECT_EQ(Top(), TestPaletteRgb(60));
}

TEST_F(BatchTest, DirectDrawHasNoBatchesAndDrawsAtOnce) {
    Init(false, 32);
    Load();
    DDBeginBatch(true);
    DrawOverlapping();
    EXPECT_EQ(Top(), TestPaletteRgb(51));
    DDEndBatch();
    for (const std::string& line : ReportLines()) EXPECT_EQ(line.find("err"), std::string::npos) << line;
}

// Ending a batch that is not open, or opening one beyond the hundredth, is
// an index failure of the list: reported, the window asked to close, and
// drawing goes on.
TEST_F(BatchTest, BatchIndexOutsideTheOpenBatchesIsAListIndexFailure) {
    Window window([](const Message&) -> intptr_t { return 0; });
    SetMainWindow(&window);
    Init(true, 32);
    Load();
    DDEndBatch();
    EXPECT_EQ(ReportLines().back(), "err L[-1] ( 0 , " + std::to_string(sizeof(CopyBatch)) + " )");
    for (int i = 0; i < kMaxOpenBatches; ++i) DDBeginBatch(false);
    EXPECT_EQ(D().batches.size(), 100u);
    DDBeginBatch(false);
    EXPECT_EQ(D().batches.size(), 100u);
    EXPECT_EQ(ReportLines().back(), "err L[100] ( 100 , " + std::to_string(sizeof(CopyBatch)) + " )");
    EXPECT_EQ(TakeAllPosted(window), (std::vector<uint32_t>{WM_CLOSE, WM_CLOSE}));
    for (int i = 0; i < kMaxOpenBatches; ++i) DDEndBatch();
    DDBlt(Back(), 0, 0, 8, 8, &a, 0, 0, true);
    EXPECT_EQ(Top(), TestPaletteRgb(50));
}

TEST_F(BatchTest, ReleasingASurfaceDropsItsRecordedCopies) {
    Init(true, 32);
    Load();
    DDBeginBatch(false);
    DDBlt(Back(), 0, 0, 8, 8, &a, 0, 0, true);
    DDReleaseSurface(&a);
    DDEndBatch();
    EXPECT_EQ(Top(), 0u);
}

TEST_F(BatchTest, VirtualBackBufferTakesBackBufferDrawsUntilSwitchedOff) {
    Init(true, 32);
    Load();
    DDFillRect(Back(), 0, 0, 640, 480, 3);
    DDUseVirtualBackBuffer(true);
    DDFillRect(Back(), 0, 0, 640, 480, 4);
    DDBlt(Back(), 0, 0, 8, 8, &a, 0, 0, true);
    EXPECT_EQ(Top(), TestPaletteRgb(3));
    EXPECT_EQ(Packed(D().virtualBackBuffer, 4, 4), 0xFF000000 | TestPaletteRgb(50));
    DDUseVirtualBackBuffer(false);
    EXPECT_EQ(Top(), TestPaletteRgb(50));
    EXPECT_EQ(Packed(*Back(), 100, 100), TestPaletteRgb(4));
}

}  // namespace
}  // namespace qm::test
