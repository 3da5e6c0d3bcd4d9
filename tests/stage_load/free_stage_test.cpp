/*
 * Checks that starting a free stage resets a game in progress to a fresh one: the score is
 * cleared, world and stage are both 1 for f01-1, and lives come from the free mode's settings. A
 * test play gets unlimited lives instead, and a name with no stage file fails.
 */
#include "stage_load/progress_stage.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/record_bytes.h"
#include "data/record_stream.h"
#include "progress/progress_fixture.h"
#include "report/recording_port.h"
#include "report/report_log_fixture.h"

namespace qm::test {
namespace {

class FreeStage : public ReportLogTest {
protected:
    void SetUp() override {
        ReportLogTest::SetUp();
        FreshGame();
    }
};

TEST_F(FreeStage, AFreeStageStartsAFreshGameWithTheFreeModesLives) {
    RecordingPort port;
    SetActivePort(&port);
    std::filesystem::create_directories("data/stg4");
    cEdStage stage;
    stage.PlacedCharas.resize(1);
    stage.PlacedCharas[0].graphicNumber = 1;
    stage.PlacedCharas[0].isComputer = 0;
    // Only the numbered revision _003 exists; the name passed below has no suffix, so
    // resolveRevision has to find this file.
    ASSERT_TRUE(WriteFileAtomically("data/stg4/f01-1.stg4_003", Cat({Le32(CurrentVersion), WriteAt(stage, CurrentVersion)})));
    ProjectSettings().InfiniteLivesPerMode[kModeFree] = 0;
    ProjectSettings().LivesPerMode[kModeFree] = 3;

    cProgress progress;
    progress.TotalScore = 77;
    ASSERT_TRUE(StartFreeStage(progress, "data\\stg4\\f01-1.stg4", {.resolveRevision = true}));
    EXPECT_EQ(progress.TotalScore, 0);
    EXPECT_EQ(progress.WorldNumber, 1);
    EXPECT_EQ(progress.StageNumber, 1);
    EXPECT_EQ(progress.LivesAtEntry, 3);
    // Three lives at entry leave two spare.
    EXPECT_EQ(progress.SpareLives, 2);
    // The base keeps the name up to the dot after f01 and drops "-1.stg4".
    EXPECT_EQ(progress.StageBase, "data\\stg4\\f01.");
    EXPECT_EQ(progress.InSequence, 1);

    // The same limited mode settings still give kUnlimitedLives in a test play.
    ASSERT_TRUE(StartFreeStage(progress, "data\\stg4\\f01-1.stg4", {.resolveRevision = true, .testPlay = true}));
    EXPECT_EQ(progress.SpareLives, kUnlimitedLives);
    EXPECT_FALSE(StartFreeStage(progress, "data\\stg4\\none.stg4", {.resolveRevision = true}));
}

}  // namespace
}  // namespace qm::test
