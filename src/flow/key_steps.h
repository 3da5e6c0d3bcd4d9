// Key conditions: a flow's sequence of key steps, matched backwards from
// the present frame through the player input's event lists.
#pragma once

#include <cstdint>
#include <vector>

#include "input/event_list.h"
#include "stage_model/key_condition.h"

namespace qm {

// How a step stands at a moment of the past: whether it holds and, when it
// does, how long its keys have been in their states (the step's time).
struct KeyStepMatch {
    bool holds = false;
    int32_t time = 0;
};

// Tests one step `framesAgo` frames back (0 = the present frame). Directions
// relative to facing are mirrored for a character facing left.
KeyStepMatch TestKeyStep(const KeyEvents& events, const cEdKeyCond& step, bool facingLeft, int32_t framesAgo);

struct KeyWalkRules {
    int32_t tolerance = 0;  // frames allowed between consecutive steps
    // A step matched at the fallback position may also be matched by the
    // step after it.
    bool fallbackAllowsOverlap = false;
};

// The whole sequence: the last step holds now and every earlier step held
// just before the one after it. An empty sequence holds.
bool WalkKeySteps(const KeyEvents& events, const std::vector<cEdKeyCond>& steps, bool facingLeft,
                  const KeyWalkRules& rules);

}  // namespace qm
