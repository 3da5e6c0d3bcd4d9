// The game object: the scene manager with the six scene slots, frame pacing
// and statistics, and the game-mode state that the menus set and the stage
// reads.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/frame_pacing.h"
#include "shell/fps_counter.h"
#include "shell/scene.h"
#include "sound/sound_requests.h"

namespace qm {

enum SceneId : int {
    SCENE_TITLE = 0,
    SCENE_WORLDMAP = 1,
    SCENE_MAPMENU = 2,
    SCENE_CHALLENGE = 3,
    SCENE_STAGE = 4,
    SCENE_OPTION = 5,
};
constexpr int kSceneCount = 6;

// What a scene or its Enter may throw: a text that ends the program in order.
struct ThrownText {
    std::string text;
};

// While Tab is held the game runs this many frames for each one shown; the
// input is still read every frame and sounds play at their own pitch.
constexpr int kFastForwardFrames = 4;

class cGame {
public:
    using SceneFactory = std::function<std::unique_ptr<cScene>(int index)>;

    // One shown frame, in a fixed order: one game frame, or several while
    // fast-forwarding. False when the game must close.
    bool Step();
    void SwitchScene(int index);
    // Destroys the scene objects in the shutdown order.
    void DestroyScenes();

    std::array<std::unique_ptr<cScene>, kSceneCount> scenes;
    int currentScene = SCENE_TITLE;
    int nextScene = SCENE_TITLE;
    int previousScene = SCENE_TITLE;
    int frameRate = 60;
    int fadeStep = 10;
    int showFps = 0;
    uint32_t framesPerSecond = 0;

    // Game mode: the title code last chosen (0 new story, 1 continued story,
    // 2 challenge, 3 free play, 4 replay) and the mode group (0 story,
    // 1 challenge, 2 free and test play, 3 replay).
    int playMode = 0;
    int modeGroup = 0;
    int rankingEnabled = 0;
    int challengeCursor = 0;
    int challengeTop = 0;
    // The last music request of a scene; the stage set-up and the options
    // forget its number so that the next scene's piece starts afresh.
    LastMusicRequest lastMusic;

    SceneFactory createScene;
    FrameStartPacer framePacer;
    FpsCounter fpsCounter;
    FrameTimeRing frameTimes;

private:
    // A game frame without its showing: input, the scene switch and update.
    void StepScene();
};

cGame& Game();

}  // namespace qm
