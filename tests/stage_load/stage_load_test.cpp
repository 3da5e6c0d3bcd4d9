/*
 * Runs LoadStageFile on stage files written into data/stg4 under the working folder. The
 * table-driven test walks the outcomes: a missing revision, a bad trailer, a truncated file, a
 * missing file, a too-new version, damaged content, no hero, and revision resolution. Each case
 * checks the return value, the single message box the recording port captured, whether WM_CLOSE
 * was posted to the main window, and that the loader thread has stopped. Other tests cover copies
 * into a caller's stage and hero, defaults for fields an old version lacks, a quit while waiting,
 * names that leave the game folder, and dropping test-play flows.
 */
#include "stage_load/stage_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "data/record_bytes.h"
#include "data/record_stream.h"
#include "report/recording_port.h"
#include "report/report_log_fixture.h"
#include "shell/thread.h"

namespace qm::test {
namespace {

class StageLoad : public ReportLogTest {
protected:
    void SetUp() override {
        ReportLogTest::SetUp();
        SetActivePort(&port_);
        SetMainWindow(&window_);
        std::filesystem::create_directories("data/stg4");
        // Stage() is shared across tests; resetting it keeps one test's loaded stage out of the
        // next.
        Stage().Reset();
    }

    // Character 0 keeps its defaults, a computer character; character 1 is the hero, which makes
    // the stage playable, as the "no hero" case shows by flipping its isComputer.
    static cEdStage Playable() {
        cEdStage stage;
        stage.Width = 30;
        stage.Height = 15;
        stage.PlacedCharas.resize(2);
        stage.PlacedCharas[0].graphicNumber = 2;  // a computer character
        stage.PlacedCharas[1].graphicNumber = 1;
        stage.PlacedCharas[1].isComputer = 0;
        stage.PlacedCharas[1].maxHitPoints = 7;
        return stage;
    }

    // A stage file is the little-endian 32-bit version followed by the stage written for that
    // version, so a test can make older or newer files on purpose.
    static void Save(const std::string& file, const cEdStage& stage, uint32_t version = CurrentVersion) {
        ASSERT_TRUE(WriteFileAtomically(file, Cat({Le32(version), WriteAt(stage, version)})));
    }

    // Called once per case, so each check sees only what that case posted.
    bool CloseRequested() {
        const std::vector<uint32_t> posted = TakeAllPosted(window_);
        return std::find(posted.begin(), posted.end(), WM_CLOSE) != posted.end();
    }

    RecordingPort port_;
    Window window_{[](const Message&) { return intptr_t{0}; }};
};

TEST_F(StageLoad, EachOutcomeIsReportedAsTheUserNeedsIt) {
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* name;
        bool resolveRevision;
        bool loads;
        const char* box;  // null: none
        // Damage and a missing hero also ask the main window to close; a file that cannot be read
        // does not.
        bool close;
    };
    const Case cases[] = {
        {"no revision", [] {}, "data\\stg4\\none.stg4", true, false, nullptr, false},
        {"bad trailer",
         [] {
             cEdStage stage = Playable();
             stage.Trailer = 5;
             Save("data/stg4/s.stg4_000", stage);
         },
         "data\\stg4\\s.stg4_000", false, false, "ステージファイル data\\stg4\\s.stg4_000 が破損しています！", true},
        {"no room for a trailer",
         [] { ASSERT_TRUE(WriteFileAtomically("data/stg4/s.stg4_000", Cat({Le32(877), Bytes{1, 2}}))); },
         "data\\stg4\\s.stg4_000", false, false, "ステージファイル data\\stg4\\s.stg4_000 が破損しています！", true},
        {"missing", [] {}, "data\\stg4\\gone.stg4_000", false, false,
         "ステージファイル data\\stg4\\gone.stg4_000 の読み込みに失敗しました！", false},
        {"too new", [] { Save("data/stg4/s.stg4_000", Playable(), CurrentVersion + 1); }, "data\\stg4\\s.stg4_000",
         false, false, "ステージファイル data\\stg4\\s.stg4_000 の読み込みに失敗しました！", false},
        {"damaged content",
         [] {
             Bytes bytes = Cat({Le32(CurrentVersion), WriteAt(Playable(), CurrentVersion)});
             const Bytes huge = Le32(0x7FFFFFFF);  // far more fixed fields than the version has
             // Offset 4 is just past the 4-byte version word.
             std::copy(huge.begin(), huge.end(), bytes.begin() + 4);
             ASSERT_TRUE(WriteFileAtomically("data/stg4/s.stg4_000", bytes));
         },
         "data\\stg4\\s.stg4_000", false, false, "ステージファイル data\\stg4\\s.stg4_000 の読み込みに失敗しました！", false},
        {"no hero",
         [] {
             cEdStage stage = Playable();
             stage.PlacedCharas[1].isComputer = 1;
             Save("data/stg4/s.stg4_000", stage);
         },
         "data\\stg4\\s.stg4_000", false, false, "主人公が配置されていないのでプレイできません！", true},
        {"the newest revision", [] {
             // Revision _000 is an empty default stage and _002 the playable one; resolving s.stg4
             // must pick _002. Being the last case, it also sets what is checked after the loop.
             Save("data/stg4/s.stg4_000", cEdStage());
             Save("data/stg4/s.stg4_002", Playable());
         },
         "data\\stg4\\s.stg4", true, true, nullptr, false},
    };
    for (const Case& c : cases) {
        // An empty folder per case keeps files of earlier cases from satisfying a later one.
        std::filesystem::remove_all("data/stg4");
        std::filesystem::create_directories("data/stg4");
        c.make();
        port_.boxes.clear();
        // Revision resolution is the case's choice, the name counts as coming from a data file,
        // test-play flows are dropped, and no running stage or hero copy is asked for.
        const bool loaded = LoadStageFile(c.name, c.resolveRevision, PathSource::DataFile, false, nullptr, nullptr);
        EXPECT_EQ(loaded, c.loads) << c.what;
        if (c.box) {
            ASSERT_EQ(port_.boxes.size(), 1u) << c.what;
            EXPECT_EQ(port_.boxes[0].textUtf8, c.box) << c.what;
        } else {
            EXPECT_TRUE(port_.boxes.empty()) << c.what;
        }
        EXPECT_EQ(CloseRequested(), c.close) << c.what;
        // Success or failure, the loader thread must have stopped before LoadStageFile returns.
        EXPECT_FALSE(thStageLoader.Running()) << c.what;
    }
    EXPECT_EQ(CurrentStageFile(), "data\\stg4\\s.stg4_002");
    EXPECT_EQ(Stage().Width, 30);
}

TEST_F(StageLoad, TheRunningStageAndTheHeroGetTheirCopies) {
    cEdStage stored = Playable();
    stored.Backgrounds.resize(3);
    stored.Backgrounds[2].ImageFile = "sky.bmp";
    stored.StageVarNames[4].Name = "coins";
    stored.EraseRanges[kEraseItems].MarginTop = 4;
    stored.RankingCategories = {0, 1, 0, 1, 0};
    stored.HitLevel = 13;
    Save("data/stg4/s.stg4_000", stored);

    cEdStage running;
    running.PlacedCharas.resize(5);
    // These lists are filled first to show that the load empties them instead of taking the stored
    // stage's characters and items.
    running.PaletteItems.resize(4);
    cEdChara hero;
    ASSERT_TRUE(LoadStageFile("data\\stg4\\s.stg4_000", false, PathSource::DataFile, false, &running, &hero));
    EXPECT_EQ(running.Width, 30);
    EXPECT_EQ(running.SubStepsPerFrame, 3);
    EXPECT_EQ(running.SubStepsPerTenthSecond, 18);
    ASSERT_EQ(running.Backgrounds.size(), 3u);
    EXPECT_EQ(running.Backgrounds[2].ImageFile, "sky.bmp");
    EXPECT_EQ(running.StageVarNames[4].Name, "coins");
    EXPECT_EQ(running.EraseRanges[kEraseItems].MarginTop, 4);
    EXPECT_EQ(running.RankingCategories, stored.RankingCategories);
    EXPECT_TRUE(running.PlacedCharas.empty());
    EXPECT_TRUE(running.PaletteItems.empty());
    EXPECT_TRUE(running.PaletteBlocks.empty());
    // The hero copy carries the placed hero's 7 hit points, while the global stage keeps both
    // characters.
    EXPECT_EQ(hero.maxHitPoints, 7);
    EXPECT_EQ(Stage().PlacedCharas.size(), 2u);
}

TEST_F(StageLoad, AnOldStageAfterANewerOneTakesWhatItLacksFromANewStage) {
    cEdStage newer = Playable();
    newer.EraseRanges[kEraseHeroShots].CheckRight = 0;
    newer.Backgrounds[0].AutoSpeedX = 3.0;
    Save("data/stg4/new.stg4_000", newer);
    cEdStage older = Playable();
    // Version 120 loaded after a current one: fields it lacks come from a fresh stage, so
    // CheckRight returns to 1 and AutoSpeedX to 0 rather than keeping the newer file's values.
    Save("data/stg4/old.stg4_000", older, 120);

    ASSERT_TRUE(LoadStageFile("data\\stg4\\new.stg4_000", false, PathSource::DataFile, false, nullptr, nullptr));
    EXPECT_EQ(Stage().EraseRanges[kEraseHeroShots].CheckRight, 0);
    ASSERT_TRUE(LoadStageFile("data\\stg4\\old.stg4_000", false, PathSource::DataFile, false, nullptr, nullptr));
    EXPECT_EQ(Stage().EraseRanges[kEraseHeroShots].CheckRight, 1);
    EXPECT_EQ(Stage().Backgrounds[0].AutoSpeedX, 0.0);
}

TEST_F(StageLoad, AQuitEndsTheWaitOnlyOnceTheLoaderHasFinished) {
    Save("data/stg4/s.stg4_000", Playable());
    Stage().Width = 77;
    int pumps = 0;
    // A pump returning false acts as a WM_QUIT during the wait. The load fails, but only after the
    // loader thread ends; the global stage keeps width 77, the quit is logged, and no box appears.
    EXPECT_FALSE(LoadStageFile("data\\stg4\\s.stg4_000", false, PathSource::DataFile, false, nullptr, nullptr, [&] {
        ++pumps;
        return false;
    }));
    EXPECT_FALSE(thStageLoader.Running());
    EXPECT_LE(pumps, 1);
    EXPECT_EQ(Stage().Width, 77);
    const std::vector<std::string> lines = ReportLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("msg.message == WM_QUIT") != std::string::npos; }));
    EXPECT_TRUE(port_.boxes.empty());
}

TEST_F(StageLoad, ANameFromADataFileStaysInsideTheGameFolder) {
    Save("data/stg4/s.stg4_000", Playable());
    // Both names reach a stage that exists; only the program may use them.
    const std::string absolute = ToAbsolutePath("data\\stg4\\s.stg4_000");
    // Climbs out of the working folder with ".." and back in through its own name; without a
    // suffix it needs resolveRevision.
    const std::string roundabout =
        "..\\" + std::filesystem::current_path().filename().string() + "\\data\\stg4\\s.stg4";
    // Both names are refused when they come from a data file and accepted when the program
    // supplies them.
    EXPECT_FALSE(LoadStageFile(absolute, false, PathSource::DataFile, false, nullptr, nullptr));
    EXPECT_FALSE(LoadStageFile(roundabout, true, PathSource::DataFile, false, nullptr, nullptr));
    EXPECT_TRUE(LoadStageFile(absolute, false, PathSource::Program, false, nullptr, nullptr));
    EXPECT_TRUE(LoadStageFile(roundabout, true, PathSource::Program, false, nullptr, nullptr));
}

TEST_F(StageLoad, TestPlayFlowsAreDroppedFromEveryCharacterAndItemUnlessKept) {
    cEdFlow testOnly;
    testOnly.trigger = 1;
    testOnly.testPlayOnly = 1;
    cEdFlow always = testOnly;
    always.testPlayOnly = 0;
    cCmd change;
    change.itemContext = 1;
    change.type = 1;  // change flows
    change.flows = {testOnly, always};
    cEdStage stage = Playable();
    stage.PlacedCharas[1].flows = {testOnly, always};
    stage.PaletteCharas.resize(2);
    stage.PaletteCharas[1].flows = {always, testOnly};
    stage.PlacedItems.resize(1);
    stage.PlacedItems[0].commands = {change};
    stage.PaletteItems.resize(2);
    stage.PaletteItems[1].commands = {change};
    Save("data/stg4/s.stg4_000", stage);

    // Without keep, every character's and every change-flows command's list goes from two flows to
    // one; with keep, both stay.
    for (bool keep : {false, true}) {
        ASSERT_TRUE(LoadStageFile("data\\stg4\\s.stg4_000", false, PathSource::DataFile, keep, nullptr, nullptr));
        const size_t flows = keep ? 2 : 1;
        EXPECT_EQ(Stage().PlacedCharas[1].flows.size(), flows) << keep;
        EXPECT_EQ(Stage().PaletteCharas[1].flows.size(), flows) << keep;
        ASSERT_EQ(Stage().PlacedItems[0].commands.size(), 1u);
        EXPECT_EQ(Stage().PlacedItems[0].commands[0].flows.size(), flows) << keep;
        EXPECT_EQ(Stage().PaletteItems[1].commands[0].flows.size(), flows) << keep;
        if (!keep) {
            // The one left is the flow marked for normal play as well.
            EXPECT_EQ(Stage().PlacedCharas[1].flows[0].testPlayOnly, 0);
        }
    }
}

}  // namespace
}  // namespace qm::test
