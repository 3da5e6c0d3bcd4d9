/*
 * Tests cStageImages, which Build fills from three lists of stage data (dedicated character
 * images, sword pictures and effects) and which hands surfaces out by entry number. A dedicated
 * entry yields plain and mirrored surfaces, each with a system-memory copy. A sword entry yields a
 * left and a right picture, each with a copy, and an effect yields a picture and a system-memory
 * copy. An entry whose file fails to load is left with empty surfaces and a debug-log line; a
 * number outside a list gives an empty surface and a report line. Each Build releases the surfaces
 * of the build before.
 */
#include "gfx/images/stage_images.h"

#include <gtest/gtest.h>

#include "gfx/gfx_fixture.h"

namespace qm::test {
namespace {

// customCellSize 0 leaves the cell size unused; cellBlocks counts 32-dot blocks per mirrored cell.
cDbBitmap Dedicated(const std::string& file, int32_t customCellSize, int32_t cellBlocks) {
    cDbBitmap entry;
    entry.file = file;
    entry.customCellSize = customCellSize;
    entry.cellBlocks = cellBlocks;
    return entry;
}

cDbSwordType Sword(const std::string& file, const std::string& file2) {
    cDbSwordType entry;
    entry.file = file;
    entry.file2 = file2;
    return entry;
}

cDbEffect Effect(const std::string& file) {
    cDbEffect entry;
    entry.file = file;
    return entry;
}

class StageImagesTest : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        SetDebugLogEnabled(true);
        // Each pixel names its column, so mirrored cells can be told apart.
        for (const char* name : {"bmp\\chara_sp\\boss.bmp", "bmp\\sword\\left.bmp", "bmp\\sword\\right.bmp",
                                 "bmp\\effect\\spark.bmp"})
            images[name] = MakeIndexedImage(128, 32, TestColourTable(), [](int x, int) { return 1 + x; });
    }
    void TearDown() override {
        // Releases the built surfaces before the base fixture's own teardown.
        images_.Release();
        GfxTest::TearDown();
    }
    // The colour at (x, 0) of a surface came from this column of its image.
    static int ColumnAt(DDSURFACEDATA* surface, int x) {
        // Reverses the column colouring of SetUp, returning the image column whose colour is at
        // (x, 0), or -1 when no column has that colour.
        uint32_t rgb = Argb(*surface, x, 0) & 0xFFFFFF;
        for (int column = 0; column < 128; ++column)
            if (TestPaletteRgb(1 + column) == rgb) return column;
        return -1;
    }

    cStageImages images_;
};

TEST_F(StageImagesTest, DedicatedImagesComeWithMirroredAndSystemMemoryCopies) {
    Init(false, 32);
    // The first row, with an empty name, is the none entry and is not counted, so DedicatedCount
    // is 3 and the images are numbered 1 to 3.
    const std::vector<cDbBitmap> dedicated = {
        Dedicated("", 0, 1),                         // "none"
        Dedicated("bmp\\chara_sp\\boss.bmp", 1, 2),  // 64-dot cells
        Dedicated("bmp\\chara_sp\\boss.bmp", 0, 3),  // the cell size is not in use
        Dedicated("bmp\\chara_sp\\boss.bmp", 1, 0),  // a cell below one block is one block
    };
    images_.Build(dedicated, {}, {});
    ASSERT_EQ(images_.DedicatedCount(), 3u);
    // A mirrored cell is 32 × cellBlocks dots when customCellSize is on and 32 when it is off,
    // with a cellBlocks below 1 taken as 1. Entry 1 gives 32 × 2 = 64.
    const int mirrorWidths[] = {64, 32, 32};
    for (int entry = 1; entry <= 3; ++entry) {
        const int width = mirrorWidths[entry - 1];
        EXPECT_EQ(ColumnAt(images_.Dedicated(entry, false, false), 0), 0);
        for (bool systemCopy : {false, true}) {
            DDSURFACEDATA* mirrored = images_.Dedicated(entry, true, systemCopy);
            EXPECT_EQ(mirrored->mirrorCellWidth, width) << entry;
            // Within a 64-dot cell, pixel 0 shows column 63, and pixel 64, the start of the second
            // cell, shows column 127.
            EXPECT_EQ(ColumnAt(mirrored, 0), width - 1) << entry;
            EXPECT_EQ(ColumnAt(mirrored, width), 2 * width - 1) << entry;
            EXPECT_EQ(mirrored->systemMemory, systemCopy);
        }
        EXPECT_TRUE(images_.Dedicated(entry, false, true)->systemMemory);
    }
    // A negative cellBlocks is also raised to one block.
    EXPECT_EQ(DedicatedMirrorCellWidth(Dedicated("", 1, -5)), 32);
}

TEST_F(StageImagesTest, SwordCopiesShareTheirTexturesWithDirect3D) {
    for (bool direct3D : {false, true}) {
        Init(direct3D, 32);
        // Unlike the dedicated list, this sword list's count includes its empty first row, and
        // Sword(0) is that none entry with width 0.
        images_.Build({}, std::vector{Sword("", ""), Sword("bmp\\sword\\left.bmp", "bmp\\sword\\right.bmp")}, {});
        ASSERT_EQ(images_.SwordCount(), 2u);
        EXPECT_EQ(images_.Sword(0, false, false)->width, 0) << "the none entry has no pictures";
        for (bool right : {false, true}) {
            DDSURFACEDATA* picture = images_.Sword(1, right, false);
            DDSURFACEDATA* copy = images_.Sword(1, right, true);
            EXPECT_EQ(picture->fileName, right ? "bmp\\sword\\right.bmp" : "bmp\\sword\\left.bmp");
            EXPECT_EQ(copy->fileName, picture->fileName);
            EXPECT_EQ(copy->width, 128);
            // Under Direct3D the copy shares the picture's texture and is source-only; under
            // DirectDraw it is a separate surface with no share.
            EXPECT_EQ(copy->shares, direct3D ? picture : nullptr);
            EXPECT_EQ(copy->sourceOnly, direct3D);
        }
        images_.Release();
        DDRelease();
    }
}

TEST_F(StageImagesTest, AnImageThatCannotBeLoadedIsLoggedAndLeftEmpty) {
    Init(true, 32);
    // This sword list has no none row, so Sword(0) is the left-and-gone entry.
    images_.Build(std::vector{Dedicated("", 0, 1), Dedicated("bmp\\chara_sp\\gone.bmp", 0, 1)},
                  std::vector{Sword("bmp\\sword\\left.bmp", "bmp\\sword\\gone.bmp")},
                  std::vector{Effect(""), Effect("bmp\\effect\\spark.bmp"), Effect("bmp\\effect\\gone.bmp")});
    for (bool mirrored : {false, true})
        for (bool systemCopy : {false, true}) EXPECT_EQ(images_.Dedicated(1, mirrored, systemCopy)->width, 0);
    EXPECT_EQ(images_.Sword(0, false, false)->width, 128);
    // The right picture fails while the left one loads; each side succeeds or fails on its own.
    EXPECT_EQ(images_.Sword(0, true, false)->width, 0);
    EXPECT_EQ(images_.Sword(0, true, true)->width, 0);
    EXPECT_EQ(images_.Effect(1, false)->width, 128);
    EXPECT_TRUE(images_.Effect(1, true)->systemMemory);
    EXPECT_EQ(images_.Effect(2, false)->width, 0);
    const std::vector<std::string> log = DebugLines();
    // Each failure goes to the debug log as a word naming its list, the file name and a failure
    // text, and no message box is shown.
    for (const char* line : {"専用bmp bmp\\chara_sp\\gone.bmp 読み込み失敗！", "ソード bmp\\sword\\gone.bmp 読み込み失敗！",
                             "エフェクト bmp\\effect\\gone.bmp 読み込み失敗！"})
        EXPECT_TRUE(Contains(log, line)) << line;
    EXPECT_TRUE(port.boxes.empty());
}

TEST_F(StageImagesTest, AnEntryOutsideTheListIsAnIndexFailureWithAnEmptySurface) {
    Init(true, 32);
    images_.Build(std::vector{Dedicated("", 0, 1)}, {}, std::vector{Effect(""), Effect("bmp\\effect\\spark.bmp")});
    // The effect list has one image, numbered 1, so 2 is past its end. Dedicated images start at
    // 1, so 0 is outside too, and -1 lies below any list.
    EXPECT_EQ(images_.Effect(2, false)->width, 0);
    EXPECT_EQ(images_.Dedicated(0, false, false)->width, 0);
    EXPECT_EQ(images_.Sword(-1, false, false)->width, 0);
    // The report line gives the index 2 and the byte size of one surface record.
    EXPECT_TRUE(Contains(ReportLines(), "err L[2] ( 2 , " + std::to_string(sizeof(DDSURFACEDATA)) + " )"));
}

TEST_F(StageImagesTest, ABuildReplacesTheSetsOfTheStageBefore) {
    Init(false, 32);
    images_.Build({}, {}, std::vector{Effect(""), Effect("bmp\\effect\\spark.bmp"), Effect("bmp\\effect\\spark.bmp")});
    EXPECT_EQ(images_.EffectCount(), 2u);
    // The display's registered surfaces after a build of two effects.
    const size_t registered = D().surfaces.size();
    images_.Build({}, {}, std::vector{Effect(""), Effect("bmp\\effect\\spark.bmp")});
    EXPECT_EQ(images_.EffectCount(), 1u);
    // Two effects have four surfaces, a picture and a copy each. Rebuilding with one effect
    // releases those four and registers two, leaving registered - 2.
    EXPECT_EQ(D().surfaces.size(), registered - 2) << "the images of the stage before are released";
}

}  // namespace
}  // namespace qm::test
