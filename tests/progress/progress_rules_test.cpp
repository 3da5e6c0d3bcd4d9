/*
 * Tests the rules that move a game in progress from stage to stage. A new game and a new lap reset
 * the flags and the map position, and a stage file name gives the stage's base and record key. A
 * snapshot taken at a stage start is what a retry or a leave goes back to. Best scores are kept
 * per record key and totalled, and the ranking category steps over only the categories the mode
 * keeps. Each test starts from a fresh project and an empty progress.
 */
#include "progress/progress_rules.h"

#include <gtest/gtest.h>

#include "progress/progress_fixture.h"

namespace qm::test {
namespace {

class ProgressRules : public ::testing::Test {
protected:
    void SetUp() override { FreshGame(); }
    cProgress progress_;
};

TEST_F(ProgressRules, ANewGameStartsOnTheMapWithOneSpareLifeLess) {
    ProjectSettings().InfiniteLivesPerMode[kModeStory] = 0;
    ProjectSettings().LivesPerMode[kModeStory] = 3;
    progress_.Flags[5] = 1;
    progress_.Lap = 2;
    progress_.ChallengeRecords.resize(4);
    StartNewGame(progress_);
    EXPECT_EQ(progress_.LivesAtEntry, 3);
    // The spare lives are the configured 3 less the one now in play, while LivesAtEntry keeps all
    // 3.
    EXPECT_EQ(progress_.SpareLives, 2);
    EXPECT_EQ(progress_.MapX, 9);
    EXPECT_EQ(progress_.MapY, 7);
    EXPECT_EQ(progress_.Lap, 0);
    EXPECT_EQ(progress_.Flags[5], 0);
    EXPECT_EQ(progress_.Flags[0], 1);
    EXPECT_TRUE(progress_.ChallengeRecords.empty());
    EXPECT_EQ(progress_.SaveSlot, -1);
    EXPECT_EQ(progress_.PlayerName, "aaa");

    ProjectSettings().InfiniteLivesPerMode[kModeStory] = 1;
    StartNewGame(progress_);
    EXPECT_EQ(progress_.SpareLives, kUnlimitedLives);
}

TEST_F(ProgressRules, TheStageNameGivesItsSequenceAndRecordKey) {
    struct Case {
        const char* file;
        int32_t varOn;
        int32_t inSequence;
        const char* base;
        const char* key;
    };
    // A name ending in -1 starts a sequence, and its base drops the -1; other numbers and plain
    // names keep the full name.
    const Case cases[] = {
        {"data\\stg4\\c07-1.stg4", 0, 1, "data\\stg4\\c07.", "data\\stg4\\c07."},
        {"data\\stg4\\c07-2.stg4", 0, 0, "data\\stg4\\c07-2.", "data\\stg4\\c07-2."},
        {"data\\stg4\\boss.stg4", 0, 0, "data\\stg4\\boss.", "data\\stg4\\boss."},
        {"data\\stg4\\c01-1.stg4", 1, 1, "data\\stg4\\c01.", "data\\stg4\\c01_c005_-3."},
    };
    for (const Case& c : cases) {
        // With the stage variable on, the key inserts _c, the number 5 as 005, an underscore and
        // the value -3 after the base; with it off, the key is the base.
        SetCurrentStage(progress_, c.file, c.varOn, 5, -3);
        EXPECT_EQ(progress_.InSequence, c.inSequence) << c.file;
        EXPECT_EQ(progress_.StageBase, c.base) << c.file;
        EXPECT_EQ(progress_.RecordKey, c.key) << c.file;
        EXPECT_EQ(progress_.StageVarNumber, 5);
    }
}

TEST_F(ProgressRules, ARetryGoesBackToTheStageStartAndLeavingFollowsTheMode) {
    auto play = [&] {
        progress_.Variables[3] = 1;
        progress_.SpareLives = 4;
        progress_.TotalScore = 10;
        TakeSnapshot(progress_);
        progress_.Variables[3] = 99;
        progress_.SpareLives = 1;
        progress_.TotalScore = 500;
    };
    play();
    // A retry, true here, brings variables, lives and score all back from the snapshot.
    Restore(progress_, true, kModeStory, false);
    EXPECT_EQ(progress_.Variables[3], 1);
    EXPECT_EQ(progress_.SpareLives, 4);
    EXPECT_EQ(progress_.TotalScore, 10);

    struct Case {
        size_t group;
        bool testPlay;
        int32_t expected;
    };
    ProjectSettings().StoryResetVariablesOnLeave = 0;
    ProjectSettings().ChallengeResetVariablesOnLeave = 1;
    ProjectSettings().FreeResetVariablesOnLeave = 0;
    ProjectSettings().TestResetVariablesOnLeave = 1;
    // On leaving, variables go back only where the mode's reset setting is on. A test play follows
    // the test setting whatever its mode, and a replay always goes back.
    const Case cases[] = {{kModeStory, false, 99}, {kModeChallenge, false, 1}, {kModeFree, false, 99},
                          {kModeFree, true, 1},    {kModeReplay, false, 1}};
    for (const Case& c : cases) {
        play();
        Restore(progress_, false, c.group, c.testPlay);
        EXPECT_EQ(progress_.Variables[3], c.expected) << c.group << " " << c.testPlay;
        // Leaving always brings the score back to the snapshot but keeps the lives lost in play.
        EXPECT_EQ(progress_.TotalScore, 10);
        EXPECT_EQ(progress_.SpareLives, 1) << "only a retry gives the lives back";
    }
}

TEST_F(ProgressRules, BestScoresAreKeptPerKeyAndTotalledOverTheMap) {
    SetCurrentStage(progress_, "data\\stg4\\a.stg4", 0, 0, 0);
    RecordBestScore(progress_, 100);
    RecordBestScore(progress_, 80);
    EXPECT_EQ(progress_.BestScoreTotal, 100);
    RecordBestScore(progress_, 150);
    EXPECT_EQ(progress_.BestScoreTotal, 150);
    // The variable makes a different record key, so the same file gets a second record and the
    // total is 150 + 30 = 180.
    SetCurrentStage(progress_, "data\\stg4\\a.stg4", 1, 2, 3);
    RecordBestScore(progress_, 30);
    EXPECT_EQ(progress_.StageRecords.size(), 2u);
    EXPECT_EQ(progress_.BestScoreTotal, 180);

    // Only the plain entrance is on the map.
    cEdWorldMap& map = WorldMap();
    map.Points.resize(1);
    map.Points[0].Variants[0].Kind = kWorldStageEntrance;
    map.Points[0].Variants[0].StageFile = "data\\stg4\\a.stg4";
    // Only the record of the entrance's plain key counts, so the variant's 30 drops out and 150 is
    // left.
    RecomputeBestTotal(progress_);
    EXPECT_EQ(progress_.BestScoreTotal, 150);
}

TEST_F(ProgressRules, ANewLapClearsTheFlagsAndKeepsTheRest) {
    progress_.Flags[9] = 1;
    progress_.Variables[9] = 7;
    progress_.MapX = 2;
    NextLap(progress_);
    EXPECT_EQ(progress_.Lap, 1);
    EXPECT_EQ(progress_.Flags[9], 0);
    EXPECT_EQ(progress_.Flags[0], 1);
    EXPECT_EQ(progress_.Variables[9], 7);
    EXPECT_EQ(progress_.MapX, 9);
}

TEST_F(ProgressRules, TheCategoryMovesOverKeptCategoriesOnly) {
    cRankingSetting& story = ProjectSettings().RankingSettings[kModeStory];
    // Categories 0, 2 and 4 are kept.
    story.Categories = {1, 0, 1, 0, 1};
    EXPECT_EQ(KeptCategoryCount(kModeStory), 3);
    progress_.RankingCategory = 1;
    // A step of 0 moves off category 1, which is not kept, to the next kept one, 2.
    NextCategory(progress_, kModeStory, 0);
    EXPECT_EQ(progress_.RankingCategory, 2);
    // Two steps from 2 pass 4 and wrap round to 0, and one step back from 0 wraps to 4.
    NextCategory(progress_, kModeStory, 2);
    EXPECT_EQ(progress_.RankingCategory, 0);
    NextCategory(progress_, kModeStory, -1);
    EXPECT_EQ(progress_.RankingCategory, 4);

    // With the ranking off no category is kept, and the category stays where it is.
    story.Enabled = 0;
    EXPECT_EQ(KeptCategoryCount(kModeStory), 0);
    NextCategory(progress_, kModeStory, 1);
    EXPECT_EQ(progress_.RankingCategory, 4);
    EXPECT_EQ(KeptCategoryCount(kModeGroupCount), 0);
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

TEST_F(ProgressRules, AStageEnteredFromTheMapStartsWithTheCarriedLives) {
    ProjectSettings().InfiniteLivesPerMode[kModeStory] = 0;
    ProjectSettings().LivesPerMode[kModeStory] = 3;
    ProjectSettings().CarryOverLives = 1;
    progress_.SpareLives = 6;
    // With CarryOverLives on, the entry lives are the spare lives plus the one in play, 6 + 1 = 7;
    // with it off, they are the configured 3.
    SetLivesForMapEntry(progress_);
    EXPECT_EQ(progress_.LivesAtEntry, 7);
    ProjectSettings().CarryOverLives = 0;
    SetLivesForMapEntry(progress_);
    EXPECT_EQ(progress_.LivesAtEntry, 3);

    progress_.StageVarOn = 1;
    progress_.StageVarNumber = 1000;
    progress_.StageVarValue = 42;
    progress_.TotalScore = progress_.ClearTimeTotal = progress_.HeroStartSet = 9;
    progress_.StageNumber = 4;
    // This entry writes the stage variable's value into variable 1000, takes the entry lives as
    // spare lives, and resets score, clear time, hero start and stage number.
    EnterStageScene(progress_, false, true);
    EXPECT_EQ(progress_.Variables[1000], 42);
    EXPECT_EQ(progress_.SpareLives, 3);
    EXPECT_EQ(progress_.TotalScore, 0);
    EXPECT_EQ(progress_.ClearTimeTotal, 0);
    EXPECT_EQ(progress_.HeroStartSet, 0);
    EXPECT_EQ(progress_.StageNumber, 1);

    progress_.StageVarValue = 43;
    EnterStageScene(progress_, true, false);
    EXPECT_EQ(progress_.Variables[1000], 42) << "a replay brings its own variables";
}

}  // namespace
}  // namespace qm::test
