// A Jump command's order as it runs: its parameters, prepared when the
// command starts, and where the jump stands.
#pragma once

#include <cstdint>

namespace qm {

// How the height is chosen.
enum JumpKind : int32_t {
    kJumpFixed = 0,       // always the command's height
    kJumpHeld = 1,        // the hero's rise lasts while the key is held
    kJumpByInertia = 2,   // the hero's height grows with its running speed
};

// A Jump command as it runs: its parameters, prepared once, and where it
// stands.
struct JumpOrder {
    int32_t kind = kJumpFixed;
    double height = 0;       // half-blocks
    double lowHeight = 0;    // half-blocks, by inertia at the lower threshold and below
    int32_t upperThreshold = 0;  // tenths of a dot per frame
    int32_t lowerThreshold = 0;
    double speed = 0;          // the take-off speed for `height` (negative: up)
    int32_t riseSubSteps = 0;  // the held rise's longest run: the command's duration
    int32_t sound = 0;         // 0 none
    bool jumped = false;
    int32_t waitedSubSteps = 0;
};

}  // namespace qm
