// Loading a stage file to play it: the one way every stage start (test
// play, story, challenge, free play, replays) reads its stage. The file is
// read on the stage loader thread while the calling thread keeps answering
// its messages.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/game_path.h"
#include "replay/replay_file.h"
#include "stage_model/stage.h"

namespace qm {

// The stage being played: read afresh at every stage start and left
// unchanged during play (the running copies live in the stage engine). A
// new stage until the first load.
cEdStage& Stage();
// The stage file of the last load, as a game path relative to the current
// directory.
const std::string& CurrentStageFile();

// Flows meant for the editing tool's test play stay when the tool started
// the player or the project keeps them.
bool KeepTestPlayFlows();

// What the calling thread does while the loader reads: it handles the
// messages that arrived and returns false once WM_QUIT was among them.
using LoadWaitPump = std::function<bool()>;
// A game-side thread's pump: its own thread queue.
bool TakeThreadMessagesUntilQuit();

// Loads the stage file `name` (game form) into Stage(); a replay file
// gives the stage it holds. With
// `resolveRevision` the newest revision of the name is taken; none at all
// fails without a report, for the caller to report. Flows meant only for
// the editing tool's test play are dropped unless `keepTestPlayFlows`. Every other failure is
// reported here: a damaged file, one that cannot be read, a stage without
// a hero (the last two with a close request), and a quit while loading.
//
// On success `copyTarget`, when given, takes the stage's settings,
// backgrounds, variable names, erase ranges and ranking categories with
// its palette and placed lists emptied (the running stage builds its
// objects from Stage()); `heroTarget`, when given, takes the hero's
// definition.
bool LoadStageFile(std::string_view name, bool resolveRevision, PathSource source, bool keepTestPlayFlows,
                   cEdStage* copyTarget, cEdChara* heroTarget,
                   const LoadWaitPump& pump = TakeThreadMessagesUntilQuit);

// Loads the replay file `name` (game form): its stage into Stage() as a
// stage load leaves it, the file's name as the current stage file, and the
// whole file, checked, for its recording and the game in progress it began
// with. The stage is kept as recorded, flows for test play included: it is
// the stage that was played. Nothing when the file cannot be read, fails a
// check (reported with the file's name) or its stage cannot be played
// (reported as for stage files).
std::unique_ptr<cReplayFile> LoadReplayFile(std::string_view name,
                                            const LoadWaitPump& pump = TakeThreadMessagesUntilQuit);

}  // namespace qm
