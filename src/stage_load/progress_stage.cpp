/*
 * Sets up the progress record for a free stage or a replay. StartFreeStage resets the record
 * before loading and names the first world and stage afterwards, while StartReplay loads first and
 * changes the recordings and the record only after that.
 */
#include "stage_load/progress_stage.h"

#include "progress/progress_rules.h"

namespace qm {

bool StartFreeStage(cProgress& progress, std::string_view stageFile, const FreeStageStart& start,
                    const LoadWaitPump& pump) {
    ResetProgress(progress);
    if (!LoadStageFile(stageFile, start.resolveRevision, PathSource::Program, start.keepTestPlayFlows, nullptr,
                       nullptr, pump))
        return false;
    progress.WorldNumber = progress.StageNumber = 1;
    SetFreeStageLives(progress, start.testPlay);
    SetCurrentStage(progress, stageFile, 0, 0, 0);
    return true;
}

bool StartReplay(cProgress& progress, StageRecordings& recordings, std::string_view replayFile,
                 const LoadWaitPump& pump) {
    std::unique_ptr<cReplayFile> file = LoadReplayFile(replayFile, pump);
    if (!file) return false;
    // No earlier attempt is kept, and the current replay is rewound to play from its start.
    recordings.previous.replay.Empty();
    recordings.current.replay = file->replay[0];
    recordings.current.replay.Rewind();
    recordings.current.snapshot = file->snapshot[0];
    progress = file->snapshot[0];
    return true;
}

}  // namespace qm
