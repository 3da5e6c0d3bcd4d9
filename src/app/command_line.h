// The command line: quillmont [options] [STAGEFILE | --replay FILE]
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qm {

struct AppOptions {
    std::string project = ".";
    std::string stageFile;  // test play of this stage file
    std::string replayFile;  // or of this replay
    bool headless = false;
    bool paced = false;           // headless runs unpaced unless asked
    bool singleInstance = true;   // --no-instance-lock turns the rule off
    uint32_t frames = 0;          // 0: run until closed
    std::string inputFile;
    std::string answersFile;
    std::string screenshotFile;
    std::string traceFile;        // a JSON line per frame of the stage scene
    bool stateHash = false;       // a hash line per played frame on standard output
    std::string soundLogFile;     // a line per sound and music request
    std::string audioOutFile;     // the headless mix as a wave file
    bool debugLog = false;        // the debug trace EC_Game.txt
    bool help = false;
};

// Nothing and a message in `error` when the arguments are wrong.
std::optional<AppOptions> ParseCommandLine(int argc, const char* const* argv, std::string& error);
const char* CommandLineHelp();

// Every file named on the command line is relative to the folder the player
// was started in, although the game runs in its own folder: makes them
// absolute against `startFolder`.
void ResolveCommandLinePaths(AppOptions& options, const std::filesystem::path& startFolder);

}  // namespace qm
