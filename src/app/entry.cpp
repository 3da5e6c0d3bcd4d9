/*
 * Runs the player from parsed options to an exit status. It enters the game folder, builds the SDL
 * or headless port, sets the process clock, opens the logs, applies the single-instance rule,
 * opens the window and runs start-up. It then starts the game thread on GameLoop and serves the
 * window thread's message loop until WM_QUIT. After that it writes an optional screenshot and
 * shuts down. RunPlayer sets the active port and process clock for the whole process and clears
 * both before returning.
 */
#include "app/entry.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/dialogs.h"
#include "app/game_loop.h"
#include "app/instance_rule.h"
#include "app/player_startup_loaders.h"
#include "app/scene_factory.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "app/system_ini.h"
#include "app/window_procedure.h"
#include "platform/clock.h"
#include "platform/headless/headless_port.h"
#include "platform/instance_lock.h"
#include "platform/sdl/sdl_port.h"
#include "platform/text_encoding.h"
#include "platform/window.h"
#include "report/boxes.h"
#include "report/log.h"
#include "report/system_report.h"
#include "shell/app_state.h"
#include "shell/game.h"
#include "shell/thread.h"
#include "sound/sound_system.h"

namespace qm {

namespace {
constexpr const char* kVersion = "877";
constexpr Rect kFirstClientArea{100, 100, 640, 480};

// Reads the file as raw bytes. It returns false only when the file cannot be opened, and then
// leaves text untouched.
bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return true;
}

// Makes the port the options ask for; prints why and returns null when a
// script cannot be read.
std::unique_ptr<Port> MakePort(const AppOptions& options) {
    if (!options.headless) {
        auto port = std::make_unique<SdlPort>();
        port->SetDialogText(GameDialogText());
        return port;
    }
    // Both scripts are optional; a run that names no file gets an empty script of that kind.
    std::string text, error;
    InputScript input;
    if (!options.inputFile.empty()) {
        // When the file cannot be read, Parse is not called. The error then stays empty, so the
        // message says "cannot be read".
        auto parsed = ReadWholeFile(options.inputFile, text) ? InputScript::Parse(text, error) : std::nullopt;
        if (!parsed) {
            std::fprintf(stderr, "quillmont: input script %s: %s\n", options.inputFile.c_str(),
                         error.empty() ? "cannot be read" : error.c_str());
            return nullptr;
        }
        input = std::move(*parsed);
    }
    AnswerScript answers;
    if (!options.answersFile.empty()) {
        auto parsed = ReadWholeFile(options.answersFile, text) ? AnswerScript::Parse(text, error) : std::nullopt;
        if (!parsed) {
            std::fprintf(stderr, "quillmont: answer script %s: %s\n", options.answersFile.c_str(),
                         error.empty() ? "cannot be read" : error.c_str());
            return nullptr;
        }
        answers = std::move(*parsed);
    }
    auto port = std::make_unique<HeadlessPort>(std::move(input), std::move(answers));
    if (!options.audioOutFile.empty()) port->RecordAudioTo(options.audioOutFile);
    return port;
}

int MessageLoop(Window& window, Port& port) {
    for (;;) {
        // Each turn pumps the port's events and answers sent messages first, then handles at most
        // one posted message before starting over.
        port.PumpEvents(window);
        window.ServeSent();
        Message message;
        if (window.TakePosted(message)) {
            // The loop ends only on WM_QUIT, and its wParam becomes the loop's exit code.
            if (message.id == WM_QUIT) return static_cast<int>(message.wParam);
            WindowProcedure(window, port, message);
            continue;
        }
        // While inactive the loop only waits for something to happen.
        window.WaitForMessage(std::chrono::milliseconds(App().active ? 1 : 10));
    }
}
}  // namespace

int RunPlayer(AppOptions options) {
    // Command-line paths are resolved against the starting directory before the working directory
    // becomes the game folder, so relative paths keep their meaning.
    ResolveCommandLinePaths(options, std::filesystem::current_path());
    const std::string& screenshot = options.screenshotFile;
    std::error_code error;
    std::filesystem::current_path(options.project, error);
    if (error) {
        std::fprintf(stderr, "quillmont: cannot open the game folder %s: %s\n", options.project.c_str(),
                     error.message().c_str());
        return 1;
    }

    auto port = MakePort(options);
    if (!port) return 1;
    SystemClock systemClock;
    ManualClock unpacedClock;
    // A headless run takes the ManualClock instead of real time unless it is asked to be paced.
    SetProcessClock(options.headless && !options.paced ? static_cast<Clock*>(&unpacedClock) : &systemClock);
    SetActivePort(port.get());

    // The report log opens in the game folder, which is the working directory by now.
    if (!OpenReportLog("Report_Game.txt")) {
        std::fprintf(stderr, "quillmont: cannot create Report_Game.txt in %s\n", options.project.c_str());
        return 1;
    }
    SetDebugLogEnabled(options.debugLog);
    if (!options.soundLogFile.empty() && !Sound().log.Open(options.soundLogFile)) {
        std::fprintf(stderr, "quillmont: cannot write the sound log %s\n", options.soundLogFile.c_str());
        return 1;
    }
    Log("App : ver %s", kVersion);
    WriteSystemReport();

    // The lock is built from the game folder on every run, but it is only acquired when a single
    // instance is asked for and the run is not headless.
    InstanceLock lock(InstanceLock::PathForGameFolder(std::filesystem::current_path()));
    if (options.singleInstance && !options.headless) {
        InstanceDecision decision = KeepToOneInstance(lock);
        if (decision != InstanceDecision::Start) return decision == InstanceDecision::EndQuietly ? 0 : 1;
    }

    // The procedure holds the port by reference. Because port is declared before window, window is
    // destroyed first.
    Window window([&window, &port](const Message& message) { return WindowProcedure(window, *port, message); });
    if (!port->OpenWindow(kFirstClientArea)) {
        ErrorBox(Utf8ToCp932("ウインドウが生成出来ません！"));
        return 1;
    }
    SetMainWindow(&window);

    App().frameLimit = options.frames;
    StageWatch watch;
    if (!watch.Open(options.traceFile, options.stateHash)) {
        std::fprintf(stderr, "quillmont: cannot write the trace %s\n", options.traceFile.c_str());
        return 1;
    }
    // Scene creation captures the local watch by reference, so stage scenes made on the game
    // thread can report their frames to it.
    Game().createScene = [&watch](int index) { return CreateScene(index, watch); };
    PlayerStartUpLoaders loaders(*port, window);
    // Arguments arrive in UTF-8; texts in memory are CP932.
    if (!StartUp(Utf8ToCp932(options.stageFile), loaders) ||
        (!options.replayFile.empty() && !loaders.StartReplayPlay(Utf8ToCp932(options.replayFile)))) {
        Shutdown(*port);
        return 1;
    }

    port->SetSmoothScaling(TheSystemIni().SmoothScale != 0);
    App().running = true;
    // Wake is only tried when Start succeeded.
    bool gameThreadStarted = thGame.Start(GameLoop) && thGame.Wake();
    if (!gameThreadStarted) {
        // Nothing to wait for: the window closes in order at once.
        Log("the game thread could not be started");
        window.Post({WM_CLOSE, 0, 0});
    }
    int exitCode = MessageLoop(window, *port);

    // Without the game thread, the run counts as failed whatever code the loop returned.
    int status = gameThreadStarted ? exitCode : 1;
    // The screenshot comes from the port's last frame after the loop. A failed write sets the
    // status to 1, but shutdown still runs.
    if (!screenshot.empty() && !WritePng(port->LastFrame(), screenshot)) {
        std::fprintf(stderr, "quillmont: cannot write the screenshot %s\n", screenshot.c_str());
        status = 1;
    }
    Shutdown(*port);
    SetActivePort(nullptr);
    SetProcessClock(nullptr);
    return status;
}

}  // namespace qm
