/*
 * Checks how a cleared hero's status is kept between stages. StoreCarried copies the hero into the
 * progress and marks it stored. ApplyCarried writes back only the groups switched on in
 * CarryOverFlags and leaves a hero untouched when nothing was stored for its index. ForgetCarried
 * drops the groups flagged in ForgetOnMissFlags. SetUp clears both flag lists, so each test
 * switches on exactly the groups it needs.
 */
#include "progress/progress_carry.h"

#include <gtest/gtest.h>

#include "progress/progress_fixture.h"

namespace qm::test {
namespace {

class ProgressCarry : public ::testing::Test {
protected:
    void SetUp() override {
        FreshGame();
        ProjectSettings().CarryOverFlags.assign(kCarryOverGroupCount, 0);
        ProjectSettings().ForgetOnMissFlags.assign(kCarryOverGroupCount, 0);
    }
    cProgress progress_;
};

TEST_F(ProgressCarry, OnlyGroupsCarriedAndStoredReachTheNextStage) {
    auto& carry = ProjectSettings().CarryOverFlags;
    carry[0] = carry[11] = carry[13] = carry[21] = 1;
    cCarriedHero cleared;
    cleared.graphicNumber = 0;
    cleared.graphicKind = 4;
    cleared.CarriedHp = 12;
    cleared.maxHitPoints = 30;
    cleared.attackPower = 8;  // group 16 is not carried
    cleared.flows.resize(2);

    cCarriedHero before;
    ApplyCarried(progress_, 0, before);
    EXPECT_EQ(before.maxHitPoints, cCarriedHero().maxHitPoints) << "nothing stored yet";

    // Group 16's carry flag is off, so CarriedGroups[16] stays 0 and the next hero keeps its own
    // attack power of 3.
    StoreCarried(progress_, 0, cleared);
    EXPECT_EQ(progress_.HasCarriedStatus, 1);
    EXPECT_EQ(progress_.CarriedGroups[13], 1);
    EXPECT_EQ(progress_.CarriedGroups[16], 0);

    cCarriedHero next;
    next.attackPower = 3;
    ApplyCarried(progress_, 0, next);
    EXPECT_EQ(next.graphicNumber, 1) << "a stored graphic 0 starts as 1";
    EXPECT_EQ(next.graphicKind, 4);
    EXPECT_EQ(next.CarriedHp, 12);
    EXPECT_EQ(next.maxHitPoints, 30);
    EXPECT_EQ(next.flows.size(), 2u);
    EXPECT_EQ(next.attackPower, 3);

    // A miss forgets HP; a second hero was never stored.
    ProjectSettings().ForgetOnMissFlags[11] = 1;
    // With flag 11 set, the miss drops the carried HP, so retry keeps its own 1, while max HP
    // stays carried.
    ForgetCarried(progress_);
    cCarriedHero retry;
    retry.CarriedHp = 1;
    ApplyCarried(progress_, 0, retry);
    EXPECT_EQ(retry.CarriedHp, 1);
    EXPECT_EQ(retry.maxHitPoints, 30);
    cCarriedHero second;
    ApplyCarried(progress_, 5, second);
    EXPECT_EQ(second.maxHitPoints, cCarriedHero().maxHitPoints);
}

}  // namespace
}  // namespace qm::test
