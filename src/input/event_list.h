// Per-key press history for the stage's key conditions: runs of "pressed" or
// "released" with their lengths, newest first, so a condition can ask how
// long a key has been in its state and what came before.
#pragma once

#include <array>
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

// The event lists of every key the stage's key conditions name: ten
// direction lists and nine button lists, each at kEventListLength runs.
struct KeyEvents {
    static constexpr int kDirectionLists = 10;
    static constexpr int kButtonLists = 9;
    // Direction lists 0-8 hold while the bits equal, in order: none, left,
    // right, up, down, up-left, down-left, up-right, down-right.
    static constexpr int kAnyDirectionList = 9;
    // Button list 0 holds while no button is down; list n while button n is.
    static constexpr int kNoButtonList = 0;

    std::array<EventList, kDirectionLists> directions;
    std::array<EventList, kButtonLists> buttons;

    KeyEvents() { Trim(); }
    // One frame with these direction and button bits; a new run may make a
    // list one longer until the next Trim.
    void Advance(uint16_t directionBits, uint16_t buttonBits);
    void Trim();
};

}  // namespace qm
