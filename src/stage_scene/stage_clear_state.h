// What the clear phase of the stage scene keeps from frame to frame: the
// clear banner's counter, this play's values in the ranking categories
// with the places they take, and the registration.
#pragma once

#include <cstdint>

#include "stage_load/stage_results.h"

namespace qm {

// The banner counter rises by 4 a frame; from this value the decide key
// closes the clear and the results show.
inline constexpr int32_t kClearBannerDone = 200;

struct StageClearState {
    int32_t bannerCounter = 0;
    RankScores scores{};
    RankPlaces places{kNoPlace, kNoPlace, kNoPlace, kNoPlace, kNoPlace};
    bool rankAvailable = false;
    bool rankRegistered = false;
    // The rankings are shown after a registration until the decide key.
    bool showingRanking = false;
    // The registration came from the decide key that closes the clear.
    bool leaveAfterRanking = false;
    // The F3 line replaces the notice at the bottom of the screen.
    bool registrationHint = false;

    // The game is held (the rankings shown): no pause, no replay keys.
    bool Holding() const { return showingRanking; }
};

}  // namespace qm
