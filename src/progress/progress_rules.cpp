/*
 * Holds the rules that move the game record through a run. They cover starting a game, setting
 * each mode's lives, naming the current stage and the key its best score is kept under, and
 * entering a stage. They also cover going back to the stage start, keeping best scores and their
 * total, starting the next lap, and stepping through ranking categories. TakeSnapshot fills
 * stageStart, and Restore reads it. Values come from ProjectSettings and WorldMap as they stand
 * when each function runs.
 */
#include "progress/progress_rules.h"

#include <cstdio>

#include "data/project_settings.h"
#include "report/guarded.h"
#include "stage_model/world_map_load.h"

namespace qm {

namespace {
const std::string kDefaultPlayerName = "aaa";

// The lives of mode group `group` at the start of a stage, and the spare
// lives besides the one in play.
void SetLivesOfMode(cProgress& progress, size_t group, bool unlimited) {
    const cProjectSettings& settings = ProjectSettings();
    if (unlimited || settings.InfiniteLivesPerMode[group] != 0) {
        progress.LivesAtEntry = progress.SpareLives = kUnlimitedLives;
        return;
    }
    progress.LivesAtEntry = settings.LivesPerMode[group];
    progress.SpareLives = progress.LivesAtEntry - 1;
}

bool IsKept(const cRankingSetting& setting, int32_t category) {
    // A negative category casts to a huge size_t and fails the size check, so it is never kept.
    return setting.Enabled != 0 && static_cast<size_t>(category) < setting.Categories.size() &&
           setting.Categories[static_cast<size_t>(category)] != 0;
}
}  // namespace

void ResetProgress(cProgress& progress) {
    // The stage-start copy is not part of the game; a retry still needs it.
    cProgress::StageStartCopy stageStart = std::move(progress.stageStart);
    // Replacing the record with a fresh one resets every stored field to the constructor's values.
    // Only stageStart is carried across, and the ranking name is then set.
    progress = cProgress();
    progress.stageStart = std::move(stageStart);
    progress.PlayerName = kDefaultPlayerName;
}

void StartNewGame(cProgress& progress) {
    ResetProgress(progress);
    // A new game starts at the map's start point with the story mode's lives.
    progress.MapX = WorldMap().StartX;
    progress.MapY = WorldMap().StartY;
    progress.Lap = 0;
    SetLivesOfMode(progress, kModeStory, false);
}

void SetFreeStageLives(cProgress& progress, bool testPlay) { SetLivesOfMode(progress, kModeFree, testPlay); }

void SetChallengeLives(cProgress& progress) { SetLivesOfMode(progress, kModeChallenge, false); }

// Any trailing '.' is dropped so the suffix supplies the only one. For example, "w1." or "w1" with
// variable 5 and value 2 both give "w1_c005_2.". The number is padded to three digits; the value
// is not padded, and a negative value keeps its sign.
std::string WithVariableSetting(std::string_view base, int32_t varNumber, int32_t varValue) {
    std::string name(base);
    if (!name.empty() && name.back() == '.') name.pop_back();
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, "_c%03d_%d.", varNumber, varValue);
    return name + suffix;
}

void SetCurrentStage(cProgress& progress, std::string_view stageFile, int32_t varOn, int32_t varNumber,
                     int32_t varValue) {
    progress.StageVarOn = varOn;
    progress.StageVarNumber = varNumber;
    progress.StageVarValue = varValue;
    // The world map keys its stage points the same way, so the best scores
    // kept here are found again from the map.
    const std::string_view stem = stageFile.substr(0, stageFile.rfind('.'));
    progress.InSequence = stem.find("-1") != std::string_view::npos ? 1 : 0;
    progress.StageBase = WorldKeyOf(stageFile);
    // Keying by variable setting gives the same stage, entered with different variable settings,
    // separate best scores.
    progress.RecordKey =
        varOn != 0 ? WithVariableSetting(progress.StageBase, varNumber, varValue) : progress.StageBase;
}

void SetLivesForMapEntry(cProgress& progress) {
    const cProjectSettings& settings = ProjectSettings();
    if (settings.InfiniteLivesPerMode[kModeStory] != 0)
        progress.LivesAtEntry = kUnlimitedLives;
    else
        progress.LivesAtEntry = settings.CarryOverLives != 0 ? progress.SpareLives + 1 : settings.LivesPerMode[kModeStory];
}

void EnterStageScene(cProgress& progress, bool replaying, bool testPlay) {
    // The variable number comes from the map or a save: checked like every
    // index into the variables.
    if (!replaying && progress.StageVarOn != 0)
        GuardedAt(progress.Variables, progress.StageVarNumber) = progress.StageVarValue;
    // Scores and all per-stage totals start from zero at every stage entry. Test play always
    // counts as stage 1.
    progress.SpareLives = progress.LivesAtEntry;
    progress.StageScore = progress.TotalScore = 0;
    progress.TimeTotal = progress.ClearTimeTotal = progress.HpTotal = progress.SpTotal = 0;
    progress.HeroStartSet = 0;
    if (testPlay) progress.StageNumber = 1;
}

void TakeSnapshot(cProgress& progress) {
    progress.stageStart.Variables = progress.Variables;
    progress.stageStart.SpareLives = progress.SpareLives;
    progress.stageStart.TotalScore = progress.TotalScore;
}

// The total score always goes back to the snapshot. Spare lives go back only on a retry. Variables
// go back on a retry, otherwise as the project's setting for test play or for the mode says. A
// mode group not listed resets them.
void Restore(cProgress& progress, bool retry, size_t modeGroup, bool testPlay) {
    const cProjectSettings& settings = ProjectSettings();
    const cProgress::StageStartCopy& start = progress.stageStart;
    progress.TotalScore = start.TotalScore;
    bool variables = retry;
    if (retry) {
        progress.SpareLives = start.SpareLives;
    } else if (testPlay) {
        variables = settings.TestResetVariablesOnLeave != 0;
    } else {
        switch (modeGroup) {
        case kModeStory: variables = settings.StoryResetVariablesOnLeave != 0; break;
        case kModeChallenge: variables = settings.ChallengeResetVariablesOnLeave != 0; break;
        case kModeFree: variables = settings.FreeResetVariablesOnLeave != 0; break;
        default: variables = true;
        }
    }
    // No copy before the first stage start: nothing to go back to.
    if (variables && !start.Variables.empty()) progress.Variables = start.Variables;
}

void RecordBestScore(cProgress& progress, int32_t score) {
    // Only the first record with the same key counts. For a best of 300, a score of 500 adds 200
    // to the total and becomes the best, while a score of 200 changes nothing. An unknown key
    // appends a record and adds the whole score.
    for (cStageRecord& record : progress.StageRecords) {
        if (record.RecordKey != progress.RecordKey) continue;
        if (score > record.BestScore) {
            progress.BestScoreTotal += score - record.BestScore;
            record.BestScore = score;
        }
        return;
    }
    cStageRecord& record = progress.StageRecords.emplace_back();
    record.StageVarOn = progress.StageVarOn;
    record.StageVarNumber = progress.StageVarNumber;
    record.StageVarValue = progress.StageVarValue;
    record.BestScore = score;
    record.StageBase = progress.StageBase;
    record.RecordKey = progress.RecordKey;
    progress.BestScoreTotal += score;
}

// Rebuilds the total from the records whose stage point still exists on the current map. Records
// of removed points stay stored but no longer count.
void RecomputeBestTotal(cProgress& progress) {
    const cEdWorldMap& map = WorldMap();
    progress.BestScoreTotal = 0;
    for (const cStageRecord& record : progress.StageRecords) {
        if (map.HasStagePoint(record.StageBase, record.StageVarOn, record.StageVarNumber, record.StageVarValue))
            progress.BestScoreTotal += record.BestScore;
    }
}

// Flags are cleared for the new lap except flag 0, which is set again. Variables, scores and stage
// records are kept.
void NextLap(cProgress& progress) {
    ++progress.Lap;
    std::fill(progress.Flags.begin(), progress.Flags.end(), 0);
    if (!progress.Flags.empty()) progress.Flags[0] = 1;
    progress.MapX = WorldMap().StartX;
    progress.MapY = WorldMap().StartY;
}

// Counts from 0 to kRankingCategoryCount - 1, so a setting with more category entries counts only
// those. An unknown mode group gives 0.
int KeptCategoryCount(size_t modeGroup) {
    const auto& settings = ProjectSettings().RankingSettings;
    if (modeGroup >= settings.size()) return 0;
    int kept = 0;
    for (int32_t category = 0; category < int32_t{kRankingCategoryCount}; ++category)
        kept += IsKept(settings[modeGroup], category) ? 1 : 0;
    return kept;
}

void NextCategory(cProgress& progress, size_t modeGroup, int steps) {
    // With no category kept, the loop inside `step` would never end, so nothing moves.
    if (KeptCategoryCount(modeGroup) == 0) return;
    const cRankingSetting& setting = ProjectSettings().RankingSettings[modeGroup];
    constexpr int32_t count = kRankingCategoryCount;
    const int32_t direction = steps < 0 ? -1 : 1;
    int32_t& category = progress.RankingCategory;
    auto step = [&] {
        do {
            // Adding count after the remainder keeps negatives in range. With 4 categories,
            // stepping back from 0 gives 3.
            category = ((category + direction) % count + count) % count;
        } while (!IsKept(setting, category));
    };
    // Zero steps only brings the category into range and moves forward to a kept one if the
    // current is not kept.
    if (steps == 0) {
        category = ((category % count) + count) % count;
        if (!IsKept(setting, category)) step();
        return;
    }
    // `i` moves toward `steps` by `direction`, so -2 takes two steps back.
    for (int i = 0; i != steps; i += direction) step();
}

}  // namespace qm
