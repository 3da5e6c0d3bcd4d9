// Block, character and item definitions: layouts by version, upgrades,
// repairs and the "none" entries.
#include <gtest/gtest.h>

#include "stage_model/block.h"
#include "stage_model/chara.h"
#include "stage_model/database_sizes.h"
#include "stage_model/item.h"
#include "data/record_bytes.h"

namespace qm::test {
namespace {

// Normalising checks references against the loaded databases, so every test starts from the
// default sizes of 8 entries each. A test can reload other sizes itself.
class DefinitionTest : public ::testing::Test {
protected:
    void SetUp() override { LoadDatabasesOfSizes({}); }

    // The flags that are set, by index.
    static std::vector<size_t> SetFlags(const std::vector<uint8_t>& flags) {
        // For example, {0, 1, 0, 1} gives {1, 3}.
        std::vector<size_t> set;
        for (size_t i = 0; i < flags.size(); ++i)
            if (flags[i]) set.push_back(i);
        return set;
    }
};

TEST(Definitions, EachVersionStoresItsOwnFieldCount) {
    const cEdBlock block;
    const cEdChara chara;
    const cEdItem item;
    // Block and item counts are checked only at version 100. The character's fixed field count
    // grows with the version: 47 at 167, 53 from 285 on.
    EXPECT_EQ(FixedFieldCount(block, 100), 18u);
    EXPECT_EQ(FixedFieldCount(item, 100), 17u);
    struct Case {
        uint32_t version;
        uint32_t fixedFields;
    };
    for (const Case& c : {Case{CurrentVersion, 53}, {285, 53}, {284, 52}, {209, 51}, {200, 50}, {195, 48}, {167, 47}})
        EXPECT_EQ(FixedFieldCount(chara, c.version), c.fixedFields) << c.version;
}

TEST(Definitions, ThePositionAndTheCarriedItemFollowTheTextsThenTheFlagsAndLists) {
    cEdChara chara;
    chara.name = "a";
    chara.posX = 0x0102;
    chara.posY = 0x0304;
    chara.carriedItem = -1;
    chara.inheritFlags.assign(2, 1);
    // The last 24 bytes are laid out as follows. Two bytes end the name. posX and posY take two
    // little-endian bytes each, and carriedItem takes four, so -1 is FF FF FF FF. inheritFlags is
    // a 4-byte count followed by its 2 bytes. The two empty lists are two 4-byte zero counts.
    const Bytes bytes = WriteAt(chara, CurrentVersion);
    const Bytes tail(bytes.end() - 24, bytes.end());
    const Bytes expected = {'a', 0,                                  // the end of the name
                            0x02, 0x01, 0x04, 0x03, 0xFF, 0xFF, 0xFF, 0xFF,  // posX, posY, carriedItem
                            2, 0, 0, 0, 1, 1,                         // inheritFlags
                            0, 0, 0, 0, 0, 0, 0, 0};                  // appearConditions, flows
    EXPECT_EQ(tail, expected);
}

TEST_F(DefinitionTest, OldShotCellsMoveUpByOneForEveryKind) {
    struct Case {
        uint32_t version;
        uint8_t kind;
        uint16_t stored, loaded;
    };
    // At version 218, shot sheet cell 40 loads as 41, but cell 119 stays 119. An item sheet cell
    // is untouched, and from 219 on nothing moves.
    const Case cases[] = {
        {218, kShotSheet, 40, 41}, {218, kShotSheet, 119, 119}, {218, kItemSheet, 40, 40}, {219, kShotSheet, 40, 40},
    };
    for (const Case& c : cases) {
        cEdBlock block;
        block.graphicKind = c.kind;
        block.graphicNumber = c.stored;
        cEdChara chara;
        chara.graphicKind = c.kind;
        chara.graphicNumber = c.stored;
        cEdItem item;
        item.graphicKind = c.kind;
        item.graphicNumber = c.stored;
        EXPECT_EQ(ThroughVersion(block, c.version).graphicNumber, c.loaded) << c.version << " " << c.stored;
        EXPECT_EQ(ThroughVersion(chara, c.version).graphicNumber, c.loaded) << c.version << " " << c.stored;
        EXPECT_EQ(ThroughVersion(item, c.version).graphicNumber, c.loaded) << c.version << " " << c.stored;
    }
}

TEST_F(DefinitionTest, AnOldCharacterGetsTheInheritanceGroupsInsertedSinceItsVersion) {
    struct Case {
        uint32_t version;
        std::vector<size_t> loaded;  // set flags
    };
    // Stored: the last group of its version (the flow list) set.
    const Case cases[] = {
        {167, {21, 25, 29, 36}},  // defence at 27 ends at 29 after the later insertions
        {200, {21, 25, 36}},
        {209, {21, 36}},
        {210, {36}},
    };
    for (const Case& c : cases) {
        // Each expected flag except the last is an inserted group, so the stored list is that many
        // groups shorter. At 209, one group is inserted: the stored last flag moves to 36 and
        // group 21 comes in set.
        const size_t storedGroups = kCharaInheritGroups - c.loaded.size() + 1;
        cEdChara chara;
        chara.inheritFlags.assign(storedGroups, 0);
        chara.inheritFlags.back() = 1;
        const cEdChara loaded = ThroughVersion(chara, c.version);
        EXPECT_EQ(loaded.inheritFlags.size(), kCharaInheritGroups) << c.version;
        EXPECT_EQ(SetFlags(loaded.inheritFlags), c.loaded) << c.version;
    }
}

// Version 167 predates defence, appearEffectParam1, hitRangeMode and syncAutoScroll, so they read
// as 0. colourIndex reads as 1 there.
TEST_F(DefinitionTest, AnOldCharacterGetsTheValuesItsVersionBehavedBy) {
    cEdChara chara;
    chara.defence = 9;
    chara.appearEffectParam1 = 2;
    chara.hitRangeMode = 2;
    chara.colourIndex = 5;
    chara.syncAutoScroll = 1;
    const cEdChara old = ThroughVersion(chara, 167);
    EXPECT_EQ(old.defence, 0);
    EXPECT_EQ(old.appearEffectParam1, 0);
    EXPECT_EQ(old.hitRangeMode, 0);
    EXPECT_EQ(old.syncAutoScroll, 0);
    EXPECT_EQ(old.colourIndex, 1);

    // At 201, a stored mode of 2 is moved up by one. At 206 it is kept, and colourIndex is kept at
    // 285.
    EXPECT_EQ(ThroughVersion(chara, 201).hitRangeMode, 3);  // the shot range was inserted as 2
    EXPECT_EQ(ThroughVersion(chara, 206).hitRangeMode, 2);
    EXPECT_EQ(ThroughVersion(chara, 285).colourIndex, 5);
}

TEST_F(DefinitionTest, BlockRepairs) {
    std::vector<cEdItem> commonItems(3), stageItems(2);
    // The common palette has 3 items (valid numbers 0 to 2) and the stage palette has 2 (0 to 1).
    const PaletteSources sources{{nullptr, nullptr, &commonItems}, {nullptr, nullptr, &stageItems}};
    struct Case {
        const char* what;
        uint16_t graphicNumber;
        uint8_t passFaction, itemKind;
        uint16_t itemNumber;
        uint8_t collision, loadedPassFaction, loadedItemKind;
    };
    const Case cases[] = {
        {"an empty cell neither collides nor protects", 0, 255, 0, 0, 0, 255, 0},
        {"a faction past 7", 5, 9, 0, 0, 1, 7, 0},
        {"a common item that exists", 5, 3, 1, 2, 1, 3, 1},
        {"a common item past the list", 5, 3, 1, 3, 1, 3, 0},
        {"a stage item past the list", 5, 3, 2, 2, 1, 3, 0},
    };
    for (const Case& c : cases) {
        cEdBlock block;
        block.graphicNumber = c.graphicNumber;
        // summonProof starts at 1 and is expected to equal collision, so it is cleared wherever
        // the cell does not collide. An empty graphic (0) clears collision. A faction above 7 is
        // clamped to 7. An item past its list sets both the kind and the number to 0.
        block.summonProof = 1;
        block.passFaction = c.passFaction;
        block.itemKind = c.itemKind;
        block.itemNumber = c.itemNumber;
        block.Normalise(sources);
        EXPECT_EQ(block.collision, c.collision) << c.what;
        EXPECT_EQ(block.summonProof, c.collision) << c.what;
        EXPECT_EQ(block.passFaction, c.loadedPassFaction) << c.what;
        EXPECT_EQ(block.itemKind, c.loadedItemKind) << c.what;
        EXPECT_EQ(block.itemNumber, c.loadedItemKind ? c.itemNumber : 0) << c.what;
    }

    // An item floor of a palette not known here is checked when it is.
    cEdBlock floor;
    floor.itemKind = kStagePalette;
    floor.itemNumber = 9;
    // With no stage palette known, number 9 is kept rather than cleared.
    floor.Normalise({sources.common, {}});
    EXPECT_EQ(floor.itemNumber, 9);
}

TEST_F(DefinitionTest, CharacterRepairs) {
    // Graphic 3 is past the 3 bitmaps and becomes 1, and anime set 2 is past the 2 sets and
    // becomes 0. Of the effects, appearEffect 5 and hitEffect 4 are cleared while defeatEffect 4
    // stays. Faction and z clamp to 7. A non-computer character loses isBlockCharacter and
    // copyCount. Of the 3 flows, only the one with a trigger survives, and its Jump command is
    // padded to 5 parameters.
    LoadDatabasesOfSizes({.animeSets = 2, .bitmaps = 3, .effects = 4, .charaEffects = 5});
    cEdChara chara;
    chara.graphicKind = kDedicatedBitmap;
    chara.graphicNumber = 3;
    chara.sizeLevel = 0;
    chara.baseAnimeSet = 2;
    chara.appearEffect = 5;
    chara.defeatEffect = 4;
    chara.hitEffect = 4;
    chara.faction = 12;
    chara.z = 200;
    chara.isComputer = 0;
    chara.isBlockCharacter = 1;
    chara.copyCount = 3;
    chara.flows.resize(3);
    chara.flows[1].trigger = 1;
    chara.flows[1].commands.resize(1);
    chara.flows[1].commands[0].type = static_cast<uint8_t>(CommandKind::Jump);
    const cEdChara loaded = ThroughVersion(chara, CurrentVersion);
    EXPECT_EQ(loaded.graphicNumber, 1);
    EXPECT_EQ(loaded.sizeLevel, 1);
    EXPECT_EQ(loaded.baseAnimeSet, 0);
    EXPECT_EQ(loaded.appearEffect, 0);
    EXPECT_EQ(loaded.defeatEffect, 4);
    EXPECT_EQ(loaded.hitEffect, 0);
    EXPECT_EQ(loaded.faction, 7);
    EXPECT_EQ(loaded.z, 7);
    EXPECT_EQ(loaded.isBlockCharacter, 0);  // the hero
    EXPECT_EQ(loaded.copyCount, 0);
    ASSERT_EQ(loaded.flows.size(), 1u);  // the blank ones are gone
    EXPECT_EQ(loaded.flows[0].commands[0].params.size(), 5u);

    // A computer character keeps its copy count.
    cEdChara computer = chara;
    computer.isComputer = 1;
    EXPECT_EQ(ThroughVersion(computer, CurrentVersion).copyCount, 3);
}

TEST_F(DefinitionTest, ItemRepairs) {
    // With 4 sounds, valid numbers run from 0 to 3, so sound 4 becomes 0 and sound 3 is kept.
    // sizeLevel 0 becomes 1, z 8 is clamped to 7, and the stage clear command gets 9 parameters.
    LoadDatabasesOfSizes({.sounds = 4});
    cEdItem item;
    item.sound = 4;
    item.sizeLevel = 0;
    item.z = 8;
    item.commands.resize(1);
    item.commands[0].itemContext = 1;
    item.commands[0].type = 2;  // stage clear
    const cEdItem loaded = ThroughVersion(item, CurrentVersion);
    EXPECT_EQ(loaded.sound, 0);
    EXPECT_EQ(loaded.sizeLevel, 1);
    EXPECT_EQ(loaded.z, 7);
    EXPECT_EQ(loaded.commands[0].params.size(), 9u);
    item.sound = 3;
    EXPECT_EQ(ThroughVersion(item, CurrentVersion).sound, 3);
}

TEST_F(DefinitionTest, NoneEntriesAreFixedRecordsWhateverTheyHeld) {
    cEdChara chara = ThroughVersion(cEdChara(), CurrentVersion);
    chara.isComputer = 0;
    chara.faction = 4;
    chara.name = "x";
    chara.flows.resize(2);
    chara.posX = 3;
    chara.inheritFlags.assign(5, 1);
    // ResetAsNone overwrites each field it sets with a fixed value. Names, lists and positions are
    // emptied or zeroed, and inheritFlags is resized to the full group count with no flag set.
    chara.ResetAsNone();
    EXPECT_EQ(chara.isComputer, 1);
    EXPECT_EQ(chara.faction, 1);
    EXPECT_EQ(chara.z, 3);
    EXPECT_EQ(chara.maxHitPoints, 10);
    EXPECT_EQ(chara.graphicKind, kCharaSheet);
    EXPECT_EQ(chara.graphicNumber, 0);
    EXPECT_EQ(chara.stopping, 10);
    EXPECT_EQ(chara.directionFixed, 1);
    EXPECT_EQ(chara.editorValue, 1);
    EXPECT_EQ(chara.appearEffectParam2, 1);
    EXPECT_EQ(chara.carriedItem, 0);
    EXPECT_EQ(chara.name, "");
    EXPECT_TRUE(chara.flows.empty());
    EXPECT_EQ(chara.posX, 0);
    EXPECT_EQ(chara.inheritFlags, std::vector<uint8_t>(kCharaInheritGroups, 0));

    cEdBlock block;
    block.collision = 2;
    block.graphicNumber = 4;
    // A block's "none" entry collides (1), lets no faction pass, and gets its full list of
    // inheritance groups.
    block.ResetAsNone();
    EXPECT_EQ(block.collision, 1);
    EXPECT_EQ(block.passFaction, kNoPassFaction);
    EXPECT_EQ(block.graphicNumber, 0);
    EXPECT_EQ(block.inheritFlags.size(), kBlockInheritGroups);

    cEdItem item;
    item.z = 1;
    item.commands.resize(1);
    // An item's "none" entry uses the item sheet, shows on take, has size level 1 and z 6, and
    // loses its commands.
    item.ResetAsNone();
    EXPECT_EQ(item.graphicKind, kItemSheet);
    EXPECT_EQ(item.showOnTake, 1);
    EXPECT_EQ(item.sizeLevel, 1);
    EXPECT_EQ(item.z, 6);
    EXPECT_TRUE(item.commands.empty());
    EXPECT_EQ(item.inheritFlags.size(), kItemInheritGroups);
}

}  // namespace
}  // namespace qm::test
