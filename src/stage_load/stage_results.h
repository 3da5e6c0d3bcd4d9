// What a stage clear does to the game in progress: the totals, the extra
// lives the score earns, the places the clear takes in the rankings, and
// the scene that follows, which also moves the game along a numbered
// stage sequence and records cleared stages and challenges.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "progress/progress.h"
#include "progress/ranking.h"
#include "stage_model/stage.h"

namespace qm {

// The stage's end values the totals take.
struct ClearValues {
    int32_t remainingTime = 0;  // in the time limit's units; not counted without a limit
    bool noTimeLimit = false;
    int32_t playTime = 0;  // hundredths of a second
    int32_t heroHp = 0;
    int32_t heroSp = 0;
};

// Adds the stage's score and values to the totals. The extra lives the
// score earns, each time the total passes a multiple of the project's
// step, are returned and not yet given (the stage shows each one); none
// with unlimited lives or without the project's rule.
int AddClearTotals(cProgress& progress, const ClearValues& values);

// How many multiples of `step` lie between two totals (0 for a step of 0),
// worked out in 64 bits.
int64_t ScoreStepsPassed(int64_t oldTotal, int64_t newTotal, int32_t step);

// One extra life, up to 99 spare lives.
void GiveExtraLife(cProgress& progress);

inline constexpr int kNoPlace = -1;
using RankScores = std::array<int32_t, kRankingCategories>;
using RankPlaces = std::array<int, kRankingCategories>;

// This play's values in the five categories: the totals.
RankScores ClearScores(const cProgress& progress);

// The place each category's value takes in `ranking`, for the categories
// both the mode group keeps and the stage records.
RankPlaces FindRankPlaces(const cRanking& ranking, const RankScores& scores, size_t modeGroup, const cEdStage& stage);
bool AnyPlace(const RankPlaces& places);
// The categories a stage's results show: those the stage records and the
// mode group keeps; in a test play every one the stage records.
bool CategoryShown(size_t category, size_t modeGroup, const cEdStage& stage, bool testPlay);

// The file that continues the stage's sequence with `nextNumber`: the
// stage-clear command's file when it named one, else the sequence's base
// with the number ("data\stg4\c01." and 2 give "data\stg4\c01-2.stg4").
std::string NextSequenceFile(const cProgress& progress, int32_t nextNumber, const std::string& nextStagePath);
// Whether a clear continues the sequence: it is one, a next number was
// set, and the next file exists.
bool SequenceContinues(const cProgress& progress, int32_t nextNumber, const std::string& nextStagePath);

// What the scene after a clear is decided from.
struct ClearContext {
    int playMode = 0;  // the title code: 0, 1 story, 2 challenge, 3 free play, 4 replay
    size_t modeGroup = 0;
    bool testPlay = false;
    int32_t nextStageNumber = 0;  // set by the stage-clear command; 0: none
    std::string nextStagePath;    // the command's file, without its extension; empty: none
};

// What follows the clear.
enum class AfterClear {
    kTitle = 0,
    kWorldMap = 1,
    kChallengeSelection = 3,
    kStage = 4,
};
struct ClearResult {
    AfterClear next = AfterClear::kTitle;
    bool challengeSaveFailed = false;  // the challenge file could not be written
    bool nextInSequence = false;       // the sequence's next stage was loaded
};

// Decides the scene after a clear and applies the clear to the game: the
// next stage of a sequence loaded (its number made current); a story
// point's clear flag, best score and clear action; a challenge's result
// and the challenge file; a free stage played again.
ClearResult DecideAfterClear(cProgress& progress, const ClearContext& context);

}  // namespace qm
