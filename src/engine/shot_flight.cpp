/*
 * Sets shots up from their records and flies them one sub-step at a time. MakeShot fixes a shot's
 * box, faction, speed, acceleration, lifetime, range and movement-type timings; StepShots then
 * walks the stage's shot list and hands each shot to StepSword or StepShot. StepShot first resets
 * the velocity to the view's speed, then adds the shot's own velocity as changed by its movement
 * type and acceleration. It then applies lifetime, range, gravity and the stage's speed cap. A
 * shot ends when it leaves the map, leaves its erase range on a frame's first sub-step, or meets a
 * block.
 */
#include "engine/shot_flight.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/block_collision.h"
#include "engine/sword.h"

namespace qm {

namespace {
// MakeShot and ShotSizeOf clamp a record's size level to 1 through this.
constexpr int32_t kMostSizeLevel = 10;
// One hbl is 16 dots, as the step counts, the range and the wave amplitude all multiply by it.
constexpr int32_t kHbl = 16;
// MakeShot turns any record move type above this into a straight flight.
constexpr int32_t kLastMoveType = kShotFall;

double Degrees(double radians) { return radians * 180 / std::numbers::pi; }
double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// A distance in hbl as the sub-steps a shot of `speed` takes for it.
int32_t StepsFor(int32_t distanceHbl, double speed) {
    // A shot of speed 0 gets 0, so its movement type takes over at once.
    if (speed == 0) return 0;
    // A negative distance counts as 0. For example, 4 hbl at 2 dots per sub-step gives 16 * 4 / 2
    // = 32 sub-steps.
    const double steps = kHbl * std::max(distanceHbl, 0) / std::abs(speed);
    // The cap keeps the cast in range and leaves room for later counting.
    return static_cast<int32_t>(std::min(steps, static_cast<double>(std::numeric_limits<int32_t>::max() / 2)));
}

// The shot turns its own velocity towards the character's centre at
// `speed`, and its acceleration with it.
void AimAt(Shot& shot, const Character& target, double speed) {
    const double dx = target.CentreX() - shot.CentreX();
    const double dy = target.CentreY() - shot.CentreY();
    const double distance = std::hypot(dx, dy);
    // A target at the shot's very centre leaves the velocity as it was, rather than dividing by
    // zero.
    if (distance == 0) return;
    // The own velocity becomes `speed` along the line to the target: dx 3, dy 4 and speed 5 give
    // (3, 4).
    shot.ownX = speed * dx / distance;
    shot.ownY = speed * dy / distance;
    // Only the acceleration's size is kept; its direction turns with the aim.
    const double acceleration = std::hypot(shot.accelX, shot.accelY);
    shot.accelX = acceleration * dx / distance;
    shot.accelY = acceleration * dy / distance;
}

// The nearest present, living character of `faction` that shots do not
// pass through, from the shot's centre; characters on the screen first
// unless only they count. The earlier in list order on a tie.
Character* NearestOf(RunningStage& stage, const Shot& shot, int32_t faction) {
    // The centre is taken from the truncated edge and an integer half width, so it may differ from
    // CentreX by a fraction.
    const double x = static_cast<int32_t>(shot.left) + shot.w / 2;
    const double y = static_cast<int32_t>(shot.top) + shot.h / 2;
    auto search = [&](bool screenOnly) {
        Character* best = nullptr;
        double bestDistance = 0;
        stage.ForEachCharacter([&](Character& c) {
            if (c.faction != faction || !c.present || !c.Alive() || c.invincible == 2) return;
            if (screenOnly && !c.onScreen) return;
            // Distance is the sum of the axis distances, not the straight line.
            const double distance = std::abs(c.CentreX() - x) + std::abs(c.CentreY() - y);
            // The strict comparison keeps the first character found on a tie.
            if (!best || distance < bestDistance) {
                best = &c;
                bestDistance = distance;
            }
        });
        return best;
    };
    // When contacts count only on the screen, nothing off it is ever chosen.
    if (stage.stage.ContactsOnlyOnScreen != 0) return search(true);
    if (Character* onScreen = search(true)) return onScreen;
    return search(false);
}

// Turns a missing or dead character into no target, so the aim and home cases skip it.
Character* Living(Character* c) { return c && c->Alive() ? c : nullptr; }

void Wave(Shot& shot) {
    // The sideways speed is the amplitude times the step in radians times the cosine of the phase.
    // Summed over sub-steps, this traces an offset of the amplitude times the sine of the phase.
    // For example, 48 dots, a step of 10 degrees and phase 0 give about 8.4 dots.
    const double sideways = shot.waveAmplitude * Radians(shot.waveStep) * std::cos(Radians(shot.wavePhase));
    // The wave part added on the previous sub-step is taken back out, so the base flight does not
    // drift.
    const double baseX = shot.ownX - shot.waveX;
    const double baseY = shot.ownY - shot.waveY;
    double x = baseX + shot.acrossX * sideways;
    double y = baseY + shot.acrossY * sideways;
    // The wave never turns the flight back on an axis.
    if (baseX * x < 0) x = 0;
    // A sideways push larger than the base speed stops that axis instead of reversing it.
    if (baseY * y < 0) y = 0;
    // The part actually added is recorded for the next sub-step.
    shot.waveX = x - baseX;
    shot.waveY = y - baseY;
    shot.ownX = x;
    shot.ownY = y;
    shot.wavePhase += shot.waveStep;
}

void RunMoveType(RunningStage& stage, Shot& shot) {
    const cEdShot& r = *shot.record;
    switch (shot.moveType) {
        case kShotAimHero:
        case kShotAimNearest:
        case kShotAimTarget: {
            // An aiming shot aims once, on the first sub-step at or after startStep; if it finds
            // no target it never tries again.
            if (shot.aimed || shot.stepCount < shot.startStep) return;
            shot.aimed = true;
            Character* target = shot.moveType == kShotAimHero    ? Living(stage.hero.get())
                                : shot.moveType == kShotAimTarget ? Living(stage.FindCharacter(shot.targetId))
                                                                  : NearestOf(stage, shot, r.moveParams[1]);
            if (target) AimAt(shot, *target, shot.speed);
            return;
        }
        case kShotHomeHero:
        case kShotHomeNearest:
        case kShotHomeTarget:
        case kShotHomeNearestAgain: {
            // Homing runs only while startStep <= stepCount < endStep; afterwards the shot keeps
            // the heading it reached.
            if (shot.stepCount < shot.startStep || shot.stepCount >= shot.endStep) return;
            Character* target = shot.moveType == kShotHomeHero     ? Living(stage.hero.get())
                                : shot.moveType == kShotHomeTarget ? Living(stage.FindCharacter(shot.targetId))
                                                                   : NearestOf(stage, shot, r.moveParams[2]);
            // Homing keeps the speed the shot has reached.
            const double speed = std::hypot(shot.ownX, shot.ownY);
            // A shot at a standstill homes at the record's speed instead.
            if (target) AimAt(shot, *target, speed != 0 ? speed : std::abs(shot.speed));
            return;
        }
        case kShotWave: Wave(shot); return;
        case kShotFall:
            // A falling shot drops once: its own vertical speed becomes its starting vy. From then
            // on StepShot stops resetting vy and adds gravity.
            if (shot.flying && shot.stepCount >= shot.startStep) {
                shot.flying = false;
                shot.vy = shot.ownY;
            }
            return;
        default: return;
    }
}

bool OutsideMapX(const RunningStage& stage, const Shot& shot) {
    // A shot ends only when its whole box lies past one edge of the map.
    return shot.right < 0 || shot.left >= stage.blocks.Size().widthDots;
}
bool OutsideMapY(const RunningStage& stage, const Shot& shot) {
    return shot.bottom < 0 || shot.top >= stage.blocks.Size().heightDots;
}
}  // namespace

ShotSize ShotSizeOf(const RunningStage& stage, const Character& owner, const cEdShot& r) {
    const cEdStage& s = stage.stage;
    ShotSize size;
    // Size levels outside 1 to 10 are clamped rather than rejected.
    size.level = std::clamp<int32_t>(r.sizeLevel, 1, kMostSizeLevel);
    const int32_t w = owner.isComputer ? s.ComputerShotHitWidth : s.HeroShotHitWidth;
    const int32_t h = owner.isComputer ? s.ComputerShotHitHeight : s.HeroShotHitHeight;
    // The stage's hit size is clamped to 1 to 16 before scaling. For example, width 8 at level 3
    // gives a 24-dot box.
    size.w = std::clamp(w, 1, kShotCellDots) * size.level;
    size.h = std::clamp(h, 1, kShotCellDots) * size.level;
    return size;
}

void RefreshScreenBox(const RunningStage& stage, Character& c) {
    // The screen box is a 32-dot square per size level, offset by the character's box offsets.
    c.screenBox = ScreenBox({c.left, c.top, c.boxOffsetX, c.boxOffsetY, 32 * c.sizeLevel, 32 * c.sizeLevel},
                            stage.scrollX, stage.scrollY);
}

std::unique_ptr<Shot> MakeShot(const RunningStage& stage, const Character& owner,
                               const std::shared_ptr<const cEdShot>& record, int32_t copy, const VolleyPlace& place,
                               const ShotSize& size) {
    const cEdShot& r = *record;
    const double n = stage.SubStepDivisor;
    auto shot = std::make_unique<Shot>();
    shot->record = record;
    shot->ownerId = owner.id;
    shot->ownerIsComputer = owner.isComputer;
    // With ownerFaction set the shot joins its owner's group; otherwise the record's faction is
    // clamped to the last valid group.
    shot->faction = r.ownerFaction != 0 ? owner.faction : std::min<uint8_t>(r.faction, kFactionCount - 1);
    // A slot past the owner's target slots leaves the shot without a target.
    if (r.targetSlot < kTargetSlots) shot->targetId = owner.targetIds[r.targetSlot];
    shot->cloneValue = static_cast<uint16_t>(copy);
    const cEdChara& d = owner.definition;
    // Only owners whose definition inherits the common or stage palette give the shot a palette
    // entry.
    if (d.inheritFrom == kCommonPalette || d.inheritFrom == kStagePalette) shot->paletteIndex = d.inheritIndex;
    shot->sizeLevel = size.level;
    shot->w = size.w;
    shot->h = size.h;
    shot->cellW = shot->cellH = kShotCellDots * size.level;
    // The picture cell is centred on the box. At level 2 with w 20, the cell is 32 and the offset
    // is 6.
    shot->cellOffsetX = (shot->cellW - shot->w) / 2;
    shot->cellOffsetY = (shot->cellH - shot->h) / 2;
    shot->left = place.left;
    shot->top = place.top;
    shot->RecomputeEdges();
    shot->ownX = place.vx;
    shot->ownY = place.vy;
    // A shot fired straight up or down faces the way its owner does.
    shot->facing = place.vx > 0 || (place.vx == 0 && owner.facing == kFacingRight) ? kFacingRight : kFacingLeft;
    // The sum is taken in 64 bits so that large per-copy steps cannot overflow. Speed 50 plus 10
    // per copy, for copy 2 with divisor 2, gives 70 * 0.1 / 2 = 3.5 dots per sub-step.
    shot->speed = static_cast<double>(int64_t{r.speed} + int64_t{r.speedPerClone} * copy) * 0.1 / n;

    const double flight = std::hypot(place.vx, place.vy);
    if (r.accelerate != 0) {
        const double a = static_cast<double>(int64_t{r.acceleration} + int64_t{r.accelerationPerClone} * copy) * 0.1 / n;
        // Along the flight; a shot that stands still speeds up ahead.
        const double ux = flight != 0 ? place.vx / flight : (shot->facing == kFacingRight ? 1 : -1);
        const double uy = flight != 0 ? place.vy / flight : 0;
        shot->accelX = a * ux;
        shot->accelY = a * uy;
    }
    if (r.lifetimeOn != 0) {
        const int64_t tenths = std::max<int64_t>(int64_t{r.lifetime} + int64_t{r.lifetimePerClone} * copy, 0);
        shot->lifeOn = true;
        // Each tenth becomes 6 frames of sub-steps. Lifetime 5 at 4 sub-steps per frame gives 120
        // sub-steps; a negative total counts as 0.
        shot->lifeLeft = static_cast<int32_t>(std::min<int64_t>(tenths * 6 * stage.SubStepsPerFrame, INT32_MAX));
    }
    if (r.rangeOn != 0) {
        const int32_t subSteps = stage.SubStepsPerFrame;
        const double distance =
            std::max(static_cast<double>(int64_t{r.range} + int64_t{r.rangePerClone} * copy) * kHbl - shot->w, 0.0);
        // Range uses the record's speed for this copy, not the length of the starting velocity.
        const double speed = std::abs(shot->speed);
        shot->rangeOn = true;
        shot->rangeLeft = subSteps;
        // A shot that stands still keeps its range of a frame.
        if (distance > 0 && speed > 0) {
            // For example, 144 dots at 4 dots per sub-step gives 36 sub-steps.
            shot->rangeLeft = static_cast<int32_t>(std::min(distance / speed, static_cast<double>(INT32_MAX / 2)));
            if (shot->rangeLeft < subSteps) {
                // Too short a range for a frame at this speed: slower, to
                // cover it in exactly one frame.
                const double sum = std::abs(shot->ownX) + std::abs(shot->ownY);
                if (sum > 0) {
                    // The velocity is scaled so that its axis parts add up to distance / subSteps,
                    // keeping its direction.
                    shot->ownX = distance / subSteps * shot->ownX / sum;
                    shot->ownY = distance / subSteps * shot->ownY / sum;
                }
                shot->rangeLeft = subSteps;
            }
        }
    }
    shot->syncAutoScroll = r.syncAutoScroll != 0;
    shot->moveType = r.moveType <= kLastMoveType ? r.moveType : uint8_t{kShotStraight};
    switch (shot->moveType) {
        case kShotHomeHero:
        case kShotHomeNearest:
        case kShotHomeTarget:
        case kShotHomeNearestAgain:
            // For the homing types, the second parameter is the distance at which homing ends. It
            // falls through so that the first parameter sets the start, as for aiming and falling.
            shot->endStep = StepsFor(r.moveParams[1], shot->speed);
            [[fallthrough]];
        case kShotAimHero:
        case kShotAimNearest:
        case kShotAimTarget:
        case kShotFall: shot->startStep = StepsFor(r.moveParams[0], shot->speed); break;
        case kShotWave: {
            shot->waveAmplitude = std::clamp<int32_t>(r.moveParams[0], 0, 100) * kHbl;
            // The wave step is given per frame and divided into degrees per sub-step.
            shot->waveStep = std::clamp<int32_t>(r.moveParams[1], 0, 100) / n;
            // An owner facing left starts the wave half a turn on, which mirrors it.
            shot->wavePhase = std::clamp<int32_t>(r.moveParams[2], 0, 359) + (owner.facing == kFacingLeft ? 180 : 0);
            // The heading is that of the reversed flight. The across vector is the unit velocity
            // HeadingVelocity gives 90 degrees from it.
            const double heading = Degrees(std::atan2(-place.vy, -place.vx));
            HeadingVelocity(heading - 90, 1, shot->acrossX, shot->acrossY);
            break;
        }
        default: break;
    }
    return shot;
}

void StepShots(RunningStage& stage, bool firstSubStep) {
    // Shots made while the list is walked fly from the next sub-step.
    const size_t count = stage.shots.Size();
    for (size_t index = 0; index < count; ++index) {
        Shot& shot = stage.shots.At(index);
        if (shot.removed) continue;
        const bool keep = shot.isSword ? StepSword(stage, shot) : StepShot(stage, shot, firstSubStep);
        // Swords and shots alike leave the list when their step returns false.
        if (!keep) stage.shots.Remove(shot);
    }
}

bool StepShot(RunningStage& stage, Shot& shot, bool firstSubStep) {
    const double baseX = shot.syncAutoScroll ? ViewSpeed(stage.scrollX) : 0;
    const double baseY = shot.syncAutoScroll ? ViewSpeed(stage.scrollY) : 0;
    shot.vx = baseX;
    // A shot that no longer flies keeps its vy from sub-step to sub-step, so gravity builds up in
    // it.
    if (shot.flying) shot.vy = baseY;
    // The movement type runs before acceleration, so an aim or home sets the velocity that
    // acceleration then adds to.
    RunMoveType(stage, shot);
    shot.ownX += shot.accelX;
    if (shot.flying) shot.ownY += shot.accelY;
    shot.vx = baseX + shot.ownX;
    if (shot.flying) shot.vy += shot.ownY;
    if (shot.lifeOn) {
        // Lifetime is checked before it is counted down, so a lifeLeft of L lets the shot move L
        // more sub-steps.
        if (shot.lifeLeft == 0) return false;
        --shot.lifeLeft;
    }
    if (shot.vx < 0) shot.facing = kFacingLeft;
    if (shot.vx > 0) shot.facing = kFacingRight;
    if (shot.rangeOn) {
        if (shot.rangeLeft == 0) {
            // Without stopAtRange, a shot ends once its range runs out.
            if (shot.record->stopAtRange == 0) return false;
            // It stays where its range ended, moving only with the view.
            shot.rangeOn = false;
            shot.ownX = shot.ownY = shot.accelX = shot.accelY = 0;
            shot.moveType = kShotStraight;
            shot.vx = baseX;
            if (shot.flying) shot.vy = baseY;
        } else {
            --shot.rangeLeft;
        }
    }
    const double most = stage.stage.MaxSpeedPerSubStep;
    // Only a dropped shot falls; flying shots ignore gravity.
    if (!shot.flying) shot.vy += stage.GravityPerSubStep;
    // The capped vy is stored, so a falling shot's speed levels off at the stage's most.
    shot.vy = std::clamp(shot.vy, -most, most);
    shot.top += shot.vy;
    shot.vx = std::clamp(shot.vx, -most, most);
    shot.left += shot.vx;
    shot.RecomputeEdges();
    ++shot.stepCount;
    // Only the first sub-step of a frame counts a frame, which the picture alternation uses.
    if (firstSubStep) ++shot.frames;
    if (OutsideMapX(stage, shot) || OutsideMapY(stage, shot)) return false;
    // Erase ranges are tested once per frame, and not while the hero is lost.
    if (firstSubStep && !stage.heroLost) {
        const EraseRangeKind kind = shot.ownerIsComputer ? kEraseComputerShots : kEraseHeroShots;
        if (IsOutsideEraseRange(shot.Rect(), stage.stage.EraseRanges[kind], stage.scrollX, stage.scrollY)) return false;
    }
    // The block test comes last, so a shot that ends for another reason is never tested.
    return !ShotHitsBlock(stage, shot);
}

bool ShotHitsBlock(RunningStage& stage, const Shot& shot) {
    // A shot that passes blocks never meets one.
    if (shot.record->passBlocks != 0) return false;
    auto solidAt = [&](double x, double y) {
        // A non-zero judgement for the shot's faction counts as solid.
        return JudgeFor(stage, stage.blocks.CellAtDot(x, y), shot.faction, nullptr) != 0;
    };
    // A box no larger than a block spans at most two cells per axis, so its four corners reach
    // every cell it covers.
    if (shot.w <= kBlockDots && shot.h <= kBlockDots)
        return solidAt(shot.left, shot.top) || solidAt(shot.right, shot.top) || solidAt(shot.left, shot.bottom) ||
               solidAt(shot.right, shot.bottom);
    // A large shot is tested every block's width, the last test on its edges.
    for (double y = shot.top;; y += kBlockDots) {
        // The last row and column are clamped to the far edges. A shot 80 wide from x 0 is tested
        // at 0, 32, 64 and 79.
        const double row = std::min(y, shot.bottom);
        for (double x = shot.left;; x += kBlockDots) {
            if (solidAt(std::min(x, shot.right), row)) return true;
            if (x >= shot.right) break;
        }
        if (y >= shot.bottom) break;
    }
    return false;
}

}  // namespace qm
