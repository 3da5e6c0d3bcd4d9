// The stage clear: the totals and the extra lives they earn, the clear
// banner and the results, the registration in the rankings with the
// ranking shown after it, the scene that follows, and the hand-over at the
// end of the fade-out.
#include <algorithm>
#include <cstdio>

#include "data/cp932_text.h"
#include "data/options.h"
#include "data/project_settings.h"
#include "gfx/display.h"
#include "input/directions.h"
#include "input/game_input.h"
#include "menus/dialog_requests.h"
#include "menus/menu_drawing.h"
#include "menus/progress_views.h"
#include "platform/text_encoding.h"
#include "platform/window.h"
#include "progress/progress_carry.h"
#include "progress/progress_files.h"
#include "replay/recordings.h"
#include "progress/progress_rules.h"
#include "report/boxes.h"
#include "report/guarded.h"
#include "shell/app_state.h"
#include "shell/game.h"
#include "stage_load/progress_stage.h"
#include "stage_load/stage_load.h"
#include "stage_scene/stage_play_scene.h"

namespace qm {

namespace {
constexpr int kFreePlayMode = 3;
constexpr size_t kFirstCategoryText = 5;
constexpr size_t kRegisterHintText = 28;
constexpr int kHintY = 456;
constexpr int kResultsX = 336;
constexpr int kResultsY = 224;
constexpr int kRankingX = 184;
constexpr int kRankingY = 64;
constexpr int32_t kBannerStep = 4;
constexpr uint16_t kButtonNextCategory = 8;  // button 4
enum ClearSound : int {
    kSoundChosen = 1,
    kSoundRefused = 3,
    kSoundNextCategory = 6,
    kSoundExtraLife = 15,
    kSoundRegistered = 16,
};

void RequestProgramClose() { PostToMainWindow(Message{WM_CLOSE, 0, 0}); }

const std::string& MessageText(size_t index) {
    return GuardedAt(ProjectSettings().MessageTexts, static_cast<int>(index));
}

// The hero's status as the next stage takes it: its definition with the
// values play changed, and the stage's time, lives and music.
cCarriedHero CarriedStatusOf(const RunningStage& play) {
    cCarriedHero carried;
    if (!play.hero) return carried;
    const Character& hero = *play.hero;
    static_cast<cEdChara&>(carried) = hero.definition;
    carried.sizeLevel = static_cast<uint8_t>(std::clamp(hero.sizeLevel, 1, 10));
    carried.flying = hero.flying ? static_cast<uint8_t>(hero.flyingBlockMode + 1) : uint8_t{0};
    carried.invincible = hero.invincible;
    carried.directionFixed = hero.directionFixed ? 1 : 0;
    carried.syncAutoScroll = hero.syncAutoScroll ? 1 : 0;
    carried.maxHitPoints = hero.maxHitPoints;
    carried.maxSkillPoints = hero.maxSkillPoints;
    carried.attackPower = hero.attackPower;
    carried.impactPower = hero.impactPower;
    carried.defence = hero.defence;
    carried.impactResistance = hero.impactResistance;
    carried.CarriedHp = hero.hitPoints;
    carried.CarriedSp = hero.skillPoints;
    carried.CarriedTime = play.clock.remainingTime;
    carried.CarriedLives = play.progress.SpareLives;
    carried.CarriedMusic = play.progress.MusicNumber;
    return carried;
}

// A value of a category as the results show it: the clear time as
// minutes, seconds and hundredths.
std::string CategoryValue(size_t category, int32_t value) {
    constexpr size_t kClearTimeCategory = 2;
    return category == kClearTimeCategory ? FormatClearTime(value) : std::to_string(value);
}
}  // namespace

void StagePlayScene::PrepareStageClear() {
    cProgress& progress = play.progress;
    ClearValues values;
    values.remainingTime = play.clock.remainingTime;
    values.noTimeLimit = play.clock.noTimeLimit;
    values.playTime = play.clock.playTime;
    if (play.hero) {
        values.heroHp = play.hero->hitPoints;
        values.heroSp = play.hero->skillPoints;
    }
    clear = StageClearState();
    const int extraLives = AddClearTotals(progress, values);
    for (int life = 0; life < extraLives; ++life) {
        // Each life comes with its sound and its icon rising above the
        // hero while the game is held.
        GiveExtraLife(progress);
        play.PlaySound(kSoundExtraLife);
        show.ShowExtraLife(play);
        if (App().closing) break;
    }
    clear.scores = ClearScores(progress);
    // Outside a test play only the last stage of a sequence ranks, and
    // only when the mode keeps rankings; the editing tool's runs never do.
    const bool lastOfSequence =
        !SequenceContinues(progress, play.clearOrder.nextStageNumber, play.clearOrder.nextStagePath);
    const bool ranks = rules.testPlay || (rules.rankingEnabled && lastOfSequence);
    if (ranks && !rules.startedByEditor) {
        clear.places = FindRankPlaces(ranking, clear.scores, rules.modeGroup, play.stage);
        clear.rankAvailable = AnyPlace(clear.places);
    }
}

bool StagePlayScene::StageClearStep(int& nextScene) {
    if (clear.showingRanking) {
        if (!RankingFrame()) return false;
        if (!clear.leaveAfterRanking) return false;
        nextScene = NextScene();
        return true;
    }
    const bool autoAdvance = play.stage.AutoAdvanceOnClear != 0;
    const int32_t mode = std::clamp(Options().RankingMode, 0, kMaxRankingMode);
    if (!autoAdvance && IsManualRanking(mode) && RankingKeyPressed()) {
        RegisterRanking();
        if (clear.showingRanking) {
            DrawRankingShown();
            return false;
        }
    }
    if (subPhase == 0) {
        // Without a banner the results are there at once.
        clear.bannerCounter = play.stage.ShowClearBanner != 0 ? 0 : kClearBannerDone;
        subPhase = 1;
    }
    const bool bannerDone = clear.bannerCounter >= kClearBannerDone;
    if (autoAdvance && bannerDone) {
        nextScene = NextScene();
        return true;
    }
    if (!autoAdvance && bannerDone && (Pad().buttons & kButtonDecide)) {
        if (clear.rankAvailable && !IsManualRanking(mode)) {
            RegisterRanking();
            if (clear.showingRanking) {
                // The press that registered does not close the ranking.
                clear.leaveAfterRanking = true;
                DrawRankingShown();
                return false;
            }
        } else {
            PlaySystemSound(kSoundChosen);
        }
        nextScene = NextScene();
        return true;
    }
    clear.registrationHint = !autoAdvance && !clear.rankRegistered && clear.rankAvailable && IsManualRanking(mode);
    DrawStage();
    if (clear.registrationHint) {
        const std::string& hint = MessageText(kRegisterHintText);
        DrawMenuText(BackBuffer(), 320 - 8 * static_cast<int>(hint.size()), kHintY, hint);
    }
    if (play.stage.ShowClearBanner != 0) {
        DrawClearBanner(clear.bannerCounter);
        clear.bannerCounter = std::min(clear.bannerCounter + kBannerStep, kClearBannerDone + kBannerStep);
    }
    if (clear.bannerCounter >= kClearBannerDone && rules.rankingEnabled && !autoAdvance) DrawStageResults();
    return false;
}

// A line per category the stage records and the mode keeps, this play's
// value beside its title, a new place marked in front.
void StagePlayScene::DrawStageResults() {
    std::vector<std::string> lines;
    std::vector<bool> marked;
    for (size_t category = 0; category < kRankingCategories; ++category) {
        if (!CategoryShown(category, rules.modeGroup, play.stage, rules.testPlay)) continue;
        lines.push_back(MessageText(kFirstCategoryText + category) + " " +
                        CategoryValue(category, clear.scores[category]));
        marked.push_back(clear.places[category] != kNoPlace);
    }
    if (lines.empty()) return;
    DrawTextBox(BackBuffer(), kResultsX, kResultsY, lines);
    for (size_t line = 0; line < lines.size(); ++line)
        if (marked[line])
            DrawAccessory(BackBuffer(), kResultsX, kResultsY + kMenuRow * static_cast<int>(line), accessory::kNewPlaceMark);
}

void StagePlayScene::AskRegistrationName(std::string& name) { AskForName(name); }

void StagePlayScene::RegisterRanking() {
    if (!rules.rankingEnabled || !clear.rankAvailable || clear.rankRegistered) return;
    cProgress& progress = play.progress;
    const int32_t mode = std::clamp(Options().RankingMode, 0, kMaxRankingMode);
    std::string name;
    if (AsksForName(mode)) {
        name = progress.PlayerName;
        AskRegistrationName(name);
        name = RankingName(name);
        progress.PlayerName = name;
    } else {
        name = RankingName(Options().FixedName);
    }
    PlaySystemSound(kSoundRegistered);
    for (size_t category = 0; category < kRankingCategories && category < ranking.Categories.size(); ++category)
        if (clear.places[category] != kNoPlace) ranking.Categories[category].Insert(name, clear.scores[category]);
    // A ranking that cannot be written is not worth a box.
    SaveRanking(ranking, rules.modeGroup, progress);
    clear.rankRegistered = true;
    clear.showingRanking = true;
    // A button down as the ranking opens is not a press of its own.
    categoryPresses_ = ButtonPresses();
    categoryPresses_.Take(Pad().buttons);
    NextCategory(progress, rules.modeGroup, 0);
}

// The rankings after a registration, the new place marked; button 4 shows
// the next kept category, the decide key closes them. The key that opened
// them is not a press of its own (menu one-shot).
bool StagePlayScene::RankingFrame() {
    cProgress& progress = play.progress;
    if (App().closing) {
        RequestProgramClose();
        clear.showingRanking = false;
        return true;
    }
    const cPad& pad = Pad();
    if (pad.buttons & kButtonDecide) {
        PlaySystemSound(kSoundChosen);
        clear.showingRanking = false;
        return true;
    }
    const bool severalKept = KeptCategoryCount(rules.modeGroup) >= 2;
    if ((categoryPresses_.Take(pad.buttons) & kButtonNextCategory) && severalKept) {
        PlaySystemSound(kSoundNextCategory);
        NextCategory(progress, rules.modeGroup, 1);
    }
    DrawRankingShown();
    return false;
}

void StagePlayScene::DrawRankingShown() {
    DrawStage();
    const int category = std::clamp(play.progress.RankingCategory, 0, static_cast<int>(kRankingCategories) - 1);
    DrawRanking(BackBuffer(), kRankingX, kRankingY, category, ranking, clear.places[static_cast<size_t>(category)],
                KeptCategoryCount(rules.modeGroup) >= 2, false);
}

int StagePlayScene::NextScene() {
    cProgress& progress = play.progress;
    if (play.stage.StoreStatusOnClear != 0) StoreCarried(progress, 0, CarriedStatusOf(play));
    ClearContext context;
    context.playMode = rules.playMode;
    context.modeGroup = rules.modeGroup;
    context.testPlay = rules.testPlay;
    context.nextStageNumber = play.clearOrder.nextStageNumber;
    context.nextStagePath = play.clearOrder.nextStagePath;
    const ClearResult result = DecideAfterClear(progress, context);
    // The attempts of one stage are no replays of the next.
    if (result.nextInSequence) Recordings().Empty();
    if (result.challengeSaveFailed) {
        PlaySystemSound(kSoundRefused);
        ErrorBoxf(Utf8ToCp932("%s に保存できませんでした！").c_str(), kChallengeFileName);
    }
    return static_cast<int>(result.next);
}

void StagePlayScene::Leaving() {
    cGame& game = Game();
    game.frameRate = 60;
    if (game.nextScene != SCENE_STAGE) return;
    // A free stage (and a test play) starts over from its file, as chosen.
    cProgress& progress = play.progress;
    if (rules.testPlay || (rules.playMode == kFreePlayMode && progress.InSequence == 0)) {
        progress.InSequence = 0;
        const FreeStageStart start{.resolveRevision = false,
                                   .testPlay = rules.testPlay,
                                   .keepTestPlayFlows = KeepTestPlayFlows()};
        if (!StartFreeStage(progress, CurrentStageFile(), start)) RequestProgramClose();
    }
    // The scene is entered again on its next frame.
    state = -1;
}

}  // namespace qm
