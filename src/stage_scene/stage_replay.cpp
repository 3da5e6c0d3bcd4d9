// The stage's input and its replays: where a frame's input comes from (the
// polled pad, after the stage's own adjustments, or the replay being
// played), the recording of every frame, the seed and the game in progress
// at every start, and the keys that save a replay.
#include "stage_scene/stage_play_scene.h"

#include "data/project_settings.h"
#include "input/directions.h"
#include "menus/dialog_requests.h"
#include "platform/clock.h"
#include "platform/port.h"
#include "platform/virtual_keys.h"
#include "replay/recordings.h"

namespace qm {

namespace {
bool FunctionKeyDown(int number) {
    const Port* port = ActivePort();
    return port && port->KeyDown(vk::Function(number));
}
}  // namespace

// During playback every start of the stage begins from the game in
// progress and the seed the replay began with; the stage, the recording and
// the snapshot are all in memory, so nothing is read again. False when no
// replay is there to play.
bool StagePlayScene::LoadReplayStage() {
    Attempt& replay = Recordings().current;
    if (!replay.Recorded()) return false;
    play.progress = replay.snapshot;
    replay.replay.Rewind();
    return true;
}

// The replay's seed during playback; otherwise the clock's, and a new
// attempt begins recording with it and the game in progress as it is now.
uint32_t StagePlayScene::ChooseSeed() {
    StageRecordings& recordings = Recordings();
    if (rules.replayPlayback) return static_cast<uint32_t>(recordings.current.replay.seed);
    const uint32_t seed = ProcessClock().NowMs();
    if (play.settings.RecordReplays != 0) recordings.BeginAttempt(static_cast<int32_t>(seed), play.progress);
    return seed;
}

// A decide key held over from the menu before reaches play only once it
// has been released.
void StagePlayScene::ResetInput() { heldBackButtons_ = polledButtons_ & kButtonDecide; }

// The frame's input from one place: the replay being played, or the keys
// as polled less those held back, recorded when the project records. Both
// feed the stage's event lists alike. False once the replay has ended.
bool StagePlayScene::ReadInput() {
    uint16_t directions = 0;
    uint16_t buttons = 0;
    if (rules.replayPlayback) {
        if (Recordings().current.replay.NextFrame(directions, buttons)) return false;
    } else {
        directions = polledDirections_;
        buttons = static_cast<uint16_t>(polledButtons_ & ~heldBackButtons_);
        if (play.settings.RecordReplays != 0) Recordings().current.replay.RecordFrame(directions, buttons);
    }
    play.input.Advance(directions, buttons);
    return true;
}

// Nothing is saved while a replay plays or when the project records none.
bool StagePlayScene::ReplayKeys() {
    if (rules.replayPlayback || play.settings.RecordReplays == 0) return false;
    const StageRecordings& recordings = Recordings();
    const ReplayKeyAction action = replayKeys_.Step(FunctionKeyDown(1), FunctionKeyDown(2),
                                                    recordings.current.Recorded(), recordings.previous.Recorded());
    switch (action) {
        case ReplayKeyAction::kNone: return false;
        case ReplayKeyAction::kRefuse: PlaySystemSound(kSoundRefuse); return false;
        case ReplayKeyAction::kSaveCurrent:
        case ReplayKeyAction::kSavePrevious: break;
    }
    PlaySystemSound(kSoundDecide);
    AskToSaveReplay(action == ReplayKeyAction::kSavePrevious);
    return true;
}

}  // namespace qm
