/*
 * Checks the dialog models. FileListModel keeps a selected index and the top row of a window of
 * the given height, moving both on keys and on clicks counted from the top. TextEntryModel holds
 * text limited to a number of characters, each multibyte character counting as one. It starts with
 * all of the text selected, so the first typing replaces it, and any key drops the selection.
 */
#include "platform/dialog_models.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(FileListModel, KeysMoveTheSelectionAndScrollTheList) {
    FileListModel list({"a", "b", "c", "d", "e"}, 3);
    struct Step {
        DialogKey key;
        int selected, top;
        // Five names in a window of 3: page down from 1 goes to 4 and scrolls top to 2 so 4 is the
        // last visible row; page up from 4 goes to 1, and top follows it to 1.
        DialogOutcome outcome;
    } steps[] = {
        {DialogKey::kUp, 0, 0, DialogOutcome::kOpen},
        {DialogKey::kDown, 1, 0, DialogOutcome::kOpen},
        {DialogKey::kPageDown, 4, 2, DialogOutcome::kOpen},
        {DialogKey::kDown, 4, 2, DialogOutcome::kOpen},
        {DialogKey::kHome, 0, 0, DialogOutcome::kOpen},
        {DialogKey::kEnd, 4, 2, DialogOutcome::kOpen},
        {DialogKey::kPageUp, 1, 1, DialogOutcome::kOpen},
        {DialogKey::kAccept, 1, 1, DialogOutcome::kAccepted},
        {DialogKey::kCancel, 1, 1, DialogOutcome::kCancelled},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(list.Key(step.key), step.outcome);
        EXPECT_EQ(list.Selected(), step.selected);
        EXPECT_EQ(list.Top(), step.top);
    }
    // A click selects; a second click on the selection opens it.
    EXPECT_EQ(list.Click(2), DialogOutcome::kOpen);
    EXPECT_EQ(list.Selected(), 3);
    EXPECT_EQ(list.Click(2), DialogOutcome::kAccepted);
    // Row 7 is past the list, so the selection stays.
    EXPECT_EQ(list.Click(7), DialogOutcome::kOpen);
    EXPECT_EQ(list.Selected(), 3);

    FileListModel empty({}, 3);
    EXPECT_EQ(empty.Key(DialogKey::kAccept), DialogOutcome::kOpen) << "nothing to open";
    EXPECT_EQ(empty.Click(0), DialogOutcome::kOpen);
}

TEST(TextEntryModel, TheFirstKeyReplacesTheWholeTextAndTheLimitHolds) {
    TextEntryModel entry("abcdef", 3);
    EXPECT_EQ(entry.Text(), "abc");
    EXPECT_TRUE(entry.AllSelected());
    entry.Type("ゆ");
    EXPECT_EQ(entry.Text(), "ゆ");
    // Appended characters stop at the limit of 3, so "るま" is dropped.
    entry.Type("きだるま");
    EXPECT_EQ(entry.Text(), "ゆきだ");
    entry.Type("x");
    EXPECT_EQ(entry.Text(), "ゆきだ");
    // Backspace removes one whole character, not one byte.
    EXPECT_EQ(entry.Key(DialogKey::kBackspace), DialogOutcome::kOpen);
    EXPECT_EQ(entry.Text(), "ゆき");
    EXPECT_EQ(entry.Key(DialogKey::kAccept), DialogOutcome::kAccepted);

    TextEntryModel cleared("bob", 3);
    cleared.Key(DialogKey::kBackspace);
    EXPECT_EQ(cleared.Text(), "") << "a backspace on the selection clears it";
    cleared.Key(DialogKey::kBackspace);
    EXPECT_EQ(cleared.Text(), "");
    EXPECT_EQ(cleared.Key(DialogKey::kCancel), DialogOutcome::kCancelled);

    TextEntryModel kept("bob", 3);
    // Down has nothing to move but still drops the selection; "s" is then refused because "bob"
    // already fills the limit.
    kept.Key(DialogKey::kDown);
    EXPECT_FALSE(kept.AllSelected()) << "any key drops the selection";
    kept.Type("s");
    EXPECT_EQ(kept.Text(), "bob");
}

}  // namespace
}  // namespace qm
