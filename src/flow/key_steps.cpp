#include "flow/key_steps.h"

#include <algorithm>

namespace qm {

namespace {
constexpr size_t kDirectionKeys = KeyEvents::kDirectionLists;

enum StepCombination : uint8_t { kAllKeys = 0, kAnyKey = 1, kOneKey = 2 };

// The direction entry a key step's entry reads: facing left, left and
// right change places, and so do the diagonals on either side.
size_t MirroredDirection(size_t entry) {
    switch (entry) {
        case 1: return 2;
        case 2: return 1;
        case 5: return 7;
        case 7: return 5;
        case 6: return 8;
        case 8: return 6;
        default: return entry;
    }
}

// The key's state `framesAgo` frames back and how many frames it had been
// in it then. False beyond the recorded runs: nothing is known there.
bool KeyAt(const EventList& list, int32_t framesAgo, bool& pressed, int32_t& frames) {
    if (framesAgo < 0) return false;
    int64_t start = 0;
    for (const EventRun& run : list) {
        if (run.frames <= 0) return false;
        if (framesAgo < start + run.frames) {
            pressed = run.pressed;
            frames = static_cast<int32_t>(start + run.frames - framesAgo);
            return true;
        }
        start += run.frames;
    }
    return false;
}
}  // namespace

KeyStepMatch TestKeyStep(const KeyEvents& events, const cEdKeyCond& step, bool facingLeft, int32_t framesAgo) {
    int32_t marked = 0, held = 0;
    int32_t shortest = INT32_MAX, longest = 0, heldTime = 0;
    const size_t keys = std::min(step.keyStates.size(), kKeyStepKeys);
    for (size_t key = 0; key < keys; ++key) {
        const uint8_t wanted = step.keyStates[key];
        if (wanted == kKeyIgnored) continue;
        ++marked;
        const EventList* list = nullptr;
        if (key < kDirectionKeys) {
            list = &events.directions[step.relativeToFacing != 0 && facingLeft ? MirroredDirection(key) : key];
        } else {
            list = &events.buttons[key - kDirectionKeys];
        }
        bool pressed = false;
        int32_t frames = 0;
        if (!KeyAt(*list, framesAgo, pressed, frames)) continue;
        bool holds = false;
        if (wanted == kKeyPressed) {
            holds = pressed && (step.anyDuration != 0 ? frames > 0 : frames >= step.minFrames && frames <= step.maxFrames);
        } else if (wanted == kKeyReleased) {
            holds = !pressed && frames > 0;
        }
        if (!holds) continue;
        ++held;
        shortest = std::min(shortest, frames);
        longest = std::max(longest, frames);
        heldTime = frames;
    }
    switch (step.combination) {
        case kAllKeys: return {held == marked, held > 0 ? shortest : 0};
        case kAnyKey: return {held > 0, longest};
        case kOneKey: return {held == 1, heldTime};
        default: return {};
    }
}

bool WalkKeySteps(const KeyEvents& events, const std::vector<cEdKeyCond>& steps, bool facingLeft,
                  const KeyWalkRules& rules) {
    if (steps.empty()) return true;
    KeyStepMatch match = TestKeyStep(events, steps.back(), facingLeft, 0);
    if (!match.holds) return false;
    int32_t cursor = 0;
    for (size_t i = steps.size() - 1; i-- > 0;) {
        const cEdKeyCond& later = steps[i + 1];
        const int32_t first = cursor + match.time;
        int32_t at = first;
        match = TestKeyStep(events, steps[i], facingLeft, at);
        if (!match.holds && rules.tolerance > 0) {
            for (int32_t back = 1; back <= rules.tolerance && !match.holds; ++back) {
                at = first + back;
                match = TestKeyStep(events, steps[i], facingLeft, at);
            }
            if (!match.holds) {
                // The step may still hold on the first frame of the step
                // after it, as long as that one does not hold there too.
                at = first - 1;
                match = TestKeyStep(events, steps[i], facingLeft, at);
                if (match.holds && !rules.fallbackAllowsOverlap && TestKeyStep(events, later, facingLeft, at).holds)
                    match.holds = false;
            }
        }
        if (!match.holds) return false;
        cursor = at;
    }
    return true;
}

}  // namespace qm
