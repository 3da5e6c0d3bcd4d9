/*
 * Moves characters out of the block map and keeps their contacts. Each side is checked with probe
 * points spaced along the character's edge, and the most solid cell they find is judged; a solid
 * one pushes that edge back to the block boundary, zeroes the velocity across it and raises three
 * hit triggers. Side probes are remembered per character and side, keyed on the map version and
 * where the probe starts, and are scanned afresh whenever any block has conditions. The vertical
 * pass also keeps the standing cell, the airborne grace count and the landing state, which the
 * block effects and item floors read afterwards. A kBlockDies result ends a pass at once, before
 * its other side is checked.
 */
#include "engine/block_collision.h"

#include <algorithm>
#include <cmath>

#include "data/project_settings.h"
#include "engine/character_motion.h"
#include "engine/items.h"

namespace qm {

namespace {

// Truncates toward zero. With 32-dot blocks, >> 5 gives the block and InBlock the dot inside it:
// dot 70 is dot 6 of block 2.
int32_t Floor(double value) { return static_cast<int32_t>(value); }
// A dot's place inside its block, 0..31.
int32_t InBlock(double value) { return Floor(value) & (kBlockDots - 1); }

// A probe point is clamped to the map.
int32_t ClampX(const RunningStage& stage, double x) {
    // The max with 0 keeps the range valid on an empty map, where every point clamps to 0.
    return std::clamp(Floor(x), 0, std::max(stage.blocks.Size().widthDots - 1, 0));
}
int32_t ClampY(const RunningStage& stage, double y) {
    return std::clamp(Floor(y), 0, std::max(stage.blocks.Size().heightDots - 1, 0));
}

// The probe points down `column` from dot row `y`: the first of the most
// solid cells under them.
[[gnu::noinline]] int32_t ScanColumn(RunningStage& stage, const Character& c, int32_t column, int32_t y) {
    // A probe count of 0 or less samples nothing and returns kNoCell.
    int32_t best = kNoCell, bestJudge = -1;
    // Points are unitH - 1 dots apart, so neighbouring probe units share their edge dot, and each
    // point is clamped so the last one never leaves the map.
    for (int32_t k = 0; k < c.probeCount; ++k, y = ClampY(stage, y + c.unitH - 1)) {
        const int32_t cell = stage.blocks.CellAt(column, y >> 5);
        const int32_t judge = Judge(stage, cell, c);
        // Strictly greater, so among equally solid cells the uppermost is kept.
        if (judge > bestJudge) {
            best = cell;
            bestJudge = judge;
        }
    }
    return best;
}

// The probe points along `row` from dot column `x1`: the most solid cell,
// the one whose point lies nearest the middle of x1 and x2 among equals.
// Distances are kept doubled, in whole dots.
[[gnu::noinline]] int32_t ScanRow(RunningStage& stage, const Character& c, int32_t row, int32_t x1, int32_t x2) {
    // Twice the middle and twice each x keep the distance whole. For x1 10 and x2 41, both ends
    // lie 31 from 51, and the strict < below keeps the first.
    const int64_t middle2 = int64_t{x1} + x2;
    int32_t best = kNoCell, bestJudge = -1;
    int64_t bestDistance2 = 0;
    int32_t x = x1;
    for (int32_t k = 0; k < c.probeCount; ++k, x = ClampX(stage, x + c.unitW - 1)) {
        const int32_t cell = stage.blocks.CellAt(x >> 5, row);
        const int32_t judge = Judge(stage, cell, c);
        const int64_t distance2 = std::abs(2 * int64_t{x} - middle2);
        if (judge > bestJudge || (judge == bestJudge && distance2 < bestDistance2)) {
            best = cell;
            bestJudge = judge;
            bestDistance2 = distance2;
        }
    }
    return best;
}

// A side probe answered from the side's memo when it starts where the last
// one did on an unchanged map, else scanned and remembered. The scans stay
// out of line: the remembered answer is the common case.
template <class Scan>
int32_t RememberedProbe(RunningStage& stage, const Character& c, ProbeSide side, const ProbeKey& key, Scan&& scan) {
    // A block with conditions is judged afresh every time it is probed.
    if (stage.blocks.AnyConditional()) return scan();
    // The memo lives on a const character, so it is mutable state of the character, one entry per
    // side.
    ProbeMemo& memo = c.probeMemos[side];
    if (memo.key == key) return memo.cell;
    memo = {key, scan()};
    return memo.cell;
}

// A column scan has no second coordinate, so that slot of the key is 0.
int32_t SideColumn(RunningStage& stage, const Character& c, ProbeSide side, double x) {
    const int32_t column = ClampX(stage, x) >> 5, y = ClampY(stage, c.top);
    const ProbeKey key{stage.blocks.Version(), column, y, 0, c.unitH, c.probeCount, c.faction};
    return RememberedProbe(stage, c, side, key, [&] { return ScanColumn(stage, c, column, y); });
}

int32_t SideRow(RunningStage& stage, const Character& c, ProbeSide side, double y) {
    const int32_t row = ClampY(stage, y) >> 5, x1 = ClampX(stage, c.left), x2 = ClampX(stage, c.right);
    const ProbeKey key{stage.blocks.Version(), row, x1, x2, c.unitW, c.probeCount, c.faction};
    return RememberedProbe(stage, c, side, key, [&] { return ScanRow(stage, c, row, x1, x2); });
}

bool PassesThrough(const Character& c) { return c.flying && c.flyingBlockMode == kFlyThroughBlocks; }
bool DiesOnBlocks(const Character& c) { return c.flying && c.flyingBlockMode == kFlyDiesOnBlocks; }

// The general hit trigger comes first, then the axis one, then the one for the exact side.
void Raise(RunningStage& stage, Character& c, Trigger a, Trigger b, Trigger side) {
    stage.behaviour.RaiseTrigger(stage, c, a, nullptr, 0);
    stage.behaviour.RaiseTrigger(stage, c, b, nullptr, 0);
    stage.behaviour.RaiseTrigger(stage, c, side, nullptr, 0);
}

// A deadly block kills the hero; every other character takes it as solid.
bool Solid(int32_t judge, const Character& c) { return judge == 1 || (judge == 2 && !c.IsHero()); }

void KeepOrZeroImpact(RunningStage& stage, Character& c) {
    if (stage.settings.KeepImpactOnLanding == 0) c.impactY = 0;
}

// A deadly block kills only the hero; any other solid cell stops the character, unless it flies
// and dies on blocks.
int32_t LeftSide(RunningStage& stage, Character& c) {
    const int32_t judge = Judge(stage, SideColumn(stage, c, kProbeLeft, c.left), c);
    if (judge == 2 && c.IsHero()) return kBlockDies;
    if (!Solid(judge, c)) return kBlockFine;
    if (DiesOnBlocks(c)) return kBlockDies;
    c.contactLeft = true;
    c.inertiaX = 0;
    // The left edge moves to the start of the next block: left 70 is dot 6, so it gains 26 and
    // lands on 96.
    c.left += kBlockDots - InBlock(c.left);
    c.RecomputeRight();
    c.lastWallSide = 0;
    Raise(stage, c, kTriggerHitBlock, kTriggerHitBlockSide, kTriggerHitBlockLeft);
    return kBlockFine;
}

int32_t RightSide(RunningStage& stage, Character& c) {
    const int32_t judge = Judge(stage, SideColumn(stage, c, kProbeRight, c.right), c);
    if (judge == 2 && c.IsHero()) return kBlockDies;
    if (!Solid(judge, c)) return kBlockFine;
    if (DiesOnBlocks(c)) return kBlockDies;
    c.contactRight = true;
    c.inertiaX = 0;
    // Shifts the character left until its right edge sits on the last dot before the block it
    // entered: right 100 is dot 4, so it moves back 5 to 95.
    c.left -= InBlock(c.right) + 1;
    c.RecomputeRight();
    c.lastWallSide = 1;
    Raise(stage, c, kTriggerHitBlock, kTriggerHitBlockSide, kTriggerHitBlockRight);
    return kBlockFine;
}

// The head meets a block: the rise ends and the top moves down to the
// block's lower edge.
void HitCeiling(RunningStage& stage, Character& c) {
    c.jumping = c.jumpRising = true;
    c.contactTop = true;
    c.headHit = true;
    c.vy = 0;
    c.inertiaY = 0;
    KeepOrZeroImpact(stage, c);
    // The top moves down to the first dot of the next block row, as on the left side.
    c.top += kBlockDots - InBlock(c.top);
    c.RecomputeBottom();
    Raise(stage, c, kTriggerHitBlock, kTriggerHitBlockVertical, kTriggerHitBlockTop);
}

int32_t Ceiling(RunningStage& stage, Character& c) {
    const int32_t judge = Judge(stage, SideRow(stage, c, kProbeTop, c.top), c);
    if (judge == 2 && c.IsHero()) return kBlockDies;
    if (!Solid(judge, c)) return kBlockFine;
    if (DiesOnBlocks(c)) return kBlockDies;
    HitCeiling(stage, c);
    return kBlockFine;
}

// Clears the fall, the jump state, the grace count and the air jumps; only a non-hero loses
// headHit here.
void Land(RunningStage& stage, Character& c) {
    c.vy = 0;
    c.inertiaY = 0;
    KeepOrZeroImpact(stage, c);
    c.contactBottom = true;
    c.airborneSubSteps = 0;
    c.airborne = false;
    c.jumping = c.jumpRising = false;
    c.airJumps = 0;
    if (!c.IsHero()) c.headHit = false;
    // The bottom ends on the last dot above the floor block: bottom 100 lifts the character 5
    // dots.
    c.top -= InBlock(c.bottom) + 1;
    c.RecomputeBottom();
    Raise(stage, c, kTriggerHitBlock, kTriggerHitBlockVertical, kTriggerHitBlockBottom);
}

// A negative vy is a rise, and a rising walker passes up through a floor unless CollideWhileRising
// is set.
bool MayLand(const RunningStage& stage, const Character& c) {
    return stage.settings.CollideWhileRising != 0 || c.flying || c.vy >= 0;
}

// The hero stands on the most solid cell under its bottom edge, the one
// nearest its centre among equals.
int32_t CentreProbe(RunningStage& stage, const Character& c) {
    // count is odd for any probe count of 1 or more (4 gives 5, 3 gives 3), so one point falls in
    // the middle.
    const int32_t spaces = c.probeCount - 1;
    const int32_t count = (spaces % 2 != 0) ? spaces + 2 : spaces + 1;
    const int32_t row = Floor(c.bottom) >> 5;
    const int32_t first = Floor(c.left);
    const int32_t last = Floor(c.right);
    // Integer step: a 32-dot-wide hero with 5 points probes left, +8, +16, +24 and the right edge.
    // With one point, step is 0 and that point is the right edge.
    const int32_t step = count > 1 ? c.w / (count - 1) : 0;
    const double centre = (c.left + c.right) / 2;
    int32_t best = kNoCell, bestJudge = -1;
    double bestDistance = 0;
    for (int32_t k = 0; k < count; ++k) {
        // The last point is pinned to the right edge, so a rounded-down step still reaches it.
        const int32_t x = k == count - 1 ? last : first + k * step;
        const int32_t cell = stage.blocks.CellAt(x >> 5, row);
        const int32_t judge = Judge(stage, cell, c);
        const double distance = std::abs(x - centre);
        if (judge > bestJudge || (judge == bestJudge && distance < bestDistance)) {
            best = cell;
            bestJudge = judge;
            bestDistance = distance;
        }
    }
    return best;
}

// The floor under a character whose probes found `cell` solid: it stands
// on it (the hero on the cell under its centre) and lands when it may.
int32_t StandOn(RunningStage& stage, Character& c, int32_t cell, int32_t judge) {
    // A deadly floor records the cell the caller put in standingCell as the last one stood on
    // before the death check, even for a non-hero that then stands on it.
    if (judge == 2) {
        c.lastStandingCell = c.standingCell;
        if (c.IsHero() || DiesOnBlocks(c)) return kBlockDies;
    } else if (DiesOnBlocks(c)) {
        return kBlockDies;
    }
    // A rising character touches the floor without landing and keeps its standing cell as the
    // caller left it.
    if (!MayLand(stage, c)) return kBlockFine;
    if (judge == 1) {
        // The hero's standing cell, which the block effects and item floors read, is the one under
        // its centre and not the probe result.
        c.standingCell = c.IsHero() ? CentreProbe(stage, c) : cell;
        c.lastStandingCell = c.standingCell;
    }
    Land(stage, c);
    return kBlockFine;
}

int32_t FloorBelow(RunningStage& stage, Character& c) {
    const int32_t cell = SideRow(stage, c, kProbeBottom, c.bottom);
    c.standingCell = cell;
    const int32_t judge = Judge(stage, cell, c);
    // No floor: the character leaves the ground only after FloorGraceSubSteps sub-steps in a row,
    // so short gaps do not break a walk. Land resets the count.
    if (judge == 0) {
        c.standingCell = kNoCell;
        if (++c.airborneSubSteps >= stage.stage.FloorGraceSubSteps) {
            if (c.IsHero() && !c.ridingBlockCharacter) c.leftGround = true;
            c.airborne = true;
        }
        return kBlockFine;
    }
    return StandOn(stage, c, cell, judge);
}
}  // namespace

// These two are clamped and scanned every time, never taken from a memo.
int32_t ProbeColumn(RunningStage& stage, const Character& c, double x, double y1) {
    return ScanColumn(stage, c, ClampX(stage, x) >> 5, ClampY(stage, y1));
}

int32_t ProbeRow(RunningStage& stage, const Character& c, double x1, double x2, double y) {
    return ScanRow(stage, c, ClampY(stage, y) >> 5, ClampX(stage, x1), ClampX(stage, x2));
}

int32_t CollideHorizontal(RunningStage& stage, Character& c) {
    if (PassesThrough(c)) return kBlockFine;
    // A flyer or a character moving right checks its right side first; the first death ends the
    // pass.
    const bool rightFirst = c.flying || c.vx > 0;
    if (rightFirst) {
        if (RightSide(stage, c) == kBlockDies) return kBlockDies;
        return LeftSide(stage, c);
    }
    if (LeftSide(stage, c) == kBlockDies) return kBlockDies;
    return RightSide(stage, c);
}

int32_t CollideVertical(RunningStage& stage, Character& c) {
    // Cleared first, so a character that passes through blocks stands on nothing.
    c.standingCell = kNoCell;
    if (PassesThrough(c)) return kBlockFine;
    // Falling or flying: the floor is checked before the ceiling, otherwise the ceiling first.
    const bool floorFirst = c.flying || c.vy > 0;
    if (floorFirst) {
        if (FloorBelow(stage, c) == kBlockDies) return kBlockDies;
        return Ceiling(stage, c);
    }
    if (Ceiling(stage, c) == kBlockDies) return kBlockDies;
    return FloorBelow(stage, c);
}

// The order is fixed here, whatever way the character moves.
int32_t CollideHorizontalAgain(RunningStage& stage, Character& c) {
    if (PassesThrough(c)) return kBlockFine;
    if (RightSide(stage, c) == kBlockDies) return kBlockDies;
    return LeftSide(stage, c);
}

int32_t CollideVerticalAgain(RunningStage& stage, Character& c) {
    if (PassesThrough(c)) return kBlockFine;
    const int32_t cell = SideRow(stage, c, kProbeBottom, c.bottom);
    const int32_t judge = Judge(stage, cell, c);
    // Unlike FloorBelow, an empty floor here neither clears the standing cell nor counts toward
    // the grace, so this pass can only land.
    if (judge != 0 && StandOn(stage, c, cell, judge) == kBlockDies) return kBlockDies;
    return Ceiling(stage, c);
}

void StandOnPlacementFloor(RunningStage& stage, Character& c) {
    if (c.flying) return;
    // Probes the dot row just below the bottom edge and only marks the floor; position, velocity
    // and triggers stay untouched.
    const int32_t cell = ProbeRow(stage, c, c.left, c.right, c.bottom + 1);
    if (Judge(stage, cell, c) == 0) return;
    c.standingCell = c.lastStandingCell = cell;
    c.airborne = false;
    c.airborneSubSteps = 0;
}

void SnapToFloor(RunningStage& stage, Character& c) {
    // The simple snap only nudges any non-rising vy down by 1.
    if (stage.settings.SimpleFloorSnap != 0) {
        if (c.vy >= 0) c.vy += 1;
        return;
    }
    const double n = stage.SubStepDivisor;
    // Only a character at rest on the ground qualifies: vy between 0 and 1/n, not riding a block
    // character, not airborne.
    if (c.vy < 0 || c.vy > 1 / n || c.ridingBlockCharacter || c.airborne) return;
    const double row = c.bottom + 4;
    // Probes 4 dots under the bottom, where the character will be after vx. With a divisor of 4, a
    // vy of 0.2 becomes 1.75.
    if (Judge(stage, ProbeRow(stage, c, c.left + c.vx, c.right + c.vx, row), c) != 0) c.vy = 7 / n;
}

StepResult ApplyBlockEffects(RunningStage& stage, Character& hero) {
    if (hero.flying) return StepResult::kGoOn;
    RunningBlockEffect& running = hero.blockEffect;
    // A new effect is read only once the last one has run out, so a running effect lasts its
    // sub-steps even after the hero steps off.
    if (running.subStepsLeft == 0) {
        const cEdBlock* block = stage.blocks.BlockIn(hero.standingCell);
        if (!block) return StepResult::kGoOn;
        // Set again each time a block is read, so a block without effect 2 lifts the ban.
        hero.jumpForbidden = block->effect == 2;
        switch (block->effect) {
            case 1: {
                stage.PlaySound(kSoundSpring);
                hero.vy = JumpSpeed(stage, block->effectValue, true);
                hero.jumping = hero.jumpRising = true;
                hero.jumpTimer = 0;
                // The spring starts its jump in this sub-step and returns before the countdown
                // below, so it never occupies the running effect.
                hero.springSubSteps = static_cast<int32_t>(SubStepsToTop(stage, hero.vy));
                if (block->itemKind != 0) return GiveBlockItem(stage, hero, *block);
                return StepResult::kGoOn;
            }
            case 3:
            case 4:
            case 5:
                // Effects 3 to 5 last SubStepsPerFrame sub-steps, one frame.
                running = {block->effect, block->effectValue, stage.SubStepsPerFrame};
                break;
            default: return StepResult::kGoOn;
        }
    }
    // The sub-step an effect starts in is the first of its N.
    const double amount = running.value * 0.1 / stage.SubStepDivisor;
    switch (running.kind) {
        // Effect 3 scales vx by value percent each sub-step: 50 halves it.
        case 3: hero.vx *= running.value * 0.01; break;
        case 4:
            // The conveyor pushes by value tenths of a dot per frame, split over the sub-steps
            // (value 20, divisor 4: 0.5 a sub-step), and drops inertia running against it.
            hero.vx -= amount;
            if (hero.inertiaX > 0) hero.inertiaX = 0;
            break;
        case 5:
            hero.vx += amount;
            if (hero.inertiaX < 0) hero.inertiaX = 0;
            break;
        default: break;
    }
    // When the effect ends, SnapToFloor lets a hero at rest settle onto the floor again.
    if (--running.subStepsLeft <= 0) {
        running = {};
        SnapToFloor(stage, hero);
    }
    return StepResult::kGoOn;
}

StepResult ApplyItemFloor(RunningStage& stage, Character& hero) {
    // Leaving the ground drops the wait, so landing on the floor again gives the item at once.
    if (hero.airborne) hero.itemFloorCooldown = 0;
    // Only a real change of the floor stood on ends the wait, not a walker
    // bobbing within a dot of it.
    if (hero.itemFloorCooldown > 0 && hero.lastStandingCell != hero.previousStandingCell) {
        hero.itemFloorCooldown = 0;
        SnapToFloor(stage, hero);
    }
    if (hero.itemFloorCooldown > 0) {
        --hero.itemFloorCooldown;
        return StepResult::kGoOn;
    }
    if (hero.flying || Judge(stage, hero.standingCell, hero) == 0) return StepResult::kGoOn;
    const cEdBlock* block = stage.blocks.BlockIn(hero.standingCell);
    if (!block || block->itemKind == 0) return StepResult::kGoOn;
    // The wait is 60 frames of sub-steps: 240 with 4 sub-steps a frame.
    hero.itemFloorCooldown = 60 * stage.SubStepsPerFrame;
    return GiveBlockItem(stage, hero, *block);
}

int32_t KeepInsideScreenX(RunningStage& stage, Character& hero) {
    const ScrollAxis& axis = stage.scrollX;
    // On a fixed axis a walking hero is not held by the screen.
    if (axis.autoScroll == 0 && !hero.flying) return kBlockFine;
    if (hero.left < axis.position) {
        hero.contactLeft = true;
        hero.left = axis.position;
    } else if (hero.left - axis.position + hero.w >= kScreenWidth) {
        hero.contactRight = true;
        // Both edges get a contact flag; the right one moves the hero to one dot inside the limit
        // tested just above.
        hero.left = axis.position + kScreenWidth - hero.w - 1;
    }
    hero.RecomputeRight();
    return kBlockFine;
}

int32_t KeepInsideScreenY(RunningStage& stage, Character& hero) {
    const ScrollAxis& axis = stage.scrollY;
    if (axis.autoScroll == 0 && !hero.flying) return kBlockFine;
    if (hero.top < axis.position) {
        hero.contactTop = true;
        hero.top = axis.position;
    } else if (hero.top - axis.position + hero.h >= kScreenHeight) {
        hero.contactBottom = true;
        hero.top = axis.position + kScreenHeight - hero.h - 1;
        // A walker pushed up from below the screen is placed, then reported dead; a flyer is only
        // held.
        if (!hero.flying) {
            hero.RecomputeBottom();
            return kBlockDies;
        }
    }
    hero.RecomputeBottom();
    return kBlockFine;
}

}  // namespace qm
