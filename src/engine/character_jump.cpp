#include "engine/character_jump.h"

#include <algorithm>
#include <cmath>

#include "data/project_settings.h"
#include "engine/block_collision.h"
#include "engine/character_motion.h"

namespace qm {

namespace {
// The project's sound k is system sound k + 16.
constexpr int32_t kFirstProjectSound = 16;
// A computer character waits this many frames for a chance to jump.
constexpr int32_t kMostWaitFrames = 4;
// Cutting a held jump short keeps this much of the rise.
constexpr double kCutRise = 0.3;

bool Standing(RunningStage& stage, const Character& c) {
    return c.ridingBlockCharacter || Judge(stage, c.standingCell, c) != 0;
}

void TakeOff(RunningStage& stage, Character& c, JumpOrder& order, double speed) {
    c.vy = speed;
    if (order.sound != 0) stage.PlaySound(order.sound + kFirstProjectSound);
    c.jumping = c.jumpRising = true;
    c.ridingBlockCharacter = false;
    c.riddenId = kNoCharacter;
    order.jumped = true;
}

bool ComputerJump(RunningStage& stage, Character& c, JumpOrder& order) {
    const bool anyWait = stage.settings.ComputerJumpRule != 0;
    if (order.jumped) return !anyWait && Standing(stage, c);
    bool blocked = c.airborne || c.headHit || c.knockedBack;
    if (anyWait)
        blocked = blocked || !Standing(stage, c);
    else if (stage.settings.LedgeGraceComputer != 0)
        blocked = blocked || c.airborneSubSteps > 0;
    else
        blocked = blocked || c.jumping;
    if (blocked) return !anyWait && ++order.waitedSubSteps >= kMostWaitFrames * stage.SubStepsPerFrame;
    TakeOff(stage, c, order, order.speed);
    return false;
}

// The hero's height by the speed it runs at: the full height from the
// upper threshold, the lowest up to the lower one, in between in step.
double HeightByInertia(const RunningStage& stage, const Character& hero, const JumpOrder& order) {
    const double scale = 10 * stage.SubStepDivisor;
    const double upper = order.upperThreshold / scale;
    const double lower = order.lowerThreshold / scale;
    const double speed = std::abs(hero.inertiaX);
    if (speed >= upper) return order.height;
    if (speed <= lower || upper <= 0) return order.lowHeight;
    return order.lowHeight + (order.height - order.lowHeight) * speed / upper;
}

void HeroJump(RunningStage& stage, Character& hero, JumpOrder& order, bool keyHeld) {
    if (hero.flying || hero.jumpedThisStep) return;
    hero.jumpedThisStep = true;
    if (order.jumped && Standing(stage, hero) && hero.vy >= 0) {
        // Standing again: everything is armed for the next jump.
        order.jumped = false;
        hero.jumpTimer = 0;
        hero.jumpAllowed = true;
        hero.jumpCut = false;
    }
    double speed = order.speed;
    if (order.kind == kJumpByInertia) speed = JumpSpeed(stage, HeightByInertia(stage, hero, order), true);
    const bool holding = order.kind != kJumpHeld || (keyHeld && !hero.jumpForbidden);
    if (!holding) {
        if (hero.jumpTimer > 0 && hero.jumpTimer < order.riseSubSteps && !hero.jumpCut) {
            if (hero.vy < 0) hero.vy *= kCutRise;
            hero.jumpCut = true;
        }
        hero.jumpTimer = 0;
        hero.jumpAllowed = true;
        return;
    }
    if (++hero.jumpTimer >= order.riseSubSteps) {
        hero.jumpAllowed = false;
        return;
    }
    const bool mayStart = !hero.airborne && hero.jumpTimer <= stage.SubStepsPerFrame &&
                          (!hero.jumpCut || hero.ridingBlockCharacter) && hero.jumpAllowed && !hero.headHit &&
                          !hero.knockedBack && !order.jumped;
    if (!mayStart) return;
    if (hero.ridingBlockCharacter) {
        // Off a block character only on the frame's last sub-step, after it moved.
        if (stage.subStepIndex != stage.SubStepsPerFrame) return;
        if (stage.settings.LedgeGraceHero != 0) speed *= 1.02;
    }
    TakeOff(stage, hero, order, speed);
}
}  // namespace

JumpOrder MakeJumpOrder(const RunningStage& stage, int32_t kind, double height, double lowHeight,
                        int32_t upperThreshold, int32_t lowerThreshold, int32_t riseSubSteps, int32_t sound,
                        bool hero) {
    JumpOrder order;
    order.kind = kind;
    order.height = height;
    order.lowHeight = lowHeight;
    order.upperThreshold = upperThreshold;
    order.lowerThreshold = lowerThreshold;
    order.speed = JumpSpeed(stage, height, hero);
    order.riseSubSteps = riseSubSteps;
    order.sound = sound;
    return order;
}

bool Jump(RunningStage& stage, Character& character, JumpOrder& order, bool keyHeld) {
    if (!character.IsHero()) return ComputerJump(stage, character, order);
    HeroJump(stage, character, order, keyHeld);
    return false;
}

}  // namespace qm
