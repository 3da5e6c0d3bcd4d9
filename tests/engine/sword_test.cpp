// Swords: their frames' timing, their place by the owner, their hits, and
// the sword types that swing nothing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/shot_hits.h"
#include "engine/stage_fixture.h"
#include "engine/sword.h"
#include "stage_model/command_kind.h"

namespace qm::test {
namespace {

cDbSwordFrame Frame(int32_t placement, int32_t tenths) {
    cDbSwordFrame frame;
    frame.placement = placement;
    frame.width = 24;
    frame.height = 8;
    frame.duration = tenths;
    return frame;
}

cCmd SwordCommand(uint8_t type = 0, int32_t power = 1) {
    cCmd command;
    command.type = 12;
    cEdShot shot;
    shot.moveType = type;
    shot.sizeLevel = 1;
    shot.faction = 0;
    shot.power = power;
    command.shot = std::make_shared<const cEdShot>(shot);
    return command;
}

class SwordTest : public StageTest {
protected:
    // The hero on a floor facing right, a sword type of three frames of a
    // tenth each in front of it.
    Character& Swordsman(int32_t subSteps) {
        Make(30, 20, subSteps);
        Floor(12, 0, 29);
        cEdChara& hero = Hero(5, 11);
        hero.facing = 1;
        Start();
        types = {cDbSwordType()};
        types[0].frames = {Frame(0, 1), Frame(0, 1), Frame(2, 1)};
        stage.swordTypes = types;
        return *stage.hero;
    }
    bool SwordThere() { return stage.shots.Size() > 0 && !stage.shots.At(0).removed; }

    std::vector<cDbSwordType> types;
};

// Each frame lasts its time and one sub-step more: three frames of a
// tenth last 21 frames with one sub-step a frame and 19 with three.
TEST_F(SwordTest, FramesLastTheirTimeAndASubStep) {
    struct Case {
        int32_t subSteps;
        int frames;
    };
    for (const Case& c : {Case{1, 21}, Case{3, 19}}) {
        Character& hero = Swordsman(c.subSteps);
        SwingSword(stage, hero, SwordCommand());
        Frames(c.frames - 1);
        EXPECT_TRUE(SwordThere()) << c.subSteps;
        EXPECT_EQ(stage.shots.At(0).swordFrame, 2) << c.subSteps;
        Frames(1);
        EXPECT_FALSE(SwordThere()) << c.subSteps;
    }
}

// In front of the owner: to its right while it faces right, to its left
// from the sub-step after it turns; above it centred.
TEST_F(SwordTest, TheSwordFollowsItsOwnersFacing) {
    Character& hero = Swordsman(1);
    SwingSword(stage, hero, SwordCommand());
    Frames(1);
    const Shot& sword = stage.shots.At(0);
    const double cellLeft = hero.left - hero.boxOffsetX;
    EXPECT_DOUBLE_EQ(sword.left, cellLeft + 32);
    hero.facing = kFacingLeft;
    Frames(1);
    EXPECT_DOUBLE_EQ(sword.left, cellLeft - 24);
    EXPECT_EQ(sword.facing, kFacingLeft);
    Frames(13);  // into the third frame
    EXPECT_DOUBLE_EQ(sword.left, cellLeft + 4);
    EXPECT_DOUBLE_EQ(sword.bottom, hero.top - hero.boxOffsetY - 1);
}

// A sword hits a character once however long it touches it, and goes
// with its owner.
TEST_F(SwordTest, ASwordHitsOnceAndLeavesWithItsOwner) {
    Make(30, 20);
    Floor(12, 0, 29);
    cEdChara& hero = Hero(5, 11);
    hero.facing = 1;
    cEdChara& victim = Chara(6, 11);
    victim.maxHitPoints = 10;
    victim.directionFixed = 1;
    model.ComputerInvincibleFrames = 0;
    Start();
    types = {cDbSwordType()};
    types[0].frames = {Frame(0, 3)};
    stage.swordTypes = types;
    SwingSword(stage, *stage.hero, SwordCommand(0, 2));
    Frames(15);
    EXPECT_EQ(Nth(0).hitPoints, 8);
    EXPECT_EQ(behaviour.Count(Nth(0).id, kTriggerHitShot), 1);
    EXPECT_TRUE(SwordThere());

    // The owner of a sword leaves: the sword goes in the same sub-step.
    cEdChara& swinger = Chara(20, 11);
    swinger.faction = 3;
    Start();
    stage.swordTypes = types;
    SwingSword(stage, Nth(1), SwordCommand());
    stage.RemoveCharacter(Nth(1));
    EXPECT_FALSE(SwordThere());
}

// A sword type outside the database counts as type 0; a type without
// frames, or no types at all, swings nothing.
TEST_F(SwordTest, MissingSwordTypesSwingNothing) {
    Character& hero = Swordsman(1);
    SwingSword(stage, hero, SwordCommand(9));
    EXPECT_TRUE(SwordThere());
    stage.shots.Clear();
    types[0].frames.clear();
    SwingSword(stage, hero, SwordCommand());
    EXPECT_EQ(stage.shots.Size(), 0u);
    stage.swordTypes = {};
    SwingSword(stage, hero, SwordCommand());
    EXPECT_EQ(stage.shots.Size(), 0u);
}

}  // namespace
}  // namespace qm::test
