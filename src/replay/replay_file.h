// A replay file ("user_data\rpl4\<name>.rpl4_877"): the version word, the
// stage record as a stage file holds it (its closing word included), the
// recording, and, from version 173 on, the game in progress as it was when
// the attempt began.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data/record.h"
#include "data/record_stream.h"
#include "progress/progress.h"
#include "replay/replay.h"
#include "stage_model/stage.h"

namespace qm {

class cReplayFile : public cRecord {
public:
    std::array<cEdStage, 1> stage;
    std::array<cReplay, 1> replay;
    std::array<cProgress, 1> snapshot;

    const Layout& GetLayout() const override;
};

// The replay extension, "rpl4_877".
std::string ReplayExtension();

// Writes the file whole or not at all; false when it cannot be written.
bool SaveReplay(const std::filesystem::path& path, const cEdStage& stage, const cReplay& replay,
                const cProgress& snapshot);

// Reads a replay file. Nothing, with `why` set, for a file that cannot be
// read, is too new, damaged or cut short, whose stage does not end with its
// closing word, or which records no frame.
std::unique_ptr<cReplayFile> ReadReplayFile(const std::filesystem::path& path, std::string& why);
// The same checks on a file already in memory, after its version word.
std::unique_ptr<cReplayFile> ReadReplay(RecordReader& in, std::string& why);

// The name the save dialog proposes for a replay of `stageFile` (a game
// path): under "user_data\rpl4\", the stage's name (with "_cNNN_S" for a
// stage that carries a world number), "__" and the local time, a number in
// parentheses when that name is taken. Empty for an empty stage name.
std::filesystem::path DefaultReplayName(std::string_view stageFile, int32_t worldNumber, int32_t stageNumber,
                                        const SaveTime& now);

}  // namespace qm
