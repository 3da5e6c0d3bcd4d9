/*
 * Keeps run-length press histories for the key lists. Each frame KeyEvents::Advance extends or
 * opens a run in every direction and button list. Trim cuts each list back to kEventListLength,
 * dropping the run Advance may have pushed past it.
 */
#include "input/event_list.h"

#include <limits>

#include "input/directions.h"

namespace qm {

void AdvanceEventList(EventList& list, bool pressed) {
    // A change of state opens a new run at the front: [pressed 3] followed by a released frame
    // becomes [released 1, pressed 3].
    if (list.empty() || list.front().pressed != pressed) {
        list.insert(list.begin(), EventRun{pressed, 1});
        return;
    }
    // The count stops at the int32_t maximum rather than overflowing on a very long hold.
    if (list.front().frames < std::numeric_limits<int32_t>::max()) ++list.front().frames;
}

// resize drops runs from the back, the oldest, or appends default runs, released for 0 frames.
void TrimEventList(EventList& list) { list.resize(kEventListLength); }

namespace {
// Direction lists 0-8 test the bits for equality with these, in list order.
constexpr std::array<uint16_t, 9> kDirectionPatterns{
    0,
    kDirectionLeft,
    kDirectionRight,
    kDirectionUp,
    kDirectionDown,
    kDirectionUp | kDirectionLeft,
    kDirectionDown | kDirectionLeft,
    kDirectionUp | kDirectionRight,
    kDirectionDown | kDirectionRight,
};
}  // namespace

void KeyEvents::Advance(uint16_t directionBits, uint16_t buttonBits) {
    for (size_t i = 0; i < kDirectionPatterns.size(); ++i)
        AdvanceEventList(directions[i], directionBits == kDirectionPatterns[i]);
    AdvanceEventList(directions[kAnyDirectionList], (directionBits & kAllDirections) != 0);
    AdvanceEventList(buttons[kNoButtonList], buttonBits == 0);
    // List n tests bit n-1, so button 1 is bit 0.
    for (int n = 1; n <= kButtonCount; ++n) AdvanceEventList(buttons[n], (buttonBits & (1u << (n - 1))) != 0);
}

void KeyEvents::Trim() {
    for (EventList& list : directions) TrimEventList(list);
    for (EventList& list : buttons) TrimEventList(list);
}

}  // namespace qm
