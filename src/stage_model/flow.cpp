#include "stage_model/flow.h"

#include <algorithm>

namespace qm {

namespace {
using F = cEdFlow;

// Adds `step` to a stored trigger; one pushed past 255 stays at 255,
// outside the table, rather than wrapping onto a valid trigger.
void ShiftTrigger(uint8_t& trigger, int step) {
    trigger = static_cast<uint8_t>(std::min(trigger + step, 255));
}
}  // namespace

const Layout& cEdFlow::GetLayout() const {
    static const Layout layout{{
        Fixed<&F::flowId>("flowId"),
        Fixed<&F::groupLetter>("groupLetter"),
        Fixed<&F::testPlayOnly>("testPlayOnly"),
        Fixed<&F::condCombination>("condCombination"),
        Fixed<&F::condLatch>("condLatch"),
        Fixed<&F::trigger>("trigger"),
        Fixed<&F::partnerToTarget>("partnerToTarget", 762),
        Fixed<&F::partnerTargetSlot>("partnerTargetSlot", 767),
        Fixed<&F::keyTolerance>("keyTolerance"),
        Fixed<&F::keyJudgeMode>("keyJudgeMode"),
        Text<&F::memo>("memo", 676),
        RecordList<&F::conditions>("conditions"),
        RecordList<&F::keySteps>("keySteps"),
        RecordList<&F::commands>("commands"),
    }};
    return layout;
}

void cEdFlow::Upgrade(uint32_t fileVersion) {
    // Each step inserted triggers into the table.
    if (fileVersion < 132 && trigger > 10) ShiftTrigger(trigger, 1);
    // Older flows with a trigger ignored their group letter.
    if (fileVersion < 163 && trigger != 0) groupLetter = 0;
    if (fileVersion < 164 && trigger > 4) ShiftTrigger(trigger, 2);
    if (fileVersion < 762 && trigger > 17) ShiftTrigger(trigger, 3);
}

bool cEdFlow::IsBlank() const {
    return flowId == 0 && groupLetter == 0 && trigger == 0 && conditions.empty() && keySteps.empty() &&
           commands.empty();
}

void cEdFlow::Normalise() {
    for (cEdKeyCond& step : keySteps) step.Normalise();
    for (cCmd& command : commands) command.Normalise();
}

void RemoveTestPlayFlows(std::vector<cEdFlow>& flows) {
    std::erase_if(flows, [](const cEdFlow& flow) { return flow.testPlayOnly != 0; });
    for (cEdFlow& flow : flows)
        for (cCmd& command : flow.commands) RemoveTestPlayFlows(command.flows);
}

}  // namespace qm
