#include "stage_scene/stage_play_scene.h"

#include "shell/app_state.h"
#include "shell/game.h"
#include "shell/menu_cursor.h"
#include "report/log.h"
#include "data/databases/databases.h"
#include "data/project_settings.h"
#include "input/game_input.h"
#include "platform/text_encoding.h"
#include "platform/window.h"
#include "progress/progress.h"
#include "progress/progress_carry.h"
#include "progress/progress_rules.h"
#include "replay/recordings.h"
#include "sound/sound_requests.h"
#include "stage_model/common_palette.h"

namespace qm {

namespace {
constexpr int kStandardFrameRate = 60;

void RequestProgramClose() { PostToMainWindow(Message{WM_CLOSE, 0, 0}); }

// The line at the bottom of the screen: how to leave a test play, or a
// stage the editing tool started.
constexpr size_t kTestPlayNotice = 27;
constexpr size_t kEditorNotice = 26;
std::string NoticeText(const StagePlayRules& rules, const cProjectSettings& settings) {
    if (rules.testPlay) return settings.MessageTexts[kTestPlayNotice];
    if (rules.startedByEditor) return settings.MessageTexts[kEditorNotice];
    return {};
}
}  // namespace

ReadyBanner ChooseReadyBanner(const StagePlayRules& rules, const cEdStage& stage) {
    if (rules.startedByEditor) return ReadyBanner::kNone;
    if (rules.replayPlayback) return ReadyBanner::kReplay;
    if (stage.ShowStageNumber != 0) return ReadyBanner::kStageNumber;
    if (stage.ShowStartBanner != 0) return ReadyBanner::kReady;
    return ReadyBanner::kNone;
}

StagePlayScene::StagePlayScene(const cEdStage& model, const StagePlayRules& rules,
                               std::unique_ptr<StageBehaviour> stageBehaviour)
    : cScene(SCENE_STAGE),
      rules(rules),
      behaviour(std::move(stageBehaviour)),
      play(ProjectSettings(), Progress(), *behaviour),
      model_(model) {
    handlers = {
        [this] { FadeInPhase(); },     [this] { ReadyBannerPhase(); }, [this] { PlayPhase(); },
        [this] { PauseMenuPhase(); },  [this] { StageClearPhase(); },  [this] { MissMenuPhase(); },
        [this] { GameOverPhase(); },   [this] { FadeOutPhase(); },
    };
    play.commonPalette = CommonPalette().Lists();
    const Databases& databases = GetDatabases();
    play.animeSets = databases.AnimeSets();
    play.animes = databases.Animes();
    play.swordTypes = databases.SwordTypes();
    picture.dedicatedImages = databases.Bitmaps();
    show.pictureEntries = databases.Pictures();
    show.UseEffectEntries(databases.Effects());
    show.dedicatedImages = databases.Bitmaps();
    show.screenEffects = PrepareScreenEffects(databases.ScreenEffects());
    show.charaEffects = PrepareCharaEffects(databases.CharaEffects());
    show.videoStretch = rules.videoStretch;
    show.holdLoop = &hold_;
    play.effects = &show;
    picture.show = &show;
    picture.videoStretch = rules.videoStretch;
    picture.notice = NoticeText(rules, ProjectSettings());
}

StagePlayScene::~StagePlayScene() { Game().frameRate = kStandardFrameRate; }

void StagePlayScene::Update() {
    framePlayed = false;
    // Play reads the keys as polled, before the menus' repeat and one-shot rules.
    const cPad& pad = Pad();
    polledDirections_ = pad.directions;
    polledButtons_ = pad.buttons;
    if (holdDecide) {
        if (polledButtons_ & kButtonDecide)
            polledButtons_ &= static_cast<uint16_t>(~kButtonDecide);
        else
            holdDecide = false;
    }
    heldBackButtons_ &= polledButtons_;
    cScene::Update();
    if (frameObserver) frameObserver(*this);
    HandOnSounds();
}

void StagePlayScene::Enter() {
    // Stage play after stage play keeps the images and the progress of the
    // attempt before and reloads the stage from its model.
    const bool fromStagePlay = Game().previousScene == SCENE_STAGE;
    // The first attempt after a menu has no attempt before it to save.
    if (!fromStagePlay && !rules.replayPlayback) Recordings().Empty();
    PrepareStageEntry(fromStagePlay);
    SetStage(fromStagePlay, true);
    MenuCursor().Reset();
}

void StagePlayScene::SetStage(bool bLoadStage, bool restartMusic) {
    Tracef("In SetStage bLoadStage = %d", bLoadStage ? 1 : 0);
    // Every start of a replay, the first one too, begins from its game in
    // progress and its seed.
    if (rules.replayPlayback && !LoadReplayStage()) RequestProgramClose();
    show.Reset();
    // A clear or miss asked for while the stage is set up takes effect in
    // the first frame of play.
    if (!play.SetUp(model_, ChooseSeed())) {
        LogError("%s", Utf8ToCp932("メモリ不足により、ステージの初期設定に失敗しました！").c_str());
        RequestProgramClose();
        return;
    }
    PrepareStagePicture(play, picture);
    // The stage runs at its own frame rate until it ends.
    Game().frameRate = play.stage.FramesPerSecond >= 1 ? play.stage.FramesPerSecond : kStandardFrameRate;
    RequestStageMusic(restartMusic);
    // The next scene's music starts afresh, even the piece that played
    // before the stage.
    Game().lastMusic.number = 0;
    ResetInput();
    RestoreStagePalette();
    subPhase = 0;
    bannerFrames = 0;
}

void StagePlayScene::RequestStageMusic(bool freshStart) {
    const cEdStage& stage = play.stage;
    cProgress& progress = play.progress;
    if (StageMusicWanted(stage.Bgm, stage.BgmKeep != 0, progress.MusicNumber, freshStart))
        qm::RequestStageMusic(stage.Bgm, stage.BgmLoop, progress.MusicLoop);
}

void StagePlayScene::PlaySystemSound(int index) { qm::PlaySystemSound(index); }

void StagePlayScene::HandOnSounds() {
    for (int32_t sound : play.sounds) PlaySystemSound(sound);
    play.sounds.clear();
    for (const MusicRequest& music : play.music) qm::RequestStageMusic(music.number, music.loop, play.progress.MusicLoop);
    play.music.clear();
}

void StagePlayScene::FadeInPhase() {
    DrawStage();
    FadeIn();
}

void StagePlayScene::ReadyBannerPhase() {
    DrawStage();
    DrawReadyBanner(ChooseReadyBanner(rules, play.stage));
    if (++bannerFrames < kReadyBannerFrames) return;
    StartHeroAnimation();
    state = kPhasePlay;
}

void StagePlayScene::PlayPhase() {
    if (App().closing) {
        RequestProgramClose();
        return;
    }
    if (PauseCheck()) return;
    if (ReplayKeys()) return;
    if (!ReadInput()) {
        // The replay being played has ended: it starts over.
        Restart(true, true);
        return;
    }
    framePlayed = true;
    switch (play.PlayFrame()) {
        case FrameEnd::kPlayed: break;
        case FrameEnd::kClear: StartStageClear(); return;
        case FrameEnd::kHeroLost:
        case FrameEnd::kEndedEarly: return;
    }
    DrawStage();
    if (play.heroLost && HeroDeathAnimationEnded()) AfterHeroDeathAnimation();
}

bool StagePlayScene::PauseCheck() {
    if (!rules.pauseAllowed || !PauseKeyPressed()) return false;
    play.PlaySound(kSoundPause);
    savedPhase = state;
    savedSubPhase = subPhase;
    subPhase = 0;
    state = kPhasePauseMenu;
    return true;
}

void StagePlayScene::StartStageClear() {
    play.PlaySound(kSoundClear);
    PrepareStageClear();
    subPhase = 0;
    state = kPhaseStageClear;
}

void StagePlayScene::AfterHeroDeathAnimation() {
    if (rules.replayPlayback) {
        Restart(true, true);
    } else if (!LoseLife()) {
        state = kPhaseGameOver;
    } else {
        if (play.stage.UseCarriedStatus != 0) ForgetCarried(play.progress);
        Restore(play.progress, false, rules.modeGroup, rules.testPlay);
        if (rules.storyMode && rules.missMenu) {
            subPhase = 0;
            state = kPhaseMissMenu;
        } else {
            SetStage(true, false);
            state = kPhaseReadyBanner;
        }
    }
}

// A retry or a replay's fresh start goes back to the progress of the
// stage start; the stage is set up again and the banner shown.
void StagePlayScene::Restart(bool restartMusic, bool retry) {
    if (retry) Restore(play.progress, true, rules.modeGroup, rules.testPlay);
    SetStage(true, restartMusic);
    state = kPhaseReadyBanner;
}

bool StagePlayScene::LoseLife() {
    cProgress& progress = play.progress;
    if (rules.testPlay || progress.SpareLives == kUnlimitedLives) return true;
    if (progress.SpareLives <= 0) return false;
    --progress.SpareLives;
    return true;
}

void StagePlayScene::PauseMenuPhase() {
    switch (PauseMenuStep()) {
        case MenuChoice::kContinue:
            state = savedPhase;
            subPhase = savedSubPhase;
            break;
        case MenuChoice::kRetry: Restart(false, true); break;
        case MenuChoice::kToTitle:
            // A test play ends with the program; the title finds its
            // cursor on the mode that was played.
            if (rules.testPlay) RequestProgramClose();
            Leave(SCENE_TITLE);
            break;
        case MenuChoice::kToMap:
            Restore(play.progress, false, rules.modeGroup, rules.testPlay);
            play.progress.LeftUnfinished = 1;
            Leave(SCENE_WORLDMAP);
            break;
        case MenuChoice::kNone: break;
    }
}

void StagePlayScene::StageClearPhase() {
    if (!clear.Holding() && play.stage.AutoAdvanceOnClear == 0) {
        if (PauseCheck()) return;
        if (ReplayKeys()) return;
    }
    int nextScene = SCENE_TITLE;
    if (StageClearStep(nextScene)) Leave(nextScene);
}

void StagePlayScene::MissMenuPhase() {
    switch (MissMenuStep()) {
        case MenuChoice::kRetry: Restart(false, false); break;
        case MenuChoice::kToMap:
            play.progress.LeftUnfinished = 1;
            Leave(SCENE_WORLDMAP);
            break;
        default: break;
    }
}

void StagePlayScene::GameOverPhase() {
    if (PauseCheck()) return;
    if (ReplayKeys()) return;
    if (GameOverStep()) Leave(SCENE_TITLE);
}

void StagePlayScene::FadeOutPhase() { FadeOut(); }

}  // namespace qm
