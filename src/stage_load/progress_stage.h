// Starting a free stage (free play and test play): the game in progress
// begins afresh with the stage file as its only stage.
#pragma once

#include <string_view>

#include "progress/progress.h"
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

}  // namespace qm
