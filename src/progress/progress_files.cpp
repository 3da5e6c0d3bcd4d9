/*
 * Reads and writes the story save slots, the challenge file and the per-stage ranking files. These
 * are named as game paths under user_data and resolved against the program's folder. Every read
 * goes through LoadWhole into a scratch record, and the caller's record or ranking is replaced
 * only when the read succeeds. Every progress write runs Normalise on the caller's record first.
 * Slot numbers 0 to 98 map to Story01 to Story99.
 */
#include "progress/progress_files.h"

#include <cstdio>

#include "data/game_path.h"
#include "data/game_path_text.h"
#include "data/project_settings.h"
#include "data/record_stream.h"
#include "progress/progress_rules.h"

namespace qm {

const char* const kChallengeFileName = "user_data\\challenge\\Challenge.dat";

namespace {
// An empty result means the path could not be resolved, and every caller treats that as a failed
// read or write.
std::optional<std::filesystem::path> FileOf(const std::string& gamePath) {
    return ResolveGamePath(gamePath, PathSource::Program);
}

// The user's files are read whole: one that ends early (cut short by a
// copy or a full disk) would otherwise read its missing values as zeros and
// pass for a good save.
bool LoadWhole(cRecord& record, const std::optional<std::filesystem::path>& file) {
    if (!file) return false;
    std::optional<RecordReader> in = OpenForRead(*file);
    if (!in) return false;
    record.Read(*in);
    // A read counts only if the stream is neither damaged nor read past its end.
    return !in->Damaged() && !in->ReadPastEnd();
}

// Reads `gamePath` into a copy of `progress`, so that fields an older file
// lacks keep their values and a failed read changes nothing.
bool LoadProgressFile(cProgress& progress, const std::string& gamePath, size_t modeGroup) {
    cProgress loaded = progress;
    if (!LoadWhole(loaded, FileOf(gamePath))) return false;
    const cProjectSettings& settings = ProjectSettings();
    // The running game's settings decide unlimited lives. If the mode has them now, both counts
    // become unlimited whatever the file held. Otherwise a save made while lives were unlimited
    // gets the mode's configured count: SpareLives 999999 with a setting of 3 becomes 3.
    if (settings.InfiniteLivesPerMode[modeGroup] != 0) {
        loaded.LivesAtEntry = loaded.SpareLives = kUnlimitedLives;
    } else if (loaded.SpareLives == kUnlimitedLives) {
        loaded.SpareLives = settings.LivesPerMode[modeGroup];
    }
    progress = std::move(loaded);
    return true;
}

bool SaveProgressFile(cProgress& progress, const std::string& gamePath) {
    // Normalises the caller's record itself, not a copy, so the record in memory matches what was
    // written.
    progress.Normalise();
    const std::optional<std::filesystem::path> file = FileOf(gamePath);
    return file && progress.Save(*file);
}
}  // namespace

std::optional<std::string> SlotFileName(int slot) {
    if (slot < 0 || slot >= kSaveSlotCount) return std::nullopt;
    char name[40];
    // Slot 0 gives Story01.dat and slot 98 gives Story99.dat. The range check above keeps the
    // number within two digits.
    std::snprintf(name, sizeof name, "user_data\\story\\Story%02d.dat", slot + 1);
    return name;
}

SlotList ReadSlotList() {
    SlotList slots;
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        cProgress scratch;
        // Each slot gets a fresh record, so nothing from one file leaks into the next. Every slot
        // in this loop has a name. An unreadable slot stays at used = false.
        if (LoadWhole(scratch, FileOf(*SlotFileName(slot)))) slots[static_cast<size_t>(slot)] = {true, scratch.SavedTime()};
    }
    return slots;
}

bool SaveSlotFile(cProgress& progress, int slot, const SaveTime& now, SlotList& slots) {
    const std::optional<std::string> name = SlotFileName(slot);
    if (!name) return false;
    // The time is stamped before the write so the file carries it. It stays on the record even if
    // the write fails, but `slots` changes only after a successful write.
    progress.SetSavedTime(now);
    if (!SaveProgressFile(progress, *name)) return false;
    slots[static_cast<size_t>(slot)] = {true, now};
    return true;
}

bool LoadSlotFile(cProgress& progress, int slot) {
    const std::optional<std::string> name = SlotFileName(slot);
    return name && LoadProgressFile(progress, *name, kModeStory);
}

bool LoadChallengeFile(cProgress& progress) {
    if (LoadProgressFile(progress, kChallengeFileName, kModeChallenge)) return true;
    // After a failed read the record is reset and normalised, so ChallengeRecords holds one empty
    // result per challenge.
    ResetProgress(progress);
    progress.Normalise();
    return false;
}

bool SaveChallengeFile(cProgress& progress) { return SaveProgressFile(progress, kChallengeFileName); }

std::optional<std::string> RankingFileName(size_t modeGroup, const cProgress& progress) {
    static const char* const folders[] = {"user_data\\story\\", "user_data\\challenge\\", "user_data\\free\\"};
    if (modeGroup >= std::size(folders) || progress.StageBase.empty()) return std::nullopt;
    std::string name = FileNameOnly(progress.StageBase);
    // Only story rankings are split by entry variable setting. WithVariableSetting ends the name
    // with '.', so for example "w1_c005_2." becomes "w1_c005_2.rkg".
    if (modeGroup == kModeStory && progress.StageVarOn != 0)
        name = WithVariableSetting(name, progress.StageVarNumber, progress.StageVarValue);
    return folders[modeGroup] + name + "rkg";
}

void LoadRanking(cRanking& ranking, size_t modeGroup, const cProgress& progress) {
    const std::optional<std::string> name = RankingFileName(modeGroup, progress);
    cRanking loaded;
    // Reads into a fresh ranking and resets it on failure, so a partly read file never reaches
    // `ranking`.
    if (!name || !LoadWhole(loaded, FileOf(*name))) loaded.Reset();
    ranking = std::move(loaded);
}

bool SaveRanking(const cRanking& ranking, size_t modeGroup, const cProgress& progress) {
    const std::optional<std::string> name = RankingFileName(modeGroup, progress);
    // No name means no file, and the save reports false.
    const std::optional<std::filesystem::path> file = name ? FileOf(*name) : std::nullopt;
    return file && ranking.Save(*file);
}

}  // namespace qm
