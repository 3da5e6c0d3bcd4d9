// The condition evaluator: comparisons, variables, statuses with their
// sources, percentages and widths, states, and distances.
#include "flow/conditions.h"

#include <gtest/gtest.h>

#include "flow/flow_fixture.h"

namespace qm::test {
namespace {

enum : uint8_t {
    kCommonVar = 1,
    kStageVar = 2,
    kCharaVar = 3,
    kStatus = 4,
    kState = 5,
    kYesNo = 6,
    kDistance = 7,
};

class ConditionsTest : public FlowTest {
protected:
    void SetUp() override {
        Make(40, 20);
        Floor(18, 0, 39);
        Hero(5, 17);
        Chara(10, 17);
        Chara(14, 17);
        Start();
    }
    Character& Self() { return Nth(0); }
    bool Holds(const cEdCond& cond) { return EvalCondition(stage, cond, &Self()); }
    cEdCond Status(uint8_t subject, uint8_t index, uint8_t comparison, int32_t value) {
        cEdCond cond = Condition(kStatus, 0, comparison, value);
        cond.subject = subject;
        cond.statusIndex = index;
        return cond;
    }
};

TEST(Compare, EveryComparisonAndTheMultiples) {
    struct Case {
        int32_t comparison;
        int64_t left, right;
        bool holds;
    };
    for (const Case& c : {Case{0, 3, 3, true},   Case{1, 3, 3, false},   Case{2, 3, 3, true},  Case{3, 2, 3, true},
                          Case{4, 3, 3, false},  Case{5, 2, 3, true},    Case{6, -6, 3, true}, Case{6, 7, 3, false},
                          Case{6, 7, 0, true},   Case{7, 7, 0, false},   Case{7, 7, 3, true},  Case{7, -6, -3, false},
                          Case{6, INT32_MIN, 2, true}, Case{8, 1, 1, false}}) {
        EXPECT_EQ(Compare(c.comparison, c.left, c.right), c.holds) << c.comparison << " " << c.left << " " << c.right;
    }
}

// Variables of the three scopes; a number outside a list, a kind outside
// the table and an empty list of either combination.
TEST_F(ConditionsTest, VariablesAndCombinations) {
    C(7) = 5;
    stage.variables[999] = -2;
    Self().variables[7] = 9;
    EXPECT_TRUE(Holds(Condition(kCommonVar, 7, kEqual, 5)));
    EXPECT_TRUE(Holds(Condition(kStageVar, 999, kBelow, 0)));
    EXPECT_FALSE(Holds(Condition(kStageVar, 1000, kEqual, 0))) << "beyond the list";
    EXPECT_TRUE(Holds(Condition(kCharaVar, 8, kEqual, 9)));
    EXPECT_FALSE(Holds(Condition(kCharaVar, 0, kEqual, 0))) << "character variables are 1-8";
    EXPECT_FALSE(Holds(Condition(0, 0, kEqual, 0)));
    EXPECT_FALSE(Holds(Condition(9, 0, kEqual, 0)));
    const std::vector<cEdCond> mixed{Condition(kCommonVar, 7, kEqual, 5), Condition(kCommonVar, 7, kEqual, 6)};
    EXPECT_TRUE(EvalConditions(stage, {}, 0, &Self()));
    EXPECT_FALSE(EvalConditions(stage, mixed, 0, &Self()));
    EXPECT_TRUE(EvalConditions(stage, mixed, 1, &Self()));
    EXPECT_FALSE(EvalConditions(stage, mixed, 2, &Self()));
}

// Status conditions: the subjects, percentages of the maximum, the cut to
// the status's width, the sources of the right side and unlimited lives.
TEST_F(ConditionsTest, StatusConditions) {
    Self().maxHitPoints = 30;
    Self().hitPoints = 15;
    cEdCond half = Status(0, 1, kAtMost, 50);
    half.percent = 1;
    EXPECT_TRUE(Holds(half));
    Self().hitPoints = 16;
    EXPECT_FALSE(Holds(half));
    cEdCond percentOfOther = Status(0, 11, kEqual, 50);
    percentOfOther.percent = 1;
    Self().defence = 0;
    EXPECT_TRUE(Holds(percentOfOther)) << "a percentage of any other status is 0";

    Self().definition.charaId = 44;
    EXPECT_TRUE(Holds(Status(0, 5, kEqual, 300))) << "300 cut to 8 bits is 44";

    EXPECT_FALSE(Holds(Status(1, 1, kAtLeast, 0))) << "no target 1";
    Self().targetIds[0] = Nth(1).id;
    Nth(1).hitPoints = 2;
    EXPECT_TRUE(Holds(Status(1, 1, kEqual, 2)));
    EXPECT_TRUE(Holds(Status(0, 30, kEqual, 1))) << "a status outside the table holds";

    cEdCond fromStatus = Status(0, 1, kEqual, 0);
    fromStatus.valueSource = 2;
    fromStatus.sourceSubject = 1;
    fromStatus.sourceStatus = 1;
    Self().hitPoints = 2;
    EXPECT_TRUE(Holds(fromStatus));
    fromStatus.sourceStatus = 8;
    EXPECT_FALSE(Holds(fromStatus)) << "only the hero's sight can be taken";
    cEdCond random = Status(0, 1, kAtLeast, 0);
    random.valueSource = 1;
    random.randomMin = INT32_MAX;
    random.randomMax = INT32_MIN;  // the whole range: its span needs 64 bits
    for (int i = 0; i < 20; ++i) Holds(random);

    progress.SpareLives = kUnlimitedLives;
    EXPECT_TRUE(Holds(Status(5, 4, kEqual, 100)));
    settings.UnlimitedLivesReadAsZero = 1;
    EXPECT_FALSE(Holds(Status(5, 4, kAtLeast, 0)));
    cEdCond livesOnRight = Condition(kStatus, 7, kEqual, 0);
    livesOnRight.observedKind = 1;
    livesOnRight.valueSource = 2;
    livesOnRight.sourceSubject = 5;
    livesOnRight.sourceStatus = 4;
    C(7) = 0;
    EXPECT_TRUE(Holds(livesOnRight));
}

// States of the second and third kind; "exists" of an empty target slot
// is simply false, so its negation holds.
TEST_F(ConditionsTest, StateConditions) {
    auto state = [&](uint8_t kind, uint8_t subject, uint8_t index, uint8_t comparison, int32_t value = 0) {
        cEdCond cond = Condition(kind, 0, comparison, value);
        cond.subject = subject;
        cond.statusIndex = index;
        return Holds(cond);
    };
    EXPECT_TRUE(state(kState, 0, 5, kEqual, 1));
    EXPECT_FALSE(state(kState, 0, 9, kEqual, 0));
    EXPECT_TRUE(state(kState, 5, 0, kEqual, 0));
    EXPECT_TRUE(state(kYesNo, 0, 0, 0));   // faces left
    EXPECT_FALSE(state(kYesNo, 0, 1, 0));  // faces right
    EXPECT_TRUE(state(kYesNo, 0, 2, 0));   // stands
    EXPECT_TRUE(state(kYesNo, 0, 4, 0));   // exists
    EXPECT_FALSE(state(kYesNo, 1, 4, 0));
    EXPECT_TRUE(state(kYesNo, 1, 4, 1));
    EXPECT_FALSE(state(kYesNo, 0, 0, 2)) << "only holds and does not hold";
}

// Distances along x from the evaluating character's cell, and around it.
TEST_F(ConditionsTest, DistanceConditions) {
    auto near = [&](uint8_t subject, uint8_t measure, int32_t hbl, uint8_t comparison = 0) {
        cEdCond cond = Condition(kDistance, 0, comparison, hbl);
        cond.subject = subject;
        cond.distanceMode = measure;
        return Holds(cond);
    };
    // The hero stands five blocks (ten half-blocks) to the left, ahead of
    // the character, which faces left.
    EXPECT_TRUE(near(0, 0, 10));
    EXPECT_FALSE(near(0, 0, 6));
    EXPECT_TRUE(near(0, 0, 6, 1));
    EXPECT_TRUE(near(0, 1, 10));
    EXPECT_FALSE(near(0, 2, 10));
    EXPECT_TRUE(near(0, 6, 11));
    EXPECT_FALSE(near(0, 6, 9));
    EXPECT_FALSE(near(1, 0, 40)) << "no target 1";
}

}  // namespace
}  // namespace qm::test
