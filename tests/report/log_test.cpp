/*
 * Tests the report log Report_Game.txt and the debug log EC_Game.txt. Log turns CP932 format text
 * into one UTF-8 line per entry, and LogTrace writes the same line to the report log and, when the
 * debug switch is on, to the debug log, cut to kMessageBufferSize. Trace and Tracef write only to
 * the debug log and DebugBox shows a box only while the switch is on, while TraceAndClose still
 * logs and posts WM_CLOSE with it off. A failed open leaves later entries dropped, and concurrent
 * LogTrace calls must neither lose nor tear lines.
 */
#include "report/log.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

#include "platform/text_encoding.h"
#include "report/boxes.h"
#include "report/recording_port.h"
#include "report/report_log_fixture.h"

namespace qm::test {
namespace {

using LogTest = ReportLogTest;

TEST_F(LogTest, ReportLogWritesOneUtf8LinePerEntry) {
    std::string name = Utf8ToCp932("ステージ1.dat");
    // Both the format and its argument are CP932, yet the file must hold the UTF-8 text.
    EXPECT_TRUE(Log(Utf8ToCp932("「%s」の読み込みに失敗しました！").c_str(), name.c_str()));
    EXPECT_TRUE(Log("Font10 : %d", 3));
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"「ステージ1.dat」の読み込みに失敗しました！", "Font10 : 3"}));
}

// The path is fixed when the log is opened, so a later change of the current
// directory does not scatter the report.
TEST_F(LogTest, ReportLogStaysWhereItWasOpened) {
    std::filesystem::create_directory(directory_ / "elsewhere");
    // SetUp opened the log by the relative name "Report_Game.txt"; after this chdir the line must
    // still land in directory_, not in the new folder.
    std::filesystem::current_path(directory_ / "elsewhere");
    EXPECT_TRUE(Log("after chdir"));
    EXPECT_EQ(ReportLines(), std::vector<std::string>{"after chdir"});
    EXPECT_FALSE(std::filesystem::exists(directory_ / "elsewhere" / "Report_Game.txt"));
}

TEST_F(LogTest, UncreatableReportLogFailsAndLaterEntriesAreDropped) {
    // The failed open replaces the log SetUp opened, so both writers report false afterwards.
    EXPECT_FALSE(OpenReportLog("missing_folder/Report_Game.txt"));
    EXPECT_FALSE(Log("lost"));
    EXPECT_FALSE(LogTrace("lost"));
}

// Only the traced messages go through the fixed message buffer.
TEST_F(LogTest, LogTraceCutsLongMessagesToTheBufferButLogDoesNot) {
    std::string longText(2000, 'a');
    Log("%s", longText.c_str());
    LogTrace("%s", longText.c_str());
    auto lines = ReportLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 2000u);
    // One byte of the buffer is lost to the terminator: the 2000 characters shrink to
    // kMessageBufferSize - 1.
    EXPECT_EQ(lines[1].size(), kMessageBufferSize - 1);
}

TEST_F(LogTest, DebugLogOffWritesNothingAndShowsNoBoxButTraceAndCloseStillCloses) {
    RecordingPort port;
    SetActivePort(&port);
    Window window([](const Message&) -> intptr_t { return 0; });

    Trace("trace");
    Tracef("tracef %d", 1);
    LogTrace("logtrace %d", 2);
    DebugBox("debug box %d", 3);
    // The window is passed in directly; no main window is set in this test.
    TraceAndClose(&window, "thrown: %s", "scene failed");

    EXPECT_FALSE(DebugLogExists());
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_EQ(TakeAllPosted(window), std::vector<uint32_t>{WM_CLOSE});
    // Only LogTrace and TraceAndClose reach the report log; Trace, Tracef and DebugBox leave it
    // untouched.
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"logtrace 2", "thrown: scene failed"}));
}

TEST_F(LogTest, DebugLogOnStartsAFreshFileThenAppends) {
    // The old line must not survive: turning the switch on starts EC_Game.txt empty before the
    // first entry.
    std::ofstream(directory_ / "EC_Game.txt") << "left from an earlier run\n";
    RecordingPort port;
    SetActivePort(&port);
    SetDebugLogEnabled(true);

    Trace("first");
    Tracef("second %d", 2);
    LogTrace("third");
    DebugBox("shown %d", 4);

    EXPECT_EQ(DebugLines(), (std::vector<std::string>{"first", "second 2", "third"}));
    EXPECT_EQ(ReportLines(), std::vector<std::string>{"third"});
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].textUtf8, "shown 4");
    EXPECT_EQ(port.boxes[0].captionUtf8, "エラー");
}

TEST_F(LogTest, LogErrorLogsAndShowsTheText) {
    RecordingPort port;
    SetActivePort(&port);
    EXPECT_TRUE(LogError(Utf8ToCp932("%s のロードに失敗！").c_str(), "WorldMap.dat"));
    EXPECT_EQ(ReportLines(), std::vector<std::string>{"WorldMap.dat のロードに失敗！"});
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].textUtf8, "WorldMap.dat のロードに失敗！");
}

TEST_F(LogTest, ConcurrentEntriesLoseNoLine) {
    SetDebugLogEnabled(true);
    constexpr int kLinesPerThread = 2000;
    auto writer = [](char name) {
        // "%04d" keeps every line exactly 18 characters, so a torn or merged line shows up as a
        // wrong length.
        for (int i = 0; i < kLinesPerThread; ++i) LogTrace("thread %c line %04d", name, i);
    };
    std::thread first(writer, 'a');
    std::thread second(writer, 'b');
    first.join();
    second.join();

    // Checks both files: the count catches lost lines, the set size catches duplicated ones.
    for (const auto& lines : {ReportLines(), DebugLines()}) {
        std::set<std::string> distinct(lines.begin(), lines.end());
        EXPECT_EQ(lines.size(), 2u * kLinesPerThread);
        EXPECT_EQ(distinct.size(), 2u * kLinesPerThread);
        for (const auto& line : lines) ASSERT_EQ(line.size(), std::string("thread a line 0000").size()) << line;
    }
}

}  // namespace
}  // namespace qm::test
