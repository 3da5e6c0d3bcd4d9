/*
 * Covers the save files of a game in progress. SaveSlotFile writes a slot file under
 * user_data/story and marks the slot used in the list it is given. ReadSlotList rebuilds that list
 * from the files, and LoadSlotFile reads a slot back, fitting its lives to the current project
 * settings. A file that is cut short, damaged or from a newer version shows as an unused slot and
 * leaves the target progress untouched. Challenge records and rankings have their own files, named
 * by mode and current stage. SetUp resets the project and creates the three mode folders.
 */
#include "progress/progress_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/file_tree.h"
#include "data/record_bytes.h"
#include "data/record_stream.h"
#include "progress/progress_fixture.h"
#include "progress/progress_rules.h"
#include "report/report_log_fixture.h"

namespace qm::test {
namespace {

class ProgressFiles : public ReportLogTest {
protected:
    void SetUp() override {
        ReportLogTest::SetUp();
        FreshGame();
        for (const char* folder : {"user_data/story", "user_data/challenge", "user_data/free"})
            std::filesystem::create_directories(folder);
    }
};

TEST_F(ProgressFiles, ASlotSaveIsListedWithItsTimeAndLoadsBack) {
    cProgress progress;
    progress.TotalScore = 1234;
    progress.SpareLives = kUnlimitedLives;
    SlotList slots = ReadSlotList();
    EXPECT_FALSE(slots[0].used);
    const SaveTime now{2026, 12, 0, 13, 9, 5, 1, 2};
    ASSERT_TRUE(SaveSlotFile(progress, 0, now, slots));
    // Slot 0 is written as Story01, because file numbers start at one.
    EXPECT_TRUE(std::filesystem::exists("user_data/story/Story01.dat"));
    EXPECT_TRUE(slots[0].used);

    slots = ReadSlotList();
    EXPECT_TRUE(slots[0].used);
    EXPECT_FALSE(slots[1].used);
    EXPECT_EQ(slots[0].savedAt.year, 2026);
    EXPECT_EQ(slots[0].savedAt.minute, 5);

    // The story's lives are limited in this game now: the unlimited lives
    // of the save become the configured ones.
    ProjectSettings().InfiniteLivesPerMode[kModeStory] = 0;
    ProjectSettings().LivesPerMode[kModeStory] = 4;
    cProgress loaded;
    ASSERT_TRUE(LoadSlotFile(loaded, 0));
    EXPECT_EQ(loaded.TotalScore, 1234);
    EXPECT_EQ(loaded.SpareLives, 4);

    ProjectSettings().InfiniteLivesPerMode[kModeStory] = 1;
    ASSERT_TRUE(LoadSlotFile(loaded, 0));
    EXPECT_EQ(loaded.LivesAtEntry, kUnlimitedLives);

    // Slots run from 0 to 98, giving Story01 to Story99; a slot outside that range gives no name
    // and cannot be saved.
    EXPECT_FALSE(SlotFileName(-1));
    EXPECT_FALSE(SlotFileName(99));
    EXPECT_EQ(*SlotFileName(98), "user_data\\story\\Story99.dat");
    EXPECT_FALSE(SaveSlotFile(progress, 99, now, slots));
}

TEST_F(ProgressFiles, ACutDamagedOrNewerSaveIsAnUnusedSlotAndChangesNothing) {
    const Bytes whole = Cat({Le32(CurrentVersion), WriteAt(cProgress(), CurrentVersion)});
    const Bytes cut(whole.begin(), whole.end() - 4);
    Bytes damaged = whole;
    // Byte 4 is the low byte of the fixed-field count that follows the version word.
    damaged[4] = 0xFF;  // far more fixed fields than the file holds
    ASSERT_TRUE(WriteFileAtomically("user_data/story/Story01.dat", whole));
    ASSERT_TRUE(WriteFileAtomically("user_data/story/Story02.dat", cut));
    ASSERT_TRUE(WriteFileAtomically("user_data/story/Story03.dat", damaged));
    ASSERT_TRUE(WriteFileAtomically("user_data/story/Story04.dat", Cat({Le32(CurrentVersion + 1)})));
    const SlotList slots = ReadSlotList();
    EXPECT_TRUE(slots[0].used);
    cProgress progress;
    progress.TotalScore = 5;
    // Slots 1 to 3 are Story02 to Story04: the cut, the damaged and the newer file.
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_FALSE(slots[static_cast<size_t>(slot)].used) << slot;
        EXPECT_FALSE(LoadSlotFile(progress, slot)) << slot;
    }
    EXPECT_EQ(progress.TotalScore, 5);
}

TEST_F(ProgressFiles, AMissingChallengeFileGivesAFreshRecordForEveryChallenge) {
    ProjectSettings().ChallengeCount = 6;
    cProgress progress;
    progress.TotalScore = 5;
    // Without a file the progress is reset rather than left as it was, and the challenge list is
    // sized to ChallengeCount.
    EXPECT_FALSE(LoadChallengeFile(progress));
    EXPECT_EQ(progress.TotalScore, 0);
    EXPECT_EQ(progress.ChallengeRecords.size(), 6u);

    progress.ChallengeRecords[5].Cleared = 1;
    ASSERT_TRUE(SaveChallengeFile(progress));
    cProgress loaded;
    ASSERT_TRUE(LoadChallengeFile(loaded));
    EXPECT_EQ(loaded.ChallengeRecords[5].Cleared, 1);
}

TEST_F(ProgressFiles, RankingsLiveInTheModesFolderUnderTheStagesName) {
    cProgress progress;
    SetCurrentStage(progress, "data\\stg4\\c01-1.stg4", 1, 7, 2);
    // The story file takes its name from the record key. With the stage variable on, the key adds
    // the variable number padded to three digits and then its value. Challenge and free use only
    // the stage base, c01.
    EXPECT_EQ(*RankingFileName(kModeStory, progress), "user_data\\story\\c01_c007_2.rkg");
    EXPECT_EQ(*RankingFileName(kModeChallenge, progress), "user_data\\challenge\\c01.rkg");
    EXPECT_EQ(*RankingFileName(kModeFree, progress), "user_data\\free\\c01.rkg");
    EXPECT_FALSE(RankingFileName(kModeReplay, progress));
    EXPECT_FALSE(RankingFileName(kModeStory, cProgress())) << "no stage, no file";

    cRanking ranking;
    ranking.Categories[2].Insert("abc", 1234);
    ASSERT_TRUE(SaveRanking(ranking, kModeChallenge, progress));
    EXPECT_TRUE(std::filesystem::exists("user_data/challenge/c01.rkg"));
    cRanking loaded;
    LoadRanking(loaded, kModeChallenge, progress);
    EXPECT_EQ(loaded.Categories[2].Entries[0].Value, 1234);

    // Another mode's file does not exist: empty rankings.
    LoadRanking(loaded, kModeFree, progress);
    EXPECT_EQ(loaded.Categories[2].Entries[0].Used, 0);
    EXPECT_FALSE(SaveRanking(ranking, kModeReplay, progress));
}

}  // namespace
}  // namespace qm::test
