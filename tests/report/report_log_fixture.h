// Each test runs in a fresh temporary directory with a fresh report log and
// leaves no port, main window or debug switch behind for the next one.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/port.h"
#include "platform/window.h"
#include "report/log.h"

namespace qm::test {

// A file that does not exist or cannot be opened gives an empty vector, since the first getline
// already fails; each line comes back without its '\n'.
inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline std::vector<uint32_t> TakeAllPosted(Window& window) {
    std::vector<uint32_t> ids;
    // Stops when TakePosted reports nothing left, so the queue is empty afterwards and a second
    // call returns no ids.
    for (Message message; window.TakePosted(message);) ids.push_back(message.id);
    return ids;
}

class ReportLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousDirectory_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "qm_report_XXXXXX").string();
        // mkdtemp rewrites the XXXXXX part inside pattern's own buffer, which is why pattern is
        // read back as the folder's path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        // The report log is opened by a relative name next, so it must be created after this
        // change of directory.
        std::filesystem::current_path(directory_);
        ASSERT_TRUE(OpenReportLog("Report_Game.txt"));
    }

    void TearDown() override {
        // These globals outlive a test; resetting them here keeps one test's port, window or debug
        // switch from reaching the next.
        SetDebugLogEnabled(false);
        SetActivePort(nullptr);
        SetMainWindow(nullptr);
        std::filesystem::current_path(previousDirectory_);
        std::filesystem::remove_all(directory_);
    }

    std::vector<std::string> ReportLines() const { return ReadLines(directory_ / "Report_Game.txt"); }
    // EC_Game.txt is the debug log, which exists only once the debug switch has written to it.
    std::vector<std::string> DebugLines() const { return ReadLines(directory_ / "EC_Game.txt"); }
    bool DebugLogExists() const { return std::filesystem::exists(directory_ / "EC_Game.txt"); }

    std::filesystem::path directory_;

private:
    std::filesystem::path previousDirectory_;
};

}  // namespace qm::test
