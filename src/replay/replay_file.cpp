/*
 * Reads and writes a replay file as one record holding a stage, a recording and a snapshot of the
 * game in progress, each in a one-element array. Reading first checks the version. For files new
 * enough to carry the stage's closing word, it reads a copy as stored to check that word, and then
 * reads the record itself from `in`. A result is accepted only when the read is undamaged and at
 * least one frame is recorded. DefaultReplayName builds the proposed save path from the stage
 * name, the world numbers and the time, and numbers it when the name is taken.
 */
#include "replay/replay_file.h"

#include <cstdio>

#include "data/field_table.h"
#include "data/game_path.h"
#include "data/game_path_text.h"
#include "data/record_stream.h"
#include "data/version_state.h"

namespace qm {

namespace {
// Snapshots of the game in progress came with this version.
constexpr uint32_t kSnapshotVersion = 173;
// Numbers (2) to (999) are tried, and the search stops at (999).
constexpr int kMostNameNumbers = 999;

bool Exists(const std::string& cp932Name) {
    // Resolved the same way as the returned path, so the check looks where the file would be
    // saved.
    std::optional<std::filesystem::path> path = ResolveGamePath(cp932Name, PathSource::Program);
    std::error_code error;
    return path && std::filesystem::exists(*path, error);
}
}  // namespace

const Layout& cReplayFile::GetLayout() const {
    using R = cReplayFile;
    static const Layout layout{{
                                   RecordArray<&R::stage>("stage"),
                                   RecordArray<&R::replay>("replay"),
                                   RecordArray<&R::snapshot>("snapshot", kSnapshotVersion),
                               },
                               true};
    return layout;
}

std::string ReplayExtension() { return "rpl4_" + std::to_string(CurrentVersion); }

bool SaveReplay(const std::filesystem::path& path, const cEdStage& stage, const cReplay& replay,
                const cProgress& snapshot) {
    cReplayFile file;
    file.stage[0] = stage;
    file.replay[0] = replay;
    file.snapshot[0] = snapshot;
    return file.Save(path);
}

std::unique_ptr<cReplayFile> ReadReplayFile(const std::filesystem::path& path, std::string& why) {
    std::optional<RecordReader> in = OpenForRead(path);
    if (!in) {
        why = FileTooNew() ? "newer than this program" : "cannot be read";
        return nullptr;
    }
    return ReadReplay(*in, why);
}

std::unique_ptr<cReplayFile> ReadReplay(RecordReader& in, std::string& why) {
    if (in.FileVersion() > CurrentVersion) {
        why = "newer than this program";
        return nullptr;
    }
    // The stage's closing word as the file holds it (a read for play puts
    // the right one in its place).
    if (in.FileVersion() >= kStageTrailerVersion) {
        // The check reads from a copy of the reader, and `in` is then read on its own below.
        RecordReader storedIn = in;
        cReplayFile stored;
        stored.ReadAsStored(storedIn);
        // Damage found in this read is left to the full read below, which reports it.
        if (!storedIn.Damaged() && stored.stage[0].Trailer != kStageTrailer) {
            why = "the stage does not end with its closing word";
            return nullptr;
        }
    }
    // A fresh record: nothing of a replay read before stays in it.
    auto file = std::make_unique<cReplayFile>();
    file->Read(in);
    if (in.Damaged()) {
        why = in.DamageReason();
        return nullptr;
    }
    // Frames sums the direction runs, so a recording with no runs is refused here.
    if (file->replay[0].Frames() <= 0) {
        why = "no frame is recorded";
        return nullptr;
    }
    return file;
}

std::filesystem::path DefaultReplayName(std::string_view stageFile, int32_t worldNumber, int32_t stageNumber,
                                        const SaveTime& now) {
    if (stageFile.empty()) return {};
    std::string name = FileNameOnly(stageFile);
    const size_t dot = name.rfind('.');
    // "c01-1.stg4" gives "c01-1", and a name without a dot is kept whole.
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    if (worldNumber != 0) {
        char numbers[40];
        // World 1, stage 2 appends "_c001_2", giving "c01-1_c001_2".
        std::snprintf(numbers, sizeof numbers, "_c%03d_%d", worldNumber, stageNumber);
        base += numbers;
    }
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "__%04d__%02d_%02d__%02d_%02d", now.year, now.month, now.day, now.hour,
                  now.minute);
    const std::string folder = "user_data\\rpl4\\";
    const std::string extension = "." + ReplayExtension();
    std::string candidate = folder + base + stamp + extension;
    // A taken name moves on to " (2)", then " (3)", and each is checked in turn.
    for (int number = 2; Exists(candidate) && number <= kMostNameNumbers; ++number)
        candidate = folder + base + stamp + " (" + std::to_string(number) + ")" + extension;
    std::optional<std::filesystem::path> path = ResolveGamePath(candidate, PathSource::Program);
    // An empty path when the game path cannot be resolved.
    return path ? std::filesystem::absolute(*path) : std::filesystem::path();
}

}  // namespace qm
