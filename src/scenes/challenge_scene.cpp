/*
 * Runs the challenge selection as three handlers: fade in, select, fade out. DrawScreen draws the
 * whole list once into the off-screen surface screen_, and Present copies it to the back buffer
 * every frame, redrawing first only when the surface was lost; the cursor goes on the back buffer
 * after the copy. Moving the cursor makes the row's challenge the current stage and redraws.
 * Choosing one loads its first stage and hands over to the stage scene, keeping cursor and scroll
 * in Game() for the next Enter.
 */
#include "scenes/challenge_scene.h"

#include <algorithm>
#include <cstdio>

#include "data/cp932_text.h"
#include "data/project_paths.h"
#include "data/project_settings.h"
#include "data/stage_file.h"
#include "gfx/draw.h"
#include "gfx/images/fixed_surfaces.h"
#include "gfx/images/palette_animation.h"
#include "gfx/surface_ops.h"
#include "input/game_input.h"
#include "menus/menu_drawing.h"
#include "menus/progress_views.h"
#include "platform/text_encoding.h"
#include "progress/progress_rules.h"
#include "report/boxes.h"
#include "report/guarded.h"
#include "shell/app_state.h"
#include "shell/game.h"
#include "shell/menu_cursor.h"
#include "sound/sound_effects.h"
#include "sound/sound_requests.h"
#include "stage_load/stage_load.h"

namespace qm {

namespace {
constexpr int kListX = 32;
constexpr int kListY = 160;
constexpr int kRowsShown = 10;
constexpr int kRankingX = 292;
constexpr int kRankingY = 108;
constexpr uint16_t kButtonRankingShown = 4;
constexpr uint16_t kButtonRankingCategory = 8;

enum MenuSound : int { kSoundDecide = 1, kSoundCancel = 2, kSoundRefuse = 3, kSoundSwitch = 6 };
enum Text : int { kWorldText = 0, kHighScoreText = 3, kTotalScoreText = 4 };
}  // namespace

int ChallengeRows(const cProgress& progress) {
    const cProjectSettings& settings = ProjectSettings();
    // A project count of 0 still gives one row, and ChallengesOpen of 5 with a count of 3 gives 3.
    const int count = std::max(1, settings.ChallengeCount);
    return settings.AllChallengesOpen != 0 ? count : std::clamp(progress.ChallengesOpen, 1, count);
}

std::string ChallengeStageFile(int number) {
    char name[64];
    // At least two digits, so 3 gives "03"; the name is cut to 63 bytes when prefix and extension
    // are long.
    std::snprintf(name, sizeof name, "%s%02d-1.%s", paths::kChallengeStagePrefix, number, extensions::kStage);
    return name;
}

cChallengeScene::cChallengeScene() : cScene(SCENE_CHALLENGE) {
    handlers = {
        [this] { FadeIn(); },
        [this] { Selection(); },
        [this] { FadeOut(); },
    };
}

cChallengeScene::~cChallengeScene() { DDReleaseSurface(&screen_); }

void cChallengeScene::Enter() {
    RequestMusicOfKind(kMusicChallenge);
    if (!LoadSceneImages(fixed_loads::kChallengeSelection)) return;
    const cGame& game = Game();
    cMenuCursor& cursor = MenuCursor();
    cursor.Reset();
    rows_ = ChallengeRows(Progress());
    // Kept from the last visit: the list may have shrunk since.
    CursorFrame& frame = cursor.Current();
    // A saved row past the end of a list that has shrunk lands on the last row.
    frame.row = std::clamp(game.challengeCursor, 0, rows_ - 1);
    // The saved top is kept only if the cursor row stays among the ten shown: with 15 rows, a
    // saved cursor of 12 and a top of 0, the lowest allowed top is 3, so the cursor shows on the
    // tenth line.
    top_ = std::clamp(game.challengeTop, std::max(0, frame.row - kRowsShown + 1), frame.row);
    // No top past the last full page: with 4 rows, cursor 3 and top 2, the top becomes 0 because
    // max(0, 4 - 10) is 0.
    top_ = std::min(top_, std::max(0, rows_ - kRowsShown));
    frame.x = kListX;
    frame.y = kListY + kLargeRow * (frame.row - top_);
    MakeRowCurrent();
    // Without the off-screen surface there is nothing to present, so the scene asks to close.
    if (!DDCreateSurface(&screen_, 640, 480, false, false, DTMEMORYTYPE_VIDEO_RT, nullptr, false)) return RequestClose();
    DrawScreen();
}

void cChallengeScene::MakeRowCurrent() {
    cProgress& progress = Progress();
    SetCurrentStage(progress, ChallengeStageFile(MenuCursor().Current().row + 1), 0, 0, 0);
    // The ranking is reloaded only when the game has rankings switched on.
    if (Game().rankingEnabled == 0) return;
    LoadRanking(ranking_, kModeChallenge, progress);
    // Called with 0 here, where Selection passes 1 to move to the next category.
    NextCategory(progress, kModeChallenge, 0);
}

void cChallengeScene::DrawScreen() {
    const cProjectSettings& settings = ProjectSettings();
    const cProgress& progress = Progress();
    DDSURFACEDATA* screen = &screen_;
    DDFill(screen, 16);
    DrawFramedBox(screen, 1, 1, 638, 478);
    const std::string& title = GuardedAt(settings.TitleMenu, 2).Text;
    // Subtracting 16 per character centres the title on x 320 as if each large character were 32
    // pixels wide; the score line uses 8, half that.
    DrawLargeText(screen, 320 - 16 * static_cast<int>(CharacterCount(title)), 32, title);
    if (settings.ShowChallengeTotalScore != 0 && progress.BestScoreTotal > 0) {
        const std::string total = GuardedAt(settings.MessageTexts, kTotalScoreText) + std::to_string(progress.BestScoreTotal);
        DrawMenuText(screen, 320 - 8 * static_cast<int>(CharacterCount(total)), 88, total);
    }
    if (progress.RankingShown == 0 && settings.ShowChallengeHighScores != 0)
        DrawMenuText(screen, 32, 128, "         " + GuardedAt(settings.MessageTexts, kHighScoreText));
    // Fewer than kRowsShown rows once the list ends before the page does.
    const int visible = std::min(rows_ - top_, kRowsShown);
    for (int row = top_; row < top_ + visible; ++row) {
        const int y = kListY + kLargeRow * (row - top_);
        const std::string text = GuardedAt(settings.MessageTexts, kWorldText) + std::to_string(row + 1);
        const int length = static_cast<int>(CharacterCount(text));
        DrawLargeText(screen, 64, y, text);
        const bool known = static_cast<size_t>(row) < progress.ChallengeRecords.size();
        // A row past the recorded challenges draws as uncleared with a best score of 0.
        const cChallengeRecord record = known ? progress.ChallengeRecords[static_cast<size_t>(row)] : cChallengeRecord{};
        // The mark and the score sit after the label, moving right by kLargeRow per character of
        // it.
        if (record.Cleared != 0) DrawAccessory(screen, 64 + kLargeRow * length, y, accessory::kClearedMark);
        if (settings.ShowChallengeHighScores != 0)
            DrawLargeText(screen, kLargeRow * length + 192, y, std::to_string(record.BestScore));
    }
    if (progress.RankingShown != 0)
        DrawRanking(screen, kRankingX, kRankingY, progress.RankingCategory, ranking_, -1,
                    KeptCategoryCount(kModeChallenge) >= 2, App().english);
    // Marks the cached image valid so Present copies it without redrawing.
    screen_.bLost = false;
}

void cChallengeScene::Present() {
    if (screen_.bLost) DrawScreen();
    DDSURFACEDATA* back = BackBuffer();
    DDBlt(back, 0, 0, 640, 480, &screen_, 0, 0, false);
    AnimatePalette();
}

void cChallengeScene::FadeIn() {
    Present();
    cScene::FadeIn();
}

void cChallengeScene::FadeOut() {
    Present();
    cScene::FadeOut();
}

void cChallengeScene::Selection() {
    cPad& pad = Pad();
    cProgress& progress = Progress();
    cMenuCursor& cursor = MenuCursor();
    cursor.MoveList(pad, top_, kListY, kLargeRow, kListX, std::min(rows_ - top_, kRowsShown), rows_, true);
    PlayCursorClick(pad, kCursorHorizontal | kCursorVertical);
    // Any direction redraws the list and makes the row now under the cursor current, with its
    // ranking.
    if (pad.directions != 0) {
        MakeRowCurrent();
        DrawScreen();
    }
    // Only the ranking buttons go through presses_; Decide and Cancel are read straight from
    // pad.buttons.
    const uint16_t pressed = presses_.Take(pad.buttons);
    const bool rankingKept = GuardedAt(ProjectSettings().RankingSettings, kModeChallenge).Enabled != 0;
    // When several buttons are down in one frame, Decide wins over Cancel, and both over the
    // ranking buttons.
    if (pad.buttons & kButtonDecide) {
        Choose();
    } else if (pad.buttons & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        Leave(SCENE_TITLE);
    } else if (pressed & kButtonRankingShown) {
        if (rankingKept) {
            PlaySystemSound(kSoundSwitch);
            // Toggles the ranking view; without a kept challenge ranking the button only makes
            // sure it is hidden.
            progress.RankingShown = progress.RankingShown != 0 ? 0 : 1;
        } else {
            progress.RankingShown = 0;
        }
        DrawScreen();
    } else if ((pressed & kButtonRankingCategory) && rankingKept && KeptCategoryCount(kModeChallenge) >= 2) {
        PlaySystemSound(kSoundSwitch);
        NextCategory(progress, kModeChallenge, 1);
        DrawScreen();
    }
    Present();
    // Drawn after the copy, so the cursor never enters the cached screen_.
    DrawAccessory(BackBuffer(), cursor.Current().x, cursor.Current().y, accessory::kTitleCursor);
}

void cChallengeScene::Choose() {
    cProgress& progress = Progress();
    cGame& game = Game();
    const int row = MenuCursor().Current().row;
    const std::string name = ChallengeStageFile(row + 1);
    // A file that is there but cannot be loaded is reported by the loader.
    if (!ResolveStageFile(name, PathSource::Program)) {
        PlaySystemSound(kSoundRefuse);
        ErrorBoxf(Utf8ToCp932("ステージファイル %s が読み込めません！").c_str(), name.c_str());
        return;
    }
    if (!LoadStageFile(name, true, PathSource::Program, KeepTestPlayFlows(), nullptr, nullptr)) {
        PlaySystemSound(kSoundRefuse);
        return;
    }
    PlaySystemSound(kSoundDecide);
    // The stage file the loader settled on becomes current, with the world from the row and stage
    // 1.
    SetCurrentStage(progress, CurrentStageFile(), 0, 0, 0);
    progress.WorldNumber = row + 1;
    progress.StageNumber = 1;
    SetChallengeLives(progress);
    progress.InSequence = 1;
    // Read back by Enter on the next visit.
    game.challengeCursor = row;
    game.challengeTop = top_;
    Leave(SCENE_STAGE);
}

}  // namespace qm
