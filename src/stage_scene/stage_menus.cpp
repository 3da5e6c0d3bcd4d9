// The pause menu, the miss menu and the game-over banner of the stage scene.
#include "stage_scene/stage_menus.h"

#include <algorithm>

#include "data/project_settings.h"
#include "gfx/display.h"
#include "input/directions.h"
#include "input/game_input.h"
#include "menus/menu_drawing.h"
#include "menus/menu_support.h"
#include "platform/port.h"
#include "platform/virtual_keys.h"
#include "report/guarded.h"
#include "shell/menu_cursor.h"
#include "sound/sound_effects.h"
#include "stage_scene/stage_play_scene.h"

namespace qm {

namespace {
// Pause entry `code` shows MessageTexts[19 + code]. The miss menu shows texts 23 and 24.
constexpr size_t kFirstPauseText = 19;
constexpr size_t kMissRetryText = 23;
constexpr size_t kMissToMapText = 24;
constexpr int kMenuCentreX = 320;
constexpr int kMenuY = 272;
enum MenuSound : int { kSoundChosen = 1, kSoundCancelled = 2 };

// A flag or challenge record named by the record: out of range it holds
// nothing, as the checked access reports.
bool StageClearedBefore(const cProgress& progress) {
    // The flag is indexed by WorldNumber itself, while the challenge record below is indexed one
    // lower, at WorldNumber - 1.
    return GuardedAt(progress.Flags, progress.WorldNumber) != 0;
}
bool ChallengeClearedBefore(const cProgress& progress) {
    // An empty list returns false before the checked access, so it is never reported.
    if (progress.ChallengeRecords.empty()) return false;
    return GuardedAt(progress.ChallengeRecords, progress.WorldNumber - 1).Cleared != 0;
}

// A box of texts centred on the screen's middle at the menu row, with the
// cursor moved over its rows.
int MenuX(const std::vector<std::string>& texts) { return kMenuCentreX - TextBoxWidth(texts) / 2; }

// The box and the cursor movement both start at MenuX of the same texts, so the cursor stays on
// the box's rows.
void DrawMenu(const std::vector<std::string>& texts) {
    DrawTextBox(BackBuffer(), MenuX(texts), kMenuY, texts);
    const CursorFrame& cursor = MenuCursor().Current();
    DrawAccessory(BackBuffer(), cursor.x, cursor.y, accessory::kListCursor);
}

// The cursor over a one-column menu of `rows`, with its click.
void MoveMenuCursor(const std::vector<std::string>& texts) {
    cPad& pad = Pad();
    // The grid is one column of as many rows as there are texts, kMenuRow apart, starting at the
    // box's corner.
    MenuCursor().MoveGrid(pad, MenuX(texts), kMenuY, 0, kMenuRow, 1, static_cast<int>(texts.size()));
    PlayCursorClick(pad, kCursorVertical);
}
}  // namespace

// A missing message text gives an empty entry instead of a report. Only the retry and to-map
// entries change here. In story mode both need the stage's flag set and their own setting. In
// challenge mode retry needs its setting and a cleared record, and to-map stays off. In any other
// mode retry is always on and to-map off.
std::vector<cMenuText> PauseMenuEntries(const cProjectSettings& settings, const cProgress& progress, size_t modeGroup) {
    std::vector<cMenuText> entries;
    for (size_t code = 0; code < kPauseEntries; ++code)
        entries.emplace_back(1, code + kFirstPauseText < settings.MessageTexts.size()
                                    ? settings.MessageTexts[code + kFirstPauseText]
                                    : std::string());
    bool retry = false, toMap = false;
    switch (modeGroup) {
        case kModeStory: {
            const bool cleared = StageClearedBefore(progress);
            retry = settings.StoryRetryWhenCleared != 0 && cleared;
            toMap = settings.StoryMapWhenCleared != 0 && cleared;
            break;
        }
        case kModeChallenge:
            retry = settings.ChallengeRetryWhenCleared != 0 && ChallengeClearedBefore(progress);
            break;
        default: retry = true; break;
    }
    entries[kPauseRetry].Enabled = retry ? 1 : 0;
    entries[kPauseToMap].Enabled = toMap ? 1 : 0;
    return entries;
}

bool StagePlayScene::PauseKeyPressed() {
    const Port* port = ActivePort();
    return port && port->KeyDown(vk::kSpace);
}

bool StagePlayScene::RankingKeyPressed() {
    const Port* port = ActivePort();
    return port && port->KeyDown(vk::Function(3));
}

MenuChoice StagePlayScene::PauseMenuStep() {
    const std::vector<cMenuText> entries = PauseMenuEntries(ProjectSettings(), play.progress, rules.modeGroup);
    // Cursor row r stands for pause code codes[r]. With an entry disabled, the rows after it move
    // up and still map to their own codes.
    const std::vector<int> codes = EnabledCodes(entries);
    std::vector<std::string> texts;
    for (int code : codes) texts.push_back(entries[static_cast<size_t>(code)].Text);
    cMenuCursor& cursor = MenuCursor();
    if (subPhase == 0) {
        // The cursor starts on "continue".
        const auto found = std::find(codes.begin(), codes.end(), int{kPauseContinue});
        // When "continue" is disabled, the cursor starts on the first enabled row.
        cursor.Current().row = found == codes.end() ? 0 : static_cast<int32_t>(found - codes.begin());
        subPhase = 1;
    }
    MoveMenuCursor(texts);
    const cPad& pad = Pad();
    if (pad.buttons & kButtonDecide) {
        PlaySystemSound(kSoundChosen);
        // The row is clamped onto the enabled entries, so the decide key always picks one of the
        // listed codes.
        const int row = std::clamp(cursor.Current().row, 0, static_cast<int32_t>(codes.size()) - 1);
        switch (codes[static_cast<size_t>(row)]) {
            case kPauseQuit: return MenuChoice::kToTitle;
            // Every choice except quitting to the title sets holdDecide, and so does the cancel
            // below.
            case kPauseRetry: holdDecide = true; return MenuChoice::kRetry;
            case kPauseToMap: holdDecide = true; return MenuChoice::kToMap;
            default: holdDecide = true; return MenuChoice::kContinue;
        }
    }
    if (pad.buttons & kButtonCancel) {
        PlaySystemSound(kSoundCancelled);
        holdDecide = true;
        return MenuChoice::kContinue;
    }
    // The stage and the menu are drawn only on frames that return no choice.
    DrawStage();
    DrawMenu(texts);
    return MenuChoice::kNone;
}

MenuChoice StagePlayScene::MissMenuStep() {
    const std::vector<std::string>& messages = ProjectSettings().MessageTexts;
    const std::vector<std::string> texts = {GuardedAt(messages, kMissRetryText), GuardedAt(messages, kMissToMapText)};
    cMenuCursor& cursor = MenuCursor();
    if (subPhase == 0) {
        // The miss menu always opens on its first row, retry.
        cursor.Current().row = 0;
        subPhase = 1;
    }
    MoveMenuCursor(texts);
    // There is no cancel: a miss asks for a choice.
    if (Pad().buttons & kButtonDecide) {
        PlaySystemSound(kSoundChosen);
        // Row 0 retries. Any other row goes to the map.
        return cursor.Current().row == 0 ? MenuChoice::kRetry : MenuChoice::kToMap;
    }
    DrawStage();
    DrawMenu(texts);
    return MenuChoice::kNone;
}

bool StagePlayScene::GameOverStep() {
    if (Pad().buttons & kButtonDecide) {
        PlaySystemSound(kSoundChosen);
        return true;
    }
    // The stage is drawn under the game-over screen every frame, and the banner only when the
    // stage asks for it.
    DrawStage();
    if (play.stage.ShowGameOverBanner != 0) DrawGameOverBanner();
    return false;
}

}  // namespace qm
