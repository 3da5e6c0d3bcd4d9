// Commands on flows themselves: "フローの操作" starts, ends, pauses,
// resumes, deletes or stops flows of the acting character or its target;
// an item's "フローの変更" adds, replaces or deletes the hero's flows;
// "アレンジ" queues a change for the next command.
#include <algorithm>

#include "flow/character_status.h"
#include "flow/conditions.h"
#include "flow/flow_behaviour.h"
#include "flow/flow_lists.h"
#include "stage_model/condition.h"

namespace qm {

namespace {
// Parameter 0 of "フローの操作".
enum FlowOperationKind : int32_t {
    kFlowStart = 0,
    kFlowEnd = 1,
    kFlowPause = 2,
    kFlowResume = 3,
    kFlowDelete = 4,
    kFlowStop = 5,
};
// Parameter 1: the flow running the command, every other flow of the acting character, or the
// flows whose ID equals parameter 2.
enum WhichFlows : int32_t { kThisFlow = 0, kAllButThis = 1, kFlowsWithId = 2 };
enum FlowChangeKind : int32_t { kAddFlows = 0, kReplaceFlows = 1, kDeleteFlows = 2 };

int32_t Param(const cCmd& command, size_t index) { return index < command.params.size() ? command.params[index] : 0; }
}  // namespace

void FlowBehaviour::OperateFlows(RunningStage& stage, Character& self, const cCmd& command) {
    // With conditions attached, the command acts only when they hold for the acting character.
    if (command.conditions &&
        !EvalConditions(stage, command.conditions->conditions, command.conditions->combination, &self))
        return;
    const int32_t operation = Param(command, 0);
    const int32_t which = Param(command, 1);
    Character* owner = &self;
    // Only a choice by ID reaches another character, through the target slot in parameter 3; an
    // empty slot leaves the command with nothing to do.
    if (which == kFlowsWithId && Param(command, 3) != 0) {
        owner = TargetOf(stage, self, Param(command, 3));
        if (!owner) return;
    }
    // The acting character's own flows are only marked for deletion, even
    // when a target slot names it: its flows are being walked.
    const bool ownList = owner == &self;
    std::vector<FlowInstance>& instances = owner->flows.instances;
    std::vector<size_t> chosen;
    for (size_t index = 0; index < instances.size(); ++index) {
        // An item's commands run with no flow slot, so no flow counts as the current one for them.
        const bool current = &instances[index] == slots_.flow;
        const bool take = which == kThisFlow      ? current
                          : which == kAllButThis  ? ownList && !current
                          : which == kFlowsWithId ? instances[index].definition.flowId == Param(command, 2)
                                                  : false;
        if (take) chosen.push_back(index);
    }
    // Removals at once go from the back, so the other indices hold.
    for (auto index = chosen.rbegin(); index != chosen.rend(); ++index)
        OperateFlow(stage, *owner, *index, operation, ownList);
}

void FlowBehaviour::OperateFlow(RunningStage& stage, Character& owner, size_t index, int32_t operation, bool ownList) {
    FlowInstance& flow = owner.flows.instances[index];
    switch (operation) {
        // A running flow is ended first, so starting restarts it from its first command and its
        // new generation makes any walk over it stop.
        case kFlowStart:
            EndFlow(stage, owner, flow);
            StartFlow(stage, owner, index);
            break;
        case kFlowEnd: EndFlow(stage, owner, flow); break;
        case kFlowPause: flow.paused = true; break;
        // Resuming returns before the interrupt below, so it does not cut short the step of the
        // flow that resumed.
        case kFlowResume: flow.paused = false; return;
        case kFlowDelete:
            // On the acting character's own list the flow is only marked; SweepFlows removes it at
            // the end of the character's step. On another's list it is removed at once, and the
            // function returns because the index no longer holds it.
            if (ownList) {
                flow.deleteMark = true;
                owner.flows.deletionRequested = true;
                break;
            }
            EndFlow(stage, owner, flow);
            owner.flows.instances.erase(owner.flows.instances.begin() + static_cast<std::ptrdiff_t>(index));
            return;
        case kFlowStop:
            // RaiseTrigger and StepFlows both skip a flow stopped for good, so it never starts or
            // runs again.
            flow.stoppedForGood = true;
            EndFlow(stage, owner, flow);
            break;
        default: return;
    }
    // The interrupt makes StepFlow end its walk of the flow's commands after the current one.
    owner.flows.instances[index].interrupt = true;
}

void FlowBehaviour::ChangeHeroFlows(RunningStage& stage, Character& hero, const cCmd& command) {
    // Only the hero's flows are changed; any other character ignores the command.
    if (!hero.IsHero()) return;
    FlowChangeOrder order{Param(command, 0), Param(command, 1), command.flows};
    // While the hero's flows are being stepped the change is queued; StepFlows applies the queue
    // once its count of nested steps returns to 0.
    if (heroStepping_ > 0) {
        hero.flows.queuedChanges.push_back(std::move(order));
        return;
    }
    ApplyFlowChange(stage, hero, order);
}

void FlowBehaviour::ApplyFlowChange(RunningStage& stage, Character& hero, const FlowChangeOrder& order) {
    switch (order.operation) {
        case kAddFlows: InstallFlows(hero, order.flows, hero.flows.instances.size()); break;
        case kReplaceFlows: {
            // Replacing no flow adds them at the end.
            const std::optional<size_t> first = order.flowId != 0 ? DeleteFlows(stage, hero, order.flowId)
                                                                  : std::nullopt;
            InstallFlows(hero, order.flows, first.value_or(hero.flows.instances.size()));
            break;
        }
        // An ID of 0 deletes every flow of the hero.
        case kDeleteFlows: DeleteFlows(stage, hero, order.flowId); break;
        default: break;
    }
}

std::optional<size_t> FlowBehaviour::DeleteFlows(RunningStage& stage, Character& c, int32_t flowId) {
    std::optional<size_t> first;
    std::vector<FlowInstance>& instances = c.flows.instances;
    // The index is not advanced after an erase, because the next flow moves into its place.
    for (size_t index = 0; index < instances.size();) {
        if (flowId != 0 && instances[index].definition.flowId != flowId) {
            ++index;
            continue;
        }
        if (!first) first = index;
        EndFlow(stage, c, instances[index]);
        instances.erase(instances.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return first;
}

void FlowBehaviour::QueueArrangement(RunningStage& stage, const cCmd& command) {
    const ArrangeEntry entry{Param(command, 0), Param(command, 1), Param(command, 2), Param(command, 3),
                             Param(command, 4)};
    // An item's arrangement waits on the hero for the item's next command.
    if (command.itemContext != 0) {
        if (stage.hero) stage.hero->flows.itemArrangements.push_back(entry);
        return;
    }
    // Otherwise StepFlow applies it to the flow's later commands until EndFlow clears it; with no
    // flow slot the entry is dropped.
    if (slots_.flow) slots_.flow->arrangements.push_back(entry);
}

}  // namespace qm
