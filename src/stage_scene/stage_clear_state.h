// What the clear phase of the stage scene keeps from frame to frame: the
// extra lives still to be shown, the clear banner's counter, this play's
// values in the ranking categories with the places they take, and the
// registration.
#pragma once

#include <cstdint>

#include "stage_load/stage_results.h"

namespace qm {

// The banner counter rises by 4 a frame; from this value the decide key
// closes the clear and the results show.
inline constexpr int32_t kClearBannerDone = 200;
// Each extra life holds the game this many frames.
inline constexpr int32_t kExtraLifeFrames = 30;

struct StageClearState {
    int extraLivesLeft = 0;
    int32_t extraLifeFrame = 0;  // of the one being shown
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

    // The game is held (extra lives, the rankings shown): no pause, no
    // replay keys.
    bool Holding() const { return extraLivesLeft > 0 || showingRanking; }
};

}  // namespace qm
