// Flows running: a character's flow frame steps every running flow, each
// flow walks its commands in sequence or in parallel, and an item's
// commands run all at once on the hero who takes it.
#include <algorithm>

#include "engine/action_commands.h"
#include "flow/flow_behaviour.h"
#include "flow/key_steps.h"
#include "stage_model/item.h"

namespace qm {

namespace {
enum ItemResult : int32_t { kItemGoOn = 0, kItemClears = 1, kItemKills = 2 };
}  // namespace

bool FlowBehaviour::StepFlows(RunningStage& stage, Character& c, bool dying) {
    SlotScope scope(slots_, &c);
    bool died = false;
    std::vector<FlowInstance>& instances = c.flows.instances;
    for (size_t index = 0; index < instances.size(); ++index) {
        FlowInstance& flow = instances[index];
        if (!flow.running) continue;
        if (flow.commands.empty()) {
            EndFlow(stage, c, flow);
            continue;
        }
        const bool diedFlow = flow.definition.trigger == kTriggerDied;
        if (flow.paused || flow.stoppedForGood || (dying && !diedFlow)) continue;
        if (StepFlow(stage, c, index)) EndFlow(stage, c, instances[index]);
        if (c.removeRequest || (!dying && !diedFlow && c.hitPoints <= 0)) {
            died = true;
            break;
        }
    }
    SweepFlows(c);
    return died;
}

void FlowBehaviour::SweepFlows(Character& c) {
    FlowState& state = c.flows;
    if (state.deletionRequested) {
        std::erase_if(state.instances, [](const FlowInstance& flow) { return flow.deleteMark; });
        state.deletionRequested = false;
    }
    if (!state.ended.Empty()) {
        state.busy.RemoveAll(state.ended);
        state.ended.Clear();
    }
}

bool FlowBehaviour::StepFlow(RunningStage& stage, Character& c, size_t flowIndex) {
    FlowInstance& flow = c.flows.instances[flowIndex];
    slots_.flow = &flow;
    flow.interrupt = false;
    const size_t last = flow.commands.size() - 1;
    for (size_t i = 0; i < flow.commands.size() && i <= static_cast<size_t>(flow.currentCommand); ++i) {
        RunningCommand& running = flow.commands[i];
        if (running.done) continue;
        const cCmd& command = flow.definition.commands[i];
        if (running.remaining == 0) {
            running.inputDirection = flow.inputDirection;
            StartCommand(stage, c, command, running);
        }
        const bool finished = StepCommand(stage, c, flow, i);
        if (finished) running.done = true;
        if (command.parallel != 0) {
            // The next command starts in the same step.
            if (i == static_cast<size_t>(flow.currentCommand)) ++flow.currentCommand;
        } else {
            if (finished && i < last) ++flow.currentCommand;
            break;
        }
        if (flow.interrupt) break;
    }
    slots_.flow = nullptr;
    const bool done = flow.commands[last].done;
    if (!done) ++flow.framesRun;
    return done;
}

bool FlowBehaviour::StepCommand(RunningStage& stage, Character& c, FlowInstance& flow, size_t index) {
    RunningCommand& running = flow.commands[index];
    const cCmd& command = flow.definition.commands[index];
    slots_.command = &running;
    const CommandKind kind = command.Kind();
    bool ended = false;
    if (kind <= CommandKind::SummonItem) {
        if (kind == CommandKind::Jump) {
            // The held jump rises while the key that started it stays down.
            const std::vector<cEdKeyCond>& steps = flow.definition.keySteps;
            running.keyHeld = steps.empty() ||
                              TestKeyStep(stage.input.events, steps.back(), c.facing == kFacingLeft, 0).holds;
        }
        ended = StepActionCommand(stage, c, command, running);
    } else {
        RunFlowCommand(stage, c, command);
    }
    slots_.command = nullptr;
    const bool finished = ended || running.remaining <= 1;
    --running.remaining;
    return finished;
}

int32_t FlowBehaviour::RunItemCommands(RunningStage& stage, const cEdItem& item, Character& hero) {
    SlotScope scope(slots_, &hero);
    for (const cCmd& command : item.commands) {
        RunFlowCommand(stage, hero, command);
        if (hero.hitPoints <= 0) return kItemKills;
        if (command.Kind() == CommandKind::StageClear) return kItemClears;
    }
    return hero.hitPoints <= 0 ? kItemKills : kItemGoOn;
}

}  // namespace qm
