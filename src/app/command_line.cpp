/*
 * Turns the argument list into AppOptions, or into nothing plus a one-line message in `error` for
 * the first problem found. ParseCommandLine walks the arguments once: flags set booleans, options
 * with a value take the next argument, and anything not starting with a dash is the one stage
 * file; two cross-checks run only after the whole walk. ResolveCommandLinePaths then rewrites the
 * parsed output-and-input file names against the start folder, leaving project, stage and replay
 * paths as typed.
 */
#include "app/command_line.h"

#include <charconv>
#include <string_view>

namespace qm {

// A string literal, so the pointer stays valid for the whole run.
const char* CommandLineHelp() {
    return "usage: quillmont [options] [STAGEFILE | --replay FILE]\n"
           "\n"
           "Plays the game in the project folder; with STAGEFILE, test-plays that stage;\n"
           "with --replay, plays that replay over and over.\n"
           "\n"
           "  --project DIR      the game folder (default: the current directory)\n"
           "  --headless         no window and no sound device\n"
           "  --paced            keep the real frame rate in a headless run\n"
           "  --frames N         close (through the normal close) after N frames\n"
           "  --replay FILE      play the replay FILE (a path in the game folder, like STAGEFILE)\n"
           "  --input FILE       scripted keys and joystick input per frame\n"
           "  --answers FILE     scripted answers to boxes and dialogs\n"
           "  --screenshot FILE  write the last presented frame as PNG on close\n"
           "  --trace FILE       write a JSON line for every frame of stage play\n"
           "  --state-hash       print \"frame hash\" for every frame played\n"
           "  --sound-log FILE   write a line per sound and music request, with its frame\n"
           "  --audio-out FILE   with --headless: write the sound, a game frame per frame, as WAV\n"
           "  --no-instance-lock let this copy run beside another one\n"
           "  --debug-log        write the debug trace EC_Game.txt in the game folder\n"
           "  --help             show this text\n";
}

std::optional<AppOptions> ParseCommandLine(int argc, const char* const* argv, std::string& error) {
    AppOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the argument after the option by advancing the loop's `i`, so the loop never sees
        // the value as an argument of its own; as the last argument, the option fails with e.g.
        // "--trace needs a value".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--paced") {
            options.paced = true;
        } else if (arg == "--no-instance-lock") {
            options.singleInstance = false;
        } else if (arg == "--debug-log") {
            options.debugLog = true;
        } else if (arg == "--state-hash") {
            options.stateHash = true;
        } else if (arg == "--trace") {
            // A repeated option overwrites the earlier value; the last one wins.
            if (!value(options.traceFile)) return std::nullopt;
        } else if (arg == "--project") {
            if (!value(options.project)) return std::nullopt;
        } else if (arg == "--replay") {
            if (!value(options.replayFile)) return std::nullopt;
        } else if (arg == "--input") {
            if (!value(options.inputFile)) return std::nullopt;
        } else if (arg == "--answers") {
            if (!value(options.answersFile)) return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(options.screenshotFile)) return std::nullopt;
        } else if (arg == "--sound-log") {
            if (!value(options.soundLogFile)) return std::nullopt;
        } else if (arg == "--audio-out") {
            if (!value(options.audioOutFile)) return std::nullopt;
        } else if (arg == "--frames") {
            std::string count;
            if (!value(count)) return std::nullopt;
            // Parses straight into the uint32_t count: a minus sign, an overflow, trailing text or
            // zero all fail. For example "12x" stops with `end` at 'x', and "0" parses but is
            // refused because 0 means run until closed.
            auto [end, failure] = std::from_chars(count.data(), count.data() + count.size(), options.frames);
            if (failure != std::errc() || end != count.data() + count.size() || options.frames == 0) {
                error = "--frames needs a positive number, not \"" + count + "\"";
                return std::nullopt;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        } else if (options.stageFile.empty()) {
            options.stageFile = std::string(arg);
        } else {
            error = "only one stage file may be named";
            return std::nullopt;
        }
    }
    // Checked after the loop, so the order in which the stage file and --replay were given does
    // not matter.
    if (!options.replayFile.empty() && !options.stageFile.empty()) {
        error = "a stage file and --replay cannot both be played";
        return std::nullopt;
    }
    if (!options.audioOutFile.empty() && !options.headless) {
        // A sound device plays at its own pace; only the headless mix
        // follows the frames.
        error = "--audio-out needs --headless";
        return std::nullopt;
    }
    return options;
}

void ResolveCommandLinePaths(AppOptions& options, const std::filesystem::path& startFolder) {
    // operator/ with an absolute name gives that name unchanged, so only relative names move under
    // startFolder; lexically_normal folds "." and ".." without touching the disk, e.g.
    // "out/../shot.png" from "/home/u" becomes "/home/u/shot.png". Empty names stay empty.
    for (std::string* path : {&options.inputFile, &options.answersFile, &options.screenshotFile, &options.traceFile,
                              &options.soundLogFile, &options.audioOutFile})
        if (!path->empty()) *path = (startFolder / *path).lexically_normal().string();
}

}  // namespace qm
