// The play clock of a running stage: how long it has been played and the
// time limit that counts down once a stage second.
#pragma once

#include <cstdint>

namespace qm {

class cEdStage;

constexpr int32_t kMostRemainingTime = 999;
constexpr int32_t kMostPlayTime = 599999;  // hundredths of a second

struct PlayClock {
    int32_t remainingTime = kMostRemainingTime;  // seconds
    bool noTimeLimit = true;
    int32_t playFrames = 0;
    int32_t playTime = 0;  // hundredths of a second
    // Frames of the stage second under way, and how many make one.
    int32_t secondFrames = 0;
    int32_t framesPerSecond = 60;

    // Starts the clock from the stage's time limit settings.
    void Start(const cEdStage& stage);
    // Advances one frame of play. True when a stage second ended in this
    // frame with no time left; the caller loses the hero unless it is lost
    // already.
    bool Tick();
};

}  // namespace qm
