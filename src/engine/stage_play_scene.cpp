/*
 * Plays one stage as a scene. The constructor lists the phase handlers in the order of StagePhase,
 * and Enter builds the running stage through SetStage. In PlayPhase, each frame of play runs the
 * sub-steps in a fixed order, and each sub-step returns a StepResult that EndsFrame turns into the
 * stage-clear phase, a lost hero or the end of the frame. A lost hero, the menus and game over
 * lead either to Restart, which runs SetStage again and shows the ready banner, or to leaving the
 * scene. Work belonging to other parts goes through the protected virtual steps.
 */
#include "engine/stage_play_scene.h"

#include "app/app_state.h"
#include "app/game.h"
#include "app/log.h"
#include "engine/hit_check_table.h"
#include "platform/text_encoding.h"
#include "platform/window.h"
#include "scenes/progress/progress.h"
#include "sound/sound_requests.h"

namespace qm {

namespace {
// Posts WM_CLOSE to the main window. It is used when the program is closing, when a replay stage
// fails to load, and when the block map cannot be built.
void RequestProgramClose() { PostToMainWindow(Message{WM_CLOSE, 0, 0}); }

// Any nonzero side gives true. A range with all four sides zero leaves its erase flag false.
bool AnySideChecked(const cEdEraseRange& range) {
    return range.CheckLeft != 0 || range.CheckRight != 0 || range.CheckTop != 0 || range.CheckBottom != 0;
}
}  // namespace

// The checks run in order of precedence. An editor test play shows no banner even during a replay,
// and a replay shows its banner whatever the stage asks for. For example, replayPlayback with
// ShowStageNumber=1 gives kReplay.
ReadyBanner ChooseReadyBanner(const StagePlayRules& rules, const cEdStage& stage) {
    if (rules.startedByEditor) return ReadyBanner::kNone;
    if (rules.replayPlayback) return ReadyBanner::kReplay;
    if (stage.ShowStageNumber != 0) return ReadyBanner::kStageNumber;
    if (stage.ShowStartBanner != 0) return ReadyBanner::kReady;
    return ReadyBanner::kNone;
}

StagePlayScene::StagePlayScene(const cEdStage& model, const StagePlayRules& rules)
    : cScene(SCENE_STAGE), rules(rules), model_(model) {
    // The handlers are listed in the same order as the StagePhase values, so kPhasePlay (2) lines
    // up with PlayPhase.
    handlers = {
        [this] { FadeInPhase(); },     [this] { ReadyBannerPhase(); }, [this] { PlayPhase(); },
        [this] { PauseMenuPhase(); },  [this] { StageClearPhase(); },  [this] { MissMenuPhase(); },
        [this] { GameOverPhase(); },   [this] { FadeOutPhase(); },
    };
    // The first entry plays the model its starter loaded.
    stage = model_;
}

void StagePlayScene::Enter() {
    // Stage play after stage play keeps the images and the progress of the
    // attempt before and reloads the stage from its model.
    const bool fromStagePlay = Game().previousScene == SCENE_STAGE;
    PrepareStageEntry(fromStagePlay);
    // fromStagePlay doubles as bLoadStage. An entry from another scene plays the copy the
    // constructor made without reloading it. Music always restarts on entry.
    SetStage(fromStagePlay, true);
}

void StagePlayScene::SetStage(bool bLoadStage, bool restartMusic) {
    Tracef("In SetStage bLoadStage = %d", bLoadStage ? 1 : 0);
    frameCount = 0;
    subStepTotal = 0;
    EmptyObjectLists();
    if (bLoadStage) {
        if (rules.replayPlayback) {
            if (!LoadReplayStage()) RequestProgramClose();
        } else {
            stage = model_;
        }
    }
    // A status carried between stages (kept in the saves too) reaches the
    // hero on every entry, from the map as well as from the stage before.
    ApplyCarriedHeroStatus();
    randomSeed = ChooseSeed();
    RequestStageMusic(restartMusic);
    // The next scene's music starts afresh, even the piece that played
    // before the stage.
    Game().lastMusic.number = 0;
    SetUpScroll();
    // Made before anything can fail: the sub-steps index it on every frame
    // until a close request is handled.
    hitCheckSubStepTable = MakeHitCheckSubStepTable(SubStepsPerFrame, stage.BlockCharaHitLevel);
    // On failure SetStage returns here, so the hero, the objects and the clock are not set up.
    if (!BuildBlockMap()) {
        LogError("%s", Utf8ToCp932("メモリ不足により、ステージの初期設定に失敗しました！").c_str());
        RequestProgramClose();
        return;
    }
    const HeroBox hero = CreateHero();
    // This comes after SetUpScroll, so the axes already carry the stage size and limits when the
    // view is centred on the hero box.
    CentreOnHero(scrollX, hero.left, hero.width);
    CentreOnHero(scrollY, hero.top, hero.height);
    CreatePlacedObjects();
    DeriveEraseFlags();
    ResetEffectsAndPictures();
    clearRequest = kNoRequest;
    bannerFrames = 0;
    heroLost = false;
    killPending = false;
    subPhase = 0;
    // The clock starts only after the play flags are cleared.
    clock.Start(stage);
    ResetScoreAndInput();
    RestoreStagePalette();
    CopyDefinitionFlows();
    RaiseStageStartTriggers();
    // Presence is evaluated once before the first frame, so the first draw and the first sub-step
    // see the initial activity.
    EvaluatePresence();
    ApplyStartInvincibility();
    Trace("Out SetStage");
}

void StagePlayScene::RequestStageMusic(bool freshStart) {
    cProgress& progress = Progress();
    // StageMusicWanted decides from the stage's Bgm, its BgmKeep setting, the music recorded in
    // the progress and freshStart; nothing is requested otherwise.
    if (StageMusicWanted(stage.Bgm, stage.BgmKeep != 0, progress.MusicNumber, freshStart))
        qm::RequestStageMusic(stage.Bgm, stage.BgmLoop, progress.MusicLoop);
}

void StagePlayScene::SetUpScroll() {
    // The working copy may come straight from a file: the sub-step values
    // are derived again from a level brought into range.
    stage.SetHitLevel(stage.HitLevel);
    // These members are read after SetHitLevel has refreshed the stage's derived values. The
    // hit-check table is then sized from SubStepsPerFrame.
    SubStepsPerFrame = stage.SubStepsPerFrame;
    SubStepDivisor = stage.SubStepDivisor;
    GravityPerSubStep = stage.GravityPerSubStep;
    SetUpAxis(scrollX, kAxisX,
              {stage.Width, stage.LimitLeft != 0, stage.LimitLeftPos, stage.LimitRight != 0, stage.LimitRightPos,
               stage.AutoScrollX != 0, stage.AutoScrollSpeedX},
              SubStepDivisor);
    SetUpAxis(scrollY, kAxisY,
              {stage.Height, stage.LimitTop != 0, stage.LimitTopPos, stage.LimitBottom != 0, stage.LimitBottomPos,
               stage.AutoScrollY != 0, stage.AutoScrollSpeedY},
              SubStepDivisor);
}

void StagePlayScene::DeriveEraseFlags() {
    eraseOffscreenCharacters = AnySideChecked(stage.EraseRanges[kEraseCharas]);
    eraseOffscreenBlockCharacters = AnySideChecked(stage.EraseRanges[kEraseBlockCharas]);
    eraseOffscreenItems = AnySideChecked(stage.EraseRanges[kEraseItems]);
}

void StagePlayScene::FadeInPhase() {
    DrawStage();
    FadeIn();
}

void StagePlayScene::ReadyBannerPhase() {
    DrawStage();
    DrawReadyBanner(ChooseReadyBanner(rules, stage));
    // bannerFrames becomes 1 on the first call, so the banner is drawn 79 times; the 79th call
    // also starts the hero animation and switches to play.
    if (++bannerFrames < kReadyBannerFrames) return;
    StartHeroAnimation();
    state = kPhasePlay;
}

void StagePlayScene::PlayPhase() {
    // This is checked first, so a closing program gets no paused or played frame.
    if (App().closing) {
        RequestProgramClose();
        return;
    }
    if (rules.pauseAllowed && PauseKeyPressed()) {
        PlaySystemSound(4);
        // Both values are saved so that Continue returns to exactly this phase and sub-phase.
        savedPhase = state;
        savedSubPhase = subPhase;
        state = kPhasePauseMenu;
        return;
    }
    ReplayKeys();
    ++frameCount;
    if (!ReadInput()) {
        // The replay being played has ended: it starts over.
        Restart(true);
        return;
    }
    // heroLost stops a running-out clock from losing the hero again on later frames. The frame
    // ends without sub-steps or drawing.
    if (clock.Tick() && !heroLost) {
        LoseHero();
        return;
    }
    ResetFrameMarks();
    // Sub-steps are numbered from 1. With 3 sub-steps per frame, subStepIndex takes 1, 2, 3 and
    // subStepTotal grows by 3; only sub-step 1 passes true.
    for (int32_t i = 1; i <= SubStepsPerFrame; ++i) {
        subStepIndex = i;
        ++subStepTotal;
        if (EndsFrame(RunSubStep(i == 1))) return;
    }
    DrawStage();
    // A lost hero is only followed up once its death animation has ended, after that frame has
    // been drawn.
    if (heroLost && HeroDeathAnimationEnded()) AfterHeroDeathAnimation();
}

StepResult StagePlayScene::RunSubStep(bool firstSubStep) {
    EvaluatePresence();
    if (!heroLost) CountDownLifetimes();
    SaveCharacterStates();
    Advance(scrollX);
    Advance(scrollY);
    // With the hero lost, only the shots go on moving.
    if (!heroLost) {
        if (StepResult result = StepBlockCharacters(); result != StepResult::kGoOn) return result;
        if (StepResult result = HeroStep(); result != StepResult::kGoOn) return result;
        if (StepResult result = StepOtherCharacters(); result != StepResult::kGoOn) return result;
    }
    MoveShots(firstSubStep);
    // A lost hero skips erasing, item floors, contacts and pickups.
    if (heroLost) return StepResult::kGoOn;
    if (firstSubStep) EraseOutsideObjects();
    if (StepResult result = ResolveItemFloors(); result != StepResult::kGoOn) return result;
    // Only sub-steps whose table entry is nonzero check attacks and contacts. subStepIndex 1 reads
    // entry 0.
    if (hitCheckSubStepTable[static_cast<size_t>(subStepIndex - 1)] != 0) {
        if (StepResult result = ResolveAttacksAndContacts(); result != StepResult::kGoOn) return result;
    }
    return PickUpItems();
}

StepResult StagePlayScene::HeroStep() {
    if (StepResult result = RunHeroActions(); result != StepResult::kGoOn) return result;
    // Requests made during the hero's actions are honoured before the hero moves. There is one
    // request field, so the last request made wins.
    if (clearRequest == kClearRequested) return StepResult::kClear;
    if (clearRequest == kMissRequested) return StepResult::kMiss;
    return MoveHero();
}

bool StagePlayScene::EndsFrame(StepResult result) {
    switch (result) {
        case StepResult::kGoOn: return false;
        case StepResult::kClear: StartStageClear(); return true;
        case StepResult::kMiss: LoseHero(); return true;
        case StepResult::kEndFrame: return true;
    }
    // A value outside the enumerators also ends the frame.
    return true;
}

void StagePlayScene::StartStageClear() {
    PlaySystemSound(14);
    PrepareStageClear();
    subPhase = 0;
    state = kPhaseStageClear;
}

void StagePlayScene::LoseHero() {
    PlaySystemSound(8);
    // A flow reacting to the death may clear the stage instead, and then the hero is not marked
    // lost.
    if (HeroDeathProcessing() == StepResult::kClear) {
        StartStageClear();
        return;
    }
    heroLost = true;
}

void StagePlayScene::AfterHeroDeathAnimation() {
    // A replay restarts with fresh music whatever the lives. Otherwise, with no life left the game
    // is over, story mode with the miss menu asks the player, and anything else retries without
    // restarting the music.
    if (rules.replayPlayback) {
        Restart(true);
    } else if (!LoseLife()) {
        state = kPhaseGameOver;
    } else if (rules.storyMode && rules.missMenu) {
        subPhase = 0;
        state = kPhaseMissMenu;
    } else {
        Restart(false);
    }
}

void StagePlayScene::Restart(bool restartMusic) {
    SetStage(true, restartMusic);
    // Every restart shows the ready banner again rather than fading in.
    state = kPhaseReadyBanner;
}

void StagePlayScene::PauseMenuPhase() {
    switch (PauseMenuStep()) {
        case MenuChoice::kContinue:
            state = savedPhase;
            subPhase = savedSubPhase;
            break;
        case MenuChoice::kRetry: Restart(false); break;
        case MenuChoice::kToTitle: Leave(SCENE_TITLE); break;
        case MenuChoice::kToMap: Leave(SCENE_WORLDMAP); break;
        case MenuChoice::kNone: break;
    }
}

void StagePlayScene::StageClearPhase() {
    // The next scene stays the title unless StageClearStep sets another.
    int nextScene = SCENE_TITLE;
    if (StageClearStep(nextScene)) Leave(nextScene);
}

void StagePlayScene::MissMenuPhase() {
    switch (MissMenuStep()) {
        case MenuChoice::kRetry: Restart(false); break;
        case MenuChoice::kToMap: Leave(SCENE_WORLDMAP); break;
        // Any other choice leaves the miss menu running on the next frame.
        default: break;
    }
}

void StagePlayScene::GameOverPhase() {
    if (GameOverStep()) Leave(SCENE_TITLE);
}

void StagePlayScene::FadeOutPhase() { FadeOut(); }

}  // namespace qm
