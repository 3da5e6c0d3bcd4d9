/*
 * Creates scenes by index for the game. Menu scenes get their own classes, and any other index
 * gets a stage play scene on the current stage. Its rules come from the game mode, the project
 * settings and System.ini. StageWatch can write one trace line per frame to a file and print a
 * state hash for each played frame. A stage scene gets the watch as its frame observer only when
 * the watch is watching.
 */
#include "app/scene_factory.h"

#include "app/system_ini.h"

#include "shell/app_state.h"
#include "shell/game.h"
#include "data/project_settings.h"
#include "engine/stage_observation.h"
#include "flow/flow_behaviour.h"
#include "stage_scene/stage_play_scene.h"
#include "scenes/challenge_scene.h"
#include "scenes/map_menu_scene.h"
#include "scenes/option_scene.h"
#include "scenes/title_scene.h"
#include "scenes/world_map_scene.h"
#include "stage_load/stage_load.h"

namespace qm {

namespace {
constexpr int kReplayMode = 4;

// The rules of the game mode the menus chose, and the project's.
StagePlayRules CurrentRules() {
    const cGame& game = Game();
    const cProjectSettings& settings = ProjectSettings();
    StagePlayRules rules;
    rules.pauseAllowed = settings.PauseWithSpace != 0;
    rules.missMenu = settings.StoryMissMenu != 0;
    // A negative mode group is clamped to 0 before it is turned into a size_t.
    rules.modeGroup = static_cast<size_t>(std::max(game.modeGroup, 0));
    rules.storyMode = game.modeGroup == 0;
    // Play mode 4 is replay playback, the mode StartReplayPlay sets.
    rules.replayPlayback = game.playMode == kReplayMode;
    rules.playMode = game.playMode;
    rules.rankingEnabled = game.rankingEnabled != 0;
    rules.startedByEditor = App().startedByEditor;
    rules.testPlay = App().testPlay;
    rules.videoStretch = TheSystemIni().DD_VideoStretch != 0;
    return rules;
}
}  // namespace

StageWatch::~StageWatch() {
    if (trace_) std::fclose(trace_);
}

bool StageWatch::Open(const std::string& traceFile, bool stateHash) {
    stateHash_ = stateHash;
    // Having no trace file is not an error; only the hash setting is kept.
    if (traceFile.empty()) return true;
    trace_ = std::fopen(traceFile.c_str(), "w");
    return trace_ != nullptr;
}

void StageWatch::Frame(const StagePlayScene& scene) {
    if (trace_) {
        std::fputs(TraceLine(scene.play, scene.phase()).c_str(), trace_);
        std::fputc('\n', trace_);
    }
    // Hash lines go to standard output as the frame count followed by the hash text, and only for
    // frames actually played.
    if (stateHash_ && scene.framePlayed)
        std::printf("%d %s\n", scene.play.frameCount, HashText(StateHash(scene.play)).c_str());
}

std::unique_ptr<cScene> CreateScene(int index, StageWatch& watch) {
    switch (index) {
        case SCENE_TITLE: return std::make_unique<cTitleScene>();
        case SCENE_WORLDMAP: return std::make_unique<cWorldMapScene>();
        case SCENE_MAPMENU: return std::make_unique<cMapMenuScene>();
        case SCENE_CHALLENGE: return std::make_unique<cChallengeScene>();
        case SCENE_OPTION: return std::make_unique<cOptionScene>();
        default: break;
    }
    // Any index not listed above, including the stage scene's, falls through to a stage play
    // scene.
    auto scene = std::make_unique<StagePlayScene>(Stage(), CurrentRules(), std::make_unique<FlowBehaviour>());
    if (watch.Watching()) scene->frameObserver = [&watch](const StagePlayScene& stage) { watch.Frame(stage); };
    return scene;
}

}  // namespace qm
