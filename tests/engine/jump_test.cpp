#include "engine/character_jump.h"

#include <gtest/gtest.h>

#include "engine/character_motion.h"
#include "engine/stage_fixture.h"

namespace qm::test {
namespace {

// A stage whose one jumping character runs a Jump command in its flows
// every sub-step while `running`.
class JumpTest : public StageTest {
protected:
    class Jumper final : public StageBehaviour {
    public:
        JumpOrder* order = nullptr;
        int32_t jumperId = kNoCharacter;
        bool keyHeld = true;
        bool running = true;
        bool ended = false;
        void CopyDefinitionFlows(RunningStage&, Character&) override {}
        void RaiseTrigger(RunningStage&, Character&, Trigger, Character*, int32_t) override {}
        bool StepFlows(RunningStage& stage, Character& c, bool) override {
            if (c.id == jumperId && running && !ended) ended = Jump(stage, c, *order, keyHeld);
            return false;
        }
        void ResetFrameMarks(RunningStage&, Character&) override {}
        bool ConditionsHold(RunningStage&, const std::vector<cEdCond>&, bool, Character*) override { return true; }
        int32_t RunItemCommands(RunningStage&, const cEdItem&, Character&) override { return 0; }
    };

    void StartJumper(bool hero, int32_t subSteps = 2, int32_t row = 11) {
        Make(30, 15, subSteps);
        Floor(12, 0, 29);
        if (hero) {
            Hero(5, row);
        } else {
            Chara(5, row);
        }
        RunningStage& s = jumpStage;
        ASSERT_TRUE(s.SetUp(model, 1));
        jumper.jumperId = hero ? s.hero->id : s.characters.At(0).id;
        jumper.order = &order;
    }
    Character& Body() { return jumpStage.hero ? *jumpStage.hero : jumpStage.characters.At(0); }

    Jumper jumper;
    RunningStage jumpStage{settings, progress, jumper};
    JumpOrder order;
};

TEST_F(JumpTest, AComputerCharacterJumpsOnceAndTheCommandEndsWhenItLands) {
    StartJumper(false);
    order = MakeJumpOrder(jumpStage, kJumpFixed, 4, 0, 0, 0, 0, 3, false);
    jumpStage.PlayFrame();
    EXPECT_TRUE(Body().jumping);
    EXPECT_LT(Body().vy, 0);
    EXPECT_EQ(jumpStage.sounds, std::vector<int32_t>{3 + 16});
    double highest = Body().bottom;
    int frames = 1;
    while (!jumper.ended && frames < 200) {
        jumpStage.PlayFrame();
        highest = std::min(highest, Body().bottom);
        ++frames;
    }
    EXPECT_TRUE(jumper.ended);
    EXPECT_NEAR(RowDot(12) - 1 - highest, 64, 2) << "four half-blocks up";
    EXPECT_FALSE(Body().jumping);
}

TEST_F(JumpTest, AComputerCharacterInTheAirWaitsFourFramesAtMost) {
    StartJumper(false, 2, 2);  // high above the floor: falling for a while
    order = MakeJumpOrder(jumpStage, kJumpFixed, 4, 0, 0, 0, 0, 0, false);
    for (int frame = 0; frame < 3; ++frame) jumpStage.PlayFrame();
    EXPECT_FALSE(jumper.ended);
    jumpStage.PlayFrame();
    EXPECT_TRUE(jumper.ended);
    EXPECT_FALSE(order.jumped) << "it never took off";
}

// Letting go of the key in the rise keeps 30 % of the speed, once.
TEST_F(JumpTest, ReleasingAHeldJumpCutsTheRise) {
    StartJumper(true);
    order = MakeJumpOrder(jumpStage, kJumpHeld, 6, 0, 0, 0, 60, 0, true);
    jumpStage.PlayFrame();
    ASSERT_TRUE(order.jumped);
    jumpStage.PlayFrame();
    const double rising = Body().vy;
    ASSERT_LT(rising, 0);
    jumper.keyHeld = false;
    jumpStage.PlayFrame();
    EXPECT_TRUE(Body().jumpCut);
    // Cut in the first sub-step, then gravity in both.
    EXPECT_NEAR(Body().vy, rising * 0.3 + 2 * jumpStage.GravityPerSubStep, 1e-9);
}

// A cut rise whose command ends before the hero stands again does not keep
// the hero on the ground for good: once it lands, the next command jumps.
TEST_F(JumpTest, AJumpCutShortInACommandThatEndedInTheAirDoesNotBlockTheNext) {
    StartJumper(true);
    order = MakeJumpOrder(jumpStage, kJumpHeld, 6, 0, 0, 0, 60, 0, true);
    jumpStage.PlayFrame();
    jumpStage.PlayFrame();
    jumper.keyHeld = false;
    jumpStage.PlayFrame();
    ASSERT_TRUE(Body().jumpCut);
    jumper.running = false;  // the command's time ran out in the air
    for (int frame = 0; frame < 200 && Body().airborne; ++frame) jumpStage.PlayFrame();
    ASSERT_FALSE(Body().airborne);
    jumpStage.PlayFrame();
    order = MakeJumpOrder(jumpStage, kJumpHeld, 6, 0, 0, 0, 60, 0, true);
    jumper.keyHeld = true;
    jumper.running = true;
    jumpStage.PlayFrame();
    EXPECT_TRUE(order.jumped);
    EXPECT_LT(Body().vy, 0);
}

// By inertia: no run gives the lowest height, a full run the whole height.
TEST_F(JumpTest, TheHeroJumpsHigherTheFasterItRuns) {
    for (double inertia : {0.0, 0.25, 10.0}) {
        StartJumper(true, 11);  // one sub-step a frame, with the speed limit of level 10
        order = MakeJumpOrder(jumpStage, kJumpByInertia, 8, 2, 40, 0, 60, 0, true);
        Body().inertiaX = inertia;
        Body().decayInertiaX = false;
        jumpStage.PlayFrame();
        const double expected = inertia == 0 ? 2 : inertia >= 4 ? 8 : 2 + 6 * inertia / 4;
        EXPECT_NEAR(Body().vy - jumpStage.GravityPerSubStep, JumpSpeed(jumpStage, expected, true), 1e-9) << inertia;
    }
}

}  // namespace
}  // namespace qm::test
