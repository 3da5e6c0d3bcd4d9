#include "stage_load/stage_load.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>

#include "data/project_settings.h"
#include "data/game_path_text.h"
#include "data/stage_file.h"
#include "platform/clock.h"
#include "platform/text_encoding.h"
#include "platform/thread_messages.h"
#include "platform/window.h"
#include "replay/replay_file.h"
#include "report/log.h"
#include "shell/app_state.h"
#include "shell/thread.h"
#include "stage_model/stage_trailer.h"

namespace qm {

namespace fs = std::filesystem;

namespace {
std::string& StageFileName() {
    static std::string name;
    return name;
}

enum class ThreadRead { Read, Failed, Quit };

// Runs `read` on the loader thread, pumping the calling thread's messages
// meanwhile. A quit ends the wait only once the loader has finished, so no
// thread writes the stage behind the program's back.
ThreadRead ReadOnLoaderThread(const std::function<bool()>& readFile, const LoadWaitPump& pump) {
    std::atomic<bool> finished{false};
    bool read = false;
    const bool started = thStageLoader.Start([&] {
        read = readFile();
        finished = true;
        return 0;
    });
    if (!started) {
        Log("the stage loader thread could not be started");
        return ThreadRead::Failed;
    }
    // Messages already waiting are handled before the first look at the
    // loader, so a quit that came first is always seen.
    bool quit = false;
    for (;;) {
        if (!quit && !pump()) {
            LogTrace("msg.message == WM_QUIT");
            quit = true;
        }
        if (finished) break;
        GameSleep(1);
    }
    thStageLoader.Join();
    if (quit) return ThreadRead::Quit;
    return read ? ThreadRead::Read : ThreadRead::Failed;
}

void CopyForPlay(const cEdStage& stage, cEdStage& target) {
    target.CopyFrom(stage);
    target.SetHitLevel(stage.HitLevel);
    target.Backgrounds = stage.Backgrounds;
    target.StageVarNames = stage.StageVarNames;
    target.EraseRanges = stage.EraseRanges;
    target.RankingCategories = stage.RankingCategories;
    target.PaletteBlocks.clear();
    target.PaletteCharas.clear();
    target.PaletteItems.clear();
    target.PlacedBlocks.clear();
    target.PlacedCharas.clear();
    target.PlacedItems.clear();
}

// "name.rpl4_NNN": a replay, whose stage is read with the replay.
bool IsReplayFileName(std::string_view gameName) {
    const std::string name = FileNameOnly(gameName);
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && FoldAsciiCase(name.substr(dot)).rfind(".rpl4_", 0) == 0;
}

// The loaded stage made the one to play, as every load leaves it; false,
// reported, when it has no hero.
bool MakeStageToPlay(cEdStage&& loaded, bool keepTestPlayFlows, cEdStage* copyTarget, cEdChara* heroTarget) {
    if (!keepTestPlayFlows) loaded.RemoveTestPlayFlows();
    cEdStage& stage = Stage();
    stage = std::move(loaded);

    const int hero = stage.FindHero();
    if (hero < 0) {
        static const std::string noHero = Utf8ToCp932("主人公が配置されていないのでプレイできません！");
        LogError("%s", noHero.c_str());
        PostToMainWindow({WM_CLOSE, 0, 0});
        return false;
    }
    if (copyTarget) CopyForPlay(stage, *copyTarget);
    if (heroTarget) *heroTarget = stage.PlacedCharas[static_cast<size_t>(hero)];
    return true;
}

// Reads a replay file on the loader thread; nothing, reported with the
// file's name, when it cannot be read or fails its checks.
std::unique_ptr<cReplayFile> ReadReplayForPlay(const std::string& gameName, const std::optional<fs::path>& file,
                                               const LoadWaitPump& pump) {
    std::unique_ptr<cReplayFile> replay;
    std::string why = "cannot be read";
    switch (ReadOnLoaderThread([&] { return file && (replay = ReadReplayFile(*file, why)) != nullptr; }, pump)) {
    case ThreadRead::Quit: return nullptr;
    case ThreadRead::Failed: {
        static const std::string failed = Utf8ToCp932("リプレイファイル %s の読み込みに失敗しました！");
        Log("%s: %s", gameName.c_str(), why.c_str());
        LogError(failed.c_str(), gameName.c_str());
        return nullptr;
    }
    case ThreadRead::Read: break;
    }
    return replay;
}
}  // namespace

cEdStage& Stage() {
    static cEdStage stage;
    return stage;
}

const std::string& CurrentStageFile() { return StageFileName(); }

bool KeepTestPlayFlows() { return App().startedByEditor || ProjectSettings().KeepTestPlayFlows != 0; }

bool TakeThreadMessagesUntilQuit() {
    bool quit = false;
    for (Message message; TakeThreadMessage(message);) quit = quit || message.id == WM_QUIT;
    return !quit;
}

bool LoadStageFile(std::string_view name, bool resolveRevision, PathSource source, bool keepTestPlayFlows,
                   cEdStage* copyTarget, cEdChara* heroTarget, const LoadWaitPump& pump) {
    std::string gameName(name);
    if (resolveRevision) {
        std::optional<std::string> newest = ResolveStageFile(name, source);
        if (!newest) return false;
        gameName = std::move(*newest);
    }
    // A name the path layer refuses opens nothing, like a missing file.
    const std::optional<fs::path> file = ResolveGamePath(gameName, source);
    gameName = ToRelativePath(gameName);
    StageFileName() = gameName;

    // Free play offers replays beside the stages: it plays the stage a
    // replay holds.
    if (IsReplayFileName(gameName)) {
        std::unique_ptr<cReplayFile> replay = ReadReplayForPlay(gameName, file, pump);
        if (!replay) return false;
        return MakeStageToPlay(std::move(replay->stage[0]), keepTestPlayFlows, copyTarget, heroTarget);
    }

    if (file && CheckStageTrailer(*file) == StageTrailerCheck::Damaged) {
        static const std::string damaged = Utf8ToCp932("ステージファイル %s が破損しています！");
        LogError(damaged.c_str(), gameName.c_str());
        PostToMainWindow({WM_CLOSE, 0, 0});
        return false;
    }
    // Read into a fresh stage: whatever an older file lacks comes from a
    // new stage, never from the stage played before.
    cEdStage loaded;
    switch (ReadOnLoaderThread([&] { return file && loaded.Load(*file); }, pump)) {
    case ThreadRead::Quit: return false;
    case ThreadRead::Failed: {
        static const std::string failed = Utf8ToCp932("ステージファイル %s の読み込みに失敗しました！");
        LogError(failed.c_str(), gameName.c_str());
        return false;
    }
    case ThreadRead::Read: break;
    }
    return MakeStageToPlay(std::move(loaded), keepTestPlayFlows, copyTarget, heroTarget);
}

std::unique_ptr<cReplayFile> LoadReplayFile(std::string_view name, const LoadWaitPump& pump) {
    const std::optional<fs::path> file = ResolveGamePath(name, PathSource::Program);
    const std::string gameName = ToRelativePath(name);
    std::unique_ptr<cReplayFile> replay = ReadReplayForPlay(gameName, file, pump);
    if (!replay) return nullptr;
    StageFileName() = gameName;
    // The stage stays in memory with the recording: the file is not read
    // again while it plays.
    if (!MakeStageToPlay(cEdStage(replay->stage[0]), true, nullptr, nullptr)) return nullptr;
    return replay;
}

}  // namespace qm
