// Per-key press history for the stage's key conditions: runs of "pressed" or
// "released" with their lengths, newest first, so a condition can ask how
// long a key has been in its state and what came before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm {

struct EventRun {
    bool pressed = false;
    int32_t frames = 0;

    bool operator==(const EventRun&) const = default;
};

// Newest run first.
using EventList = std::vector<EventRun>;

// Readers look this many runs back, so lists are kept at exactly this length.
constexpr size_t kEventListLength = 32;

// Adds one frame in which the key was `pressed`.
void AdvanceEventList(EventList& list, bool pressed);
// Drops the oldest runs beyond the length and pads a short list with empty
// (released, 0 frames) runs.
void TrimEventList(EventList& list);

}  // namespace qm
