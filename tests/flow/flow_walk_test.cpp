// Running flows: commands in sequence and in parallel, and the action
// commands as the walk reaches them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/action_commands.h"
#include "engine/command_aim.h"
#include "flow/flow_fixture.h"

namespace qm::test {
namespace {

constexpr uint8_t kAlways = 0;
constexpr uint8_t kWait = 1, kLinear = 2, kGroundTurn = 3, kCircle = 4, kCharge = 5, kTurn = 9, kJump = 10;

class FlowWalkTest : public FlowTest {
protected:
    // A character with these flows on a long floor; flying when asked.
    Character& Actor(std::vector<cEdFlow> flows, int32_t subSteps = 1, bool flying = false) {
        Make(40, 20, subSteps);
        Floor(18, 0, 39);
        cEdChara& chara = Chara(10, flying ? 8 : 17);
        chara.directionFixed = 0;
        chara.flows = std::move(flows);
        chara.flying = flying ? 1 : 0;
        Start();
        return Nth(0);
    }
};

// A sequential command of time 0 takes its sub-step and the next starts in
// the following one; a parallel one lets the next start in the same step.
// A command lasts its time in frames whatever the sub-steps.
TEST_F(FlowWalkTest, SequentialAndParallelCommandsTakeTheirTurns) {
    Actor({Flow(kAlways, {Code("C1 = C1 + 1"), Code("C2 = C2 + 1")}),
           Flow(kAlways, {Code("C3 = C3 + 1", 0, true), Code("C4 = C4 + 1")})});
    Frames(1);
    EXPECT_EQ(C(1), 1);
    EXPECT_EQ(C(2), 0);
    EXPECT_EQ(C(3), 1);
    EXPECT_EQ(C(4), 1);
    Frames(1);
    EXPECT_EQ(C(2), 1);

    Actor({Flow(kAlways, {Command(kWait, 1), Code("C5 = 1")})}, 2);
    Frames(6);
    EXPECT_EQ(C(5), 0);
    Frames(1);
    EXPECT_EQ(C(5), 1);
}

// With four sub-steps a speed of 4 dots a frame moves a dot each sub-step.
TEST_F(FlowWalkTest, ALinearMoveAppliesItsSpeedEverySubStep) {
    cEdMove right;
    right.direction = 3;
    right.speed = 40;
    Character& c = Actor({Flow(kAlways, {MoveCommand(kLinear, right, 10)})}, 4, true);
    const double left = c.left;
    Frames(1);
    EXPECT_DOUBLE_EQ(c.vx, 1);
    EXPECT_DOUBLE_EQ(c.left - left, 4);
    EXPECT_EQ(c.facing, kFacingRight);
}

// "上" moves only a flyer; the input direction moves by the direction held
// when the flow started, and not at all when none was held.
TEST_F(FlowWalkTest, DirectionsFollowFlyingAndTheInput) {
    struct Case {
        uint8_t direction;
        bool flying;
        uint16_t held;
        double dx, dy;
    };
    for (const Case& c : {Case{6, false, 0, 0, 0}, Case{6, true, 0, 0, -2}, Case{12, true, kDirectionLeft, -2, 0},
                          Case{12, true, kDirectionDown | kDirectionRight, std::sqrt(2.0), std::sqrt(2.0)},
                          Case{12, false, kDirectionDown | kDirectionRight, 2, 0}, Case{12, true, 0, 0, 0}}) {
        cEdMove move;
        move.direction = c.direction;
        move.speed = 20;
        // Of no time: the flow starts again every frame, with the input of that frame.
        Character& mover = Actor({Flow(kAlways, {MoveCommand(kLinear, move, 0)})}, 1, c.flying);
        Frames(3);  // a walker lands first
        const double x = mover.left, y = mover.top;
        Hold(2, c.held);
        EXPECT_NEAR(mover.left - x, c.dx * 2, 1e-9) << int{c.direction} << " " << c.flying << " " << c.held;
        // A walker standing on the floor sinks a little between its landings.
        EXPECT_NEAR(mover.top - y, c.dy * 2, c.flying ? 1e-9 : 1) << int{c.direction} << " " << c.flying;
    }
}

// A full circle in one second brings the flyer back to where it started;
// a circle of no time does not move and ends after its first step.
TEST_F(FlowWalkTest, ACircleReturnsToItsStart) {
    cEdMove circle;
    circle.radius = 2;
    circle.angle = 0;
    circle.distance = 360;
    circle.direction = 1;
    Character& c = Actor({Flow(kAlways, {MoveCommand(kCircle, circle, 10), Command(kWait, 100)})}, 2, true);
    const double x = c.left, y = c.top;
    Frames(30);
    EXPECT_GT(std::hypot(c.left - x, c.top - y), 30) << "half-way round it is far from the start";
    Frames(30);
    EXPECT_NEAR(c.left, x, 1e-6);
    EXPECT_NEAR(c.top, y, 1e-6);

    Character& still = Actor({Flow(kAlways, {MoveCommand(kCircle, circle, 0), Code("C1 = C1 + 1")})}, 1, true);
    const double startX = still.left;
    Frames(1);
    EXPECT_EQ(C(1), 0);
    EXPECT_EQ(still.left, startX);
    Frames(1);
    EXPECT_EQ(C(1), 1);
}

// On a platform one block wide the walker turns at each end and stays on
// it; on flat ground it never turns by itself.
TEST_F(FlowWalkTest, AGroundTurnMoveTurnsAtTheEdges) {
    cEdMove walk;
    walk.speed = 10;
    Make(40, 20);
    Floor(18, 0, 39);
    Block(20, 10);
    const std::vector<cEdFlow> flows{Flow(kAlways, {MoveCommand(kGroundTurn, walk, 10)})};
    Chara(20, 9).flows = flows;
    Chara(30, 17).flows = flows;
    Start();
    Character& platformWalker = Nth(0);
    Character& groundWalker = Nth(1);
    Frames(5);
    const double top = platformWalker.top;
    int turns = 0;
    uint8_t facing = platformWalker.facing;
    for (int frame = 0; frame < 200; ++frame) {
        Frames(1);
        turns += platformWalker.facing != facing;
        facing = platformWalker.facing;
        ASSERT_EQ(groundWalker.facing, kFacingLeft);
    }
    EXPECT_GE(turns, 4);
    EXPECT_NEAR(platformWalker.top, top, 1) << "still on the platform";
}

// A turn acts only on a character whose direction is fixed, and a turn
// towards a missing target changes nothing.
TEST_F(FlowWalkTest, ATurnNeedsAFixedDirectionAndItsTarget) {
    struct Case {
        bool fixed;
        int32_t how;
        bool withTarget;
        uint8_t facing;
    };
    for (const Case& c : {Case{false, 1, false, kFacingLeft}, Case{true, 1, false, kFacingRight},
                          Case{true, 2, false, kFacingLeft}, Case{true, 2, true, kFacingRight},
                          Case{true, 3, true, kFacingLeft}}) {
        cCmd turn = Command(kTurn, 1);
        turn.params[0] = c.how;
        Make(40, 20);
        Floor(18, 0, 39);
        cEdChara& turner = Chara(10, 17);
        turner.directionFixed = c.fixed ? 1 : 0;
        turner.facing = c.how == 3 ? kFacingRight : kFacingLeft;
        turner.flows = {Flow(kAlways, {turn})};
        Chara(20, 17);
        Start();
        if (c.withTarget) Nth(0).targetIds[0] = Nth(1).id;
        Frames(2);
        EXPECT_EQ(Nth(0).facing, c.facing) << c.fixed << " " << c.how << " " << c.withTarget;
    }
}

// A computer character's jump rises to its height and the command ends
// when it stands again; the hero's held jump rises higher the longer the
// key is held, and the jump by inertia takes its lowest height at rest.
TEST_F(FlowWalkTest, JumpsRiseByTheirKind) {
    auto peak = [this](bool hero, std::array<int32_t, 5> params, int heldFrames) {
        cCmd jump = Command(kJump);
        jump.params.assign(params.begin(), params.end());
        cEdFlow flow = Flow(kAlways, {jump});
        flow.keySteps = {KeyStep({kKeyButton1})};
        Make(40, 20, 2);
        Floor(18, 0, 39);
        cEdChara& jumper = hero ? Hero(10, 17) : Chara(10, 17);
        jumper.flows = {flow};
        settings.HeroGroundRule = 1;  // as new projects: standing on the floor is not being in the air
        Start();
        Character& c = hero ? *stage.hero : Nth(0);
        Hold(3, 0);
        const double ground = c.bottom;
        double highest = ground;
        for (int frame = 0; frame < 120; ++frame) {
            Hold(1, 0, frame < heldFrames ? kButtonDecide : 0);
            highest = std::min(highest, c.bottom);
        }
        EXPECT_NEAR(c.bottom, ground, 1) << "landed again";
        return ground - highest;
    };
    EXPECT_NEAR(peak(false, {0, 0, 4, 0, 0}, 1), 64, 4);
    const double tapped = peak(true, {1, 0, 4, 0, 2}, 1);
    const double held = peak(true, {1, 0, 4, 0, 2}, 60);
    EXPECT_LT(tapped, held * 0.6);
    EXPECT_NEAR(held, 64, 8);
    EXPECT_NEAR(peak(true, {2, 100, 4, 50, 2}, 60), 32, 4);
}

// A charge aims at its target once and keeps that velocity; without a
// target it stands.
TEST_F(FlowWalkTest, AChargeAimsAtItsTarget) {
    cEdMove charge;
    charge.speed = 20;
    for (bool withTarget : {false, true}) {
        Make(40, 20);
        Floor(18, 0, 39);
        cEdChara& flyer = Chara(10, 10);
        flyer.flying = 1;
        flyer.directionFixed = 0;
        flyer.flows = {Flow(kAlways, {MoveCommand(kCharge, charge, 10)})};
        Chara(20, 17);
        Start();
        Character& c = Nth(0);
        if (withTarget) c.targetIds[0] = Nth(1).id;
        const double x = c.left, y = c.top;
        Frames(10);
        if (!withTarget) {
            EXPECT_EQ(c.left, x);
            continue;
        }
        EXPECT_GT(c.left, x);
        EXPECT_GT(c.top, y);
        EXPECT_NEAR(std::hypot(c.left - x, c.top - y), 20, 1e-6);
        EXPECT_EQ(c.facing, kFacingRight);
    }
}

// Moves that aim: a target-coordinate move ends when it has covered the
// distance; a homing flyer arrives on its target; a move back into view
// stops at the screen's margin; a disabled move keeps even gravity off.
TEST_F(FlowWalkTest, MovesThatAimAndStop) {
    cEdMove toPoint;
    toPoint.moveMode = 1;
    toPoint.coordMode = 1;
    toPoint.targetXDots = 64;
    toPoint.speed = 20;
    Character& mover = Actor({Flow(kAlways, {MoveCommand(kLinear, toPoint, 10), Command(kWait, 100)})}, 1, true);
    const double x = mover.left;
    Frames(32);
    EXPECT_DOUBLE_EQ(mover.left - x, 64);
    Frames(8);
    EXPECT_DOUBLE_EQ(mover.left - x, 64);

    cEdMove homing;
    homing.speed = 20;
    homing.stopOnArrival = 1;
    Make(40, 20);
    cEdChara& seeker = Chara(10, 10);
    seeker.flying = 1;
    seeker.flows = {Flow(kAlways, {MoveCommand(6, homing, 100)})};
    Chara(14, 8).flying = 1;
    Start();
    Nth(0).targetIds[0] = Nth(1).id;
    Frames(80);
    EXPECT_DOUBLE_EQ(CellCentreX(Nth(0)), CellCentreX(Nth(1)));
    EXPECT_DOUBLE_EQ(CellCentreY(Nth(0)), CellCentreY(Nth(1)));

    cEdMove back;
    back.direction = 2;
    back.speed = 20;
    Make(40, 20);
    cEdChara& outside = Chara(25, 5);
    outside.flying = 1;
    outside.flows = {Flow(kAlways, {MoveCommand(7, back, 100)})};
    cEdChara& held = Chara(5, 2);
    held.flows = {Flow(kAlways, {Command(8, 100)})};
    Start();
    const double top = Nth(1).top;
    Frames(150);
    EXPECT_LE(Nth(0).screenBox.x, 608);
    EXPECT_GT(Nth(0).screenBox.x, 600);
    EXPECT_EQ(Nth(1).top, top) << "no gravity while its movement is disabled";
}

// The intercept meets a point moving with the view: after τ sub-steps the
// mover at speed `speed` stands where the point has gone.
TEST(Intercept, MeetsAPointThatMovesWithTheView) {
    struct Case {
        double dx, dy, speed, scrollX, scrollY;
    };
    for (const Case& c : {Case{100, 40, 3, 1, 0}, Case{30, -120, 4, 0.5, -1}, Case{-80, 10, 2.5, -0.7, 0.2}}) {
        double vx = 0, vy = 0;
        ASSERT_TRUE(SolveIntercept(c.dx, c.dy, c.speed, c.scrollX, c.scrollY, vx, vy));
        EXPECT_NEAR(std::hypot(vx, vy), c.speed, 1e-9);
        const double tau = std::abs(c.dx) > std::abs(c.dy) ? c.dx / (vx - c.scrollX) : c.dy / (vy - c.scrollY);
        EXPECT_GT(tau, 0);
        EXPECT_NEAR(vx * tau, c.dx + c.scrollX * tau, 1e-6);
        EXPECT_NEAR(vy * tau, c.dy + c.scrollY * tau, 1e-6);
    }
    double vx = 7, vy = 7;
    EXPECT_FALSE(SolveIntercept(0, 0, 3, 1, 0, vx, vy)) << "no distance to cover";
    EXPECT_EQ(vx, 7);
}

}  // namespace
}  // namespace qm::test
