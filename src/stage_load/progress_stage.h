// Starting a free stage (free play and test play): the game in progress
// begins afresh with the stage file as its only stage. Starting a replay:
// the game in progress is the one its recording began with.
#pragma once

#include <string_view>

#include "progress/progress.h"
#include "replay/recordings.h"
#include "stage_load/stage_load.h"

namespace qm {

struct FreeStageStart {
    bool resolveRevision = false;  // take the newest revision of the name
    bool testPlay = false;         // test play: unlimited lives
    bool keepTestPlayFlows = false;
};

// Resets the record, loads the stage (LoadStageFile, which reports its
// failures) and makes it the current stage with the free mode's lives.
// False, with the record reset, when the stage cannot be loaded.
bool StartFreeStage(cProgress& progress, std::string_view stageFile, const FreeStageStart& start,
                    const LoadWaitPump& pump = TakeThreadMessagesUntilQuit);

// Loads the replay file (LoadReplayFile, which reports its failures): its
// recording becomes the current attempt, with nothing before it, and the
// game in progress the one the recording began with. False, with both
// unchanged, when it cannot be loaded.
bool StartReplay(cProgress& progress, StageRecordings& recordings, std::string_view replayFile,
                 const LoadWaitPump& pump = TakeThreadMessagesUntilQuit);

}  // namespace qm
