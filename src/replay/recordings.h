// The attempts at the stage being played that F1 and F2 can save: the
// current one and the one before it, each with the game in progress as it
// was when the attempt began. They live for the whole run; during replay
// playback the current attempt is the replay being played.
#pragma once

#include <cstdint>

#include "progress/progress.h"
#include "replay/replay.h"

namespace qm {

struct Attempt {
    cReplay replay;
    cProgress snapshot;

    // Whether anything was recorded to save.
    bool Recorded() const { return !replay.directionValues.empty(); }
};

struct StageRecordings {
    Attempt current;
    Attempt previous;

    // Nothing to save: the first attempt after a menu has no attempt before it.
    void Empty();
    // A new attempt begins with `seed` and the game in progress as it is
    // now; the attempt that ran until now becomes the previous one.
    void BeginAttempt(int32_t seed, const cProgress& now);
};

StageRecordings& Recordings();

}  // namespace qm
