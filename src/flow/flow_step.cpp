// Flows running: a character's flow frame steps every running flow, each
// flow walks its commands in sequence or in parallel, and an item's
// commands run all at once on the hero who takes it.
#include <algorithm>

#include "engine/action_commands.h"
#include "flow/arrangements.h"
#include "flow/flow_behaviour.h"
#include "flow/key_steps.h"
#include "stage_model/item.h"

namespace qm {

namespace {
enum ItemResult : int32_t { kItemGoOn = 0, kItemClears = 1, kItemKills = 2 };

// A message that waits for the key (not one that closes another): the
// message after it follows on at once.
bool ChainsMessages(const cCmd& command) {
    const std::vector<int32_t>& p = command.params;
    return command.Kind() == CommandKind::Message && p.size() > 15 && p[6] == 0 && p[15] == 0;
}
}  // namespace

bool FlowBehaviour::StepFlows(RunningStage& stage, Character& c, bool dying) {
    SlotScope scope(slots_, &c);
    // Item flow changes given to the hero meanwhile wait for the end of its step.
    const bool hero = c.IsHero();
    if (hero) ++heroStepping_;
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
    if (hero) --heroStepping_;
    if (hero && heroStepping_ == 0) {
        std::vector<FlowChangeOrder> queued = std::move(c.flows.queuedChanges);
        c.flows.queuedChanges.clear();
        for (const FlowChangeOrder& order : queued) ApplyFlowChange(stage, c, order);
    }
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
    // A command that ends or restarts this very flow leaves the walk at once.
    const uint32_t generation = flow.generation;
    const size_t last = flow.commands.size() - 1;
    for (size_t i = 0; i < flow.commands.size() && i <= static_cast<size_t>(flow.currentCommand); ++i) {
        RunningCommand& running = flow.commands[i];
        if (running.done) continue;
        cCmd& command = flow.definition.commands[i];
        if (running.remaining == 0) {
            if (command.Kind() != CommandKind::Arrange) ApplyArrangements(stage, c, flow.arrangements, command);
            running.inputDirection = flow.inputDirection;
            if (command.parallel == 0 && !ChainsMessages(command)) flow.messageChain = false;
            StartCommand(stage, c, command, running);
        }
        const bool finished = StepCommand(stage, c, flow, i);
        if (flow.generation != generation) break;
        if (finished) running.done = true;
        if (finished && command.parallel == 0 && ChainsMessages(command)) flow.messageChain = true;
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
    if (flow.generation != generation) return false;
    const bool done = flow.commands[last].done;
    if (!done) ++flow.framesRun;
    return done;
}

bool FlowBehaviour::StepCommand(RunningStage& stage, Character& c, FlowInstance& flow, size_t index) {
    RunningCommand& running = flow.commands[index];
    const cCmd& command = flow.definition.commands[index];
    slots_.command = &running;
    const uint32_t generation = flow.generation;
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
    } else if (!running.fired) {
        // Flow commands act once, on the first step of their time.
        running.fired = true;
        RunFlowCommand(stage, c, command);
    }
    slots_.command = nullptr;
    // The command reset its own flow: its count starts afresh.
    if (flow.generation != generation) return false;
    const bool finished = ended || running.remaining <= 1;
    --running.remaining;
    return finished;
}

int32_t FlowBehaviour::RunItemCommands(RunningStage& stage, const cEdItem& item, Character& hero) {
    SlotScope scope(slots_, &hero);
    itemMessageChain_ = false;
    std::vector<ArrangeEntry>& arrangements = hero.flows.itemArrangements;
    for (const cCmd& stored : item.commands) {
        // Pending arrangements change a copy: the item's own list stays as stored.
        cCmd arranged;
        const cCmd* command = &stored;
        if (stored.Kind() != CommandKind::Arrange && !arrangements.empty()) {
            arranged = stored;
            ApplyArrangements(stage, hero, arrangements, arranged);
            command = &arranged;
        }
        const int32_t result = RunFlowCommand(stage, hero, *command);
        if (command->Kind() == CommandKind::Message) itemMessageChain_ = true;
        if (hero.hitPoints <= 0) return kItemKills;
        if (result == kItemClears) return kItemClears;
    }
    return hero.hitPoints <= 0 ? kItemKills : kItemGoOn;
}

}  // namespace qm
