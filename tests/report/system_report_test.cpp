/*
 * Tests WriteSystemReport, which appends a fixed sequence of machine description lines to the
 * report log, and WriteDisplayReport, which appends a mode line and a bits-per-pixel line. The
 * first test reopens the log to show that reopening empties it, then matches every line in order
 * against a regular expression. Without an active port the Display line reads (0,0); with one, it
 * takes the port's display size.
 */
#include "report/system_report.h"

#include <gtest/gtest.h>

#include <regex>

#include "report/recording_port.h"
#include "report/report_log_fixture.h"

namespace qm::test {
namespace {

using SystemReportTest = ReportLogTest;

// A new start empties the old report, so the report begins with the version
// line and the description of the machine.
TEST_F(SystemReportTest, FreshReportStartsWithVersionAndMachineLines) {
    Log("from the previous run");
    // Reopening empties the file, so "from the previous run" is gone and the version line comes
    // first.
    ASSERT_TRUE(OpenReportLog("Report_Game.txt"));
    Log("App : ver %s", "877");
    WriteSystemReport();

    const char* shapes[] = {
        R"(App : ver 877)",
        R"(OS : Linux \S+ .* PID 0 Build \d+)",
        R"(CPU : .* \d+)",
        R"(Mem Total : \d+\.\d{3}MB)",
        R"(Mem Free : *\d+MB)",
        R"(Vir Total : \d+\.\d{3}MB)",
        R"(Vir Free : *\d+MB)",
        R"(HD Free : *\d+MB)",
        R"(Display : \(0,0\))",
        R"(System Font : sans-serif \(0,0\) 128)",
    };
    auto lines = ReportLines();
    // Equal counts mean the report adds no line beyond the ten shapes.
    ASSERT_EQ(lines.size(), std::size(shapes));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(shapes[i]))) << lines[i] << " !~ " << shapes[i];
    }
}

TEST_F(SystemReportTest, DisplayLineTakesThePortsDesktopSize) {
    RecordingPort port;
    port.display = {0, 0, 2560, 1440};
    SetActivePort(&port);
    WriteSystemReport();
    auto lines = ReportLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Display : (2560,1440)"), lines.end());
}

TEST_F(SystemReportTest, DisplayReportNamesModeAndDepth) {
    WriteDisplayReport(true, true, 32);
    WriteDisplayReport(false, false, 16);
    // A first flag of true writes "Window" and false writes "Fullscreen"; the third argument is
    // written as the Bpp value.
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"Mode : Window", "Bpp : 32", "Mode : Fullscreen", "Bpp : 16"}));
}

}  // namespace
}  // namespace qm::test
