#include "engine/stage_presence.h"

#include <bitset>

#include "engine/view_tests.h"

namespace qm {

namespace {
constexpr size_t kActivityGroups = 65536;  // every value of a definition's group number

enum ActiveRange : uint8_t { kRangeScreen = 0, kRangeX = 1, kRangeY = 2, kRangeAnywhere = 3 };

bool InViewX(const RunningStage& stage, const Character& c) {
    return c.right >= stage.scrollX.position && stage.scrollX.position + kScreenWidth > c.left;
}
bool InViewY(const RunningStage& stage, const Character& c) {
    return c.bottom >= stage.scrollY.position && stage.scrollY.position + kScreenHeight > c.top;
}

void UpdatePresence(RunningStage& stage, Character& c) {
    const cEdChara& d = c.definition;
    const bool holds = d.appearConditions.empty() ||
                       stage.behaviour.ConditionsHold(stage, d.appearConditions, d.appearCombination != 0, &c);
    if (holds) c.appeared = true;
    c.present = holds || (d.appearLatch != 0 && c.appeared);
    c.onScreen = IsOnScreen(c.Rect(), stage.scrollX, stage.scrollY);
}

// A character that is neither in range nor woken by its group stays awake
// while it rises in a jump, or while it is in the air having been awake.
bool ActiveOutOfRange(const Character& c) {
    if (c.flying) return false;
    if (c.jumping && c.jumpRising) return true;
    return c.wasActive && c.airborne;
}
}  // namespace

bool InActivityRange(const RunningStage& stage, const Character& c) {
    if (c.rangeTestOff) return true;
    switch (c.definition.activeRange) {
        case kRangeScreen: return InViewX(stage, c) && InViewY(stage, c);
        case kRangeX: return InViewX(stage, c);
        case kRangeY: return InViewY(stage, c);
        default: return true;
    }
}

void EvaluatePresence(RunningStage& stage) {
    // Group marks of this sub-step: set by every character in range first,
    // so the second pass sees them all.
    std::bitset<kActivityGroups> groups;
    if (stage.hero) UpdatePresence(stage, *stage.hero);
    for (size_t index = 0; index < stage.characters.Size(); ++index) {
        Character& c = stage.characters.At(index);
        if (c.removed) continue;
        UpdatePresence(stage, c);
        if (!c.present) continue;
        c.inRange = InActivityRange(stage, c);
        if (c.inRange && c.definition.activeGroupOn != 0) groups.set(c.definition.activeGroup);
    }
    for (size_t index = 0; index < stage.characters.Size(); ++index) {
        Character& c = stage.characters.At(index);
        if (c.removed || !c.present) continue;
        const bool woken = c.definition.activeGroupOn != 0 && groups.test(c.definition.activeGroup);
        c.active = c.inRange || woken || ActiveOutOfRange(c);
        if (!c.active) continue;
        c.wasActive = true;
        if (c.definition.activeRule == 1) c.rangeTestOff = true;
        c.screenBox = ScreenBox({c.left, c.top, c.boxOffsetX, c.boxOffsetY, 32 * c.sizeLevel, 32 * c.sizeLevel},
                                stage.scrollX, stage.scrollY);
    }
}

}  // namespace qm
