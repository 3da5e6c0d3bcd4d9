// The code language: precedence, the two assignment rules, objects and
// members with their ranges, rand, and every error.
#include "flow/expression.h"

#include <gtest/gtest.h>

#include "flow/flow_fixture.h"
#include "platform/text_encoding.h"

namespace qm::test {
namespace {

class ExpressionTest : public FlowTest {
protected:
    void SetUp() override {
        Make(20, 10);
        Floor(8, 0, 19);
        Hero(2, 7);
        Chara(5, 7);
        Chara(9, 7);
        Start();
    }
    Character& Self() { return Nth(0); }
    CodeOutcome Run(const std::string& text) { return RunCode(stage, Self(), text); }
};

// Assignments to C1 by the table: the value stored, and whether the run
// succeeded.
TEST_F(ExpressionTest, PrecedenceAndArithmetic) {
    struct Case {
        const char* text;
        int32_t stored;
        bool ok;
    };
    C(2) = 4;
    for (const Case& c : {
             Case{"C1 = 2 + 3 * 4", 14, true},
             Case{"C1 = (2 + 3) * 4", 20, true},
             Case{"C1 = 2*(3 + 4)", 6, true},  // the parenthesis does not start a word
             Case{"C1 = ((1 + 1) * (2 + 1))", 6, true},
             Case{"C1 = 7 / 2", 3, true},
             Case{"C1 = -7 / 2", -3, true},
             Case{"C1 = -7 % 2", -1, true},
             Case{"C1 = 10 - 2 - 3", 5, true},
             Case{"C1 = C2 * C2 - 1", 15, true},
             Case{"C1   =   8  ", 8, true},
             Case{"C1 = 1000000", 999999, true},
             Case{"C1 = -5000000", -999999, true},
             Case{"C1 = 99999999999", 999999, true},  // a literal beyond 32 bits saturates
             Case{"C1 = abc", 0, true},
             Case{"C1 = 12abc", 12, true},
         }) {
        C(1) = -1;
        const CodeOutcome outcome = Run(c.text);
        EXPECT_EQ(outcome.ok, c.ok) << c.text;
        EXPECT_EQ(C(1), c.stored) << c.text;
        EXPECT_EQ(outcome.value, c.stored) << c.text;
    }
}

// Sums and products wrap around in 32 bits; the one quotient that does not
// fit wraps to itself and its remainder is 0.
TEST_F(ExpressionTest, ThirtyTwoBitArithmetic) {
    struct Case {
        const char* text;
        int32_t value;
    };
    for (const Case& c : {Case{"2147483647 + 1", INT32_MIN}, Case{"65536 * 65536", 0}, Case{"-2147483648 - 1", INT32_MAX},
                          Case{"-2147483648 / -1", INT32_MIN}, Case{"-2147483648 % -1", 0}, Case{"", 0},
                          Case{"5", 5}}) {
        const CodeOutcome outcome = EvaluateCode(stage, Self(), c.text);
        EXPECT_TRUE(outcome.ok) << c.text;
        EXPECT_EQ(outcome.value, c.value) << c.text;
    }
}

// With the old assignment rule only the left operand and the operator are
// replaced, so what was on the right stays in the line.
TEST_F(ExpressionTest, TheOldAssignmentRuleLeavesTheRightOperand) {
    struct Case {
        int32_t rule;
        const char* text;
        int32_t c1, c2;
        bool ok;
    };
    for (const Case& c : {Case{1, "C1 = 2 * 3 + 4", 6, 5, true}, Case{0, "C1 = 2 * 3 + 4", 10, 5, true},
                          Case{1, "C1 = 2 + 3", 5, 5, true}, Case{0, "C1 = C2 = 3", 5, 5, false},
                          Case{1, "C1 = C2 = 3", 5, 3, true}}) {
        settings.CodeAssignRule = c.rule;
        C(1) = 0;
        C(2) = 5;
        EXPECT_EQ(Run(c.text).ok, c.ok) << c.rule << " " << c.text;
        EXPECT_EQ(C(1), c.c1) << c.rule << " " << c.text;
        EXPECT_EQ(C(2), c.c2) << c.rule << " " << c.text;
    }
}

// Objects and members: targets, the hero, the system; ranges and what an
// assignment does besides storing.
TEST_F(ExpressionTest, ObjectsAndMembers) {
    Self().maxHitPoints = 30;
    Self().hitPoints = 12;
    EXPECT_TRUE(Run("my.hp = my.hp + 10").ok);
    EXPECT_EQ(Self().hitPoints, 22);
    EXPECT_TRUE(Run("hp = hp + 100").ok);
    EXPECT_EQ(Self().hitPoints, 30) << "capped at the maximum";
    EXPECT_GT(Self().damageTimer, 0) << "the gauge shows the change";
    EXPECT_TRUE(Run("my.cid = 300").ok);
    EXPECT_EQ(Self().definition.charaId, 99);
    EXPECT_TRUE(Run("my.v1 = 2 my.v8 = 7").ok);
    EXPECT_EQ(Self().variables[0], 2);
    EXPECT_EQ(Self().variables[7], 7);
    EXPECT_TRUE(Run("mhp = 10").ok);
    EXPECT_EQ(Self().hitPoints, 10);
    EXPECT_TRUE(Run("stop = 100").ok);
    EXPECT_DOUBLE_EQ(Self().inertiaDecay, 1.0);

    const CodeOutcome noTarget = Run("tg.hp = 0");
    EXPECT_FALSE(noTarget.ok);
    EXPECT_TRUE(noTarget.message.empty()) << "an empty target slot shows nothing";
    Self().targetIds[1] = Nth(1).id;
    EXPECT_TRUE(Run("tg2.hp = 0").ok);
    EXPECT_EQ(Nth(1).hitPoints, 0);
    EXPECT_TRUE(stage.killPending) << "another character's death is reported";
    EXPECT_TRUE(Run("C3 = pl.hp").ok);
    EXPECT_EQ(C(3), stage.hero->hitPoints);

    EXPECT_TRUE(Run("sys.score = 1234567").ok);
    EXPECT_EQ(progress.StageScore, 999999);
    EXPECT_TRUE(Run("scrlx = 25").ok);
    EXPECT_DOUBLE_EQ(stage.scrollX.autoSpeed, 2.5);
    EXPECT_TRUE(Run("S999 = time").ok);
    EXPECT_EQ(stage.variables[999], 0) << "no time limit reads 0";
    progress.SpareLives = kUnlimitedLives;
    EXPECT_TRUE(Run("C4 = life sys.life = 5").ok);
    EXPECT_EQ(progress.SpareLives, kUnlimitedLives);
    EXPECT_EQ(C(4), 100);
    settings.UnlimitedLivesReadAsZero = 1;
    EXPECT_TRUE(Run("C4 = life").ok);
    EXPECT_EQ(C(4), 0);
}

// rand draws from the stage's generator, in either order of its bounds.
TEST_F(ExpressionTest, RandDrawsFromTheStagesGenerator) {
    stage.random.Seed(7);
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(Run("C1 = rand(5, 1)").ok);
        EXPECT_GE(C(1), 1);
        EXPECT_LE(C(1), 5);
    }
    stage.random.Seed(7);
    Run("C2 = rand(5, 1)");
    stage.random.Seed(7);
    Run("C3 = rand(1 + 0, (2 + 3)) + 0");
    EXPECT_EQ(C(2), C(3));
    EXPECT_TRUE(Run("C1 = rand(-2147483648, 2147483647)").ok);
}

// Every error stops the run where it is; what was assigned before stays.
TEST_F(ExpressionTest, ErrorsStopTheRunWithTheirMessage) {
    struct Case {
        const char* text;
        const char* message;  // UTF-8; null for an error without a box
    };
    for (const Case& c : {
             Case{"C1 = (2 + 3", "\")\"が見つかりません！"},
             Case{"C1 = rand(1, 2", "関数 rand で\")\"が見つかりません！"},
             Case{"C1 = rand(1)", "関数 rand の引数が不正です！"},
             Case{"foo.hp = 1", "オブジェクト \"foo.\" が認識できません！"},
             Case{"C1 = sys.hp", "オブジェクトの設定エラー!"},
             Case{"5 = C1", "代入先が不正です！"},
             Case{"C1 = C2 / 0", "0除算が行われました！(C1 = C2 / 0)"},
             Case{"C1 = (C2 % 0)", "0除算が行われました！(C2 % 0)"},
             Case{"C1 = 1 +", nullptr},
             Case{"* 2", nullptr},
         }) {
        C(1) = 77;
        const CodeOutcome outcome = Run(c.text);
        EXPECT_FALSE(outcome.ok) << c.text;
        EXPECT_EQ(outcome.message, c.message ? Utf8ToCp932(c.message) : std::string()) << c.text;
        EXPECT_EQ(C(1), 77) << c.text;
    }
    C(2) = 0;
    EXPECT_FALSE(Run("C2 = 4 C1 = 1 / 0").ok);
    EXPECT_EQ(C(2), 0) << "the division fails before any assignment";
}

// Nesting is capped: a deep text fails instead of exhausting the stack.
TEST_F(ExpressionTest, DeepNestingFailsQuietly) {
    const std::string deep = "C1 = " + std::string(200, '(') + "1" + std::string(200, ')');
    const CodeOutcome outcome = Run(deep);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.message.empty());
    EXPECT_TRUE(Run("C1 = " + std::string(30, '(') + "1" + std::string(30, ')')).ok);
    EXPECT_EQ(C(1), 1);
}

}  // namespace
}  // namespace qm::test
