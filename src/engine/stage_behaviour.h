// What the running stage asks of the characters' flows: the stage's
// physics and contacts report events as triggers, a character's action
// step runs its flows, and appearance conditions decide whether blocks,
// characters and items are there. The flows themselves sit above the
// engine (flow/) and answer through this interface; NoBehaviour, in which
// nothing reacts and every condition holds, serves tests of the physics.
#pragma once

#include <cstdint>
#include <vector>

namespace qm {

class Character;
class RunningStage;
class cEdCond;
class cEdItem;

// The events a character's flows can answer to, by their stored numbers.
enum Trigger : int32_t {
    kTriggerAlways = 0,
    kTriggerDamaged = 1,
    kTriggerImpacted = 2,
    kTriggerDied = 3,
    kTriggerHitChara = 4,
    kTriggerHitBlockChara = 5,
    kTriggerOnBlockChara = 6,
    kTriggerHitShot = 7,
    kTriggerHitItem = 8,
    kTriggerHitBlock = 9,
    kTriggerHitBlockSide = 10,
    kTriggerHitBlockLeft = 11,
    kTriggerHitBlockRight = 12,
    kTriggerHitBlockVertical = 13,
    kTriggerHitBlockTop = 14,
    kTriggerHitBlockBottom = 15,
    kTriggerRiddenByHero = 16,
    kTriggerRiddenByChara = 17,
    kTriggerAttackDamaged = 18,
    kTriggerAttackImpacted = 19,
    kTriggerAttackHit = 20,
    kTriggerBeforeStageStart = 21,
    kTriggerByFlowOperation = 22,
};

class StageBehaviour {
public:
    virtual ~StageBehaviour() = default;

    // The character takes its definition's flows (at set-up and for
    // characters made in play).
    virtual void CopyDefinitionFlows(RunningStage& stage, Character& character) = 0;
    // Reports an event to the character's flows; `other` is the partner
    // of the event (or null), `flowId` the ID of the flows it is meant for
    // (0: any).
    virtual void RaiseTrigger(RunningStage& stage, Character& character, Trigger trigger, Character* other,
                              int32_t flowId) = 0;
    // Runs the character's flows for one sub-step (only those answering to
    // its death while `dying`). True when they stopped because the
    // character's hit points ran out or its removal was asked for.
    virtual bool StepFlows(RunningStage& stage, Character& character, bool dying) = 0;
    // The marks of flows that may run once a frame, cleared at its start.
    virtual void ResetFrameMarks(RunningStage& stage, Character& character) = 0;
    // Whether a list of conditions holds (`any`: one is enough), with
    // `subject` the character they are asked about, when there is one.
    virtual bool ConditionsHold(RunningStage& stage, const std::vector<cEdCond>& conditions, bool any,
                                Character* subject) = 0;
    // Runs an item's commands on the hero that takes it: 0, 1 when they
    // clear the stage, 2 when they cost the hero its life.
    virtual int32_t RunItemCommands(RunningStage& stage, const cEdItem& item, Character& hero) = 0;
};

// Nothing reacts and every condition holds.
class NoBehaviour final : public StageBehaviour {
public:
    void CopyDefinitionFlows(RunningStage&, Character&) override {}
    void RaiseTrigger(RunningStage&, Character&, Trigger, Character*, int32_t) override {}
    bool StepFlows(RunningStage&, Character&, bool) override { return false; }
    void ResetFrameMarks(RunningStage&, Character&) override {}
    bool ConditionsHold(RunningStage&, const std::vector<cEdCond>&, bool, Character*) override { return true; }
    int32_t RunItemCommands(RunningStage&, const cEdItem&, Character&) override { return 0; }
};

}  // namespace qm
