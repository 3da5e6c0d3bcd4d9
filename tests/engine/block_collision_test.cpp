#include "engine/block_collision.h"

#include <gtest/gtest.h>

#include "engine/character_motion.h"
#include "engine/character_setup.h"
#include "engine/stage_fixture.h"

namespace qm::test {
namespace {

class BlockCollisionTest : public StageTest {
protected:
    // A walker of the standard 16 x 24 box with its rectangle at (left, top).
    Character& Walker(double left, double top, bool hero = false) {
        cEdChara definition;
        definition.graphicNumber = 1;
        definition.isComputer = hero ? 0 : 1;
        definition.sizeLevel = 1;
        definition.maxHitPoints = 1;
        auto made = MakeCharacter(stage, definition, {0, 0, 0});
        made->isComputer = !hero;
        made->left = left;
        made->top = top;
        made->RecomputeRight();
        made->RecomputeBottom();
        return stage.AddCharacter(std::move(made));
    }
};

// A right edge on a block boundary touches nothing; one dot further it is
// pushed back to end one dot before the block.
TEST_F(BlockCollisionTest, AWallPushesBackOnlyWhatEntersIt) {
    Make(20, 15);
    Block(2, 5);
    Start();
    struct Case {
        double right, expectedRight;
        bool contact;
    };
    for (Case c : {Case{ColumnDot(2) - 1, ColumnDot(2) - 1, false}, Case{ColumnDot(2), ColumnDot(2) - 1, true},
                   Case{ColumnDot(2) + 7.5, ColumnDot(2) - 1 + 0.5, true}}) {
        Character& walker = Walker(c.right - 15, RowDot(5));
        walker.vx = 1;
        EXPECT_EQ(CollideHorizontal(stage, walker), kBlockFine);
        EXPECT_DOUBLE_EQ(walker.right, c.expectedRight) << c.right;
        EXPECT_EQ(walker.contactRight, c.contact) << c.right;
        EXPECT_EQ(walker.lastWallSide, c.contact ? 1 : -1);
        stage.RemoveCharacter(walker);
    }
    // From the right side, the left edge moves to the next block boundary.
    Character& walker = Walker(ColumnDot(3) - 5, RowDot(5));
    walker.vx = -1;
    CollideHorizontal(stage, walker);
    EXPECT_DOUBLE_EQ(walker.left, ColumnDot(3));
    EXPECT_TRUE(walker.contactLeft);
    EXPECT_EQ(behaviour.Count(walker.id, kTriggerHitBlockLeft), 1);
    EXPECT_EQ(behaviour.Count(walker.id, kTriggerHitBlock), 1);
}

// A character probes its sides from the same dots many times over; a block
// emptied or put back in between, or one whose conditions change, is seen
// at the next probe.
TEST_F(BlockCollisionTest, AWallIsSeenAfreshWhenTheMapOrItsConditionsChange) {
    auto hitsWall = [&](Character& c) {
        const double left = c.left;
        c.vx = 1;
        c.contactRight = false;
        CollideHorizontal(stage, c);
        const bool hit = c.contactRight;
        c.left = left;
        c.RecomputeRight();
        return hit;
    };
    Make(20, 15);
    Block(2, 5);
    Start();
    Character& walker = Walker(ColumnDot(2) - 10, RowDot(5));  // its right edge 5 dots into the wall
    EXPECT_TRUE(hitsWall(walker));
    EXPECT_TRUE(hitsWall(walker));
    const int32_t cell = stage.blocks.CellAtDot(ColumnDot(2), RowDot(5));
    const uint32_t entry = stage.blocks.EntryOf(cell);
    stage.blocks.EmptyCell(cell);
    EXPECT_FALSE(hitsWall(walker));
    stage.blocks.RestoreEntry(cell, entry);
    EXPECT_TRUE(hitsWall(walker));

    Make(20, 15);
    Block(2, 5).appearConditions.emplace_back();
    Start();
    Character& shy = Walker(ColumnDot(2) - 10, RowDot(5));
    EXPECT_TRUE(hitsWall(shy));
    behaviour.conditionsHold = false;
    EXPECT_FALSE(hitsWall(shy));
    behaviour.conditionsHold = true;
    EXPECT_TRUE(hitsWall(shy));
}

TEST_F(BlockCollisionTest, ProbesBeyondTheMapAreClampedToItsLastCells) {
    Make(4, 3);
    Start();
    Character& walker = Walker(0, 0);
    EXPECT_EQ(ProbeColumn(stage, walker, -500, -500), stage.blocks.CellAt(0, 0));
    EXPECT_EQ(ProbeRow(stage, walker, 1e9, 1e9, 1e9), stage.blocks.CellAt(23, 22));
}

// A character four times the area samples three points along an edge and
// still finds a single block under its middle.
TEST_F(BlockCollisionTest, AWideCharacterFindsABlockUnderItsMiddle) {
    Make(20, 15);
    Block(6, 8);
    Start();
    Character& giant = Walker(0, 0);
    giant.sizeLevel = 2;
    ResizeCharacter(stage, giant);
    giant.left = ColumnDot(6) - 8;  // 32 wide: both ends outside the block
    giant.top = RowDot(8) - 47;     // its bottom row in the block
    giant.RecomputeRight();
    giant.RecomputeBottom();
    giant.vy = 1;
    ASSERT_EQ(giant.probeCount, 3);
    EXPECT_EQ(CollideVertical(stage, giant), kBlockFine);
    EXPECT_TRUE(giant.contactBottom);
    EXPECT_DOUBLE_EQ(giant.bottom, RowDot(8) - 1);
}

// Deadly blocks kill the hero from any side; computer characters take
// them as solid.
TEST_F(BlockCollisionTest, ADeadlyBlockKillsOnlyTheHero) {
    Make(20, 15);
    Block(5, 5, 2);
    Start();
    Character& hero = Walker(ColumnDot(5) - 10, RowDot(5), true);
    hero.vx = 1;
    EXPECT_EQ(CollideHorizontal(stage, hero), kBlockDies);
    Character& walker = Walker(ColumnDot(5) - 10, RowDot(5));
    walker.vx = 1;
    EXPECT_EQ(CollideHorizontal(stage, walker), kBlockFine);
    EXPECT_TRUE(walker.contactRight);
    Character& above = Walker(ColumnDot(5), RowDot(5) - 20, true);
    above.vy = 1;
    EXPECT_EQ(CollideVertical(stage, above), kBlockDies);
}

// A rising walker passes up through a floor edge unless the project lets
// it land while rising.
TEST_F(BlockCollisionTest, ARisingWalkerLandsOnlyWhenTheProjectAllows) {
    for (int32_t allowed : {0, 1}) {
        Make(20, 15);
        Block(5, 8);
        settings.CollideWhileRising = allowed;
        Start();
        Character& walker = Walker(ColumnDot(5), RowDot(8) - 20);  // bottom 4 dots inside
        walker.vy = -1;
        EXPECT_EQ(CollideVertical(stage, walker), kBlockFine);
        EXPECT_EQ(walker.contactBottom, allowed != 0) << allowed;
    }
}

// Among equally solid cells under the hero, the one under its centre is
// the one it stands on.
TEST_F(BlockCollisionTest, TheHeroStandsOnTheCellUnderItsCentre) {
    Make(20, 15);
    Floor(8, 4, 6);
    Start();
    // Its left end over column 4, its centre over column 5.
    Character& hero = Walker(ColumnDot(5) - 4, RowDot(8) - 20, true);
    hero.vy = 1;
    CollideVertical(stage, hero);
    EXPECT_EQ(hero.standingCell, stage.blocks.CellAt(5 + 10, 8 + 10));
    EXPECT_EQ(hero.lastStandingCell, hero.standingCell);
}

// A character placed in the block above a floor stands on it from the
// first frame: the floor holds it within a dot.
TEST_F(BlockCollisionTest, APlacedCharacterStandsOnTheFloorBelowIt) {
    Make(20, 15, 10);
    settings.HeroGroundRule = 1;  // only the floor grace lifts the hero off the ground
    Floor(10, 0, 19);
    Hero(4, 9);
    Chara(8, 9);
    Start();
    EXPECT_DOUBLE_EQ(stage.hero->bottom, RowDot(10) - 1);
    EXPECT_DOUBLE_EQ(Nth(0).bottom, RowDot(10) - 1);
    for (int frame = 0; frame < 120; ++frame) {
        ASSERT_EQ(Frames(1), FrameEnd::kPlayed);
        for (Character* c : {stage.hero.get(), &Nth(0)}) {
            EXPECT_GE(c->bottom, RowDot(10) - 1) << frame;
            EXPECT_LT(c->bottom, RowDot(10)) << frame;
            EXPECT_FALSE(c->airborne) << frame;
        }
    }
}

// Leaving a ledge keeps a walker on the ground for the floor grace.
TEST_F(BlockCollisionTest, LeavingALedgeKeepsTheGroundForTheFloorGrace) {
    Make(20, 15, 2);
    Start();
    Character& walker = Walker(ColumnDot(5), RowDot(8) - 24);
    walker.airborne = false;
    const int32_t grace = stage.stage.FloorGraceSubSteps;
    for (int32_t subStep = 1; subStep < grace; ++subStep) {
        CollideVertical(stage, walker);
        EXPECT_FALSE(walker.airborne) << subStep;
    }
    CollideVertical(stage, walker);
    EXPECT_TRUE(walker.airborne);
}

struct EffectCase {
    const char* name;
    uint8_t effect;
    int32_t value;
    double vxBefore;
    double vxAfter;  // in the first sub-step
};

// Speed blocks and conveyors act on the sub-step they start in and the
// following ones, N in all, then let the hero settle on the floor.
TEST_F(BlockCollisionTest, SpeedBlocksAndConveyorsActForOneFrame) {
    const EffectCase cases[] = {
        {"speed change to 50 %", 3, 50, 2.0, 1.0},
        {"conveyor left at 2 dots a frame", 4, 20, 0.0, -1.0},
        {"conveyor right", 5, 20, 0.0, 1.0},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        Make(20, 15, 2);
        cEdBlock& block = Block(5, 8);
        block.effect = c.effect;
        block.effectValue = c.value;
        Start();
        Character& hero = Walker(ColumnDot(5) + 8, RowDot(8) - 24, true);
        hero.standingCell = stage.blocks.CellAt(15, 18);
        hero.inertiaX = c.effect == 4 ? 0.5 : -0.5;  // against the conveyor: stopped
        for (int subStep = 0; subStep < 2; ++subStep) {
            hero.vx = c.vxBefore;
            ApplyBlockEffects(stage, hero);
            EXPECT_DOUBLE_EQ(hero.vx, c.vxAfter);
        }
        EXPECT_EQ(hero.inertiaX, c.effect == 3 ? -0.5 : 0.0);
        EXPECT_EQ(hero.blockEffect.kind, 0) << "over after N sub-steps";
    }
}

// A spring throws the hero up to the height it names, with sound 10.
TEST_F(BlockCollisionTest, ASpringThrowsTheHeroToItsHeight) {
    Make(20, 15, 4);
    cEdBlock& spring = Block(5, 8);
    spring.effect = 1;
    spring.effectValue = 6;  // 6 half-blocks: 96 dots
    Start();
    Character& hero = Walker(ColumnDot(5) + 8, RowDot(8) - 24, true);
    hero.standingCell = stage.blocks.CellAt(15, 18);
    ApplyBlockEffects(stage, hero);
    EXPECT_EQ(stage.sounds, std::vector<int32_t>{kSoundSpring});
    EXPECT_TRUE(hero.jumping && hero.jumpRising);
    // Rising under the stage's gravity, it tops out near 96 dots up.
    double height = 0;
    for (double vy = hero.vy + stage.GravityPerSubStep; vy < 0; vy += stage.GravityPerSubStep) height -= vy;
    EXPECT_NEAR(height, 96, 1.0);
    EXPECT_NEAR(hero.springSubSteps, -hero.vy / stage.GravityPerSubStep + 4, 1.0);
}

TEST_F(BlockCollisionTest, TheScreenHoldsAFlyingHeroAndAWalkerFallsOutOfIt) {
    Make(40, 30);
    model.AutoScrollY = 1;
    Start();
    Character& hero = Walker(ColumnDot(5), stage.scrollY.position + 470, true);
    EXPECT_EQ(KeepInsideScreenY(stage, hero), kBlockDies);
    EXPECT_TRUE(hero.contactBottom);
    hero.flying = true;
    hero.top = stage.scrollY.position - 10;
    EXPECT_EQ(KeepInsideScreenY(stage, hero), kBlockFine);
    EXPECT_DOUBLE_EQ(hero.top, stage.scrollY.position);
    // Horizontally only while flying or on an auto-scrolling axis.
    hero.left = stage.scrollX.position + 630;
    KeepInsideScreenX(stage, hero);
    EXPECT_DOUBLE_EQ(hero.left, stage.scrollX.position + 640 - 16 - 1);
    hero.flying = false;
    hero.left = stage.scrollX.position + 630;
    KeepInsideScreenX(stage, hero);
    EXPECT_DOUBLE_EQ(hero.left, stage.scrollX.position + 630);
}

}  // namespace
}  // namespace qm::test
