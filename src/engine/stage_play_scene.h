// The stage play scene: one stage, built from the stage model with
// SetStage and played frame by frame. Its phases run as the scene's state
// handlers; a frame of play runs the stage's sub-steps in a fixed order.
//
// The steps that belong to the characters, blocks, shots, items, flows,
// menus and drawing are the protected virtual functions at the end; until
// those are built they do nothing (stage_play_seams.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "app/scene.h"
#include "engine/play_clock.h"
#include "engine/scroll_axis.h"
#include "stage_model/stage.h"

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

// What the clear and miss requests of the flows ask for.
enum ClearRequest : int32_t { kNoRequest = 0, kClearRequested = 1, kMissRequested = 2 };

// How a step of play ends the frame, when it does.
enum class StepResult { kGoOn, kClear, kMiss, kEndFrame };

// What the player chose in the pause or miss menu.
enum class MenuChoice { kNone, kContinue, kRetry, kToTitle, kToMap };

enum class ReadyBanner { kNone, kReplay, kStageNumber, kReady };

// The project's rules and the game mode that a play of a stage follows.
struct StagePlayRules {
    bool pauseAllowed = false;  // Space pauses
    bool missMenu = false;      // a miss with lives left in story mode asks retry or map
    bool storyMode = false;
    bool replayPlayback = false;
    bool startedByEditor = false;  // a test play started by the editing tool
};

ReadyBanner ChooseReadyBanner(const StagePlayRules& rules, const cEdStage& stage);

constexpr int32_t kReadyBannerFrames = 79;

class StagePlayScene : public cScene {
public:
    // `model` is the loaded stage that every fresh start copies.
    StagePlayScene(const cEdStage& model, const StagePlayRules& rules);

    void Enter() override;
    // Builds the running stage; with `bLoadStage` from a fresh copy of the model.
    void SetStage(bool bLoadStage, bool restartMusic);
    void RequestClear() { clearRequest = kClearRequested; }
    void RequestMiss() { clearRequest = kMissRequested; }
    // The phase is the scene's state: -1 until the first frame.
    int phase() const { return state; }

    cEdStage stage;  // the working copy that this play changes
    StagePlayRules rules;
    int32_t subPhase = 0;
    int32_t savedPhase = 0;  // where the pause menu returns to
    int32_t savedSubPhase = 0;
    ScrollAxis scrollX, scrollY;
    int32_t clearRequest = kNoRequest;
    PlayClock clock;
    int32_t frameCount = 0;
    int32_t subStepIndex = 0;  // 1-based, within the frame
    int32_t subStepTotal = 0;
    bool killPending = false;
    bool eraseOffscreenCharacters = false;
    bool eraseOffscreenBlockCharacters = false;
    bool eraseOffscreenItems = false;
    std::vector<uint8_t> hitCheckSubStepTable;
    uint32_t randomSeed = 0;
    int32_t bannerFrames = 0;
    // The hero was lost: play goes on with the hero frozen until its death
    // animation has ended.
    bool heroLost = false;

    // Constants of this play, from the stage's collision level.
    int32_t SubStepsPerFrame = 1;
    double SubStepDivisor = 1;
    double GravityPerSubStep = 0;

protected:
    // The hero's collision box in stage dots.
    struct HeroBox {
        double left = 0, top = 0, width = 0, height = 0;
    };

    // Steps of the later parts of the engine; see stage_play_seams.cpp.
    virtual void PrepareStageEntry(bool fromStagePlay);
    virtual void EmptyObjectLists();
    virtual bool LoadReplayStage();
    virtual void ApplyCarriedHeroStatus();
    virtual uint32_t ChooseSeed();
    virtual bool BuildBlockMap();
    virtual HeroBox CreateHero();
    virtual void CreatePlacedObjects();
    virtual void ResetEffectsAndPictures();
    virtual void ResetScoreAndInput();
    virtual void RestoreStagePalette();
    virtual void CopyDefinitionFlows();
    virtual void RaiseStageStartTriggers();
    virtual void EvaluatePresence();
    virtual void ApplyStartInvincibility();

    virtual void DrawStage();
    virtual void DrawReadyBanner(ReadyBanner banner);
    virtual void StartHeroAnimation();
    virtual bool PauseKeyPressed();
    virtual void PlaySystemSound(int index);
    virtual void ReplayKeys();
    virtual bool ReadInput();
    virtual void ResetFrameMarks();
    virtual void CountDownLifetimes();
    virtual void SaveCharacterStates();
    virtual StepResult StepBlockCharacters();
    virtual StepResult RunHeroActions();
    virtual StepResult MoveHero();
    virtual StepResult StepOtherCharacters();
    virtual void MoveShots(bool firstSubStep);
    virtual void EraseOutsideObjects();
    virtual StepResult ResolveItemFloors();
    virtual StepResult ResolveAttacksAndContacts();
    virtual StepResult PickUpItems();
    virtual StepResult HeroDeathProcessing();
    virtual bool HeroDeathAnimationEnded();
    virtual bool LoseLife();
    virtual void PrepareStageClear();
    virtual MenuChoice PauseMenuStep();
    virtual bool StageClearStep(int& nextScene);
    virtual MenuChoice MissMenuStep();
    virtual bool GameOverStep();

private:
    void FadeInPhase();
    void ReadyBannerPhase();
    void PlayPhase();
    void PauseMenuPhase();
    void StageClearPhase();
    void MissMenuPhase();
    void GameOverPhase();
    void FadeOutPhase();

    // The stage's music when it is not already playing it.
    void RequestStageMusic(bool freshStart);
    void SetUpScroll();
    void DeriveEraseFlags();
    StepResult RunSubStep(bool firstSubStep);
    StepResult HeroStep();
    // A step's result that ends the frame; false when play goes on.
    bool EndsFrame(StepResult result);
    void StartStageClear();
    void LoseHero();
    void AfterHeroDeathAnimation();
    void Restart(bool restartMusic);

    const cEdStage& model_;
};

}  // namespace qm
