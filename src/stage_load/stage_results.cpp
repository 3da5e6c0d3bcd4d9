/*
 * Applies a stage clear to the game in progress. AddClearTotals folds the stage's values into
 * 32-bit totals that stop at the ends of their range, and returns how many extra lives the score
 * earned; the caller grants them one by one through GiveExtraLife. ClearScores, FindRankPlaces and
 * CategoryShown choose the ranking categories from the project's per-mode settings and the stage's
 * own RankingCategories. DecideAfterClear first tries to load the next stage of a numbered
 * sequence through LoadStageFile, which replaces Stage(). Otherwise it updates story flags,
 * challenge records or free-play state by play mode and picks the next scene.
 */
#include "stage_load/stage_results.h"

#include <algorithm>
#include <limits>

#include "data/project_paths.h"
#include "data/project_settings.h"
#include "data/stage_file.h"
#include "progress/progress_files.h"
#include "progress/progress_rules.h"
#include "stage_load/stage_load.h"
#include "stage_model/world_map_load.h"

namespace qm {

namespace {
// The ceiling GiveExtraLife keeps on spare lives, while the next constant caps how many lives one
// clear can return.
constexpr int32_t kMostSpareLives = 99;
constexpr int kMostExtraLives = 99;

// Totals that would pass the 32-bit range stay at its end.
int32_t SaturatingAdd(int32_t total, int32_t value) {
    // Widening to 64 bits keeps the sum exact before clamping: 2147483600 plus 100 gives
    // 2147483700, which becomes 2147483647 instead of wrapping negative.
    const int64_t sum = int64_t{total} + value;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A category is kept only when the project has settings for this mode group and that group's flag
// for the category is nonzero; a missing group or a shorter flag list means not kept.
bool KeptByMode(size_t category, size_t modeGroup) {
    const auto& settings = ProjectSettings().RankingSettings;
    if (modeGroup >= settings.size()) return false;
    const auto& categories = settings[modeGroup].Categories;
    return category < categories.size() && categories[category] != 0;
}

// The same test against the stage's own flags: any category past the end of the stage's list
// counts as not recorded.
bool RecordedByStage(size_t category, const cEdStage& stage) {
    return category < stage.RankingCategories.size() && stage.RankingCategories[category] != 0;
}

// The clear action of the point variant being played; "nothing" when the
// map no longer has it.
int32_t PlayedClearAction(const cProgress& progress) {
    // A negative or too-large point or variant index gives kWorldClearNothing, so DecideAfterClear
    // falls to its default branch and returns to the world map.
    const cEdWorldMap& map = WorldMap();
    if (progress.CurrentPoint < 0 || static_cast<size_t>(progress.CurrentPoint) >= map.Points.size())
        return kWorldClearNothing;
    const auto& variants = map.Points[static_cast<size_t>(progress.CurrentPoint)].Variants;
    if (progress.currentVariant < 0 || static_cast<size_t>(progress.currentVariant) >= variants.size())
        return kWorldClearNothing;
    return variants[static_cast<size_t>(progress.currentVariant)].ClearAction;
}

// The next file of the sequence as a name to look for, and where the name
// came from: a stage's command is a data file's.
PathSource SourceOfNext(const std::string& nextStagePath) {
    // An empty path means the name is built by the program from the sequence base; a non-empty one
    // was named by the stage-clear command.
    return nextStagePath.empty() ? PathSource::Program : PathSource::DataFile;
}

// Loads the sequence's next stage; false when there is none or it cannot
// be loaded (the loader reports what it found wrong).
bool LoadNextInSequence(cProgress& progress, const ClearContext& context) {
    // Existence is checked first, so a missing next file returns false without a report. The
    // newest revision is loaded, and the stage number changes only after the load succeeds.
    if (!SequenceContinues(progress, context.nextStageNumber, context.nextStagePath)) return false;
    const std::string name = NextSequenceFile(progress, context.nextStageNumber, context.nextStagePath);
    if (!LoadStageFile(name, true, SourceOfNext(context.nextStagePath), KeepTestPlayFlows(), nullptr, nullptr))
        return false;
    progress.StageNumber = context.nextStageNumber;
    return true;
}
}  // namespace

// Truncating division counts the multiples reached: with step 1000, old 1900 and new 3100 give 3 -
// 1 = 2 steps.
int64_t ScoreStepsPassed(int64_t oldTotal, int64_t newTotal, int32_t step) {
    if (step == 0) return 0;
    return newTotal / step - oldTotal / step;
}

// oldTotal is taken before the add, so the score steps compare the total before and after this
// stage. Remaining time is skipped when there is no time limit.
int AddClearTotals(cProgress& progress, const ClearValues& values) {
    const cProjectSettings& settings = ProjectSettings();
    const int32_t oldTotal = progress.TotalScore;
    progress.TotalScore = SaturatingAdd(progress.TotalScore, progress.StageScore);
    if (!values.noTimeLimit) progress.TimeTotal = SaturatingAdd(progress.TimeTotal, values.remainingTime);
    progress.ClearTimeTotal = SaturatingAdd(progress.ClearTimeTotal, values.playTime);
    progress.HpTotal = SaturatingAdd(progress.HpTotal, values.heroHp);
    progress.SpTotal = SaturatingAdd(progress.SpTotal, values.heroSp);
    // The totals are already added by this point, so they grow even when no lives can be earned. A
    // step of 0 also yields 0 below, and a score that went down yields 0 through the clamp.
    if (progress.SpareLives == kUnlimitedLives || settings.ExtraLifeByScore == 0) return 0;
    const int64_t steps = ScoreStepsPassed(oldTotal, progress.TotalScore, settings.ExtraLifeScoreStep);
    return static_cast<int>(std::clamp<int64_t>(steps, 0, kMostExtraLives));
}

// Below 99 it adds one; at 99 or above, calls change nothing.
void GiveExtraLife(cProgress& progress) {
    if (progress.SpareLives < kMostSpareLives) ++progress.SpareLives;
}

// The order must match the category numbers that FindRankPlaces and CategoryShown index with.
RankScores ClearScores(const cProgress& progress) {
    return {progress.TotalScore, progress.TimeTotal, progress.ClearTimeTotal, progress.HpTotal, progress.SpTotal};
}

// Every place starts as kNoPlace. A category gets a place only if it is within both
// kRankingCategories and the ranking's own list, and both the mode group and the stage keep it.
RankPlaces FindRankPlaces(const cRanking& ranking, const RankScores& scores, size_t modeGroup, const cEdStage& stage) {
    RankPlaces places;
    places.fill(kNoPlace);
    for (size_t category = 0; category < kRankingCategories && category < ranking.Categories.size(); ++category)
        if (KeptByMode(category, modeGroup) && RecordedByStage(category, stage))
            places[category] = ranking.Categories[category].FindPlace(scores[category]);
    return places;
}

// True when at least one category holds a place other than kNoPlace.
bool AnyPlace(const RankPlaces& places) {
    return std::any_of(places.begin(), places.end(), [](int place) { return place != kNoPlace; });
}

// In a test play the mode group's settings are ignored, so every category the stage records is
// shown.
bool CategoryShown(size_t category, size_t modeGroup, const cEdStage& stage, bool testPlay) {
    return RecordedByStage(category, stage) && (testPlay || KeptByMode(category, modeGroup));
}

// A command path only gets the extension appended. A base without a trailing dot, such as "c05"
// with 3, gives "c05-3" followed by the extension.
std::string NextSequenceFile(const cProgress& progress, int32_t nextNumber, const std::string& nextStagePath) {
    const std::string extension = std::string(".") + extensions::kStage;
    if (!nextStagePath.empty()) return nextStagePath + extension;
    std::string base = progress.StageBase;
    if (!base.empty() && base.back() == '.') base.pop_back();
    return base + "-" + std::to_string(nextNumber) + extension;
}

// Outside a sequence, or with next number 0, this returns false without looking for any file.
bool SequenceContinues(const cProgress& progress, int32_t nextNumber, const std::string& nextStagePath) {
    if (progress.InSequence == 0 || nextNumber == 0) return false;
    return ResolveStageFile(NextSequenceFile(progress, nextNumber, nextStagePath), SourceOfNext(nextStagePath))
        .has_value();
}

// Tries the sequence first and returns at once when its next stage loads. Otherwise it branches on
// playMode, and every branch except the sequence ends with the played stage's number current
// again.
ClearResult DecideAfterClear(cProgress& progress, const ClearContext& context) {
    ClearResult result;
    // The number of the stage played stays unless the sequence goes on.
    const int32_t stageNumber = progress.StageNumber;
    // Sequences run for modes 0 to 3, except free play started as a test play; mode 4 (replay) and
    // any other value never load a next stage.
    const bool freePlay = context.playMode == 3;
    const bool sequenceMode = context.playMode >= 0 && context.playMode <= 3 && !(freePlay && context.testPlay);
    if (sequenceMode && LoadNextInSequence(progress, context)) {
        result.next = AfterClear::kStage;
        result.nextInSequence = true;
        return result;
    }
    switch (context.playMode) {
        case 0:
        case 1:
            // The point is cleared.
            if (progress.WorldNumber >= 0 && static_cast<size_t>(progress.WorldNumber) < progress.Flags.size())
                progress.Flags[static_cast<size_t>(progress.WorldNumber)] = 1;
            // The best score is recorded even when WorldNumber is out of range and the flag above
            // was skipped.
            RecordBestScore(progress, progress.TotalScore);
            // Only the next-lap action calls NextLap. To-title skips the map, and nothing or any
            // unknown action goes back to the map.
            switch (PlayedClearAction(progress)) {
                case kWorldClearNextLap:
                    NextLap(progress);
                    result.next = AfterClear::kWorldMap;
                    break;
                case kWorldClearToTitle: result.next = AfterClear::kTitle; break;
                default: result.next = AfterClear::kWorldMap; break;
            }
            break;
        case 2: {
            // Challenge records start at world 1, so world 1 is record 0. An out-of-range world
            // skips the record but still opens challenges and saves.
            const int32_t index = progress.WorldNumber - 1;
            if (index >= 0 && static_cast<size_t>(index) < progress.ChallengeRecords.size()) {
                cChallengeRecord& record = progress.ChallengeRecords[static_cast<size_t>(index)];
                record.Cleared = 1;
                // Only an improvement adds to BestScoreTotal, and only the difference: an old best
                // of 500 and a new total of 800 add 300.
                if (progress.TotalScore > record.BestScore) {
                    progress.BestScoreTotal = SaturatingAdd(progress.BestScoreTotal, progress.TotalScore - record.BestScore);
                    record.BestScore = progress.TotalScore;
                }
            }
            // Clearing the highest open challenge opens the next, capped by the project's count or
            // 1 if that is lower. With 5 challenges, clearing world 5 leaves 5 open.
            if (progress.WorldNumber >= progress.ChallengesOpen)
                progress.ChallengesOpen = std::min(progress.WorldNumber + 1, std::max(1, ProjectSettings().ChallengeCount));
            // A failed save is only flagged in the result; the challenge selection still follows.
            result.challengeSaveFailed = !SaveChallengeFile(progress);
            result.next = AfterClear::kChallengeSelection;
            break;
        }
        case 3:
            // Free play outside a sequence, or as a test play, replays the same stage; a sequence
            // that ends here goes to the title.
            if (progress.InSequence == 0 || context.testPlay) {
                // A start place set by the stage-clear command is dropped:
                // the same stage starts again as it begins.
                progress.HeroStartSet = 0;
                result.next = AfterClear::kStage;
            } else {
                result.next = AfterClear::kTitle;
            }
            break;
        default:
            // Replays and unknown modes restore the progress through Restore and start the stage
            // again.
            Restore(progress, true, context.modeGroup, context.testPlay);
            result.next = AfterClear::kStage;
            break;
    }
    // Puts back the number read at the start, so whatever the calls above did to it, the played
    // stage's number is current.
    progress.StageNumber = stageNumber;
    return result;
}

}  // namespace qm
