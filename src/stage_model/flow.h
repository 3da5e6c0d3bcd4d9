// A flow: a trigger, conditions, a key sequence and the commands it runs
// once started.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/record.h"
#include "stage_model/command.h"
#include "stage_model/condition.h"
#include "stage_model/key_condition.h"

namespace qm {

// Trigger codes 0..22 (0: always).
constexpr uint8_t kTriggerCount = 23;

class cEdFlow : public cRecord {
public:
    uint8_t flowId = 0;       // 0 none, 1-26 = A-Z
    uint8_t groupLetter = 0;  // 0 none, 1-26 = a-z
    uint8_t testPlayOnly = 0;  // nonzero: only in a test play started by the editing tool
    uint8_t condCombination = 0;  // 0 all conditions, 1 any
    uint8_t condLatch = 0;        // once true, true for the rest of the stage
    uint8_t trigger = 0;          // kept as stored even outside the table (see TriggerKnown)
    uint8_t partnerToTarget = 0;  // make the trigger's partner a target
    uint8_t partnerTargetSlot = 0;  // that target slot, 0-3
    uint8_t keyTolerance = 0;       // frames allowed between key steps
    uint8_t keyJudgeMode = 0;       // 0 edge, 1 level
    std::string memo;               // the editing tool's note

    std::vector<cEdCond> conditions;
    std::vector<cEdKeyCond> keySteps;
    std::vector<cCmd> commands;

    cEdFlow() = default;
    const Layout& GetLayout() const override;

    // False for a trigger code outside the table: no raised trigger ever
    // matches it, so the flow never starts.
    bool TriggerKnown() const { return trigger < kTriggerCount; }

    // ID, group and trigger 0 and nothing in it: the editing tool's blank.
    bool IsBlank() const;

    // Normalises the key steps and the commands again (after their own
    // reads did, when something has changed them since).
    void Normalise() override;

protected:
    void Upgrade(uint32_t fileVersion) override;
};

// Deletes every flow whose testPlayOnly is set, and does the same in the
// flow lists of the remaining flows' commands, however deep.
void RemoveTestPlayFlows(std::vector<cEdFlow>& flows);

}  // namespace qm
