/*
 * Turns each frame's F1 and F2 states into at most one action, using the previous frame's keys to
 * detect presses and a countdown to mute repeated refusals.
 */
#include "replay/replay_keys.h"

namespace qm {

ReplayKeyAction ReplayKeyRule::Step(bool f1Down, bool f2Down, bool currentRecorded, bool previousRecorded) {
    if (refusalCountdown_ > 0) --refusalCountdown_;
    const bool f1Pressed = f1Down && !f1WasDown_;
    const bool f2Pressed = f2Down && !f2WasDown_ && !f1Down;
    f1WasDown_ = f1Down;
    f2WasDown_ = f2Down;
    if (!f1Pressed && !f2Pressed) return ReplayKeyAction::kNone;
    if (f1Pressed ? currentRecorded : previousRecorded)
        return f1Pressed ? ReplayKeyAction::kSaveCurrent : ReplayKeyAction::kSavePrevious;
    const bool quiet = refusalCountdown_ > 0;
    // Every refusal restarts the countdown, even one that was muted.
    refusalCountdown_ = kRefusalQuietFrames;
    return quiet ? ReplayKeyAction::kNone : ReplayKeyAction::kRefuse;
}

}  // namespace qm
