/*
 * Tests cProgress's versioned save record. WriteAt writes a count of fixed fields, the fields, a
 * count of texts and the texts, with more of each in later versions. ReadAt reads an older layout
 * and upgrades it to fit the running game. Normalise fits the challenge list, the map position and
 * the ranking category to the project and the world map. ThroughVersion sends a progress through a
 * given version's layout and back.
 */
#include "progress/progress.h"

#include <gtest/gtest.h>

#include "data/record_bytes.h"
#include "progress/progress_fixture.h"

namespace qm::test {
namespace {

class ProgressRecord : public ::testing::Test {
protected:
    void SetUp() override { FreshGame(); }
};

// The top byte is widened to uint32_t before its shift by 24, so the highest bit ends up in an
// unsigned value.
uint32_t WordAt(const Bytes& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

TEST_F(ProgressRecord, EachVersionHoldsItsFieldsAndTexts) {
    struct Case {
        uint32_t version;
        uint32_t fixed;
        uint32_t texts;
    };
    const Case cases[] = {
        {100, 20, 2}, {166, 21, 2}, {169, 22, 2}, {182, 24, 2}, {190, 25, 2}, {191, 27, 2},
        {194, 28, 2}, {678, 31, 2}, {679, 32, 2}, {724, 32, 3}, {758, 35, 3}, {CurrentVersion, 35, 3},
    };
    const cProgress progress;
    for (const Case& c : cases) {
        const Bytes bytes = WriteAt(progress, c.version);
        EXPECT_EQ(WordAt(bytes, 0), c.fixed) << c.version;
        // The text count follows the count word and its c.fixed four-byte fields; for the current
        // version that is 4 + 4 × 35 = 144.
        EXPECT_EQ(WordAt(bytes, 4 + 4 * c.fixed), c.texts) << c.version;
    }
    // The carry-over groups joined after version 500: a count and 25 flags.
    EXPECT_EQ(WriteAt(progress, 501).size() - WriteAt(progress, 500).size(), 4u + 25 * 4);
}

TEST_F(ProgressRecord, AnOldSaveIsUpgradedAndFitsTheRunningGame) {
    // A save of version 160: 20 fixed fields, the stage base and the name.
    Bytes fixed = Le32(20);
    const int32_t values[20] = {1, 30, 3, 0, 2, 4, 1, 6, 5, 100, 200, 300, 7, 8, 1, 12, 3, 2, 1, 4};
    for (int32_t value : values) fixed = Cat({fixed, Le32(value)});
    const Bytes bytes = Cat({
        fixed, Le32(2), StoredText("data\\stg4\\c01."), StoredText("abc"),
        Bytes(16, 0),                                // save time
        Le32(0),                                     // carried heroes: kept
        Le32(1), Le32(4), Le32(0), Le32(0), Le32(0), Le32(250), Le32(2), StoredText("data\\stg4\\c01."),
        StoredText("data\\stg4\\c01."),              // one stage record
        Le32(0),                                     // challenge records
        Le32(3), Le32(0), Le32(1), Le32(1),          // flags
        Le32(2), Le32(5), Le32(6),                   // variables
    });
    const cProgress progress = ReadAt<cProgress>(bytes, 160);

    EXPECT_EQ(progress.MapX, 9) << "column 30 lies outside the 20-column map: its start column";
    EXPECT_EQ(progress.MapY, 3);
    EXPECT_EQ(progress.WorldNumber, 4);
    EXPECT_EQ(progress.SpareLives, 5);
    EXPECT_EQ(progress.ClearTimeTotal, 8);
    EXPECT_EQ(progress.MusicNumber, 12);
    EXPECT_EQ(progress.SaveSlot, 2);
    EXPECT_EQ(progress.RankingCategory, 4);
    EXPECT_EQ(progress.MusicLoop, 1);
    EXPECT_EQ(progress.AutoSave, 0);
    EXPECT_EQ(progress.PlayerName, "abc");
    // Version 160 comes before the carry-over groups, so all 25 are read in as carried.
    EXPECT_EQ(progress.CarriedGroups, std::vector<int32_t>(25, 1));
    EXPECT_EQ(progress.CarriedHeroes.size(), 1u);
    ASSERT_EQ(progress.StageRecords.size(), 1u);
    EXPECT_EQ(progress.StageRecords[0].BestScore, 250);
    EXPECT_EQ(progress.ChallengeRecords.size(), 40u) << "one per challenge of the project";
    ASSERT_EQ(progress.Flags.size(), 1000u);
    // Flag 0 comes back as 1 although the file stores 0 there, as after a new game or a new lap.
    EXPECT_EQ(progress.Flags[0], 1);
    EXPECT_EQ(progress.Flags[2], 1);
    ASSERT_EQ(progress.Variables.size(), 1001u) << "variable 1000 exists in every game";
    EXPECT_EQ(progress.Variables[1], 6);
}

TEST_F(ProgressRecord, ACurrentSaveComesBackAsItWasWritten) {
    cProgress progress;
    progress.MapX = 4;
    progress.HeroStartFacing = 1;
    progress.RecordKey = "data\\stg4\\c02_c005_1.";
    progress.SetSavedTime({2026, 12, 0, 13, 20, 15, 30, 0});
    progress.CarriedHeroes[0].maxHitPoints = 40;
    progress.CarriedHeroes[0].CarriedHp = 17;
    progress.CarriedHeroes[0].CarriedMusic = 3;
    // A large negative value in the last variable checks that the sign survives the write and the
    // read.
    progress.Variables[1000] = -999999;
    // The original is normalised first, so both sides of the byte comparison have been through the
    // same fitting.
    progress.Normalise();
    const cProgress again = ThroughVersion(progress, CurrentVersion);
    EXPECT_EQ(WriteAt(again, CurrentVersion), WriteAt(progress, CurrentVersion));
    EXPECT_EQ(again.SavedTime().minute, 15);
    EXPECT_EQ(again.CarriedHeroes[0].CarriedHp, 17);
    EXPECT_EQ(again.CarriedHeroes[0].maxHitPoints, 40);
}

TEST_F(ProgressRecord, NormaliseFitsTheChallengeListAndTheMapPosition) {
    ProjectSettings().ChallengeCount = 3;
    cProgress progress;
    progress.ChallengeRecords.resize(5);
    progress.ChallengeRecords[2].BestScore = 9;
    progress.MapX = -1;
    progress.MapY = 15;
    progress.RankingCategory = 7;
    // The two extra challenge records are dropped from the end, so record 2 keeps its score. The
    // position outside the map moves to 9 and 7, and category 7 is brought down to 4.
    progress.Normalise();
    ASSERT_EQ(progress.ChallengeRecords.size(), 3u);
    EXPECT_EQ(progress.ChallengeRecords[2].BestScore, 9);
    EXPECT_EQ(progress.MapX, 9);
    EXPECT_EQ(progress.MapY, 7);
    EXPECT_EQ(progress.RankingCategory, 4);
}

}  // namespace
}  // namespace qm::test
