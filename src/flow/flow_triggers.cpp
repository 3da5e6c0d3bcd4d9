// Flows starting: a character takes its definition's flows, a raised
// trigger starts those that answer to it, and a flow starts and ends.
#include <optional>
#include <utility>

#include "data/project_settings.h"
#include "engine/action_commands.h"
#include "flow/arrangements.h"
#include "flow/conditions.h"
#include "flow/flow_behaviour.h"
#include "flow/flow_lists.h"
#include "flow/key_steps.h"
#include "platform/text_encoding.h"
#include "report/boxes.h"

namespace qm {

namespace {
bool IsAlways(const FlowInstance& flow) { return flow.definition.trigger == kTriggerAlways; }

// The first direction entry of the player input that is down: 0 with
// nothing held.
int32_t FirstHeldDirection(const StageInput& input) {
    for (size_t entry = 0; entry < input.events.directions.size(); ++entry)
        if (input.events.directions[entry].front().pressed) return static_cast<int32_t>(entry);
    return 0;
}

bool FacesLeft(const Character& c) { return c.facing == kFacingLeft; }
}  // namespace

void FlowBehaviour::CopyDefinitionFlows(RunningStage&, Character& c) {
    c.flows = FlowState();
    InstallFlows(c, c.definition.flows, 0);
}

void FlowBehaviour::ResetFrameMarks(RunningStage&, Character& c) {
    for (FlowInstance& flow : c.flows.instances) {
        flow.evaluatedThisFrame = false;
        flow.startedThisFrame = false;
    }
    c.flows.startedThisFrame.Clear();
}

bool FlowBehaviour::ConditionsHold(RunningStage& stage, const std::vector<cEdCond>& conditions, bool any,
                                   Character* subject) {
    return EvalConditions(stage, conditions, any ? 1 : 0, subject);
}

void FlowBehaviour::RaiseTrigger(RunningStage& stage, Character& c, Trigger trigger, Character* partner,
                                 int32_t flowId) {
    // Most raises reach characters with no flow for them: nothing to do.
    if ((c.flows.triggers & (1u << trigger)) == 0) return;
    // Most raises find every answering flow running already: the slots are
    // set only for a flow whose conditions are asked.
    std::optional<SlotScope> scope;
    const cProjectSettings& settings = stage.settings;
    const bool legacy = settings.FlowLegacyRetrigger != 0;
    const bool checkFirst = !legacy && settings.FlowEvalOncePerFrame != 0;
    const bool checkLater = !legacy && settings.FlowEvalOncePerFrame == 0;
    const bool markOnEvaluate = settings.FlowMarkOnEvaluate != 0;
    FlowState& state = c.flows;
    // A started flow may run commands at once (before the stage starts),
    // so each flow is found again by its place.
    for (size_t index = 0; index < state.instances.size(); ++index) {
        FlowInstance& flow = state.instances[index];
        const cEdFlow& d = flow.definition;
        if (!d.TriggerKnown() || d.trigger != trigger) continue;
        if (checkFirst) {
            if (flow.evaluatedThisFrame) continue;
            flow.evaluatedThisFrame = true;
        }
        if (flow.running || flow.paused || flow.stoppedForGood || flow.startedThisFrame) continue;
        if (trigger == kTriggerAlways && LetterSet::Valid(d.groupLetter) &&
            (state.busy.Has(d.groupLetter) || state.startedThisFrame.Has(d.groupLetter)))
            continue;
        if (flowId > 0 && d.flowId != flowId) continue;
        if (checkLater) {
            if (flow.evaluatedThisFrame) continue;
            if (markOnEvaluate) flow.evaluatedThisFrame = true;
        }
        if (!scope) scope.emplace(slots_, &c);
        if (!Evaluate(stage, c, flow, partner)) continue;
        if (!markOnEvaluate) flow.evaluatedThisFrame = true;
        flow.inputDirection = FirstHeldDirection(stage.input);
        StartFlow(stage, c, index);
    }
}

// The flow's conditions, then its key steps. A partner that the flow makes
// its target is taken back when they do not hold.
bool FlowBehaviour::Evaluate(RunningStage& stage, Character& c, FlowInstance& flow, Character* partner) {
    const cEdFlow& d = flow.definition;
    auto holds = [&] {
        bool conditions = true;
        if (!(d.condLatch != 0 && flow.latched)) {
            conditions = EvalConditions(stage, d.conditions, d.condCombination, &c);
            if (conditions && d.condLatch != 0) flow.latched = true;
        }
        return conditions && EvalKeySteps(stage, c, flow);
    };
    if (d.partnerToTarget == 0 || !partner) return holds();
    // A slot that is not one of the four makes the flow's conditions false.
    if (d.partnerTargetSlot >= kTargetSlots) return false;
    int32_t& slot = c.targetIds[d.partnerTargetSlot];
    const int32_t previous = std::exchange(slot, partner->id);
    if (holds()) return true;
    slot = previous;
    return false;
}

bool FlowBehaviour::EvalKeySteps(RunningStage& stage, Character& c, FlowInstance& flow) {
    const cEdFlow& d = flow.definition;
    if (d.keySteps.empty()) return true;
    const KeyEvents& events = stage.input.events;
    const bool level = d.keyJudgeMode == 1;
    bool result = false;
    if (level && flow.keySatisfied && TestKeyStep(events, d.keySteps.back(), FacesLeft(c), 0).holds) {
        result = true;
    } else {
        const KeyWalkRules rules{d.keyTolerance, stage.settings.KeyConditionRule != 0};
        result = WalkKeySteps(events, d.keySteps, FacesLeft(c), rules);
    }
    if (level) {
        flow.keySatisfied = result;
        return result;
    }
    // Edge: only the first frame the sequence holds starts the flow.
    if (!result) {
        flow.keyEdgeLatch = false;
        return false;
    }
    if (!flow.keyEdgeLatch) {
        flow.keyEdgeLatch = true;
        return true;
    }
    if (IsAlways(flow) && LetterSet::Valid(d.groupLetter)) {
        c.flows.busy.Add(d.groupLetter);
        c.flows.ended.Add(d.groupLetter);
        c.flows.deletionRequested = true;
    }
    return false;
}

void FlowBehaviour::StartFlow(RunningStage& stage, Character& c, size_t index) {
    FlowInstance& flow = c.flows.instances[index];
    flow.running = true;
    ++flow.generation;
    flow.currentCommand = 0;
    flow.framesRun = 0;
    flow.interrupt = false;
    flow.messageChain = false;
    flow.startedThisFrame = true;
    for (RunningCommand& command : flow.commands) command.done = false;
    if (IsAlways(flow) && LetterSet::Valid(flow.definition.groupLetter)) {
        c.flows.busy.Add(flow.definition.groupLetter);
        c.flows.startedThisFrame.Add(flow.definition.groupLetter);
    }
    if (flow.definition.trigger != kTriggerBeforeStageStart) return;
    // Before the stage starts only the flow commands marked parallel run,
    // each once, all at once.
    FlowInstance* const outer = slots_.flow;
    slots_.flow = &flow;
    const uint32_t generation = flow.generation;
    for (size_t i = 0; i < flow.commands.size(); ++i) {
        cCmd& command = flow.definition.commands[i];
        if (command.Kind() <= CommandKind::SummonItem || command.parallel == 0) continue;
        if (command.Kind() != CommandKind::Arrange) ApplyArrangements(stage, c, flow.arrangements, command);
        flow.commands[i].inputDirection = flow.inputDirection;
        StartCommand(stage, c, command, flow.commands[i]);
        const bool finished = StepCommand(stage, c, flow, i);
        // A flow operation on this very flow ends the run.
        if (flow.generation != generation || flow.interrupt) break;
        if (!finished) DebugBox("%s", Utf8ToCp932("使用時間0なので、ここにくることはあり得ないはず！").c_str());
    }
    slots_.flow = outer;
    if (flow.generation == generation) EndFlow(stage, c, flow);
}

void FlowBehaviour::EndFlow(RunningStage& stage, Character& c, FlowInstance& flow) {
    if (!flow.running) return;
    flow.running = false;
    ++flow.generation;
    flow.arrangements.clear();
    for (RunningCommand& command : flow.commands) command.remaining = 0;
    if (LetterSet::Valid(flow.definition.groupLetter)) c.flows.ended.Add(flow.definition.groupLetter);
    if (stage.settings.FlowKeepKeyLatch == 0 && !IsAlways(flow)) flow.keyEdgeLatch = false;
}

}  // namespace qm
