// The player input as stage play reads it: this frame's direction and
// button bits as polled (no menu repeat or one-shot rule) and the per-key
// event lists that key conditions walk back through.
#pragma once

#include <cstdint>

#include "input/directions.h"
#include "input/event_list.h"

namespace qm {

struct StageInput {
    uint16_t directions = 0;
    uint16_t buttons = 0;
    KeyEvents events;

    // A frame of play reads these bits.
    void Advance(uint16_t directionBits, uint16_t buttonBits) {
        directions = directionBits;
        buttons = buttonBits;
        events.Advance(directionBits, buttonBits);
        events.Trim();
    }
};

}  // namespace qm
