/*
 * Tests ParseCommandLine with a full set of options, with none for the defaults, and with argument
 * lists that must fail with a message.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

// Puts a program name first so each test lists only what follows it; args is taken by value, so
// the caller's list is untouched.
std::optional<AppOptions> Parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "quillmont");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), error);
}

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    auto options = Parse({"--project", "game", "--headless", "--frames", "120", "--input", "in.txt",
                          "--answers", "a.txt", "--screenshot", "out.png", "--paced", "--sound-log", "s.log",
                          "--audio-out", "mix.wav",
                          "--no-instance-lock", "data\\stg4\\x.stg4_000"},
                         error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->project, "game");
    EXPECT_TRUE(options->headless);
    EXPECT_TRUE(options->paced);
    EXPECT_FALSE(options->singleInstance);
    EXPECT_EQ(options->frames, 120u);
    EXPECT_EQ(options->inputFile, "in.txt");
    EXPECT_EQ(options->answersFile, "a.txt");
    EXPECT_EQ(options->screenshotFile, "out.png");
    EXPECT_EQ(options->soundLogFile, "s.log");
    EXPECT_EQ(options->audioOutFile, "mix.wav");
    // The one argument with no option before it becomes the stage file.
    EXPECT_EQ(options->stageFile, "data\\stg4\\x.stg4_000");

    // A replay alone leaves the stage file empty; naming both is refused below.
    options = Parse({"--replay", "user_data\\rpl4\\r.rpl4_877"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->replayFile, "user_data\\rpl4\\r.rpl4_877");
    EXPECT_TRUE(options->stageFile.empty());
}

TEST(CommandLine, DefaultsRunTheGameInTheCurrentFolder) {
    std::string error;
    auto options = Parse({}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->project, ".");
    EXPECT_FALSE(options->headless);
    EXPECT_TRUE(options->singleInstance);
    EXPECT_EQ(options->frames, 0u);
}

// Refused: a missing, zero, non-numeric or negative frame count, an unknown option, a missing
// project, two stage files, --audio-out without --headless, a missing replay name, and a stage
// with a replay.
TEST(CommandLine, RefusesWrongArguments) {
    const std::vector<std::vector<const char*>> wrong = {
        {"--frames"}, {"--frames", "0"}, {"--frames", "12x"}, {"--frames", "-3"},
        {"--bogus"},  {"--project"},     {"a.stg4_000", "b.stg4_000"},
        // A sound device keeps its own time: only a headless mix follows the frames.
        {"--audio-out", "mix.wav"},
        {"--replay"}, {"a.stg4_000", "--replay", "b.rpl4_877"},
    };
    for (const auto& args : wrong) {
        std::string error;
        // args[0] names the failing list; each refusal must also leave error text.
        EXPECT_FALSE(Parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace qm
