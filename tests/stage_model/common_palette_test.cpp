/*
 * Checks reading and loading the common palette, which holds lists of blocks, characters and items
 * whose entry 0 is the none entry. Palettes go through WriteAt and ReadAt at the current version
 * to test the repairs made on reading. LoadCommonPalette is tested against a file saved under
 * data. Failures are reported as boxes through the RecordingPort the fixture installs.
 */
#include "stage_model/common_palette.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "report/recording_port.h"
#include "report/report_log_fixture.h"
#include "stage_model/database_sizes.h"
#include "data/record_bytes.h"

namespace qm::test {
namespace {

class CommonPaletteTest : public ReportLogTest {
protected:
    void SetUp() override {
        ReportLogTest::SetUp();
        SetActivePort(&port_);
        LoadDatabasesOfSizes({});
        std::filesystem::create_directories("data");
    }

    // A palette as the editing tool writes it: the "none" entries first.
    static cCommonPalette Stored() {
        // Three blocks, three characters and two items; character 1's 40 hit points are what the
        // inheritance test copies.
        cCommonPalette palette;
        palette.blocks.resize(3);
        palette.charas.resize(3);
        palette.items.resize(2);
        palette.blocks[1].graphicNumber = 5;
        palette.charas[1].graphicNumber = 2;
        palette.charas[1].maxHitPoints = 40;
        palette.charas[2].graphicNumber = 3;
        return palette;
    }

    // A round trip through bytes, so each test sees only what reading does to a palette.
    static cCommonPalette Load(const cCommonPalette& stored) {
        return ReadAt<cCommonPalette>(Cat(stored), CurrentVersion);
    }
    static Bytes Cat(const cCommonPalette& palette) { return WriteAt(palette, CurrentVersion); }

    // Saves to the file LoadCommonPalette later reads; ASSERT_TRUE ends the test if the save
    // fails.
    void Save(const cCommonPalette& palette) { ASSERT_TRUE(palette.Save("data/CommonPalette.cplt4")); }

    RecordingPort port_;
};

TEST_F(CommonPaletteTest, TheFileIsAnEmptyRecordAndThreeLists) {
    const cCommonPalette palette;
    ASSERT_EQ(palette.blocks.size(), 1u);
    ASSERT_EQ(palette.charas.size(), 1u);
    ASSERT_EQ(palette.items.size(), 1u);
    const Bytes bytes = WriteAt(palette, CurrentVersion);
    // Each of the three counts takes four bytes with the low byte first, here 0, 0 and 1.
    const Bytes head(bytes.begin(), bytes.begin() + 12);
    EXPECT_EQ(head, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));  // no fields, no texts, one block
}

TEST_F(CommonPaletteTest, NoneEntriesAreResetWhateverTheFileHolds) {
    cCommonPalette stored = Stored();
    stored.charas[0].isComputer = 0;
    stored.charas[0].faction = 5;
    stored.charas[0].graphicNumber = 9;
    stored.blocks[0].graphicNumber = 9;
    stored.items[0].graphicNumber = 9;
    // Entry 0 of each list is reset on reading: the character gets isComputer 1, faction 1 and
    // graphic 0, and the block gets graphic 0 and collision 1.
    const cCommonPalette loaded = Load(stored);
    EXPECT_EQ(loaded.charas[0].isComputer, 1);
    EXPECT_EQ(loaded.charas[0].faction, 1);
    EXPECT_EQ(loaded.charas[0].graphicNumber, 0);
    EXPECT_EQ(loaded.blocks[0].graphicNumber, 0);
    EXPECT_EQ(loaded.blocks[0].collision, 1);
    EXPECT_EQ(loaded.items[0].graphicNumber, 0);
}

TEST_F(CommonPaletteTest, ShortListsArePaddedToTwoEntriesBeforeTheNoneEntryIsReset) {
    cCommonPalette stored;
    stored.blocks.clear();
    stored.items.clear();
    // A block floor pointing at item 1, which only the padding provides.
    cEdBlock floor;
    floor.graphicNumber = 1;
    floor.itemKind = kCommonPalette;
    floor.itemNumber = 1;
    stored.charas = {cEdChara(), cEdChara(), cEdChara()};
    stored.charas[2].graphicNumber = 1;
    cCommonPalette withFloor = stored;
    withFloor.blocks = {cEdBlock(), floor};

    // Empty block and item lists come back with two entries, while the three characters stay
    // three.
    const cCommonPalette loaded = Load(stored);
    EXPECT_EQ(loaded.blocks.size(), 2u);
    EXPECT_EQ(loaded.items.size(), 2u);
    EXPECT_EQ(loaded.charas.size(), 3u);
    EXPECT_EQ(loaded.blocks[0].collision, 1);

    // The floor's item 1 exists after padding and is kept; item 2 does not, so the reference falls
    // back to kNoPalette.
    const cCommonPalette floored = Load(withFloor);
    EXPECT_EQ(floored.blocks[1].itemNumber, 1);
    withFloor.blocks[1].itemNumber = 2;
    EXPECT_EQ(Load(withFloor).blocks[1].itemKind, kNoPalette);
}

TEST_F(CommonPaletteTest, EntriesTakeTheirInheritedGroupsOnceAndNeverInheritAgain) {
    cCommonPalette stored = Stored();
    cEdChara& heir = stored.charas[2];
    heir.inheritFrom = kCommonPalette;
    heir.inheritIndex = 1;
    heir.inheritFlags[23] = 1;  // maximum hit points
    cEdBlock& floor = stored.blocks[2];
    floor.graphicNumber = 3;
    floor.itemKind = kStagePalette;
    floor.itemNumber = 6;  // the stage decides whether it exists
    // Character 2 inherits group 23 from character 1 and takes its 40 hit points. Afterwards all
    // kCharaInheritGroups flags are 0, so no later read inherits again. The floor naming stage
    // palette item 6 is left as stored.
    const cCommonPalette loaded = Load(stored);
    EXPECT_EQ(loaded.charas[2].maxHitPoints, 40);
    EXPECT_EQ(loaded.charas[2].inheritFlags, std::vector<uint8_t>(kCharaInheritGroups, 0));
    EXPECT_EQ(loaded.blocks[2].itemKind, kStagePalette);
    EXPECT_EQ(loaded.blocks[2].itemNumber, 6);
}

TEST_F(CommonPaletteTest, LoadingDropsTestPlayFlowsUnlessTheyAreKept) {
    cCommonPalette stored = Stored();
    cEdFlow testOnly;
    testOnly.trigger = 1;
    testOnly.testPlayOnly = 1;
    cEdFlow always = testOnly;
    always.testPlayOnly = 0;
    stored.charas[1].flows = {testOnly, always};
    cCmd change;
    change.itemContext = 1;
    change.type = 1;  // change flows
    change.flows = {testOnly};
    stored.items[1].commands = {change};
    // Character 1 has one test-play-only flow and one ordinary flow; item 1's change-flows command
    // carries only the test-play flow.
    Save(stored);

    cCommonPalette palette;
    // Without keeping, test play flows are removed both from the character and from the item's
    // command.
    ASSERT_TRUE(LoadCommonPalette(palette, "data\\CommonPalette.cplt4", false));
    EXPECT_EQ(palette.charas[1].flows.size(), 1u);
    EXPECT_TRUE(palette.items[1].commands[0].flows.empty());
    // The lower case path with an upper case extension still finds the saved file, and with
    // keeping on, both lists come back whole.
    ASSERT_TRUE(LoadCommonPalette(palette, "data\\commonpalette.CPLT4", true));
    EXPECT_EQ(palette.charas[1].flows.size(), 2u);
    EXPECT_EQ(palette.items[1].commands[0].flows.size(), 1u);
    // Neither load raised a box.
    EXPECT_TRUE(port_.boxes.empty());
}

TEST_F(CommonPaletteTest, AFileThatCannotBeReadIsReportedAndLeavesThePaletteAsItWas) {
    cCommonPalette palette = Stored();
    // No file was saved in this test, so loading fails, one box names the path, and the palette
    // keeps its earlier contents.
    EXPECT_FALSE(LoadCommonPalette(palette, "data\\CommonPalette.cplt4", false));
    ASSERT_EQ(port_.boxes.size(), 1u);
    EXPECT_EQ(port_.boxes[0].textUtf8, "data\\CommonPalette.cplt4 のロードに失敗！");
    EXPECT_EQ(palette.charas[1].maxHitPoints, 40);
    EXPECT_EQ(palette.blocks.size(), 3u);
}

}  // namespace
}  // namespace qm::test
