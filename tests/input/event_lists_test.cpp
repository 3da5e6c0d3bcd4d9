/*
 * Tests the run-length press history. Each list holds runs of equal pressed state with the newest
 * at the front: AdvanceEventList lengthens the front run or pushes a new one, and TrimEventList
 * fixes the length at kEventListLength. cPad keeps ten direction lists and a set of button lists,
 * and UpdateEventLists advances each of them from directions and buttons.
 */
#include <gtest/gtest.h>

#include <vector>

#include "input/event_list.h"
#include "input/pad.h"

namespace qm {
namespace {

TEST(EventListTest, AdvanceExtendsTheNewestRunOrStartsANewOneInFront) {
    EventList list;
    AdvanceEventList(list, true);
    AdvanceEventList(list, true);
    AdvanceEventList(list, false);
    // Two pressed frames merge into {true, 2}, and the release starts {false, 1} in front.
    EXPECT_EQ(list, (EventList{{false, 1}, {true, 2}}));
}

TEST(EventListTest, TrimKeepsTheNewest32AndPadsShortLists) {
    EventList longList;
    // Alternating frames make 40 runs of length 1 each.
    for (int i = 0; i < 40; ++i) AdvanceEventList(longList, i % 2 == 0);
    const EventRun newest = longList.front();
    TrimEventList(longList);
    ASSERT_EQ(longList.size(), kEventListLength);
    EXPECT_EQ(longList.front(), newest);
    // Run 31 of the kept ones is the 9th run recorded (i = 8, pressed).
    EXPECT_EQ(longList.back(), (EventRun{true, 1}));

    EventList shortList{{true, 7}};
    TrimEventList(shortList);
    ASSERT_EQ(shortList.size(), kEventListLength);
    EXPECT_EQ(shortList.front(), (EventRun{true, 7}));
    // A short list is padded at the back with empty {false, 0} runs.
    EXPECT_EQ(shortList.back(), (EventRun{false, 0}));
}

TEST(PadEventListsTest, StartFullOfEmptyRuns) {
    const cPad pad;
    for (const EventList& list : pad.DirectionEvents()) EXPECT_EQ(list, EventList(kEventListLength));
    for (const EventList& list : pad.ButtonEvents()) EXPECT_EQ(list, EventList(kEventListLength));
}

// Which of the ten direction lists count this frame as pressed.
std::vector<int> PressedDirectionLists(uint16_t bits) {
    // List 0 is no direction, lists 1-4 are left, right, up and down, lists 5-8 are the diagonals,
    // and list 9 is any direction.
    cPad pad;
    pad.directions = bits;
    pad.UpdateEventLists();
    std::vector<int> pressed;
    for (int i = 0; i < cPad::kDirectionEventListCount; ++i) {
        if (pad.DirectionEvents()[i].front().pressed) pressed.push_back(i);
    }
    return pressed;
}

TEST(PadEventListsTest, DirectionListsMatchExactBitsPlusAnyDirection) {
    struct Case {
        uint16_t bits;
        std::vector<int> lists;
    };
    const std::vector<Case> cases = {
        {0, {0}},
        {kDirectionLeft, {1, 9}},
        {kDirectionRight, {2, 9}},
        {kDirectionUp, {3, 9}},
        {kDirectionDown, {4, 9}},
        {kDirectionUp | kDirectionLeft, {5, 9}},
        {kDirectionDown | kDirectionLeft, {6, 9}},
        {kDirectionUp | kDirectionRight, {7, 9}},
        {kDirectionDown | kDirectionRight, {8, 9}},
        // No single list names left and right together.
        {kDirectionLeft | kDirectionRight, {9}},
    };
    for (const Case& c : cases) EXPECT_EQ(PressedDirectionLists(c.bits), c.lists) << "bits " << c.bits;
}

TEST(PadEventListsTest, ButtonListsTrackNoButtonAndEachButton) {
    cPad pad;
    pad.buttons = 0;
    pad.UpdateEventLists();
    pad.buttons = kButtonDecide | 0b100;
    pad.UpdateEventLists();
    pad.UpdateEventLists();

    const auto& lists = pad.ButtonEvents();
    // The frames are: nothing, then decide plus 0b100 twice. The no-button list reads released for
    // 2 after pressed for 1. List 1 follows decide, list 3 follows the 0b100 bit, and list 2 was
    // never set.
    EXPECT_EQ(lists[cPad::kNoButtonEventList][0], (EventRun{false, 2}));
    EXPECT_EQ(lists[cPad::kNoButtonEventList][1], (EventRun{true, 1}));
    EXPECT_EQ(lists[1][0], (EventRun{true, 2}));
    EXPECT_EQ(lists[1][1], (EventRun{false, 1}));
    EXPECT_EQ(lists[2][0], (EventRun{false, 3}));
    EXPECT_EQ(lists[3][0], (EventRun{true, 2}));
}

TEST(PadEventListsTest, UpdateThenTrimKeepsEveryListAt32) {
    cPad pad;
    for (int frame = 0; frame < 50; ++frame) {
        pad.directions = frame % 2 ? kDirectionRight : 0;
        pad.buttons = frame % 3 ? kButtonCancel : 0;
        pad.UpdateEventLists();
        pad.TrimEventLists();
    }
    for (const EventList& list : pad.DirectionEvents()) EXPECT_EQ(list.size(), kEventListLength);
    for (const EventList& list : pad.ButtonEvents()) EXPECT_EQ(list.size(), kEventListLength);
    // Frame 49 is odd, so right is held after an unheld frame 48, which gives a fresh run of 1 in
    // list 2.
    EXPECT_EQ(pad.DirectionEvents()[2].front(), (EventRun{true, 1}));
}

}  // namespace
}  // namespace qm
