// Key conditions: single steps, sequences walked back through the event
// lists, and the edge and level modes of a flow.
#include "flow/key_steps.h"

#include <gtest/gtest.h>

#include <utility>

#include "flow/flow_fixture.h"

namespace qm::test {
namespace {

// Event lists after the given frames of (directions, buttons), oldest first.
KeyEvents Played(std::vector<std::pair<uint16_t, int>> frames, uint16_t buttons = 0) {
    KeyEvents events;
    for (auto [directions, count] : frames) {
        for (int i = 0; i < count; ++i) {
            events.Advance(directions, buttons);
            events.Trim();
        }
    }
    return events;
}

constexpr uint16_t kDown = kDirectionDown, kRight = kDirectionRight, kDownRight = kDirectionDown | kDirectionRight;

TEST(KeySteps, AStepHoldsByItsCombinationAndTime) {
    const KeyEvents events = Played({{0, 3}, {kRight, 5}}, kButtonDecide);
    EXPECT_TRUE(TestKeyStep(events, KeyStep({kKeyRight}), false, 0).holds);
    EXPECT_EQ(TestKeyStep(events, KeyStep({kKeyRight}), false, 0).time, 5);
    EXPECT_EQ(TestKeyStep(events, KeyStep({kKeyRight}), false, 2).time, 3) << "two frames back";
    EXPECT_FALSE(TestKeyStep(events, KeyStep({kKeyRight}), false, 5).holds);
    EXPECT_TRUE(TestKeyStep(events, KeyStep({kKeyLeft}, kKeyReleased), false, 0).holds);

    cEdKeyCond window = KeyStep({kKeyRight});
    window.anyDuration = 0;
    window.minFrames = 2;
    window.maxFrames = 4;
    EXPECT_FALSE(TestKeyStep(events, window, false, 0).holds) << "held for 5";
    EXPECT_TRUE(TestKeyStep(events, window, false, 1).holds);

    cEdKeyCond both = KeyStep({kKeyRight, kKeyButton1});
    EXPECT_TRUE(TestKeyStep(events, both, false, 0).holds);
    EXPECT_EQ(TestKeyStep(events, both, false, 0).time, 5) << "all: the shortest";
    cEdKeyCond one = KeyStep({kKeyRight, kKeyLeft});
    one.combination = 2;
    EXPECT_TRUE(TestKeyStep(events, one, false, 0).holds);
    one.combination = 0;
    EXPECT_FALSE(TestKeyStep(events, one, false, 0).holds);
    one.combination = 1;
    EXPECT_TRUE(TestKeyStep(events, one, false, 0).holds);

    // Relative to facing: "right" is the way the character faces.
    cEdKeyCond ahead = KeyStep({kKeyLeft});
    ahead.relativeToFacing = 1;
    EXPECT_TRUE(TestKeyStep(events, ahead, true, 0).holds);
    EXPECT_FALSE(TestKeyStep(events, ahead, false, 0).holds);
}

// Down, down-right, right: each step must have held just before the next,
// with as many frames between them as the tolerance allows.
TEST(KeySteps, ASequenceIsWalkedBackFromThePresent) {
    const std::vector<cEdKeyCond> fireball{KeyStep({kKeyDown}), KeyStep({kKeyDownRight}), KeyStep({kKeyRight})};
    EXPECT_TRUE(WalkKeySteps(Played({{0, 2}, {kDown, 4}, {kDownRight, 3}, {kRight, 1}}), fireball, false, {}));
    EXPECT_FALSE(WalkKeySteps(Played({{0, 2}, {kDown, 4}, {kRight, 3}}), fireball, false, {}));
    const KeyEvents gap = Played({{0, 2}, {kDown, 4}, {0, 2}, {kDownRight, 3}, {kRight, 1}});
    EXPECT_FALSE(WalkKeySteps(gap, fireball, false, {}));
    EXPECT_FALSE(WalkKeySteps(gap, fireball, false, {1, false}));
    EXPECT_TRUE(WalkKeySteps(gap, fireball, false, {2, false}));
    EXPECT_TRUE(WalkKeySteps(Played({{0, 1}}), {}, false, {})) << "no steps";
}

// The walk never reads past the recorded runs: what came before the first
// recorded frame is unknown and matches nothing.
TEST(KeySteps, TheWalkStopsAtTheEndOfTheHistory) {
    const std::vector<cEdKeyCond> releaseThenPress{KeyStep({kKeyRight}, kKeyReleased), KeyStep({kKeyRight})};
    EXPECT_FALSE(WalkKeySteps(Played({{kRight, 3}}), releaseThenPress, false, {5, false}));
    EXPECT_TRUE(WalkKeySteps(Played({{0, 1}, {kRight, 3}}), releaseThenPress, false, {}));
    // A long history keeps only its newest runs.
    std::vector<std::pair<uint16_t, int>> taps;
    for (int i = 0; i < 40; ++i) taps.push_back({static_cast<uint16_t>(i % 2 ? kRight : 0), 1});
    auto alternating = [](int steps) {
        std::vector<cEdKeyCond> sequence;
        for (int i = 0; i < steps; ++i) sequence.push_back(KeyStep({kKeyRight}, i % 2 ? kKeyPressed : kKeyReleased));
        return sequence;
    };
    EXPECT_TRUE(WalkKeySteps(Played(taps), alternating(30), false, {3, false}));
    EXPECT_FALSE(WalkKeySteps(Played(taps), alternating(36), false, {3, false}));
}

// An edge-mode condition held for a second starts its flow once; a level-
// mode one starts it every time it is idle.
TEST_F(FlowTest, EdgeKeysStartOnceAndLevelKeysWhileHeld) {
    cEdFlow edge = Flow(0, {Code("C1 = C1 + 1")});
    edge.keySteps = {KeyStep({kKeyRight})};
    cEdFlow level = Flow(0, {Code("C2 = C2 + 1")});
    level.keySteps = edge.keySteps;
    level.keyJudgeMode = 1;
    Make(20, 10);
    Floor(8, 0, 19);
    Chara(5, 7).flows = {edge, level};
    Start();
    Hold(60, kDirectionRight);
    EXPECT_EQ(C(1), 1);
    EXPECT_EQ(C(2), 60);
    Hold(1, 0);
    Hold(5, kDirectionRight);
    EXPECT_EQ(C(1), 2);
    EXPECT_EQ(C(2), 65);
}

}  // namespace
}  // namespace qm::test
