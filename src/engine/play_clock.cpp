/*
 * Keeps a running stage's elapsed play time and counts down its time limit. Start must run first,
 * and Tick is then called once per frame.
 */
#include "engine/play_clock.h"

#include <algorithm>

#include "stage_model/stage.h"

namespace qm {

void PlayClock::Start(const cEdStage& stage) {
    noTimeLimit = stage.TimeLimitOn == 0;
    // With no limit, the remaining time stays at its maximum and Tick never counts it down.
    remainingTime = noTimeLimit ? kMostRemainingTime : std::clamp(stage.TimeLimit, 0, kMostRemainingTime);
    // A stage second of no frames would never pass (or divide by zero).
    framesPerSecond = stage.FramesPerSecond > 0 ? stage.FramesPerSecond : 60;
    playFrames = 0;
    playTime = 0;
    secondFrames = 0;
}

bool PlayClock::Tick() {
    if (playTime <= kMostPlayTime - 1) {
        ++playFrames;
        // Play time assumes 60 frames a second whatever the stage rate, so 90 frames give 150
        // hundredths.
        playTime = static_cast<int32_t>(std::min<int64_t>(int64_t{playFrames} * 100 / 60, kMostPlayTime));
    }
    if (noTimeLimit) return false;
    if (++secondFrames < framesPerSecond) return false;
    secondFrames = 0;
    remainingTime = std::clamp(remainingTime - 1, 0, kMostRemainingTime);
    // Once the time reaches 0 it stays there, so this is true again at each later stage second.
    return remainingTime == 0;
}

}  // namespace qm
