// What the scenes and the stage do to the game in progress between stages:
// new games, the stage being played, retries, best scores, laps and the
// ranking category shown. Each works on the record it is given, with the
// running game's project settings and world map.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "progress/progress.h"

namespace qm {

// Everything back to a game nobody has played: one empty carried hero,
// flags (flag 0 set) and variables zero, no stage or challenge results,
// the first challenge open, no save slot, the ranking name "aaa".
void ResetProgress(cProgress& progress);

// A new story: reset, the hero on the map's start cell, the story's lives
// with the one in play taken off.
void StartNewGame(cProgress& progress);

// The lives of a free stage (free play and test play).
void SetFreeStageLives(cProgress& progress, bool testPlay);
// The lives a challenge starts with.
void SetChallengeLives(cProgress& progress);

// The stage about to be played: its entry variable setting and the names
// its best score and rankings are kept under. "data\stg4\c01-1.stg4" starts
// the sequence "data\stg4\c01."; a name without "-1" is cut after its last
// ".".
void SetCurrentStage(cProgress& progress, std::string_view stageFile, int32_t varOn, int32_t varNumber,
                     int32_t varValue);

// `base` with the entry variable setting appended ("c01." with variable 5
// set to 2 gives "c01_c005_2."), as the best score and the story rankings
// keep a stage entered with a variable setting apart.
std::string WithVariableSetting(std::string_view base, int32_t varNumber, int32_t varValue);

// Entering a stage from the world map: the lives the stage starts with.
void SetLivesForMapEntry(cProgress& progress);

// The stage scene begins (not after another stage): the stage's entry
// variable is set unless a replay is playing, the spare lives are those of
// the entry, every score and total starts at 0 and the hero at the stage's
// own start. Loading the rankings and taking the life in play are the
// stage's.
void EnterStageScene(cProgress& progress, bool replaying, bool testPlay);

// At every stage start: what a retry goes back to.
void TakeSnapshot(cProgress& progress);
// Back to the stage start: all of it for a retry; otherwise (leaving the
// stage, or after a miss) the total score, and the variables only when the
// mode resets them on leaving.
void Restore(cProgress& progress, bool retry, size_t modeGroup, bool testPlay);

// The score of a cleared story stage, kept as the best of its record key.
void RecordBestScore(cProgress& progress, int32_t score);
// The best-score total of the stages that have a point on the world map.
void RecomputeBestTotal(cProgress& progress);

// A new lap: the flags cleared and the hero back on the map's start cell.
void NextLap(cProgress& progress);

// Moves the ranking category shown `steps` kept categories on (back for a
// negative count); 0 moves forward onto a kept category. Nothing when the
// mode group keeps none.
void NextCategory(cProgress& progress, size_t modeGroup, int steps);

// The number of ranking categories mode group `modeGroup` keeps.
int KeptCategoryCount(size_t modeGroup);

}  // namespace qm
