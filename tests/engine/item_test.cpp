// Items on the stage: placed or carried, taken by the hero's touch as
// their take mode says, aged, and given by a defeated character.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/items.h"
#include "engine/stage_fixture.h"

namespace qm::test {
namespace {

class ItemTest : public StageTest {
protected:
    // The hero standing at column 5 on a floor.
    void Ground() {
        Make(30, 20);
        Floor(12, 0, 29);
        Hero(5, 11);
    }
    // A placed item that sounds `sound` + 16 when taken.
    cEdItem& PlaceItem(int32_t column, uint8_t takeMode, uint16_t sound) {
        cEdItem item;
        item.graphicNumber = 1;
        item.sizeLevel = 1;
        item.takeMode = takeMode;
        item.sound = sound;
        item.posX = static_cast<uint16_t>(column);
        item.posY = 11;
        model.PlacedItems.push_back(item);
        return model.PlacedItems.back();
    }
    int Taken(uint16_t sound) { return static_cast<int>(std::count(stage.sounds.begin(), stage.sounds.end(), sound + 16)); }
    void MoveHero(double dx) {
        stage.hero->left += dx;
        stage.hero->RecomputeRight();
    }
};

// Once: taken at the touch and gone. Every touch: taken again only after
// the hero has left it. Never: not even touched.
TEST_F(ItemTest, TakeModesDecideHowOftenAnItemIsTaken) {
    struct Case {
        uint8_t mode;
        int firstTouch, whileStanding, afterReturning;
        bool stays;
    };
    for (const Case& c : {Case{kTakeOnce, 1, 1, 1, false}, Case{kTakeEveryTouch, 1, 1, 2, true},
                          Case{kTakeNever, 0, 0, 0, true}}) {
        Ground();
        PlaceItem(5, c.mode, 1);
        Start();
        Frames(1);
        EXPECT_EQ(Taken(1), c.firstTouch) << int(c.mode);
        EXPECT_EQ(behaviour.Count(stage.hero->id, kTriggerHitItem), c.firstTouch) << int(c.mode);
        Frames(10);
        EXPECT_EQ(Taken(1), c.whileStanding) << int(c.mode);
        MoveHero(96);
        Frames(1);
        MoveHero(-96);
        Frames(1);
        EXPECT_EQ(Taken(1), c.afterReturning) << int(c.mode);
        EXPECT_EQ(stage.items.Size() == 1, c.stays) << int(c.mode);
    }
}

// Two items the hero touches at once are both taken in the same sub-step,
// in the order of the list; an invisible item is taken like any other.
TEST_F(ItemTest, TouchedItemsAreTakenInListOrder) {
    Ground();
    PlaceItem(5, kTakeOnce, 2);
    PlaceItem(5, kTakeOnce, 1).invisible = 1;
    Start();
    Frames(1);
    EXPECT_EQ(stage.sounds, (std::vector<int32_t>{18, 17}));
    EXPECT_EQ(stage.items.Size(), 0u);
}

// An item of limited life leaves when it runs out; a character's carried
// item is not placed by itself but given when the character is beaten.
TEST_F(ItemTest, ItemsAgeAndDefeatedCharactersGiveTheirs) {
    Ground();
    PlaceItem(20, kTakeOnce, 3);
    PlaceItem(12, kTakeOnce, 4);
    Chara(15, 11).carriedItem = 0;
    Start();
    ASSERT_EQ(stage.items.Size(), 1u);
    stage.items.At(0).lifeSubSteps = 2;
    Frames(2);
    EXPECT_EQ(stage.items.Size(), 1u);
    Frames(1);
    EXPECT_EQ(stage.items.Size(), 0u);
    stage.DefeatCharacter(Nth(0));
    EXPECT_EQ(Taken(3), 1);
}

// An item that gives itself stops giving at a depth of 16.
TEST_F(ItemTest, ItemsGivingItemsStopAtTheirDepth) {
    struct GivingAgain final : StageBehaviour {
        int given = 0;
        void CopyDefinitionFlows(RunningStage&, Character&) override {}
        void RaiseTrigger(RunningStage&, Character&, Trigger, Character*, int32_t) override {}
        bool StepFlows(RunningStage&, Character&, bool) override { return false; }
        void ResetFrameMarks(RunningStage&, Character&) override {}
        bool ConditionsHold(RunningStage&, const std::vector<cEdCond>&, bool, Character*) override { return true; }
        int32_t RunItemCommands(RunningStage& stage, const cEdItem& item, Character& hero) override {
            ++given;
            return GiveItem(stage, item, hero) == StepResult::kGoOn ? 0 : 1;
        }
    } giving;
    RunningStage nested(settings, progress, giving);
    Ground();
    ASSERT_TRUE(nested.SetUp(model, 1));
    cEdItem item;
    item.graphicNumber = 1;
    EXPECT_EQ(GiveItem(nested, item, *nested.hero), StepResult::kGoOn);
    EXPECT_EQ(giving.given, kMostItemNesting);
    EXPECT_EQ(nested.itemNesting, 0);
}

}  // namespace
}  // namespace qm::test
