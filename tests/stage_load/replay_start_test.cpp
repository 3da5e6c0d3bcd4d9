#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "report/recording_port.h"
#include "report/report_log_fixture.h"
#include "stage_load/progress_stage.h"

namespace qm::test {
namespace {

class ReplayStart : public ReportLogTest {
protected:
    void SetUp() override {
        ReportLogTest::SetUp();
        SetActivePort(&port_);
        SetMainWindow(&window_);
        std::filesystem::create_directories("user_data/rpl4");
        std::filesystem::create_directories("data/stg4");
        stage_.Width = 33;
        stage_.Height = 15;
        stage_.PlacedCharas.resize(1);
        stage_.PlacedCharas[0].graphicNumber = 1;
        stage_.PlacedCharas[0].isComputer = 0;
        recording_.seed = 606;
        for (int frame = 0; frame < 30; ++frame) recording_.RecordFrame(frame < 10 ? 2 : 0, frame % 7 == 0);
        snapshot_.SpareLives = 3;
        snapshot_.TotalScore = 4500;
        Stage().Reset();
    }

    RecordingPort port_;
    Window window_{[](const Message&) { return intptr_t{0}; }};
    cEdStage stage_;
    cReplay recording_;
    cProgress snapshot_;
};

TEST_F(ReplayStart, AReplayBringsItsStageRecordingAndGameInProgress) {
    ASSERT_TRUE(SaveReplay("user_data/rpl4/run.rpl4_877", stage_, recording_, snapshot_));
    StageRecordings recordings;
    recordings.previous.replay.RecordFrame(1, 1);
    // The game in progress before holds lists the snapshot stores empty:
    // none of them is left over.
    cProgress progress;
    progress.StageRecords.resize(3);
    ASSERT_TRUE(StartReplay(progress, recordings, "user_data\\rpl4\\run.rpl4_877"));
    EXPECT_TRUE(progress.StageRecords.empty());
    EXPECT_EQ(Stage().Width, 33);
    EXPECT_EQ(CurrentStageFile(), "user_data\\rpl4\\run.rpl4_877");
    EXPECT_EQ(recordings.current.replay.seed, 606);
    EXPECT_EQ(recordings.current.replay.Frames(), 30);
    EXPECT_EQ(recordings.current.snapshot.TotalScore, 4500);
    EXPECT_FALSE(recordings.previous.Recorded());
    EXPECT_EQ(progress.SpareLives, 3);
    EXPECT_EQ(progress.TotalScore, 4500);
    // Everything it plays is in memory: the file may go.
    std::filesystem::remove("user_data/rpl4/run.rpl4_877");
    EXPECT_TRUE(port_.boxes.empty());
}

// A replay that fails its checks leaves everything as it was, and the
// message names the file.
TEST_F(ReplayStart, AReplayThatCannotBePlayedIsNamedAndChangesNothing) {
    cReplay empty;
    empty.seed = 1;
    ASSERT_TRUE(SaveReplay("user_data/rpl4/empty.rpl4_877", stage_, empty, snapshot_));
    std::ofstream("user_data/rpl4/cut.rpl4_877") << "abc";
    for (const char* name : {"user_data\\rpl4\\empty.rpl4_877", "user_data\\rpl4\\cut.rpl4_877",
                             "user_data\\rpl4\\gone.rpl4_877"}) {
        port_.boxes.clear();
        StageRecordings recordings;
        recordings.current.replay.RecordFrame(1, 1);
        cProgress progress;
        progress.TotalScore = 12;
        EXPECT_FALSE(StartReplay(progress, recordings, name)) << name;
        ASSERT_EQ(port_.boxes.size(), 1u) << name;
        EXPECT_EQ(port_.boxes[0].textUtf8, std::string("リプレイファイル ") + name + " の読み込みに失敗しました！");
        EXPECT_EQ(progress.TotalScore, 12) << name;
        EXPECT_EQ(recordings.current.replay.Frames(), 1) << name;
        EXPECT_EQ(Stage().Width, cEdStage().Width) << name;
    }
}

// Free play offers the replays beside the stages and plays the stage a
// replay holds, which a stage file's closing-word test would call damaged.
TEST_F(ReplayStart, FreePlayOfAReplayPlaysItsStage) {
    ASSERT_TRUE(SaveReplay("data/stg4/run.rpl4_877", stage_, recording_, snapshot_));
    cProgress progress;
    ASSERT_TRUE(StartFreeStage(progress, "data\\stg4\\run.rpl4_877", {}));
    EXPECT_EQ(Stage().Width, 33);
    EXPECT_TRUE(port_.boxes.empty());
    EXPECT_EQ(progress.TotalScore, 0) << "free play starts a fresh game";
}

}  // namespace
}  // namespace qm::test
