// The files of the game in progress under "user_data": the story's 99 save
// slots, the challenge file and the rankings of each stage. Every file is
// outside input: one that is missing, too new, damaged or cut short reads
// as absent and leaves the record in memory as it was.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "progress/progress.h"
#include "progress/ranking.h"

namespace qm {

constexpr int kSaveSlotCount = 99;

// "user_data\story\StoryNN.dat" of slot 0-98 (NN = slot + 1); none for any
// other slot.
std::optional<std::string> SlotFileName(int slot);
extern const char* const kChallengeFileName;

struct SlotSummary {
    bool used = false;
    SaveTime savedAt;
};
using SlotList = std::array<SlotSummary, kSaveSlotCount>;

// Which slots hold a save that can be read, with their save times.
SlotList ReadSlotList();

// Stamps the record with `now`, writes it to the slot's file and marks the
// slot used in `slots`. The file is replaced only by a complete write.
bool SaveSlotFile(cProgress& progress, int slot, const SaveTime& now, SlotList& slots);
// Replaces the record by the slot's save; the story's unlimited lives
// setting of the running game wins over the saved lives.
bool LoadSlotFile(cProgress& progress, int slot);

// The challenge record, as the slot load. A file that cannot be read gives
// a fresh record with an empty result for every challenge (false).
bool LoadChallengeFile(cProgress& progress);
bool SaveChallengeFile(cProgress& progress);

// The ranking file of the current stage for mode group `modeGroup`; none
// for the groups that keep no rankings or a record without a stage.
std::optional<std::string> RankingFileName(size_t modeGroup, const cProgress& progress);
// Reads the stage's rankings; without a file (or one that cannot be read)
// they are empty.
void LoadRanking(cRanking& ranking, size_t modeGroup, const cProgress& progress);
// A failed write is not reported: the rankings are a nicety.
bool SaveRanking(const cRanking& ranking, size_t modeGroup, const cProgress& progress);

}  // namespace qm
