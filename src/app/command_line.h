// The command line: quillmont [options] [STAGEFILE]
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qm {

struct AppOptions {
    std::string project = ".";
    std::string stageFile;  // test play of this stage file
    bool headless = false;
    bool paced = false;           // headless runs unpaced unless asked
    bool singleInstance = true;   // --no-instance-lock turns the rule off
    uint32_t frames = 0;          // 0: run until closed
    std::string inputFile;
    std::string answersFile;
    std::string screenshotFile;
    bool help = false;
};

// Nothing and a message in `error` when the arguments are wrong.
std::optional<AppOptions> ParseCommandLine(int argc, const char* const* argv, std::string& error);
const char* CommandLineHelp();

}  // namespace qm
