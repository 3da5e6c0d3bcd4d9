// The trigger rule: which flows a raised trigger starts, how often, and
// what group letters, latches, partners and the stage-start trigger do.
#include <gtest/gtest.h>

#include "flow/flow_fixture.h"

namespace qm::test {
namespace {

constexpr uint8_t kAlways = 0, kDamaged = 1, kBeforeStart = 21, kByOperation = 22;
constexpr uint8_t kCommonVar = 1, kEqual = 0;

class FlowRulesTest : public FlowTest {
protected:
    // A computer character on a floor, with these flows.
    Character& Actor(std::vector<cEdFlow> flows, int32_t subSteps = 1) {
        Make(20, 10, subSteps);
        Floor(8, 0, 19);
        Chara(5, 7).flows = std::move(flows);
        Start();
        return Nth(0);
    }
};

// An "always" flow without conditions starts on the first frame and again
// on every frame after it ended, but never twice in one frame; a flow that
// only the flow operation starts never starts by itself.
TEST_F(FlowRulesTest, AnAlwaysFlowRunsOncePerFrame) {
    Actor({Flow(kAlways, {Code("C1 = C1 + 1")}), Flow(kByOperation, {Code("C2 = 1")})}, 3);
    Frames(1);
    EXPECT_EQ(C(1), 1) << "three sub-steps, one start";
    Frames(2);
    EXPECT_EQ(C(1), 3);
    EXPECT_EQ(C(2), 0);
}

// Of two "always" flows with the same letter only the first starts; the
// second may start in a frame after the first has ended, here once the
// first no longer holds.
TEST_F(FlowRulesTest, AGroupLetterLetsOneAlwaysFlowRunAtATime) {
    cEdFlow first = Flow(kAlways, {Code("C1 = C1 + 1"), Command(1)});
    first.groupLetter = 1;
    first.conditions = {Condition(kCommonVar, 9, kEqual, 0)};
    cEdFlow second = Flow(kAlways, {Code("C2 = C2 + 1")});
    second.groupLetter = 1;
    Actor({first, second});
    Frames(1);
    C(9) = 1;  // the first will not start again
    Frames(1);
    EXPECT_EQ(C(1), 1);
    EXPECT_EQ(C(2), 0) << "the first ended in this frame: its letter is still taken";
    Frames(1);
    EXPECT_EQ(C(2), 1);
}

// With the latch, conditions that held once hold for the rest of the stage.
TEST_F(FlowRulesTest, ALatchedFlowKeepsStartingAfterItsConditionFails) {
    cEdFlow latched = Flow(kAlways, {Code("C2 = C2 + 1")});
    latched.conditions = {Condition(kCommonVar, 1, kEqual, 1)};
    latched.condLatch = 1;
    cEdFlow plain = Flow(kAlways, {Code("C3 = C3 + 1")});
    plain.conditions = latched.conditions;
    Actor({latched, plain});
    C(1) = 1;
    Frames(1);
    C(1) = 0;
    Frames(3);
    EXPECT_EQ(C(2), 4);
    EXPECT_EQ(C(3), 1);
}

// A flow's conditions are asked when the trigger is raised, before any
// command of the sub-step runs: what a command changes is seen by the
// conditions of the next sub-step.
TEST_F(FlowRulesTest, ConditionsAreAskedBeforeTheCommandsOfTheSubStep) {
    cEdFlow watcher = Flow(kAlways, {Code("C2 = C2 + 1")});
    watcher.conditions = {Condition(kCommonVar, 1, kEqual, 1)};
    Actor({Flow(kAlways, {Code("C1 = 1")}), watcher});
    Frames(1);
    EXPECT_EQ(C(2), 0);
    Frames(1);
    EXPECT_EQ(C(2), 1);
}

// The once-a-frame mark: a flow whose conditions failed in the first
// sub-step is asked again in the second, unless the project marks it as
// soon as it is asked; with the legacy rule there is no mark at all.
TEST_F(FlowRulesTest, TheEvaluationMarkFollowsTheProjectSwitches) {
    struct Case {
        int32_t markOnEvaluate, legacy, startsInFirstFrame;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{1, 0, 0}, Case{1, 1, 1}}) {
        settings.FlowMarkOnEvaluate = c.markOnEvaluate;
        settings.FlowLegacyRetrigger = c.legacy;
        C(1) = C(2) = 0;
        cEdFlow watcher = Flow(kAlways, {Code("C2 = 1")});
        watcher.conditions = {Condition(kCommonVar, 1, kEqual, 1)};
        Actor({Flow(kAlways, {Code("C1 = 1")}), watcher}, 2);
        Frames(1);
        EXPECT_EQ(C(2), c.startsInFirstFrame) << c.markOnEvaluate << c.legacy;
    }
}

// A partner that the flow makes its target stays only when the flow starts.
TEST_F(FlowRulesTest, APartnerBecomesTargetOnlyWhenTheFlowStarts) {
    cEdFlow hurt = Flow(kDamaged, {Code("C2 = C2 + 1")});
    hurt.partnerToTarget = 1;
    hurt.partnerTargetSlot = 0;
    hurt.conditions = {Condition(kCommonVar, 1, kEqual, 1)};
    Make(20, 10);
    Chara(5, 7).flows = {hurt};
    Chara(8, 7);
    Chara(11, 7);
    Start();
    Character& victim = Nth(0);
    victim.targetIds[0] = Nth(2).id;
    behaviour.RaiseTrigger(stage, victim, kTriggerDamaged, &Nth(1), 0);
    EXPECT_EQ(victim.targetIds[0], Nth(2).id) << "conditions failed: the old target stays";
    C(1) = 1;
    behaviour.RaiseTrigger(stage, victim, kTriggerDamaged, &Nth(1), 0);
    EXPECT_EQ(victim.targetIds[0], Nth(1).id);
    EXPECT_TRUE(victim.flows.instances[0].running);
    // A slot that is not one of the four never starts the flow.
    victim.flows.instances[0].definition.partnerTargetSlot = 9;
    victim.flows.instances[0].running = false;
    victim.flows.instances[0].startedThisFrame = false;
    behaviour.RaiseTrigger(stage, victim, kTriggerDamaged, &Nth(2), 0);
    EXPECT_FALSE(victim.flows.instances[0].running);
}

// Before the stage starts only the flow commands marked parallel run, all
// at once, and the flow ends; the others do not run at all.
TEST_F(FlowRulesTest, BeforeTheStageStartsOnlyParallelFlowCommandsRun) {
    settings.RaiseStageStartTrigger = 1;
    cEdMove right;
    right.direction = 3;
    cCmd move = MoveCommand(2, right, 10);
    move.parallel = 1;
    Character& c = Actor({Flow(kBeforeStart, {Code("C1 = 1"), Code("C2 = 2", 0, true), move, Code("C3 = 3", 0, true)})});
    EXPECT_EQ(C(1), 0);
    EXPECT_EQ(C(2), 2);
    EXPECT_EQ(C(3), 3);
    EXPECT_FALSE(c.flows.instances[0].running);
    const double left = c.left;
    Frames(1);
    EXPECT_EQ(c.left, left) << "the move was not run";
}

// Who is acting is known only while a trigger is evaluated or flows step.
TEST_F(FlowRulesTest, TheActingSlotsAreEmptyBetweenUses) {
    Character& c = Actor({Flow(kAlways, {Command(1, 10)}), Flow(kDamaged, {Code("C1 = 1")})});
    Frames(1);
    behaviour.RaiseTrigger(stage, c, kTriggerDamaged, nullptr, 0);
    const FlowSlots& slots = behaviour.Slots();
    EXPECT_EQ(slots.character, nullptr);
    EXPECT_EQ(slots.flow, nullptr);
    EXPECT_EQ(slots.command, nullptr);
}

// Triggers reach the flows that answer to them, with the flow ID given.
TEST_F(FlowRulesTest, AFlowIdSelectsTheFlowsATriggerMayStart) {
    cEdFlow a = Flow(kDamaged, {Code("C1 = 1")});
    a.flowId = 1;
    cEdFlow b = Flow(kDamaged, {Code("C2 = 1")});
    b.flowId = 2;
    Character& c = Actor({a, b});
    behaviour.RaiseTrigger(stage, c, kTriggerDamaged, nullptr, 2);
    Frames(1);
    EXPECT_EQ(C(1), 0);
    EXPECT_EQ(C(2), 1);
}

}  // namespace
}  // namespace qm::test
