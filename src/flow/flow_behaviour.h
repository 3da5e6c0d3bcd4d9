// The characters' flows, as the running stage asks for them: a trigger
// starts the flows that answer to it and whose conditions and key steps
// hold; a character's action step runs one step of its running flows; the
// once-a-frame marks are cleared at the start of each frame; appearance
// conditions and item commands are evaluated and run here too.
//
// What the flows carry between steps lives on the characters (FlowState);
// the behaviour itself keeps only the current character, flow and command
// while a trigger is evaluated or a flow steps, which commands consult.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/stage_behaviour.h"
#include "engine/running_stage.h"

namespace qm {

// Who is acting while flows are evaluated or run; empty otherwise.
struct FlowSlots {
    Character* character = nullptr;
    FlowInstance* flow = nullptr;
    RunningCommand* command = nullptr;
};

class FlowBehaviour final : public StageBehaviour {
public:
    void CopyDefinitionFlows(RunningStage& stage, Character& character) override;
    void RaiseTrigger(RunningStage& stage, Character& character, Trigger trigger, Character* other,
                      int32_t flowId) override;
    bool StepFlows(RunningStage& stage, Character& character, bool dying) override;
    void ResetFrameMarks(RunningStage& stage, Character& character) override;
    bool ConditionsHold(RunningStage& stage, const std::vector<cEdCond>& conditions, bool any,
                        Character* subject) override;
    int32_t RunItemCommands(RunningStage& stage, const cEdItem& item, Character& hero) override;

    const FlowSlots& Slots() const { return slots_; }

private:
    // Sets the slots for a nested use and puts the outer ones back after it,
    // so a trigger raised inside a command leaves its flow's slots alone.
    class SlotScope {
    public:
        SlotScope(FlowSlots& slots, Character* character) : slots_(slots), saved_(slots) {
            slots_ = FlowSlots{character, nullptr, nullptr};
        }
        ~SlotScope() { slots_ = saved_; }
        SlotScope(const SlotScope&) = delete;
        SlotScope& operator=(const SlotScope&) = delete;

    private:
        FlowSlots& slots_;
        FlowSlots saved_;
    };

    bool Evaluate(RunningStage& stage, Character& character, FlowInstance& flow, Character* partner);
    bool EvalKeySteps(RunningStage& stage, Character& character, FlowInstance& flow);
    void StartFlow(RunningStage& stage, Character& character, size_t index);
    void EndFlow(RunningStage& stage, Character& character, FlowInstance& flow);
    // One step of a running flow; true when it finished.
    bool StepFlow(RunningStage& stage, Character& character, size_t index);
    // One step of command `index` of the flow; true when it is done.
    bool StepCommand(RunningStage& stage, Character& character, FlowInstance& flow, size_t index);
    // The flow commands (types 16 on) on the character; the slots say which
    // flow runs them (none for an item's commands). 1 after a stage clear,
    // the one command that stops an item's list.
    int32_t RunFlowCommand(RunningStage& stage, Character& character, const cCmd& command);
    void SweepFlows(Character& character);

    // "フローの操作" on the flows the command chooses.
    void OperateFlows(RunningStage& stage, Character& self, const cCmd& command);
    void OperateFlow(RunningStage& stage, Character& owner, size_t index, int32_t operation, bool ownList);
    // An item's "フローの変更" on the hero: at once, or at the end of the
    // hero's step while its flows run.
    void ChangeHeroFlows(RunningStage& stage, Character& hero, const cCmd& command);
    void ApplyFlowChange(RunningStage& stage, Character& hero, const FlowChangeOrder& order);
    // Ends, drops and removes the flows of the character with the ID (every
    // flow for ID 0); the index of the first one removed, or none.
    std::optional<size_t> DeleteFlows(RunningStage& stage, Character& character, int32_t flowId);
    // "アレンジ": the entry queued for the next command.
    void QueueArrangement(RunningStage& stage, const cCmd& command);

    FlowSlots slots_;
    int32_t heroStepping_ = 0;  // the hero's flows are running
    // The item's list being run has shown a message.
    bool itemMessageChain_ = false;
};

}  // namespace qm
