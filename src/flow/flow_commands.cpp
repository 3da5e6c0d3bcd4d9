// The flow commands (types 16 on) by their kind. Each runs once per step of
// its command on the acting character.
#include "flow/expression.h"
#include "flow/flow_behaviour.h"
#include "flow/target_search.h"
#include "report/boxes.h"

namespace qm {

namespace {
void RunCodeCommand(RunningStage& stage, Character& c, const cCmd& command) {
    const CodeOutcome outcome = RunCode(stage, c, command.text);
    if (!outcome.message.empty()) ErrorBox(outcome.message);
}
}  // namespace

void FlowBehaviour::RunFlowCommand(RunningStage& stage, Character& c, const cCmd& command) {
    switch (command.Kind()) {
        case CommandKind::SetTarget: SetTarget(stage, c, command.params); break;
        case CommandKind::RunCode: RunCodeCommand(stage, c, command); break;
        default: break;
    }
}

}  // namespace qm
