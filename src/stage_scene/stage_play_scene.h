// The stage play scene: one stage, set up with SetStage and played frame by
// frame through its phases (fade-in, ready banner, play, pause, clear,
// miss menu, game over, fade-out). The running stage it drives holds
// everything of the play; the scene reads the input, draws, asks for the
// sounds and takes the menus.
//
// The steps that belong to drawing, sound, replays and the menus are the
// protected virtual functions at the end (stage_play_seams.cpp, and
// stage_replay.cpp for the input and the replays); those of parts still to
// come do nothing yet.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/running_stage.h"
#include "menus/menu_support.h"
#include "progress/ranking.h"
#include "replay/replay_keys.h"
#include "shell/scene.h"
#include "stage_scene/stage_clear_state.h"
#include "stage_draw/banners.h"
#include "stage_draw/stage_draw.h"
#include "stage_show/stage_show.h"

namespace qm {

enum StagePhase : int {
    kPhaseFadeIn,
    kPhaseReadyBanner,
    kPhasePlay,
    kPhasePauseMenu,
    kPhaseStageClear,
    kPhaseMissMenu,
    kPhaseGameOver,
    kPhaseFadeOut,
    kPhaseCount,
};

// What the player chose in the pause or miss menu.
enum class MenuChoice { kNone, kContinue, kRetry, kToTitle, kToMap };

// The project's rules and the game mode that a play of a stage follows.
struct StagePlayRules {
    bool pauseAllowed = false;  // Space pauses
    bool missMenu = false;      // a miss with lives left in story mode asks retry or map
    bool storyMode = false;
    bool replayPlayback = false;
    bool startedByEditor = false;  // a test play started by the editing tool
    bool testPlay = false;         // never loses lives
    size_t modeGroup = 0;          // 0 story, 1 challenge, 2 free and test play, 3 replay
    int playMode = 0;              // the title code: 0, 1 story, 2 challenge, 3 free play, 4 replay
    bool rankingEnabled = false;   // the mode group keeps rankings
    bool videoStretch = false;     // DirectDraw stretches on the display
};

ReadyBanner ChooseReadyBanner(const StagePlayRules& rules, const cEdStage& stage);

constexpr int32_t kReadyBannerFrames = 79;

class StagePlayScene : public cScene {
public:
    // `model` is the loaded stage that every fresh start copies.
    StagePlayScene(const cEdStage& model, const StagePlayRules& rules, std::unique_ptr<StageBehaviour> behaviour);
    // The game runs at the standard frame rate again.
    ~StagePlayScene() override;

    void Update() override;
    void Enter() override;
    // Builds the running stage; with `bLoadStage` from a fresh copy of the model.
    void SetStage(bool bLoadStage, bool restartMusic);
    // The phase is the scene's state: -1 until the first frame.
    int phase() const { return state; }
    // The buttons down now reach play again only once released: a press
    // that ended a wait is used up.
    void HoldBackUntilReleased(uint16_t buttons) { heldBackButtons_ |= buttons; }

    StagePlayRules rules;
    std::unique_ptr<StageBehaviour> behaviour;
    RunningStage play;
    // The stage's messages, pictures and effects.
    StageShow show;
    // What the stage picture keeps between frames.
    StageDrawState picture;
    int32_t subPhase = 0;
    int32_t savedPhase = 0;  // where the pause menu returns to
    int32_t savedSubPhase = 0;
    int32_t bannerFrames = 0;
    // A menu closed with the decide key: play does not read that press
    // until it is released.
    bool holdDecide = false;
    // The clear phase: extra lives, banner, this play's ranking values and
    // the registration.
    StageClearState clear;
    // The rankings of the stage, loaded as the scene is entered.
    cRanking ranking;
    // A frame of play ran in the scene's last update.
    bool framePlayed = false;
    // Called at the end of every frame the scene runs, before the frame's
    // sounds are handed on: the trace and the state hash watch play here.
    std::function<void(const StagePlayScene&)> frameObserver;

protected:
    // Steps of drawing and of the parts still to come; see stage_play_seams.cpp.
    virtual void PrepareStageEntry(bool fromStagePlay);
    virtual bool LoadReplayStage();
    virtual uint32_t ChooseSeed();
    virtual void ResetInput();
    virtual void RestoreStagePalette();

    virtual void DrawStage();
    virtual void DrawReadyBanner(ReadyBanner banner);
    virtual void StartHeroAnimation();
    virtual bool PauseKeyPressed();
    // Hands a system sound on to the window thread.
    virtual void PlaySystemSound(int index);
    // F1 and F2 save the current or the previous attempt (stage_replay.cpp);
    // true when a save dialog ran, and the caller's frame ends there.
    virtual bool ReplayKeys();
    virtual bool ReadInput();
    virtual bool HeroDeathAnimationEnded();
    virtual bool LoseLife();
    virtual void PrepareStageClear();
    virtual MenuChoice PauseMenuStep();
    virtual bool StageClearStep(int& nextScene);
    virtual MenuChoice MissMenuStep();
    virtual bool GameOverStep();
    // F3 registers the clear in the rankings (manual modes).
    virtual bool RankingKeyPressed();
    // The registration name dialog, showing `name` and leaving the entered
    // name in it.
    virtual void AskRegistrationName(std::string& name);
    // The scene the fade-out hands over to: a free stage played again is
    // read afresh, and the stage scene after itself is entered again.
    void Leaving() override;
    // The nested frame loop of a held game: `frame` takes each frame's
    // buttons and says whether the hold goes on.
    virtual void RunHeldFrames(const std::function<bool(uint16_t buttons)>& frame);

private:
    // The running stage's holds go to the scene's nested loop.
    class SceneHold final : public HoldLoop {
    public:
        explicit SceneHold(StagePlayScene& scene) : scene_(scene) {}
        void Run(const std::function<bool(uint16_t buttons)>& frame) override { scene_.RunHeldFrames(frame); }

    private:
        StagePlayScene& scene_;
    };

    void FadeInPhase();
    void ReadyBannerPhase();
    void PlayPhase();
    void PauseMenuPhase();
    void StageClearPhase();
    void MissMenuPhase();
    void GameOverPhase();
    void FadeOutPhase();

    void StartStageClear();
    // Space pauses (play, the clear and game over).
    bool PauseCheck();
    // The scene after the clear, applying the clear to the game in progress.
    int NextScene();
    void RegisterRanking();
    // One frame of the ranking shown after a registration; true once it closes.
    bool RankingFrame();
    void DrawRankingShown();
    void DrawStageResults();
    void AfterHeroDeathAnimation();
    void Restart(bool restartMusic, bool retry);
    void HandOnSounds();
    // The stage's music when it is not already playing it.
    void RequestStageMusic(bool freshStart);

    const cEdStage& model_;
    SceneHold hold_{*this};
    // This frame's input as polled.
    uint16_t polledDirections_ = 0;
    uint16_t polledButtons_ = 0;
    // The ranking shown after a registration takes button 4 once per press.
    ButtonPresses categoryPresses_;
    // Buttons kept from play until they are released.
    uint16_t heldBackButtons_ = 0;
    ReplayKeyRule replayKeys_;
};

}  // namespace qm
