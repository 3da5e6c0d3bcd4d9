// Runs the player binary headless, as a user or a script would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/png_pixel.h"
#include "data/options.h"
#include "report/report_log_fixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Each test plays a fresh copy of the demo game.
class PlayerRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qm_run_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // The project alone, not what runs of the demo left beside it.
        for (const char* tree : {"data", "default", "bmp", "wave", "bgm"})
            fs::copy(fs::path(QUILLMONT_DEMO_GAME) / tree, folder_ / tree, fs::copy_options::recursive);
        // Direct3D in a window: no start-up question takes the tests' answers.
        Write("System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
    }
    void TearDown() override { fs::remove_all(folder_); }

    void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }
    std::string Stderr() const {
        std::ifstream file(folder_ / "stderr.txt");
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    bool ReportHas(const std::string& text) const {
        auto report = test::ReadLines(folder_ / "Report_Game.txt");
        return std::any_of(report.begin(), report.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // Exit status of the player, with the game folder as the project.
    int Run(const std::string& arguments, const std::string& lockOption = "--no-instance-lock") {
        std::string command = std::string(QUILLMONT_BINARY) + " --headless " + lockOption + " --project " +
                              folder_.string() + " " + arguments + " 2>" + (folder_ / "stderr.txt").string();
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path folder_;
};

bool PngSize(const std::filesystem::path& path, png_uint_32& width, png_uint_32& height) {
    std::ifstream file(path, std::ios::binary);
    char header[24];
    if (!file.read(header, sizeof header) || png_sig_cmp(reinterpret_cast<png_const_bytep>(header), 0, 8))
        return false;
    auto big = [&](int at) {
        return (png_uint_32(uint8_t(header[at])) << 24) | (png_uint_32(uint8_t(header[at + 1])) << 16) |
               (png_uint_32(uint8_t(header[at + 2])) << 8) | png_uint_32(uint8_t(header[at + 3]));
    };
    width = big(16);
    height = big(20);
    return true;
}

TEST_F(PlayerRunTest, RunsAFixedNumberOfFramesAndLeavesAScreenshotAndTheReport) {
    ASSERT_EQ(Run("--frames 120 --screenshot " + (folder_ / "out.png").string()), 0);
    png_uint_32 width = 0, height = 0;
    ASSERT_TRUE(PngSize(folder_ / "out.png", width, height));
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 480u);
    auto report = test::ReadLines(folder_ / "Report_Game.txt");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0], "App : ver 877");
    EXPECT_EQ(report[1].rfind("OS : ", 0), 0u);
}

TEST_F(PlayerRunTest, SameInputGivesTheSameFrame) {
    Write("input.txt", "20 Z\n");
    auto hashOfRun = [&](const std::string& name) {
        EXPECT_EQ(Run("--frames 90 --input " + (folder_ / "input.txt").string() + " --screenshot " +
                      (folder_ / name).string()),
                  0);
        std::ifstream file(folder_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    EXPECT_EQ(hashOfRun("a.png"), hashOfRun("b.png"));
}

TEST_F(PlayerRunTest, EscapeClosesWithoutAQuestionOnTheTitle) {
    Write("input.txt", "30 Escape\n");
    Write("answers.txt", "no\n");  // would keep the game running if it were asked
    EXPECT_EQ(Run("--input " + (folder_ / "input.txt").string() + " --answers " +
                  (folder_ / "answers.txt").string()),
              0);
}

TEST_F(PlayerRunTest, BeyondTheTitleTheQuestionIsAskedAndNoKeepsPlaying) {
    // A new game in the first slot leaves the title; Escape on the world map asks, "no" keeps
    // playing, and the frame limit's close is the program's own: never asked.
    Write("input.txt", "15 Z\n30 Z\n80 Escape\n");
    Write("answers.txt", "no\nno\n");
    EXPECT_EQ(Run("--frames 200 --input " + (folder_ / "input.txt").string() + " --answers " +
                  (folder_ / "answers.txt").string()),
              0);
    std::string log = Stderr();
    EXPECT_NE(log.find("-> no"), std::string::npos) << log;
    EXPECT_EQ(log.find("-> no", log.find("-> no") + 1), std::string::npos) << log;
}

// Files named on the command line are found from the folder the player was
// started in, not from the game folder it runs in.
TEST_F(PlayerRunTest, CommandLinePathsAreRelativeToTheStartingFolder) {
    const fs::path start = folder_ / "start";
    fs::create_directory(start);
    std::ofstream(start / "input.txt") << "15 Z\n30 Z\n80 Escape\n";
    std::ofstream(start / "answers.txt") << "no\n";
    std::string command = "cd " + start.string() + " && " + QUILLMONT_BINARY +
                          " --headless --no-instance-lock --project .. --frames 100 --input input.txt"
                          " --answers answers.txt --screenshot shot.png --sound-log sound.log --audio-out mix.wav 2>" +
                          (folder_ / "stderr.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << Stderr();
    EXPECT_TRUE(fs::exists(start / "shot.png"));
    EXPECT_TRUE(fs::exists(start / "sound.log"));
    EXPECT_TRUE(fs::exists(start / "mix.wav"));
    EXPECT_NE(Stderr().find("-> no"), std::string::npos) << Stderr();
}

// The loudest sample of each game frame in a headless mix (44,100 Hz, 16-bit
// stereo, a 44-byte header).
std::vector<int> FramePeaks(const fs::path& wav) {
    std::ifstream file(wav, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    std::vector<int> peaks;
    constexpr size_t kFrameBytes = 735 * 4;
    for (size_t at = 44; at + kFrameBytes <= bytes.size(); at += kFrameBytes) {
        int peak = 0;
        for (size_t i = at; i < at + kFrameBytes; i += 2)
            peak = std::max(peak, std::abs(int(int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8))));
        peaks.push_back(peak);
    }
    return peaks;
}

TEST_F(PlayerRunTest, TheDemoPlaysItsTitleMusicTheDecideSoundAndTheMapMusic) {
    Write("input.txt", "90 Z\n100 Z\n");
    ASSERT_EQ(Run("--frames 200 --input " + (folder_ / "input.txt").string() + " --sound-log " +
                  (folder_ / "sound.log").string() + " --audio-out " + (folder_ / "mix.wav").string()),
              0)
        << Stderr();
    // The world map begins when the title's fade-out has ended.
    const std::vector<std::string> log = test::ReadLines(folder_ / "sound.log");
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "frame 1: music kind 0 number 1 play bgm\\Title.ogg looping: playing");
    EXPECT_EQ(log[1], "frame 90: effect 1 wave\\decide.wav played");
    EXPECT_EQ(log[2], "frame 100: effect 1 wave\\decide.wav played");
    EXPECT_NE(log[3].find(": music kind 1 number 2 play bgm\\Map.mid looping: playing"), std::string::npos);
    // A game frame of sound for every frame, and sound where music plays.
    const std::vector<int> peaks = FramePeaks(folder_ / "mix.wav");
    ASSERT_EQ(peaks.size(), 200u);
    EXPECT_GT(*std::max_element(peaks.begin(), peaks.begin() + 80), 3000);
    EXPECT_GT(*std::max_element(peaks.begin() + 150, peaks.end()), 3000);
}

// The options: the volume raised and kept, the ranking mode changed and
// cancelled back, the name entered in its dialog, the music switched off;
// leaving writes Option.dat and the title comes back silent.
TEST_F(PlayerRunTest, TheOptionsKeepAcceptedValuesAndCancelRestoresTheEditedOne) {
    Write("input.txt",
          "60 Down\n62 Down\n64 Down\n66 Down\n68 Down\n70 Z\n"  // the title's sixth entry: the options
          "120 Down\n122 Down\n125 Z\n130 Up\n132 Up\n135 Z\n"  // volume 7 -> 9, kept
          "140 Down\n145 Z\n150 Up\n152 Up\n155 X\n"          // ranking mode 0 -> 2, cancelled
          "160 Down\n165 Z\n"                                  // the name dialog
          "170 Up\n172 Up\n174 Up\n178 Z\n182 Down\n186 Z\n"  // music off
          "190 X\n");                                           // back to the title
    Write("answers.txt", "text bob\n");
    ASSERT_EQ(Run("--frames 260 --input " + (folder_ / "input.txt").string() + " --answers " +
                  (folder_ / "answers.txt").string() + " --sound-log " + (folder_ / "sound.log").string()),
              0)
        << Stderr();
    EXPECT_NE(Stderr().find("[text] 登録名(3文字まで): 登録名 -> \"bob\""), std::string::npos) << Stderr();
    cOption options;
    ASSERT_TRUE(LoadOptions(options, folder_ / "user_data" / "Option.dat"));
    EXPECT_EQ(options.SeVolume, 9);
    EXPECT_EQ(options.RankingMode, kRankingManualAsk);
    EXPECT_EQ(options.FixedName, "bob");
    EXPECT_EQ(options.MusicOn, 0);
    const std::vector<std::string> log = test::ReadLines(folder_ / "sound.log");
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("music kind 0 number 1 play bgm\\Title.ogg looping: music is off"), std::string::npos)
        << log.back();
}

// A game saved from the map menu continues from its slot; a save cut short
// counts as an empty slot, which the continue list refuses.
TEST_F(PlayerRunTest, AGameSavedFromTheMapMenuContinuesAndACutSaveIsRefused) {
    // A new game saved to the first slot from the map menu, then back to
    // the title.
    Write("input.txt",
          "20 Z\n30 Z\n"                                   // a new game in slot 1: the map
          "80 X\n110 Z\n130 Z\n135 Up\n140 Z\n150 X\n"    // the menu: save to slot 1
          "160 Down\n162 Down\n164 Down\n170 Z\n175 Up\n180 Z\n"  // to the title
          "240 Down\n250 Z\n270 Z\n");                    // continue from slot 1
    ASSERT_EQ(Run("--frames 330 --input " + (folder_ / "input.txt").string() + " --sound-log " +
                  (folder_ / "good.log").string()),
              0)
        << Stderr();
    const fs::path slot = folder_ / "user_data" / "story" / "Story01.dat";
    ASSERT_TRUE(fs::exists(slot));
    std::vector<std::string> log = test::ReadLines(folder_ / "good.log");
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("music kind 1"), std::string::npos) << "continued on the map: " << log.back();

    fs::resize_file(slot, fs::file_size(slot) - 8);
    Write("input.txt", "240 Down\n250 Z\n270 Z\n");
    ASSERT_EQ(Run("--frames 330 --input " + (folder_ / "input.txt").string() + " --sound-log " +
                  (folder_ / "bad.log").string()),
              0)
        << Stderr();
    log = test::ReadLines(folder_ / "bad.log");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "frame 270: effect 3 wave\\refuse.wav played") << "an unreadable save counts as empty";
}

// A slot that cannot be written: the refusal sound and a box naming the
// file, never the saved sound.
TEST_F(PlayerRunTest, ASaveThatCannotBeWrittenIsReportedAndNotCelebrated) {
    fs::create_directories(folder_ / "user_data" / "story" / "Story01.dat");  // a folder where the file goes
    Write("input.txt", "20 Z\n30 Z\n80 X\n110 Z\n130 Z\n135 Up\n140 Z\n");
    ASSERT_EQ(Run("--frames 160 --input " + (folder_ / "input.txt").string() + " --sound-log " +
                  (folder_ / "sound.log").string()),
              0)
        << Stderr();
    EXPECT_NE(Stderr().find("user_data\\story\\Story01.dat に保存できませんでした！"), std::string::npos) << Stderr();
    const std::vector<std::string> log = test::ReadLines(folder_ / "sound.log");
    EXPECT_NE(std::find(log.begin(), log.end(), "frame 140: effect 3 wave\\refuse.wav played"), log.end());
    EXPECT_EQ(std::find_if(log.begin(), log.end(), [](const std::string& line) { return line.find("save.wav") != std::string::npos; }),
              log.end());
}

// Free play: the stage chosen is cleared at its goal, and the results lead
// to the same stage again, read afresh from its file.
TEST_F(PlayerRunTest, AFreeStageClearedStartsAgain) {
    Write("input.txt", "20 Down\n22 Down\n24 Down\n30 Z\n150-400 Right\n470 Z\n");
    Write("answers.txt", "file s00.stg4_000\n");
    ASSERT_EQ(Run("--frames 560 --input " + (folder_ / "input.txt").string() + " --answers " +
                  (folder_ / "answers.txt").string() + " --sound-log " + (folder_ / "sound.log").string() +
                  " --trace " + (folder_ / "trace.txt").string()),
              0)
        << Stderr();
    const std::vector<std::string> log = test::ReadLines(folder_ / "sound.log");
    const auto clear = std::find_if(log.begin(), log.end(), [](const std::string& line) {
        return line.find("clear.wav") != std::string::npos;
    });
    ASSERT_NE(clear, log.end());
    EXPECT_NE(std::find(clear, log.end(), "frame 470: effect 1 wave\\decide.wav played"), log.end());
    EXPECT_NE(std::find_if(clear, log.end(), [](const std::string& line) {
                  return line.find("music kind 4") != std::string::npos;
              }),
              log.end())
        << "the stage's music starts again";
    const std::vector<std::string> trace = test::ReadLines(folder_ / "trace.txt");
    const auto has = [](const char* text) {
        return [text](const std::string& line) { return line.find(text) != std::string::npos; };
    };
    const auto fadeOut = std::find_if(trace.begin(), trace.end(), has("\"phase\":7"));
    ASSERT_NE(fadeOut, trace.end());
    EXPECT_NE(std::find_if(fadeOut, trace.end(), has("\"phase\":1")), trace.end()) << "the ready banner again";
    EXPECT_TRUE(has("\"lives\":4")(trace.back())) << "with the free mode's lives";
}

TEST_F(PlayerRunTest, ATestPlayedStageStartsItsOwnMusic) {
    ASSERT_EQ(Run("--frames 30 --sound-log " + (folder_ / "sound.log").string() + " \"data\\stg4\\s01.stg4\""), 0)
        << Stderr();
    EXPECT_EQ(test::ReadLines(folder_ / "sound.log"),
              std::vector<std::string>{"frame 1: music kind 4 number 2 play bgm\\Map.mid looping: playing"});
}

TEST_F(PlayerRunTest, StartUpFailuresEndWithAnErrorStatus) {
    EXPECT_NE(Run("--input " + (folder_ / "missing.txt").string()), 0);
    Write("input.txt", "1 NoSuchKey\n");
    EXPECT_NE(Run("--input " + (folder_ / "input.txt").string()), 0);
}


TEST_F(PlayerRunTest, TheScenesDrawTheProjectsImagesInItsPalette) {
    ASSERT_EQ(Run("--frames 60 --screenshot " + (folder_ / "out.png").string()), 0);
    // The title picture's ground (colour 249) and the menu picture's first
    // entry (colour 255) at its place beside the cursor.
    EXPECT_EQ(test::PngPixel(folder_ / "out.png", 30, 430), 0x905020u);
    EXPECT_EQ(test::PngPixel(folder_ / "out.png", 230, 262), 0xFFFFF8u);
}

TEST_F(PlayerRunTest, StartUpNeedsThePaletteImageAndTheEightBitDisplayItsBlendingTable) {
    Write("System.ini", "Direct3D=0\nWindowMode=0\nBpp=8\nExit\n");
    EXPECT_EQ(Run("--frames 10"), 0);
    fs::remove(folder_ / "bmp" / "hbt" / "hbt00.dat");
    EXPECT_NE(Run("--frames 10"), 0);
    EXPECT_NE(Stderr().find("bmp\\hbt\\hbt00.dat の読み込みに失敗！"), std::string::npos) << Stderr();

    Write("System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
    fs::remove(folder_ / "bmp" / "plt" / "Palette.bmp");
    EXPECT_NE(Run("--frames 10"), 0);
}

TEST_F(PlayerRunTest, AFolderWithoutAProjectFailsToStart) {
    fs::remove_all(folder_ / "data");
    fs::remove_all(folder_ / "default");
    EXPECT_NE(Run("--frames 10"), 0);
    EXPECT_TRUE(ReportHas("「data」フォルダの作成に失敗…"));
}

TEST_F(PlayerRunTest, TheBackEndIsAskedForUntilTheAnswerIsToStand) {
    // Without System.ini the project's defaults ask, after a box says so.
    fs::remove(folder_ / "System.ini");
    Write("answers.txt", "ok\ncancel\n");
    EXPECT_NE(Run("--frames 10 --answers " + (folder_ / "answers.txt").string()), 0);
    EXPECT_NE(Stderr().find("System.ini の読み込みに失敗しました！"), std::string::npos) << Stderr();
    EXPECT_FALSE(fs::exists(folder_ / "user_data" / "Boot.dat"));

    Write("System.ini", "Direct3D=2\nWindowMode=1\nExit\n");
    Write("answers.txt", "choice 2 check\n");
    EXPECT_EQ(Run("--frames 10 --answers " + (folder_ / "answers.txt").string()), 0);
    EXPECT_NE(Stderr().find("[choice]"), std::string::npos) << Stderr();
    EXPECT_TRUE(fs::exists(folder_ / "user_data" / "Boot.dat"));
    EXPECT_EQ(Run("--frames 10"), 0);
    EXPECT_EQ(Stderr().find("[choice]"), std::string::npos) << Stderr();
}

TEST_F(PlayerRunTest, OnlyAWindowLeavesItsPlacementForTheNextStart) {
    EXPECT_EQ(Run("--frames 10"), 0);
    EXPECT_TRUE(fs::exists(folder_ / "user_data" / "Window.dat"));

    fs::remove(folder_ / "user_data" / "Window.dat");
    Write("System.ini", "Direct3D=1\nWindowMode=0\nExit\n");
    EXPECT_EQ(Run("--frames 10"), 0);
    EXPECT_FALSE(fs::exists(folder_ / "user_data" / "Window.dat"));
}

TEST_F(PlayerRunTest, AMissingTestPlayStageEndsTheStart) {
    EXPECT_NE(Run("--frames 10 nothere.stg4"), 0);
    EXPECT_TRUE(ReportHas("「nothere.stg4」の読み込みに失敗しました！"));
    EXPECT_NE(Stderr().find("ステージファイル nothere.stg4 の読み込みに失敗しました！"), std::string::npos) << Stderr();
    Write("System.ini", "Direct3D=1\nWindowMode=1\nFreeStage=nothere.stg4\nExit\n");
    EXPECT_NE(Run("--frames 10"), 0);
}

TEST_F(PlayerRunTest, ATestPlayStageIsLoadedAndADamagedOneEndsTheStart) {
    EXPECT_EQ(Run("--frames 10 'data\\stg4\\s01.stg4'"), 0);
    EXPECT_FALSE(ReportHas("s01"));

    const fs::path stage = folder_ / "data" / "stg4" / "s01.stg4_000";
    fs::resize_file(stage, fs::file_size(stage) - 1);
    EXPECT_NE(Run("--frames 10 'data\\stg4\\s01.stg4'"), 0);
    EXPECT_TRUE(ReportHas("ステージファイル data\\stg4\\s01.stg4_000 が破損しています！"));
}

// A replay that cannot be saved is named in a box and play goes on; a
// replay named on the command line that cannot be read ends the start,
// named too.
TEST_F(PlayerRunTest, AReplayThatCannotBeSavedIsNamedAndPlayGoesOn) {
    fs::create_directories(folder_ / "user_data" / "rpl4" / "mine.rpl4_877");  // a folder where the file goes
    Write("input.txt", "100-140 Right\n150 F1\n");
    Write("answers.txt", "text mine\n");
    ASSERT_EQ(Run("--frames 250 --state-hash --input " + (folder_ / "input.txt").string() + " --answers " +
                  (folder_ / "answers.txt").string() + " 'data\\stg4\\s01.stg4' >" + (folder_ / "hashes.txt").string()),
              0)
        << Stderr();
    EXPECT_NE(Stderr().find("リプレイファイル user_data\\rpl4\\mine.rpl4_877 を保存できませんでした！"), std::string::npos)
        << Stderr();
    const std::vector<std::string> hashes = test::ReadLines(folder_ / "hashes.txt");
    ASSERT_FALSE(hashes.empty());
    // Stopped by the save, play would have ended before its 71st frame.
    EXPECT_GT(std::stoi(hashes.back()), 100) << "play went on after the failed save";

    EXPECT_NE(Run("--frames 10 --replay 'user_data\\rpl4\\none.rpl4_877'"), 0);
    EXPECT_TRUE(ReportHas("リプレイファイル user_data\\rpl4\\none.rpl4_877 の読み込みに失敗しました！"));
}

// Free play lists the replays beside the stage files and plays the stage a
// chosen replay holds.
TEST_F(PlayerRunTest, FreePlayPlaysTheStageOfAChosenReplay) {
    Write("input.txt", "20 Down\n22 Down\n24 Down\n30 Z\n");
    Write("answers.txt", "file s01-demo.rpl4_877\n");
    ASSERT_EQ(Run("--frames 300 --state-hash --input " + (folder_ / "input.txt").string() + " --answers " +
                  (folder_ / "answers.txt").string() + " >" + (folder_ / "hashes.txt").string()),
              0)
        << Stderr();
    EXPECT_NE(Stderr().find("-> \"s01-demo.rpl4_877\""), std::string::npos) << Stderr();
    EXPECT_EQ(Stderr().find("not among"), std::string::npos) << Stderr();
    EXPECT_FALSE(test::ReadLines(folder_ / "hashes.txt").empty()) << "the stage is played";
    EXPECT_FALSE(ReportHas("破損"));
}

// Headless runs stay out of the instance rule: a second one in the same game
// folder neither asks nor ends the first.
TEST_F(PlayerRunTest, HeadlessRunsNeverMeetTheInstanceRule) {
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        execl(QUILLMONT_BINARY, QUILLMONT_BINARY, "--headless", "--paced", "--project", folder_.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    for (int i = 0; i < 500 && !std::filesystem::exists(folder_ / "Report_Game.txt"); ++i) usleep(10000);
    usleep(200000);

    Write("no.txt", "no\n");
    EXPECT_EQ(Run("--frames 10 --answers " + (folder_ / "no.txt").string(), ""), 0);
    EXPECT_EQ(Stderr().find("二重起動"), std::string::npos) << Stderr();
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first copy must still run";
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    unsetenv("XDG_RUNTIME_DIR");
}

// ShowFps draws the frame rate over every scene: 1 in a 16-dot font window
// at (495, 463), 2 as plain 10-dot text at (549, 469).
TEST_F(PlayerRunTest, TheFrameRateOverlayIsDrawnWhereTheSettingSays) {
    auto shot = [&](int showFps) {
        Write("System.ini", "Direct3D=1\nWindowMode=1\nShowFps=" + std::to_string(showFps) + "\nExit\n");
        const fs::path png = folder_ / ("fps" + std::to_string(showFps) + ".png");
        EXPECT_EQ(Run("--frames 30 --screenshot " + png.string()), 0);
        return png;
    };
    const fs::path off = shot(0), window = shot(1), plain = shot(2);
    // The window's frame in colour 240 just outside its top-left corner.
    EXPECT_EQ(test::PngPixel(window, 494, 462), 0xC8D0FFu);
    EXPECT_NE(test::PngPixel(off, 494, 462), 0xC8D0FFu);
    int differing = 0;
    for (int y = 469; y < 479; ++y)
        for (int x = 549; x < 639; ++x) differing += test::PngPixel(plain, x, y) != test::PngPixel(off, x, y);
    EXPECT_GT(differing, 20);
    EXPECT_NE(test::PngPixel(plain, 494, 462), 0xC8D0FFu);
}

}  // namespace
}  // namespace qm
