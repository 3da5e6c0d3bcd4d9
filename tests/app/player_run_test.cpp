// Runs the player binary headless, as a user or a script would.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/report_log_fixture.h"

namespace qm {
namespace {

class PlayerRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm_run_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }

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
    // Decide leaves the title once it has faded in; Escape on the next scene asks, "no" keeps
    // playing, and the frame limit's close is then answered "yes".
    Write("input.txt", "15 Z\n60 Escape\n");
    Write("answers.txt", "no\nyes\n");
    EXPECT_EQ(Run("--frames 200 --input " + (folder_ / "input.txt").string() + " --answers " +
                  (folder_ / "answers.txt").string()),
              0);
    std::ifstream stderrFile(folder_ / "stderr.txt");
    std::string log(std::istreambuf_iterator<char>(stderrFile), {});
    EXPECT_NE(log.find("-> no"), std::string::npos) << log;
    EXPECT_NE(log.find("-> yes"), std::string::npos) << log;
}

TEST_F(PlayerRunTest, StartUpFailuresEndWithAnErrorStatus) {
    EXPECT_NE(Run("--input " + (folder_ / "missing.txt").string()), 0);
    Write("input.txt", "1 NoSuchKey\n");
    EXPECT_NE(Run("--input " + (folder_ / "input.txt").string()), 0);
}

// The instance rule with the lock in a folder of the test's own.
TEST_F(PlayerRunTest, ASecondCopyAsksAndNoLeavesTheFirstRunning) {
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        execl(QUILLMONT_BINARY, QUILLMONT_BINARY, "--headless", "--paced", "--project", folder_.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Wait until the first copy holds the lock and has started its log.
    for (int i = 0; i < 500 && !std::filesystem::exists(folder_ / "Report_Game.txt"); ++i) usleep(10000);
    usleep(200000);

    Write("no.txt", "no\n");
    EXPECT_EQ(Run("--answers " + (folder_ / "no.txt").string(), ""), 0);
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first copy must still run";

    Write("yes.txt", "yes\n");
    EXPECT_EQ(Run("--frames 10 --answers " + (folder_ / "yes.txt").string(), ""), 0);
    int status = 0;
    EXPECT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the first copy is ended by the second";
    if (waitpid(first, nullptr, WNOHANG) == 0) kill(first, SIGKILL);
    unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace qm
