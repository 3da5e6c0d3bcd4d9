/*
 * Writes out the loop commands of a command list and installs new flow instances on a character.
 * ExpandLoops replaces the first loop left in the list with copies of its body, one round per
 * loop, until none is left or the list reaches kMostExpandedCommands. InstallFlows copies each
 * flow definition, writes out its loops, gives it a running-command slot per command and a key
 * from the character's counter, marks its trigger in the character's trigger mask, and inserts the
 * new instances in one block.
 */
#include "flow/flow_lists.h"

#include <algorithm>

#include "report/log.h"

namespace qm {

void ExpandLoops(std::vector<cCmd>& commands) {
    bool cut = false;
    // Each round removes one loop; a list at its limit may copy loops as
    // fast as it removes them, so the rounds are bounded as well.
    for (size_t round = 0; round < kMostExpandedCommands; ++round) {
        auto loop = std::find_if(commands.begin(), commands.end(),
                                 [](const cCmd& command) { return command.Kind() == CommandKind::Loop; });
        if (loop == commands.end()) break;
        const size_t at = static_cast<size_t>(loop - commands.begin());
        // The count is at least 1 and the body is cut to the commands after the loop: for [A, Loop
        // 3 x 2, B, C, D], at = 1, rest = 3, body = 2, and the list becomes A, B, C, B, C, B, C,
        // D.
        const int32_t count = std::max(loop->params.size() > 0 ? loop->params[0] : 0, 1);
        const size_t rest = commands.size() - at - 1;
        const size_t body =
            std::min(static_cast<size_t>(std::max(loop->params.size() > 1 ? loop->params[1] : 0, 0)), rest);
        std::vector<cCmd> expanded;
        const size_t wanted = at + body * static_cast<size_t>(count) + (rest - body);
        expanded.reserve(std::min(wanted, kMostExpandedCommands));
        auto add = [&](const cCmd& command) {
            if (expanded.size() < kMostExpandedCommands) expanded.push_back(command);
            else cut = true;
        };
        for (size_t i = 0; i < at; ++i) add(commands[i]);
        // Copying stops at the first command that would pass the limit; everything after it is
        // dropped.
        for (int32_t copy = 0; copy < count && !cut; ++copy)
            for (size_t i = 0; i < body; ++i) add(commands[at + 1 + i]);
        for (size_t i = at + 1 + body; i < commands.size(); ++i) add(commands[i]);
        commands = std::move(expanded);
        if (cut) break;
    }
    // Loops left when the rounds run out or the list was cut are removed, so no installed list
    // keeps a loop.
    if (std::any_of(commands.begin(), commands.end(),
                    [](const cCmd& command) { return command.Kind() == CommandKind::Loop; })) {
        std::erase_if(commands, [](const cCmd& command) { return command.Kind() == CommandKind::Loop; });
        cut = true;
    }
    if (cut) LogTrace("Loops cut: a command list stops at %zu commands", kMostExpandedCommands);
}

void InstallFlows(Character& c, const std::vector<cEdFlow>& flows, size_t position) {
    FlowState& state = c.flows;
    std::vector<FlowInstance> added;
    added.reserve(flows.size());
    for (const cEdFlow& flow : flows) {
        FlowInstance instance;
        instance.definition = flow;
        ExpandLoops(instance.definition.commands);
        instance.commands.resize(instance.definition.commands.size());
        // Each instance gets a key no other instance of this character has had, even after flows
        // are deleted.
        instance.key = state.nextKey++;
        // RaiseTrigger checks this mask first and skips a character with no flow for the raised
        // trigger.
        if (flow.TriggerKnown()) state.triggers |= 1u << flow.trigger;
        added.push_back(std::move(instance));
    }
    // A position past the end appends.
    position = std::min(position, state.instances.size());
    state.instances.insert(state.instances.begin() + static_cast<std::ptrdiff_t>(position),
                           std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

}  // namespace qm
