/*
 * Tests EnsureDataFolder and CreateProjectFolders. EnsureDataFolder uses an existing data folder,
 * or after asking copies the default folder into it; CreateProjectFolders makes the project's
 * folder layout. The fixture makes port_ the active port, so message boxes are recorded and
 * answered from port_.answer. The copy tests show that it goes through a data.incomplete folder
 * and ends with either a full data folder or none, never a partial one.
 */
#include "data/data_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "data/file_tree.h"
#include "report/recording_port.h"
#include "report/report_log_fixture.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// Written to the report whenever no data folder can be had.
const std::string kFailureLine = "「data」フォルダの作成に失敗…";

class DataFolderTest : public ReportLogTest {
protected:
    void SetUp() override {
        ReportLogTest::SetUp();
        // Without this, boxes would not reach port_ and its answer would not be used.
        SetActivePort(&port_);
    }

    // A non-ASCII file name and an empty nested folder make sure the copy carries both.
    void MakeDefaultData() {
        MakeFile("default/System.dat", "settings");
        MakeFile("default/database/Anime.dat", "anime");
        MakeFile("default/stg4/c01-1.stg4_000", "stage");
        MakeFile("default/stg4/ステージ.stg4_001", "named stage");
        fs::create_directories("default/work/empty");
    }

    // The report log sits in the same directory and grows during the run, so it is left out of
    // tree comparisons.
    std::map<std::string, std::string> TreeWithoutLog() const {
        auto tree = ReadTree(".");
        tree.erase("Report_Game.txt");
        return tree;
    }

    bool Contains(const std::string& line) const {
        for (const std::string& reported : ReportLines())
            if (reported == line) return true;
        return false;
    }

    RecordingPort port_;
};

TEST_F(DataFolderTest, ExistingDataIsUsedWithoutLookingAtDefault) {
    // The folder is spelled "Data" here; it is still used, and no box is shown.
    MakeFile("Data/System.dat", "mine");
    EXPECT_TRUE(EnsureDataFolder());
    EXPECT_TRUE(port_.boxes.empty());
    EXPECT_EQ(ReadTree("Data"), (std::map<std::string, std::string>{{"System.dat", "mine"}}));
}

TEST_F(DataFolderTest, WithoutDefaultNothingIsAskedAndStartUpFails) {
    // With no default folder only the error box appears, with no question first, and no data
    // folder is made.
    EXPECT_FALSE(EnsureDataFolder());
    ASSERT_EQ(port_.boxes.size(), 1u);
    EXPECT_EQ(port_.boxes[0].captionUtf8, "エラー");
    EXPECT_TRUE(Contains(kFailureLine));
    EXPECT_FALSE(fs::exists("data"));
}

TEST_F(DataFolderTest, AnsweringNoCopiesNothing) {
    MakeDefaultData();
    const auto before = TreeWithoutLog();
    // Answering No gives a second box with the failure text and leaves the tree unchanged.
    port_.answer = BoxAnswer::No;
    EXPECT_FALSE(EnsureDataFolder());

    ASSERT_EQ(port_.boxes.size(), 2u);
    EXPECT_EQ(port_.boxes[0].textUtf8, "データが存在しません！デフォルトデータを作成しますか？\n");
    EXPECT_EQ(port_.boxes[0].captionUtf8, "デフォルトデータ作成の確認");
    EXPECT_EQ(port_.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_EQ(port_.boxes[1].textUtf8,
              "「data」フォルダの作成に失敗…\n「default」フォルダに問題がある可能性があります。");
    EXPECT_EQ(TreeWithoutLog(), before);
}

TEST_F(DataFolderTest, AnsweringYesCopiesTheWholeDefaultTree) {
    MakeDefaultData();
    // Left by a run that was killed while copying.
    MakeFile("data.incomplete/stale.dat");
    port_.answer = BoxAnswer::Yes;

    // The stale staging folder is cleared, the copy matches default exactly, and only the question
    // box is shown.
    EXPECT_TRUE(EnsureDataFolder());
    EXPECT_EQ(port_.boxes.size(), 1u);
    EXPECT_EQ(ReadTree("data"), ReadTree("default"));
    EXPECT_FALSE(fs::exists("data.incomplete"));
}

TEST_F(DataFolderTest, AFailedCopyLeavesNoDataFolder) {
    MakeDefaultData();
    // A pipe cannot be copied as a file, so the copy stops part-way.
    ASSERT_EQ(mkfifo("default/database/pipe", 0600), 0);
    port_.answer = BoxAnswer::Yes;

    // Neither data nor the staging folder remains after the copy stops part-way.
    EXPECT_FALSE(EnsureDataFolder());
    EXPECT_FALSE(fs::exists("data"));
    EXPECT_FALSE(fs::exists("data.incomplete"));
    EXPECT_TRUE(Contains(kFailureLine));
}

TEST_F(DataFolderTest, AFileInTheWayOfDataFailsTheCopyAndIsKept) {
    MakeDefaultData();
    // A file named data blocks the copy; it is not removed.
    MakeFile("data", "not a folder");
    port_.answer = BoxAnswer::Yes;

    EXPECT_FALSE(EnsureDataFolder());
    EXPECT_TRUE(fs::is_regular_file("data"));
    EXPECT_FALSE(fs::exists("data.incomplete"));
}

using ProjectFoldersTest = ReportLogTest;

TEST_F(ProjectFoldersTest, CreatesEveryFolderAndKeepsWhatExists) {
    MakeFile("Data/Stg4/x.stg4_000", "stage");
    // The second call shows that folders which already exist are kept as they are.
    CreateProjectFolders();
    CreateProjectFolders();

    for (const char* folder : {"user_data", "user_data/story", "user_data/challenge", "user_data/free",
                               "user_data/rpl4", "Data", "Data/database", "Data/Stg4", "Data/Stg4/old_ver",
                               "Data/work", "Data/plt4", "bmp", "bmp/back", "bmp/chara_sp", "bmp/effect",
                               "bmp/picture", "bmp/sword", "bmp/convert", "bmp/plt", "bmp/hbt", "wave", "bgm"}) {
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    }
    // Existing folders in another case are used, not doubled.
    EXPECT_FALSE(fs::exists("data"));
    EXPECT_FALSE(fs::exists("Data/stg4"));
    EXPECT_EQ(ReadTree("Data/Stg4").at("x.stg4_000"), "stage");
}

TEST_F(ProjectFoldersTest, AFolderThatCannotBeMadeDoesNotStopTheRest) {
    // With a file named bmp in the way, bmp and its subfolders cannot be made, but wave and bgm
    // are still created.
    MakeFile("bmp", "in the way");
    CreateProjectFolders();
    EXPECT_TRUE(fs::is_regular_file("bmp"));
    EXPECT_TRUE(fs::is_directory("wave"));
    EXPECT_TRUE(fs::is_directory("bgm"));
}

}  // namespace
}  // namespace qm::test
