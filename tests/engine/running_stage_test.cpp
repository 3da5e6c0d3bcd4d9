#include "engine/running_stage.h"

#include <gtest/gtest.h>

#include "engine/stage_fixture.h"

namespace qm::test {
namespace {

using RunningStageTest = StageTest;

// Copies step away from the placement, mirrored for a character facing
// right; one that would lie outside the block map is not made; ids count
// up in creation order, the hero's first.
TEST_F(RunningStageTest, PlacementsMakeTheirCopiesInsideTheMap) {
    Make(40, 15);
    Hero(2, 5);
    cEdChara& row = Chara(10, 5);
    row.copyCount = 2;
    row.copyStepX = 40;
    row.copyOffsetY = -8;
    cEdChara& mirrored = Chara(30, 5);
    mirrored.facing = kFacingRight;
    mirrored.copyMirrorX = 1;
    mirrored.copyCount = 1;
    mirrored.copyStepX = 50;
    cEdChara& edge = Chara(0, 0);  // copies run off the map's left edge
    edge.copyCount = 20;
    edge.copyStepX = -32;
    Chara(12, 5).copyCount = -1;  // makes none
    Start();
    EXPECT_EQ(stage.hero->id, 0);
    ASSERT_EQ(stage.characters.Size(), 3u + 2u + 11u);
    for (size_t i = 0; i < stage.characters.Size(); ++i) EXPECT_EQ(Nth(i).id, static_cast<int32_t>(i + 1));
    EXPECT_DOUBLE_EQ(Nth(1).left - Nth(0).left, 40);
    EXPECT_DOUBLE_EQ(Nth(0).top - stage.hero->top, -8);
    EXPECT_EQ(Nth(2).cloneValue, 2);
    EXPECT_DOUBLE_EQ(Nth(4).left - Nth(3).left, -50);
    // The placement position moves with the offsets unless the project says otherwise.
    EXPECT_DOUBLE_EQ(Nth(1).placeX, ColumnDot(10) + 16 + 40);
    EXPECT_DOUBLE_EQ(Nth(1).placeY, RowDot(5) + 16 - 8);
    settings.PlacementPositionIgnoresOffset = 1;
    Start();
    EXPECT_DOUBLE_EQ(Nth(1).placeX, ColumnDot(10) + 16);
}

// Values the engine counts with are brought into range as a character is
// made: its faction, its size level and the collision size of its boxes.
TEST_F(RunningStageTest, OutOfRangeDefinitionsAreBroughtIntoRange) {
    Make(40, 15);
    cEdChara& odd = Chara(10, 5);
    odd.faction = 200;
    odd.sizeLevel = 0;
    cEdChara& giant = Chara(15, 5);
    giant.sizeLevel = 50;
    model.ComputerHitRanges[kComputerCollisionWidthWalking] = 0;
    model.ComputerHitRanges[kComputerCollisionHeightWalking] = -7;
    Start();
    EXPECT_EQ(Nth(0).faction, 7);
    EXPECT_EQ(Nth(0).sizeLevel, 1);
    EXPECT_EQ(Nth(1).sizeLevel, 10);
    EXPECT_EQ(Nth(0).unitW, 1);
    EXPECT_EQ(Nth(0).unitH, 1);
    EXPECT_EQ(Nth(1).w, 10);
}

// A map that would take gigabytes fails the set-up instead; negative
// sizes are empty stages.
TEST_F(RunningStageTest, AnInsaneMapSizeFailsTheSetUp) {
    Make(100000, 100000);
    EXPECT_FALSE(stage.SetUp(model, 1));
    EXPECT_EQ(stage.blocks.CellCount(), 0);
    BlockMapSize size;
    ASSERT_TRUE(MeasureBlockMap(-5, -5, size));
    EXPECT_EQ(size.widthBlocks, 20);
    EXPECT_EQ(size.rowPitch, 32);
}

// Blocks placed off the map are left out and cell 0 is never written.
TEST_F(RunningStageTest, BlocksOffTheMapAreLeftOut) {
    Make(10, 10);
    Block(-10, -10);  // the top-left border corner: cell 0
    Block(5000, 2);
    Block(3, 4);
    Start();
    EXPECT_EQ(stage.blocks.BlockIn(kNoCell), nullptr);
    EXPECT_NE(stage.blocks.BlockIn(stage.blocks.CellAt(13, 14)), nullptr);
    stage.blocks.SetBlock(kNoCell, &model.PlacedBlocks[2]);
    EXPECT_EQ(stage.blocks.BlockIn(kNoCell), nullptr);
    EXPECT_EQ(stage.blocks.CellAtDot(-1, 5), kNoCell);
}

// The same seed gives the same play; every set-up starts the stage's
// variables and score afresh and takes the progress snapshot.
TEST_F(RunningStageTest, TheSeedDecidesTheGeneratorAndSetUpStartsAfresh) {
    Make(40, 15);
    Start(77);
    const int32_t first = stage.random.Next();
    stage.variables[5] = 9;
    progress.StageScore = 40;
    progress.TotalScore = 300;
    Start(77);
    EXPECT_EQ(stage.random.Next(), first);
    EXPECT_EQ(stage.variables[5], 0);
    EXPECT_EQ(progress.StageScore, 0);
    EXPECT_EQ(progress.stageStart.TotalScore, 300);
}

}  // namespace
}  // namespace qm::test
