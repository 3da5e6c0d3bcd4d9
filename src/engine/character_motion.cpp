/*
 * Moves characters step by step. ActionStep resets a character's per-step flags and runs its
 * flows. The horizontal and vertical moves then add knock-back, inertia and gravity, clamp the
 * speed and check the map and scroll edges. Every position change recomputes the character's
 * edges, cells and hit boxes and lets the view follow the hero. DecayImpact wears knock-back down
 * by 1/SubStepDivisor at a time, and JumpSpeed and SubStepsToTop turn a jump height into a
 * take-off speed and a rise time.
 */
#include "engine/character_motion.h"

#include <algorithm>
#include <cmath>

#include "data/project_settings.h"
#include "engine/block_collision.h"

namespace qm {

namespace {
// Moves a speed towards 0 by `step`, never past it.
double Shrink(double speed, double step) {
    if (speed > 0) return std::max(0.0, speed - step);
    if (speed < 0) return std::min(0.0, speed + step);
    return 0;
}

double ClampSpeed(const RunningStage& stage, double speed) {
    const double most = stage.stage.MaxSpeedPerSubStep;
    return std::clamp(speed, -most, most);
}

// A character of the stage moves with the view on an auto-scrolling axis
// only while the view itself moves.
void TakeBaseVelocity(RunningStage& stage, Character& c) {
    const bool relative = stage.settings.SpeedsRelativeToScreen != 0;
    // With speeds relative to the screen, only a flying hero syncs to the view; everyone else
    // starts from 0. A walker's vy is left alone so its fall carries over.
    if (c.syncAutoScroll && (!relative || (c.IsHero() && c.flying))) {
        c.vx = ViewSpeed(stage.scrollX);
        if (c.flying) c.vy = ViewSpeed(stage.scrollY);
        return;
    }
    c.vx = 0;
    if (c.flying) c.vy = 0;
}

void ClampHeroX(RunningStage& stage, Character& h) {
    const ScrollAxis& axis = stage.scrollX;
    // If the hero is wider than the range, the high edge wins.
    const double low = h.flying ? axis.minLimit : axis.stageStart;
    const double high = h.flying ? axis.maxLimit : axis.stageEnd;
    if (h.left < low) h.left = low;
    if (h.left + h.w > high) h.left = high - h.w;
}
}  // namespace

bool ActionStep(RunningStage& stage, Character& c, bool dying) {
    TakeBaseVelocity(stage, c);
    stage.killPending = false;
    c.movementDisabled = false;
    c.animeRequested = false;
    c.animePriority = 0;
    c.jumpedThisStep = false;
    c.decayInertiaX = c.decayInertiaY = true;
    // The saved size is released on the step that crushGrace reaches 0.
    if (c.crushGrace > 0 && --c.crushGrace == 0) c.savedSize.held = false;
    if (c.IsHero() && stage.settings.HeroGroundRule == 0 && c.standingCell == kNoCell) {
        c.airborne = true;
        c.airborneSubSteps = stage.stage.FloorGraceSubSteps;
    }
    // Flows that always answer may start now and run at once.
    if (!dying) stage.behaviour.RaiseTrigger(stage, c, kTriggerAlways, nullptr, 0);
    const bool stopped = stage.behaviour.StepFlows(stage, c, dying);
    // A death ends the step before the animation switch and the hero's jump reset. A dying call
    // never reports a death, so Die's own call goes through.
    const bool death = !dying && (stopped || c.hitPoints <= 0 || c.removeRequest);
    if (death) return true;
    // A command's request switches even a locked frame; standing still
    // waits for the frame to be unlocked.
    if (c.animeRequested) {
        c.baseAnime = c.requestedAnime;
        c.basePlayer.ChangeAnime(c.baseAnime, true);
    } else if (c.inertiaX == 0 && c.inertiaY == 0) {
        c.baseAnime = c.flying ? kAnimeFlyStill : kAnimeStand;
        c.basePlayer.ChangeAnime(c.baseAnime, false);
    }
    if (c.IsHero() && !c.jumpedThisStep) {
        c.jumpTimer = 0;
        c.jumpAllowed = true;
        c.headHit = false;
        // A rise cut short belongs to that rise: a Jump command that ended
        // in the air (a spring threw the hero on) would otherwise leave the
        // mark for good, and no later command could take off again.
        if (!c.airborne) c.jumpCut = false;
    }
    return false;
}

MoveResult MoveHorizontal(RunningStage& stage, Character& c) {
    // Knock-back replaces the speed outright, base velocity included. Inertia adds only without
    // knock-back, and decays first unless a flow cleared decayInertiaX.
    if (c.impactX != 0) {
        c.vx = c.impactX;
    } else if (c.inertiaX != 0) {
        if (c.decayInertiaX) c.inertiaX = Shrink(c.inertiaX, c.inertiaDecay);
        c.vx += c.inertiaX;
    }
    c.vx = ClampSpeed(stage, c.vx);
    c.left += c.vx;
    MoveResult result = MoveResult::kGoOn;
    if (c.IsHero()) {
        ClampHeroX(stage, c);
    } else if (c.left < 0) {
        c.left = 0;
        result = MoveResult::kRemove;
    } else if (c.left + c.w - 1 >= stage.blocks.Size().widthDots) {
        c.left = stage.blocks.Size().widthDots - c.w;
        result = MoveResult::kRemove;
    }
    OnXChanged(stage, c);
    return result;
}

void ApplyGravity(RunningStage& stage, Character& c) {
    if (c.flying || c.ridingBlockCharacter || c.movementDisabled || c.impactY < 0) return;
    c.vy += stage.GravityPerSubStep;
}

MoveResult MoveVertical(RunningStage& stage, Character& c) {
    if (c.flying) {
        c.vy += c.impactY;
    } else {
        const bool grounded = c.ridingBlockCharacter || Judge(stage, c.standingCell, c) != 0;
        // A downward knock-back ends on landing.
        if (c.impactY > 0 && grounded) {
            c.impactY = 0;
        } else if (stage.settings.AlwaysApplyImpactY != 0 || c.vy >= c.lastImpactY - 1 / stage.SubStepDivisor) {
            c.vy = c.impactY + (c.vy - c.lastImpactY);
        }
        c.lastImpactY = c.impactY;
    }
    if (c.flying && c.inertiaY != 0 && c.impactY == 0) {
        if (c.decayInertiaY) c.inertiaY = Shrink(c.inertiaY, c.inertiaDecay);
        c.vy += c.inertiaY;
    }
    c.vy = ClampSpeed(stage, c.vy);
    c.top += c.vy;
    MoveResult result = MoveResult::kGoOn;
    const ScrollAxis& axis = stage.scrollY;
    const double mapBottom = stage.blocks.Size().heightDots;
    // Only the flying hero is clamped; another flyer leaving the map is reported unclamped. A
    // walker that reaches the map bottom or the stage end dies, while one above the map top is
    // only pushed back.
    if (c.flying) {
        if (c.IsHero()) {
            c.top = std::clamp(c.top, static_cast<double>(axis.minLimit), static_cast<double>(axis.maxLimit - c.h));
        } else if (c.top < 0 || c.top + c.h - 1 >= mapBottom) {
            result = MoveResult::kRemove;
        }
    } else if (c.top + c.h - 1 >= mapBottom) {
        c.top = mapBottom - c.h;
        result = MoveResult::kDied;
    } else if (c.top >= axis.stageEnd) {
        result = MoveResult::kDied;
    } else if (c.top < 0) {
        c.top = 0;
    }
    OnYChanged(stage, c);
    return result;
}

void DecayImpact(RunningStage& stage, Character& c) {
    const double step = 1 / stage.SubStepDivisor;
    c.impactX = Shrink(c.impactX, step);
    c.impactY = Shrink(c.impactY, step);
    if (c.impactX == 0 && c.impactY == 0) c.knockedBack = false;
}

void Ride(RunningStage& stage, Character& c) {
    Character* ridden = stage.FindCharacter(c.riddenId);
    if (!ridden) return;
    // The rider takes on the ridden character's horizontal travel since the last call. It takes
    // the vertical travel too, unless RideKeepsVerticalSpeed is set and the ridden character is a
    // walker that isn't airborne.
    c.vx += ridden->left - c.riddenLastLeft;
    if (ridden->flying || stage.settings.RideKeepsVerticalSpeed == 0 || ridden->airborne)
        c.vy = ridden->top - c.riddenLastTop;
    c.riddenLastLeft = ridden->left;
    c.riddenLastTop = ridden->top;
    if (c.IsHero()) stage.behaviour.RaiseTrigger(stage, *ridden, kTriggerRiddenByHero, &c, 0);
    stage.behaviour.RaiseTrigger(stage, *ridden, kTriggerRiddenByChara, &c, 0);
}

void OnXChanged(RunningStage& stage, Character& c) {
    c.RecomputeRight();
    c.RecomputeColumns();
    c.MoveHitBoxesX();
    // The view follows the hero only on an axis that isn't auto-scrolling.
    if (c.IsHero() && stage.scrollX.autoScroll == 0) FollowHero(stage.scrollX, c.left, c.w);
}

void OnYChanged(RunningStage& stage, Character& c) {
    c.RecomputeBottom();
    c.RecomputeRows();
    c.MoveHitBoxesY();
    if (c.IsHero() && stage.scrollY.autoScroll == 0) FollowHero(stage.scrollY, c.top, c.h);
}

double JumpSpeed(const RunningStage& stage, double heightHbl, bool hero) {
    const double g = stage.GravityPerSubStep;
    // Without gravity nothing would bring the jump down again.
    if (!(g > 0)) return 0;
    const double h = 16 * std::max(heightHbl, 0.0);
    // The speed u solves u(u - g)/(2g) = h, the rise when g is taken off before each move: g 0.5
    // and height 1 give about -4.26.
    double speed = (-g - std::sqrt(g * (g + 8 * h))) / 2;
    // This uses the stage's Gravity setting, not the per-sub-step value: Gravity 4 scales the
    // speed by 0.89.
    if (hero && stage.settings.ScaleHeroJumps != 0) speed *= 0.99 - stage.stage.Gravity * 0.025;
    return speed;
}

double SubStepsToTop(const RunningStage& stage, double speed) {
    const double g = stage.GravityPerSubStep;
    if (!(g > 0)) return stage.SubStepDivisor;
    // Since a rising speed is negative, this adds |speed|/g: n 4, speed -4.26 and g 0.5 give about
    // 12.5.
    return stage.SubStepDivisor - speed / g;
}

}  // namespace qm
