// Block characters push others out of themselves. A flyer that meets one
// is set beside it, or carried along when the block character moves into
// it; a walker lands on it and rides it, meets it from below, or is set
// beside it, by where it came from at the sub-step before.
#include <algorithm>
#include <cmath>

#include "data/project_settings.h"
#include "engine/block_collision.h"
#include "engine/character_motion.h"

namespace qm {

namespace {
constexpr int32_t kMostPushOuts = 15;

bool Overlap(const DotRect& a, const DotRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool Pushes(const Character& b, const Character& k) {
    return b.isBlockCharacter && b.id != k.id && b.Alive() && b.present;
}

// The nearest edge of the block characters met on one side of a flyer.
struct SideContact {
    bool met = false;
    double edge = 0;
    double speed = 0;  // the block character's move along the axis
};

void Keep(SideContact& side, double edge, double speed, bool nearerIsLarger) {
    if (!side.met || (nearerIsLarger ? edge > side.edge : edge < side.edge)) side = {true, edge, speed};
}

// A flyer that hits blocks meets each side of a block character it touches
// (its rectangle widened by a dot).
int32_t PushOutFlyer(RunningStage& stage, Character& k) {
    SideContact left, right, top, bottom;
    const DotRect widened{k.left - 1, k.top - 1, k.right + 1, k.bottom + 1};
    for (Character* block : stage.characters.BlockCharacters()) {
        Character& b = *block;
        if (!Pushes(b, k) || !Overlap(widened, b.Rect())) continue;
        const double bx = b.left - b.previous.left;
        const double by = b.top - b.previous.top;
        const bool rows = k.top <= b.bottom && b.top <= k.bottom;
        const bool columns = k.left <= b.right && b.left <= k.right;
        if (rows && b.CentreX() < k.CentreX()) Keep(left, b.right + 1, bx, true);
        if (rows && b.CentreX() >= k.CentreX()) Keep(right, b.left - k.w, bx, false);
        if (columns && b.CentreY() < k.CentreY()) Keep(top, b.bottom + 1, by, true);
        if (columns && b.CentreY() >= k.CentreY()) Keep(bottom, b.top - k.h, by, false);
    }
    if (!left.met && !right.met && !top.met && !bottom.met) return kBlockFine;
    stage.behaviour.RaiseTrigger(stage, k, kTriggerHitBlockChara, nullptr, 0);
    if (k.flyingBlockMode == kFlyDiesOnBlocks) return kBlockDies;
    // Set at the edge when the block character moves away or the flyer
    // moves into it; carried along otherwise.
    const double ownVx = k.vx, ownVy = k.vy;
    auto horizontal = [&](const SideContact& side, bool& flag, double towards) {
        if (!side.met) return;
        k.vx = k.inertiaX = k.impactX = 0;
        if (side.speed * towards < 0 || ownVx * towards > 0 || side.speed == 0) {
            k.left = side.edge;
            flag = true;
        } else {
            k.left += side.speed;
        }
        OnXChanged(stage, k);
    };
    auto vertical = [&](const SideContact& side, bool& flag, double towards) {
        if (!side.met) return;
        k.vy = k.inertiaY = k.impactY = 0;
        if (side.speed * towards < 0 || ownVy * towards > 0 || side.speed == 0) {
            k.top = side.edge;
            flag = true;
        } else {
            k.top += side.speed;
        }
        OnYChanged(stage, k);
    };
    horizontal(left, k.contactLeft, -1);
    horizontal(right, k.contactRight, 1);
    vertical(top, k.contactTop, -1);
    vertical(bottom, k.contactBottom, 1);
    return kBlockFine;
}

void StartRiding(RunningStage& stage, Character& k, const Character& b) {
    k.top = b.top - k.h;
    OnYChanged(stage, k);
    k.vy = 0;
    k.inertiaY = 0;
    if (stage.settings.KeepImpactOnPush == 0) k.impactY = 0;
    k.ridingBlockCharacter = true;
    k.riddenId = b.id;
    k.riddenLastLeft = b.left;
    k.riddenLastTop = b.top;
    k.contactBottom = true;
    k.airborne = false;
    k.airborneSubSteps = 0;
    k.jumping = k.jumpRising = false;
}

// Where a walker came from decides how a block character it overlaps
// moves it: onto the top, against the bottom, or beside it.
void PushOutWalkerFrom(RunningStage& stage, Character& k, Character& b) {
    const double n = stage.SubStepDivisor;
    const bool pushOutRule = stage.settings.PushOutRule != 0;
    const double depth = k.bottom - b.top;
    const double fall = (k.bottom - k.previous.bottom) - (b.top - b.previous.top);
    const bool cameFromAbove = k.previous.top < b.previous.top && (pushOutRule || k.previous.bottom < b.previous.bottom);
    const bool wasOnTop = k.previous.bottom <= b.previous.top + 2 / n && depth <= k.h / 2.0;
    const bool fellOnTop = fall > 0.4 / n && depth <= k.h / 3.0;
    if (cameFromAbove && (wasOnTop || fellOnTop)) {
        StartRiding(stage, k, b);
        stage.behaviour.RaiseTrigger(stage, k, kTriggerHitBlockChara, nullptr, 0);
        return;
    }
    if (k.bottom > b.bottom && (pushOutRule || k.top > b.top) && k.previous.top > b.previous.bottom - k.h / 2.0) {
        k.top = b.bottom + 1;
        OnYChanged(stage, k);
        if (k.vy < 0) k.vy = 0;
        k.contactTop = true;
        k.headHit = true;
        stage.behaviour.RaiseTrigger(stage, k, kTriggerHitBlockChara, nullptr, 0);
        return;
    }
    // Beside it, with a gap: 1.5 dots on its right, or the walker's right
    // edge 1.5 dots before its left.
    if (k.CentreX() >= b.CentreX()) {
        k.left = b.right + 1.5;
        k.contactLeft = true;
    } else {
        k.left = b.left - k.w - 0.5;
        k.contactRight = true;
    }
    OnXChanged(stage, k);
    k.stoppedByBlockCharacter = true;
    k.stoppedById = b.id;
    k.stoppedAtLeft = b.left;
    stage.behaviour.RaiseTrigger(stage, k, kTriggerHitBlockChara, nullptr, 0);
}

// A rider stays on the block character while it stands on its top edge
// and over it; it is grounded there as on a floor.
void KeepRiding(RunningStage& stage, Character& k) {
    const Character* b = stage.FindCharacter(k.riddenId);
    const bool over = b && b->Alive() && k.left <= b->right && b->left <= k.right;
    if (!over || std::abs(k.bottom + 1 - b->top) > 1) {
        k.ridingBlockCharacter = false;
        k.riddenId = kNoCharacter;
        return;
    }
    k.contactBottom = true;
    k.airborne = false;
    k.airborneSubSteps = 0;
    stage.behaviour.RaiseTrigger(stage, k, kTriggerOnBlockChara, nullptr, 0);
}

// One pass over the block characters; true when one overlapped the walker.
bool PushOutWalkerOnce(RunningStage& stage, Character& k) {
    bool met = false;
    for (Character* block : stage.characters.BlockCharacters()) {
        Character& b = *block;
        if (!Pushes(b, k) || !Overlap(k.Rect(), b.Rect())) continue;
        met = true;
        PushOutWalkerFrom(stage, k, b);
    }
    return met;
}
}  // namespace

int32_t PushOutOfBlockCharacters(RunningStage& stage, Character& k) {
    if (k.flying) return k.flyingBlockMode == kFlyThroughBlocks ? kBlockFine : PushOutFlyer(stage, k);
    if (k.ridingBlockCharacter) KeepRiding(stage, k);
    // Repeated while an overlap remains, when the project asks for it.
    const int32_t passes = stage.settings.RepeatPushOut != 0 ? kMostPushOuts : 1;
    int32_t pass = 0;
    while (pass++ < passes && PushOutWalkerOnce(stage, k)) continue;
    return kBlockFine;
}

}  // namespace qm
