// Setting a target: whom the command finds, its filters, and what an
// unsuccessful search does to the slot.
#include "flow/target_search.h"

#include <gtest/gtest.h>

#include "flow/flow_fixture.h"

namespace qm::test {
namespace {

class TargetSearchTest : public FlowTest {
protected:
    void SetUp() override {
        Make(40, 20);
        Floor(18, 0, 39);
        Hero(2, 17);
        Chara(10, 17);                  // the searcher, faction 1
        Chara(14, 17).faction = 2;      // a: four blocks to the right
        Chara(6, 17).faction = 2;       // b: four blocks to the left
        Chara(12, 17).faction = 3;      // c: two blocks to the right
        model.PlacedCharas.back().charaId = 7;
        Start();
        Frames(1);
    }
    Character& Self() { return Nth(0); }
    // The slot's character after the command, or null.
    const Character* After(std::vector<int32_t> params) {
        params.resize(16, 0);
        SetTarget(stage, Self(), params);
        return stage.FindCharacter(Self().targetIds[static_cast<size_t>(params[0])]);
    }
};

TEST_F(TargetSearchTest, WhomTheCommandFinds) {
    Character* a = &Nth(1);
    Character* b = &Nth(2);
    Character* c = &Nth(3);
    EXPECT_EQ(After({0, 0}), stage.hero.get());
    EXPECT_EQ(After({1, 1}), &Self());
    EXPECT_EQ(After({0, 2, 2}), a) << "a tie goes to the earlier in the list";
    EXPECT_EQ(After({0, 2, 0, 1, 0, 1}), c) << "the nearest of every faction, not itself";
    EXPECT_EQ(After({0, 3, 3, 0, 0, 0, 0, 0, 0, 1, 7}), c) << "the first of the faction with the ID";
    EXPECT_EQ(After({0, 3, 2, 0, 0, 0, 0, 0, 0, 1, 7}), nullptr) << "none of faction 2 has the ID";
    Self().targetIds[1] = b->id;
    EXPECT_EQ(After({2, 8}), b) << "the character in target slot 2";
    b->variables[2] = 5;
    EXPECT_EQ(After({0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 4, 4}), b) << "variable 3 above 4";
}

TEST_F(TargetSearchTest, AnUnsuccessfulSearchEmptiesOrKeepsTheSlot) {
    Self().targetIds[0] = Nth(1).id;
    EXPECT_EQ(After({0, 2, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), &Nth(1)) << "kept";
    EXPECT_EQ(After({0, 2, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}), &Nth(1)) << "nothing done";
    EXPECT_EQ(After({0, 2, 5}), nullptr) << "emptied";
    // A slot outside the four does nothing.
    std::vector<int32_t> params(16, 0);
    params[0] = 4;
    SetTarget(stage, Self(), params);
}

}  // namespace
}  // namespace qm::test
