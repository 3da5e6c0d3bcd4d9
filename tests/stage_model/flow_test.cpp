/*
 * Loads flows and key steps written in older layouts and checks how each version is upgraded.
 * Trigger codes move up by the number of triggers inserted after the stored version, and a group
 * letter is dropped where a trigger was set before 163. The memo and the target fields appear only
 * from their versions. The tests also cover removing test-play flows through nested commands and
 * what counts as a blank flow. Every test first loads databases of the default sizes.
 */
#include "stage_model/flow.h"

#include <gtest/gtest.h>

#include "stage_model/database_sizes.h"
#include "data/record_bytes.h"

namespace qm::test {
namespace {

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override { LoadDatabasesOfSizes({}); }
};

TEST_F(FlowTest, TriggersInsertedByLaterVersionsMoveOlderCodesUp) {
    struct Case {
        uint32_t version;
        uint8_t trigger, group;
        uint8_t loadedTrigger, loadedGroup;
    };
    // At 700, trigger 18 moves up by 3. At 761, 17 stays and 20 becomes 23, which TriggerKnown
    // rejects. At 131, 11 moves by 3 and 10 by 2. At 100, 254 becomes 255 instead of wrapping past
    // 255 onto a low code.
    const Case cases[] = {
        {700, 18, 0, 21, 0},
        {761, 17, 0, 17, 0},
        {761, 20, 0, 23, 0},  // past the table: kept, never starts
        {131, 11, 0, 14, 0},  // 11 -> 12 -> 14
        {131, 10, 0, 12, 0},
        {162, 3, 5, 3, 0},  // a flow with a trigger had no group
        {162, 0, 5, 0, 5},
        {163, 3, 5, 3, 5},
        {100, 254, 0, 255, 0},  // never wraps onto a valid code
    };
    for (const Case& c : cases) {
        cEdFlow flow;
        flow.trigger = c.trigger;
        flow.groupLetter = c.group;
        const cEdFlow loaded = ThroughVersion(flow, c.version);
        EXPECT_EQ(loaded.trigger, c.loadedTrigger) << c.version << " " << int(c.trigger);
        EXPECT_EQ(loaded.groupLetter, c.loadedGroup) << c.version << " " << int(c.trigger);
    }
    cEdFlow outside;
    outside.trigger = 23;
    EXPECT_FALSE(outside.TriggerKnown());
    outside.trigger = 22;
    EXPECT_TRUE(outside.TriggerKnown());
}

TEST_F(FlowTest, OlderFlowsLackTheTargetFieldsAndTheMemo) {
    const cEdFlow flow;
    // The current layout stores 10 fixed fields, 766 stores 9 and 761 stores 8. The memo survives
    // from 676 on, and partnerTargetSlot is not stored at 766.
    EXPECT_EQ(FixedFieldCount(flow, CurrentVersion), 10u);
    EXPECT_EQ(FixedFieldCount(flow, 766), 9u);
    EXPECT_EQ(FixedFieldCount(flow, 761), 8u);

    cEdFlow noted;
    noted.memo = "note";
    noted.partnerTargetSlot = 3;
    EXPECT_EQ(ThroughVersion(noted, 676).memo, "note");
    EXPECT_EQ(ThroughVersion(noted, 675).memo, "");
    EXPECT_EQ(ThroughVersion(noted, 766).partnerTargetSlot, 0);
}

TEST_F(FlowTest, AKeyStepHoldsExactlyNineteenKeys) {
    // Whatever number of keys is stored, the loaded step holds exactly kKeyStepKeys. Missing keys
    // read as ignored and the ones past 19 are dropped, so with 25 stored, keys 0 to 18 stay
    // pressed.
    for (size_t stored : {0u, 3u, 19u, 25u}) {
        cEdKeyCond step;
        step.keyStates.assign(stored, kKeyPressed);
        const cEdKeyCond loaded = ThroughVersion(step, CurrentVersion);
        ASSERT_EQ(loaded.keyStates.size(), kKeyStepKeys) << stored;
        EXPECT_EQ(loaded.keyStates[0], stored > 0 ? kKeyPressed : kKeyIgnored) << stored;
        EXPECT_EQ(loaded.keyStates[18], stored >= 19 ? kKeyPressed : kKeyIgnored) << stored;
    }
}

TEST_F(FlowTest, TestPlayFlowsAreRemovedAtEveryDepth) {
    cEdFlow kept;
    kept.flowId = 1;
    cEdFlow testOnly = kept;
    testOnly.testPlayOnly = 1;

    // The nesting is: kept holds the command deeper, whose second flow holds the command change.
    // Each command's flow list and the top list mix test-only and kept flows, so removal must
    // recurse to clear all three levels.
    cCmd change;
    change.itemContext = 1;
    change.type = 1;
    change.flows = {testOnly, kept};
    cCmd deeper = change;
    deeper.flows[1].commands = {change};
    kept.commands = {deeper};

    std::vector<cEdFlow> flows = {testOnly, kept, testOnly};
    RemoveTestPlayFlows(flows);
    ASSERT_EQ(flows.size(), 1u);
    const std::vector<cEdFlow>& inner = flows[0].commands[0].flows;
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].testPlayOnly, 0);
    EXPECT_EQ(inner[0].commands[0].flows.size(), 1u);
}

TEST_F(FlowTest, ABlankFlowHasNothingThatCouldStartOrRunIt) {
    EXPECT_TRUE(cEdFlow().IsBlank());
    cEdFlow withCommand;
    withCommand.commands.resize(1);
    cEdFlow withTrigger;
    withTrigger.trigger = 1;
    cEdFlow withSteps;
    withSteps.keySteps.resize(1);
    // A flow stops being blank as soon as it has any command, a non-zero trigger or any key step.
    for (const cEdFlow* flow : {&withCommand, &withTrigger, &withSteps}) EXPECT_FALSE(flow->IsBlank());
}

}  // namespace
}  // namespace qm::test
