// Frame pacing. A rate of 0 disables pacing; there is never any frame
// skipping: every frame updates once and presents once.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace qm {

// Pacing at the start of a frame: the next frame may begin 1000 / rate ms
// (integer) after this one began, reckoned from the moment it began rather
// than from the previous deadline.
class FrameStartPacer {
public:
    void Wait(Clock& clock, int rate);

private:
    bool started_ = false;
    uint32_t nextFrame_ = 0;
};

// Pacing of the present when the display does not wait for the vertical
// blank: frame k of a one-second group is shown no earlier than
// k x 1000 / rate ms after the group began, so lateness in one group does
// not carry into the next.
class PresentGroupPacer {
public:
    void Wait(Clock& clock, int rate);

private:
    bool started_ = false;
    uint32_t groupStart_ = 0;
    int count_ = 0;
};

}  // namespace qm
