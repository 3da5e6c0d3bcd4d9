#include "input/pad.h"

#include <algorithm>

namespace qm {

cPad::cPad(uint32_t repeatDelay, uint32_t repeatInterval,
           const JoystickButtonMasks& joystickButtonMasks)
    : joystickButtonMasks_(joystickButtonMasks),
      repeatDelay_(repeatDelay),
      // The interval divides the repeat counter; zero would mean no gap at all.
      repeatInterval_(std::max<uint32_t>(repeatInterval, 1)) {}

bool cPad::RepeatPasses(uint16_t raw, uint16_t previous, uint16_t axis, uint32_t& counter) const {
    if ((previous & axis) != (raw & axis)) {
        counter = 0;
        return true;
    }
    ++counter;
    return counter >= repeatDelay_ && counter % repeatInterval_ == 0;
}

void cPad::ApplyRepeat() {
    const auto raw = static_cast<uint16_t>(directions & kAllDirections);
    const auto previous = static_cast<uint16_t>(directionHistory_ & kAllDirections);
    directionHistory_ = static_cast<uint16_t>(directionHistory_ << 4 | raw);

    // The axes count separately, so pressing up while right repeats does
    // not restart the sideways repeat.
    if (!RepeatPasses(raw, previous, kHorizontalDirections, horizontalRepeatCounter_)) {
        directions &= static_cast<uint16_t>(~kHorizontalDirections);
    }
    if (!RepeatPasses(raw, previous, kVerticalDirections, verticalRepeatCounter_)) {
        directions &= static_cast<uint16_t>(~kVerticalDirections);
    }
}

void cPad::ApplyOneShot(uint16_t mask) {
    if (mask == 0) mask = kAllButtons;
    const uint16_t polled = buttons;

    for (int bit = 0; bit < 16; ++bit) {
        const auto button = static_cast<uint16_t>(1u << bit);
        if (!(mask & button)) continue;
        if (oneShotHeld_) buttons &= static_cast<uint16_t>(~button);
        // The first press arms the rule and lets this whole frame through, so
        // buttons that went down together all count once.
        if ((buttons & button) && !oneShotHeld_) {
            oneShotHeld_ = true;
            return;
        }
    }
    if (polled & mask) {
        buttons &= static_cast<uint16_t>(~mask);
    } else {
        oneShotHeld_ = false;
    }
}

void cPad::ResetHistory() {
    directionRuns_.Reset();
    buttonRuns_.Reset();
}

void cPad::RecordHistory() {
    directionRuns_.Record(directions);
    buttonRuns_.Record(buttons);
}

uint16_t cPad::ValueAgo(HistoryRing ring, int framesAgo) const {
    const RunHistory& runs = ring == HistoryRing::kDirections ? directionRuns_ : buttonRuns_;
    return runs.ValueAgo(framesAgo);
}

void cPad::UpdateEventLists() { events_.Advance(directions, buttons); }

void cPad::TrimEventLists() { events_.Trim(); }

void cPad::ClearDirections() {
    directions = 0;
    directionNumber = kNeutralDirection;
}

void cPad::ClearButtons() { buttons = 0; }

}  // namespace qm
