/*
 * Checks what happens when a stage is cleared: how a clear's values are added into the progress
 * totals and turned into extra lives, which ranking places the scores reach, and what
 * DecideAfterClear chooses next for sequences, story points, free play and replays. Each test
 * starts from the StageResults fixture. It resets the game, sends reports to a RecordingPort,
 * creates the data and user_data folders and resets the progress. As a result, the stage files and
 * challenge saves the tests write land under the working directory. TearDown detaches the port
 * before the report log fixture ends.
 */
#include "stage_load/stage_results.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/record_bytes.h"
#include "data/record_stream.h"
#include "progress/progress_files.h"
#include "progress/progress_fixture.h"
#include "progress/progress_rules.h"
#include "report/recording_port.h"
#include "report/report_log_fixture.h"
#include "stage_load/stage_load.h"
#include "stage_model/world_map_load.h"

namespace qm::test {
namespace {

// Fills a ClearContext from its four arguments so each case states only what differs; testPlay and
// nextStageNumber default to false and 0.
ClearContext Context(int playMode, size_t modeGroup, bool testPlay = false, int32_t nextStageNumber = 0) {
    ClearContext context;
    context.playMode = playMode;
    context.modeGroup = modeGroup;
    context.testPlay = testPlay;
    context.nextStageNumber = nextStageNumber;
    return context;
}

class StageResults : public ReportLogTest {
protected:
    // The folders must exist before WriteStage and the challenge save write files into them.
    void SetUp() override {
        ReportLogTest::SetUp();
        FreshGame();
        SetActivePort(&port);
        for (const char* folder : {"data/stg4", "user_data/story", "user_data/challenge", "user_data/free"})
            std::filesystem::create_directories(folder);
        ResetProgress(progress);
    }
    // The active port is cleared before the base tear down because it points at a member that is
    // destroyed with the fixture.
    void TearDown() override {
        SetActivePort(nullptr);
        ReportLogTest::TearDown();
    }
    // A stage file with a hero, so that it loads.
    void WriteStage(const std::string& name) {
        cEdStage stage;
        stage.PlacedCharas.resize(1);
        stage.PlacedCharas[0].graphicNumber = 1;
        stage.PlacedCharas[0].isComputer = 0;
        // The file is Le32 of CurrentVersion followed by the stage written at that version;
        // ASSERT_TRUE stops the test if the write fails.
        ASSERT_TRUE(WriteFileAtomically("data/stg4/" + name, Cat({Le32(CurrentVersion), WriteAt(stage, CurrentVersion)})));
    }

    RecordingPort port;
    cProgress progress;
};

// One row for AddClearTotals: the progress before the clear, the project's step, and the extra
// lives the call must return.
struct TotalsCase {
    const char* what;
    int32_t oldTotal, stageScore, step, spareLives;
    int32_t extraLives;
};

TEST_F(StageResults, TheClearAddsItsTotalsAndTheScorePassingStepsEarnsLives) {
    // ExtraLifeByScore switches the score rule on for the whole table; each row then sets its own
    // step.
    ProjectSettings().ExtraLifeByScore = 1;
    const TotalsCase cases[] = {
        {"950 to 1250 by 100 passes three steps", 950, 300, 100, 3, 3},
        {"no step passed", 1010, 50, 100, 3, 0},
        {"a step of 0 earns nothing", 0, 5000, 0, 3, 0},
        {"unlimited lives earn none", 950, 300, 100, kUnlimitedLives, 0},
        {"a huge score jump stays at 99", 0, 2000000000, 1, 3, 99},
        {"the total saturates instead of wrapping", 2147483000, 2000, 100, 3, 6},
        {"a lower total earns none", 500, -300, 100, 3, 0},
    };
    // Trace of the first row: 950 plus 300 is 1250, which passes the steps at 1000, 1100 and 1200,
    // so three lives. In the saturating row the total stops at INT32_MAX, 2147483647. The steps
    // passed above 2147483000 are 2147483100 to 2147483600, six of them, so lives are counted on
    // the clamped total.
    for (const TotalsCase& test : cases) {
        ProjectSettings().ExtraLifeScoreStep = test.step;
        progress.TotalScore = test.oldTotal;
        progress.StageScore = test.stageScore;
        progress.SpareLives = test.spareLives;
        EXPECT_EQ(AddClearTotals(progress, {}), test.extraLives) << test.what;
        // The expected total is summed in 64 bits and clamped only from above, so a negative stage
        // score simply lowers it, as in the 500 minus 300 row.
        EXPECT_EQ(progress.TotalScore,
                  static_cast<int32_t>(std::min<int64_t>(int64_t{test.oldTotal} + test.stageScore, INT32_MAX)))
            << test.what;
    }
    // With the rule off, a 1000 point clear returns no lives even though the last row's step of
    // 100 is still set.
    ProjectSettings().ExtraLifeByScore = 0;
    progress.TotalScore = 0;
    progress.StageScore = 1000;
    progress.SpareLives = 3;
    EXPECT_EQ(AddClearTotals(progress, {}), 0) << "without the project's rule";

    progress = cProgress();
    // The fresh progress has a zero stage score, so the first rank score stays 0. The 1200 from
    // the first clear survives the second clear's 500, given with its flag true. The last three
    // values add up: 4567 plus 100, 7 plus 1, 3 plus 1.
    AddClearTotals(progress, ClearValues{1200, false, 4567, 7, 3});
    AddClearTotals(progress, ClearValues{500, true, 100, 1, 1});
    EXPECT_EQ(ClearScores(progress), (RankScores{0, 1200, 4667, 8, 4}));

    // GiveExtraLife adds one up to 99: from 98 two calls stop at 99, and a count already past 99
    // is left alone.
    progress.SpareLives = 98;
    GiveExtraLife(progress);
    GiveExtraLife(progress);
    EXPECT_EQ(progress.SpareLives, 99);
    progress.SpareLives = 120;
    GiveExtraLife(progress);
    EXPECT_EQ(progress.SpareLives, 120) << "more than 99 already is not cut back";
}

// One row for FindRankPlaces: the mode group, the stage's own category switches and the place
// expected in each of the five categories.
struct PlacesCase {
    const char* what;
    size_t modeGroup;
    std::vector<int32_t> stageCategories;
    RankPlaces places;
};

TEST_F(StageResults, PlacesAreFoundForTheCategoriesTheModeKeepsAndTheStageRecords) {
    cProjectSettings& settings = ProjectSettings();
    // A category is looked at only where both the mode's switch and the stage's switch are 1;
    // story keeps 0 and 2, challenge 1 to 4, free all five.
    settings.RankingSettings[kModeStory].Categories = {1, 0, 1, 0, 0};
    settings.RankingSettings[kModeChallenge].Categories = {0, 1, 1, 1, 1};
    settings.RankingSettings[kModeFree].Categories = {1, 1, 1, 1, 1};
    cRanking ranking;
    ranking.Reset();
    // The score category is full of better scores.
    for (cRankingEntry& entry : ranking.Categories[0].Entries) {
        entry.Used = 1;
        entry.Value = 5000;
    }
    // The other categories are empty after Reset, so any of them that is looked at gives place 0.
    const RankScores scores{100, 30, 4000, 5, 2};
    const PlacesCase cases[] = {
        {"story keeps score and clear time", kModeStory, {1, 1, 1, 1, 1}, {kNoPlace, kNoPlace, 0, kNoPlace, kNoPlace}},
        {"challenge keeps the rest", kModeChallenge, {1, 1, 1, 1, 1}, {kNoPlace, 0, 0, 0, 0}},
        {"the stage records only some", kModeFree, {0, 1, 0, 0, 1}, {kNoPlace, 0, kNoPlace, kNoPlace, 0}},
        {"a full category gives no place", kModeFree, {1, 0, 0, 0, 0}, {kNoPlace, kNoPlace, kNoPlace, kNoPlace, kNoPlace}},
        {"replays keep nothing", kModeReplay + 1, {1, 1, 1, 1, 1}, {kNoPlace, kNoPlace, kNoPlace, kNoPlace, kNoPlace}},
    };
    for (const PlacesCase& test : cases) {
        cEdStage stage;
        stage.RankingCategories = test.stageCategories;
        // Trace of the story row: category 0 is kept but full, category 2 is kept and empty so
        // place 0, and the rest are off in the mode. The row with a group past kModeReplay expects
        // no place anywhere.
        EXPECT_EQ(FindRankPlaces(ranking, scores, test.modeGroup, stage), test.places) << test.what;
        // AnyPlace must be false exactly when all five places are -1.
        EXPECT_EQ(AnyPlace(test.places), (test.places != RankPlaces{-1, -1, -1, -1, -1})) << test.what;
    }
    cEdStage stage;
    stage.RankingCategories = {1, 1, 0, 0, 0};
    // CategoryShown takes the category, mode group, stage and test play flag. Story play hides
    // category 1, and test play shows it because the stage records it. Category 2 is not recorded
    // by the stage, so it stays hidden even in test play.
    EXPECT_FALSE(CategoryShown(1, kModeStory, stage, false));
    EXPECT_TRUE(CategoryShown(1, kModeStory, stage, true)) << "a test play shows what the stage records";
    EXPECT_FALSE(CategoryShown(2, kModeStory, stage, true));
}

TEST_F(StageResults, ASequenceGoesOnWithTheNextFileThatExistsAndLoads) {
    // Stages 1 and 2 of c07 carry different numbered suffixes, and stage 3 exists but holds three
    // bytes that cannot load; stage 4 is never written.
    WriteStage("c07-1.stg4_000");
    WriteStage("c07-2.stg4_001");
    std::filesystem::create_directories("data/stg4");
    ASSERT_TRUE(WriteFileAtomically("data/stg4/c07-3.stg4_000", {1, 2, 3}));  // damaged
    ProjectSettings().ChallengeCount = 8;
    progress.Normalise();
    // The path uses backslashes and a numbered suffix, and the assertion requires that such a name
    // puts progress into a sequence.
    SetCurrentStage(progress, "data\\stg4\\c07-1.stg4_000", 0, 0, 0);
    ASSERT_EQ(progress.InSequence, 1);
    progress.WorldNumber = 7;
    progress.StageNumber = 1;
    progress.ChallengesOpen = 7;
    // NextSequenceFile builds stage 2's base name from the current one without the numbered
    // suffix; a name passed as the third argument is used instead, with .stg4 appended.
    EXPECT_EQ(NextSequenceFile(progress, 2, ""), "data\\stg4\\c07-2.stg4");
    EXPECT_EQ(NextSequenceFile(progress, 2, "data\\stg4\\bonus"), "data\\stg4\\bonus.stg4");

    ClearContext context = Context(2, kModeChallenge, false, 2);
    // Clearing stage 1 finds c07-2 under its _001 suffix and makes it the current file, so a
    // suffix need not match the previous file's.
    ClearResult result = DecideAfterClear(progress, context);
    EXPECT_EQ(result.next, AfterClear::kStage);
    EXPECT_TRUE(result.nextInSequence);
    EXPECT_EQ(progress.StageNumber, 2);
    EXPECT_EQ(CurrentStageFile(), "data\\stg4\\c07-2.stg4_001");

    // The third exists but cannot be loaded: the challenge ends there.
    context.nextStageNumber = 3;
    progress.TotalScore = 300;
    // Stage 3 fails to load, so the challenge ends with StageNumber still at 2. Record 6, for
    // world 7, is marked cleared with the 300 total, and one more challenge opens. The records are
    // saved, so LoadChallengeFile reads the 300 back.
    result = DecideAfterClear(progress, context);
    EXPECT_EQ(result.next, AfterClear::kChallengeSelection);
    EXPECT_FALSE(result.nextInSequence);
    EXPECT_FALSE(result.challengeSaveFailed);
    EXPECT_EQ(progress.StageNumber, 2);
    EXPECT_EQ(progress.ChallengeRecords[6].Cleared, 1);
    EXPECT_EQ(progress.ChallengeRecords[6].BestScore, 300);
    EXPECT_EQ(progress.BestScoreTotal, 300);
    EXPECT_EQ(progress.ChallengesOpen, 8);
    cProgress saved;
    ASSERT_TRUE(LoadChallengeFile(saved));
    EXPECT_EQ(saved.ChallengeRecords[6].BestScore, 300);

    // A missing fourth ends it too, and a lower score keeps the best.
    context.nextStageNumber = 4;
    progress.TotalScore = 100;
    progress.WorldNumber = 8;
    // Stage 4 was never written, so this clear also returns to challenge selection; ChallengesOpen
    // already equals the ChallengeCount of 8 and does not grow.
    result = DecideAfterClear(progress, context);
    EXPECT_EQ(result.next, AfterClear::kChallengeSelection);
    EXPECT_EQ(progress.ChallengesOpen, 8) << "never beyond the project's count";
}

TEST_F(StageResults, AStoryClearSetsThePointsFlagRecordsTheBestScoreAndFollowsItsClearAction) {
    cEdWorldMap& map = WorldMap();
    // Point 0 gets three variants: 0 keeps the default clear action, 1 starts the next lap and 2
    // goes to the title.
    map.Points.resize(1);
    map.Points[0].Variants.resize(3);
    map.Points[0].Variants[1].ClearAction = kWorldClearNextLap;
    map.Points[0].Variants[2].ClearAction = kWorldClearToTitle;
    struct Case {
        const char* what;
        int32_t variant;
        AfterClear next;
        int32_t lap;
    } cases[] = {
        {"nothing more", 0, AfterClear::kWorldMap, 0},
        {"the next lap", 1, AfterClear::kWorldMap, 1},
        {"to the title", 2, AfterClear::kTitle, 0},
        {"a variant the map lost", 9, AfterClear::kWorldMap, 0},
    };
    // Each row starts from reset progress in world 12 with a total of 700, so the flag, stage
    // record and best total are checked fresh every time.
    for (const Case& test : cases) {
        ResetProgress(progress);
        SetCurrentStage(progress, "data\\stg4\\s05.stg4_000", 0, 0, 0);
        progress.WorldNumber = 12;
        progress.TotalScore = 700;
        progress.CurrentPoint = 0;
        // Variant 9 is past the three the point has, and its row expects the world map, as with no
        // action.
        progress.currentVariant = test.variant;
        progress.MapX = 3;
        const ClearResult result = DecideAfterClear(progress, Context(1, kModeStory));
        EXPECT_EQ(result.next, test.next) << test.what;
        EXPECT_EQ(progress.Lap, test.lap) << test.what;
        // A new lap clears the flags again.
        EXPECT_EQ(progress.Flags[12], test.lap == 0 ? 1 : 0) << test.what;
        // Exactly one stage record exists for the single stage played, holding the 700 total as
        // its best.
        ASSERT_EQ(progress.StageRecords.size(), 1u) << test.what;
        EXPECT_EQ(progress.StageRecords[0].BestScore, 700) << test.what;
        EXPECT_EQ(progress.BestScoreTotal, 700) << test.what;
    }
    // World 5000 indexes past the flags, and the clear must still go to the world map.
    progress.WorldNumber = 5000;
    EXPECT_EQ(DecideAfterClear(progress, Context(0, kModeStory)).next, AfterClear::kWorldMap) << "a flag beyond the record's";
}

TEST_F(StageResults, FreePlayPlaysTheStageAgainAndAReplayStartsOver) {
    // Free play clears the hero start flag and plays the same stage again.
    progress.HeroStartSet = 1;
    EXPECT_EQ(DecideAfterClear(progress, Context(3, kModeFree)).next, AfterClear::kStage);
    EXPECT_EQ(progress.HeroStartSet, 0);
    // A free sequence that ends goes back to the title.
    progress.InSequence = 1;
    // No stage file exists for stage 2 of this free sequence, so the clear ends at the title; with
    // test play set, the stage is played again instead.
    EXPECT_EQ(DecideAfterClear(progress, Context(3, kModeFree, false, 2)).next,
              AfterClear::kTitle);
    EXPECT_EQ(DecideAfterClear(progress, Context(3, kModeFree, true)).next,
              AfterClear::kStage);

    progress.Variables.assign(kGlobalVariableCount, 0);
    // TakeSnapshot records the variables at zero, and the replay clear must bring variable 3 back
    // from 9 to that value.
    TakeSnapshot(progress);
    progress.Variables[3] = 9;
    EXPECT_EQ(DecideAfterClear(progress, Context(4, kModeReplay)).next, AfterClear::kStage);
    EXPECT_EQ(progress.Variables[3], 0) << "the replay starts from the stage start";
}

}  // namespace
}  // namespace qm::test
