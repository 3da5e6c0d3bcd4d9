#include "engine/hit_check_table.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(HitCheckSubStepTable, SpreadsTheChecksOverTheSubSteps) {
    struct Case {
        int32_t subSteps, checks;
        std::vector<uint8_t> table;
    };
    const Case cases[] = {
        {10, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {10, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {10, 3, {1, 0, 0, 1, 0, 0, 1, 0, 0, 0}},
        {10, 5, {1, 0, 1, 0, 1, 0, 1, 0, 1, 0}},
        {4, 3, {1, 1, 1, 0}},
        // Fewer sub-steps than checks: the last sub-step checks too.
        {2, 5, {1, 1}},
        {1, 3, {1}},
        // A setting the stage does not offer checks on every sub-step.
        {4, 9, {1, 1, 1, 1}},
        {4, -1, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.subSteps << " sub-steps, " << c.checks << " checks");
        EXPECT_EQ(MakeHitCheckSubStepTable(c.subSteps, c.checks), c.table);
    }
}

}  // namespace
}  // namespace qm
