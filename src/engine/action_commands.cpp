// The command runner's share of the engine: a command's start, the
// dispatch of types 0 to 15, and the direction, velocity and sound helpers
// the executors (command_moves.cpp) share.
#include "engine/action_commands.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/project_settings.h"
#include "engine/character_jump.h"
#include "engine/character_motion.h"
#include "engine/command_moves.h"
#include "stage_model/move.h"

namespace qm {

namespace {
// The project's sound k is system sound k + 16.
constexpr int32_t kFirstProjectSound = 16;
// Each axis of a diagonal gets speed times √2/2, so the move keeps speed s overall: s = 10 gives
// about 7.07 on each axis.
constexpr double kDiagonal = std::numbers::sqrt2 / 2;
// The cap applies before the radius is multiplied by 16, so the largest radius is 320.
constexpr int32_t kMostCircleRadiusHbl = 20;

bool Flies(const Character& c) { return c.flying; }

// Tenths of a dot (or degree) per frame as a speed per sub-step.
double PerSubStep(const RunningStage& stage, int64_t tenthsPerFrame) {
    // Example: 30 tenths per frame with a divisor of 4 gives 3 / 4 = 0.75 per sub-step.
    return static_cast<double>(tenthsPerFrame) * 0.1 / stage.SubStepDivisor;
}

// A duration made from a distance and a speed, in whole sub-steps.
int32_t TimeFromDistance(const RunningStage& stage, double distance, double speed) {
    // A zero speed gives zero time rather than a division by zero.
    if (speed == 0) return 0;
    // The project setting picks the sign rule: with it, distance -32 at speed -2 gives -16;
    // without it, 16. The time is truncated and clamped to ±1e9 so the cast to int32 stays in
    // range.
    const double time = stage.settings.SignedTimeFromDistance != 0 ? std::abs(distance) / speed
                                                                    : std::abs(distance / speed);
    return static_cast<int32_t>(std::clamp(std::trunc(time), -1e9, 1e9));
}

// Example: base 10, 2 per clone and a clone value of 3 give 16.
int64_t WithClone(const Character& c, int64_t base, int64_t perClone) { return base + perClone * c.cloneValue; }

int32_t Param(const cCmd& command, size_t index) {
    return index < command.params.size() ? command.params[index] : 0;
}

void PrepareMove(RunningStage& stage, const Character& c, const cEdMove& m, RunningCommand& r) {
    r.speed = PerSubStep(stage, WithClone(c, m.speed, m.speedPerClone));
    // The top speed is computed only for accelerating moves; otherwise it keeps its reset value.
    if (m.accelerate != 0) r.maxSpeed = PerSubStep(stage, m.maxSpeed);
    // Distance unit 0 multiplies by 16, so a distance of 3 becomes 48; any other unit keeps the
    // value as given.
    const double unit = m.distanceUnit == 0 ? 16 : 1;
    const double distance = static_cast<double>(WithClone(c, m.distance, m.distancePerClone)) * unit;
    // Mode 1 derives the speed from the duration StartCommand already set (48 over 24 sub-steps is
    // 2 per sub-step; a zero duration covers it all at once). Mode 2 derives the duration instead,
    // and other modes keep both.
    switch (m.timingMode) {
        case 1: r.speed = r.duration > 0 ? distance / r.duration : distance; break;
        case 2: r.duration = TimeFromDistance(stage, distance, r.speed); break;
        default: break;
    }
}

// A circle's radius, angles and angular speed. A circle that would take no
// time, or turn at no speed, does not move and ends after its first step.
void PrepareCircle(RunningStage& stage, const Character& c, const cEdMove& m, RunningCommand& r) {
    const int64_t radiusHbl = std::clamp<int64_t>(WithClone(c, m.radius, m.radiusPerClone), 0, kMostCircleRadiusHbl);
    r.radius = static_cast<double>(radiusHbl * 16);
    double start = static_cast<double>(WithClone(c, m.angle, m.anglePerClone));
    double end = static_cast<double>(WithClone(c, m.distance, m.distancePerClone));
    // The end angle comes from the move's distance field; mirroring turns both angles half a turn
    // for a character facing right.
    if (m.mirrorX != 0 && c.facing == kFacingRight) {
        start += 180;
        end += 180;
    }
    r.angleX = r.angleY = start;
    const double sweep = std::abs(end - start);
    if (m.timingMode == 0) {
        // Mode 0 spreads the sweep over the duration already set; other modes take the duration
        // from the speed, capped at 1e9 before the cast. Example: a sweep of 90 at 1.5 per
        // sub-step lasts 60.
        r.angularSpeed = r.duration > 0 ? sweep / r.duration : 0;
    } else {
        r.angularSpeed = PerSubStep(stage, WithClone(c, m.speed, m.speedPerClone));
        r.duration = r.angularSpeed != 0 ? static_cast<int32_t>(std::min(sweep / std::abs(r.angularSpeed), 1e9)) : 0;
    }
    if (r.angularSpeed == 0) r.duration = 0;
    // Direction 0 is clockwise, 1 counter-clockwise, 2 clockwise when facing left, and any other
    // value clockwise unless facing left.
    switch (m.direction) {
        case 0: r.clockwise = true; break;
        case 1: r.clockwise = false; break;
        case 2: r.clockwise = c.facing == kFacingLeft; break;
        default: r.clockwise = c.facing != kFacingLeft; break;
    }
}

// The jump's take-off speed for its height, and its time: the sub-steps to
// the top of that jump, in tenths of a second, and one more.
void PrepareJump(RunningStage& stage, const Character& c, const cCmd& command, RunningCommand& r) {
    const double height = Param(command, 2);
    const double speed = JumpSpeed(stage, height, c.IsHero());
    const double n = stage.SubStepDivisor;
    // Example: 240 sub-steps to the top with a divisor of 4 gives 240 / 4 / 6 = 10, so 11 tenths;
    // after the clone term and a clamp to 0..2^20 this becomes 11 × 6 × SubStepsPerFrame
    // sub-steps.
    const int64_t tenths = static_cast<int64_t>(SubStepsToTop(stage, speed) / n / 6) + 1;
    r.duration = static_cast<int32_t>(std::clamp<int64_t>(WithClone(c, tenths, command.timePerClone), 0, 1 << 20) *
                                      6 * stage.SubStepsPerFrame);
    r.jump = MakeJumpOrder(stage, Param(command, 0), height, Param(command, 4), Param(command, 1), Param(command, 3),
                           r.duration, command.sound, c.IsHero());
}

// The velocity of a fixed code at speed s, before the flying rule.
CommandVelocity CodeVelocity(int32_t code, double s) {
    // Left and right also set the facing, and diagonals face their horizontal side, while up and
    // down keep it. An unknown code gives a default-constructed velocity.
    switch (code) {
        case kDirectionCodeLeft: return {-s, 0, kFaceLeft};
        case kDirectionCodeRight: return {s, 0, kFaceRight};
        case kDirectionCodeUp: return {0, -s, kFaceKeep};
        case kDirectionCodeDown: return {0, s, kFaceKeep};
        case kDirectionUpLeft: return {-s * kDiagonal, -s * kDiagonal, kFaceLeft};
        case kDirectionDownLeft: return {-s * kDiagonal, s * kDiagonal, kFaceLeft};
        case kDirectionUpRight: return {s * kDiagonal, -s * kDiagonal, kFaceRight};
        case kDirectionDownRight: return {s * kDiagonal, s * kDiagonal, kFaceRight};
        default: return {};
    }
}

// The angle of a fixed code: 0 left, 90 up, 180 right, 270 down.
bool BaseAngle(int32_t code, double& angle) {
    // Codes not listed here, such as the relative codes before ResolveDirection, return false, and
    // AngleVelocity then gives an empty velocity.
    switch (code) {
        case kDirectionCodeLeft: angle = 0; return true;
        case kDirectionCodeRight: angle = 180; return true;
        case kDirectionCodeUp: angle = 90; return true;
        case kDirectionCodeDown: angle = 270; return true;
        case kDirectionUpLeft: angle = 45; return true;
        case kDirectionDownLeft: angle = 315; return true;
        case kDirectionUpRight: angle = 135; return true;
        case kDirectionDownRight: angle = 225; return true;
        default: return false;
    }
}

// The inertia of one axis moves towards the command's velocity.
void Accelerate(double& inertia, bool& decay, double velocity, double maxSpeed, double brake, double divisor) {
    if (velocity == 0) return;
    // Each call adds the velocity divided by the divisor and by 60: velocity 3 with divisor 4 adds
    // 0.0125.
    double step = velocity / divisor / 60;
    // A push against the current inertia is scaled by the brake factor. Only a push that is not
    // against it clears the decay flag.
    const bool against = inertia != 0 && (velocity < 0) != (inertia < 0);
    if (against) step *= brake;
    inertia = std::clamp(inertia + step, -std::abs(maxSpeed), std::abs(maxSpeed));
    if (!against) decay = false;
}

void RequestAnimation(Character& c, int32_t animation, int32_t priority) {
    // A lower priority leaves an earlier request in place, and an equal or higher one replaces it,
    // so a walk request (2) beats a stand request (1).
    if (priority < c.animePriority) return;
    c.animeRequested = true;
    c.requestedAnime = animation;
    c.animePriority = priority;
}
}  // namespace

double CellCentreX(const Character& c) { return c.left - c.boxOffsetX + 16.0 * c.sizeLevel; }
double CellCentreY(const Character& c) { return c.top - c.boxOffsetY + 16.0 * c.sizeLevel; }

void StartCommand(RunningStage& stage, Character& c, const cCmd& command, RunningCommand& running) {
    // The input direction is the only field carried over from before the reset.
    const int32_t inputDirection = running.inputDirection;
    running = RunningCommand();
    running.inputDirection = inputDirection;
    // Time is in tenths of a second at six frames each: 5 tenths with 2 sub-steps per frame gives
    // 5 × 6 × 2 = 60 sub-steps.
    const int64_t tenths = std::clamp<int64_t>(WithClone(c, command.time, command.timePerClone), 0, 1 << 20);
    running.duration = static_cast<int32_t>(tenths * 6 * stage.SubStepsPerFrame);
    const CommandKind kind = command.Kind();
    // The duration must be set before the prepare steps, because move timing mode 1 and circle
    // mode 0 read it, while jumps, other circle modes and move mode 2 overwrite it.
    if (kind == CommandKind::Jump) {
        PrepareJump(stage, c, command, running);
    } else if (kind == CommandKind::CircleMove && command.move) {
        PrepareCircle(stage, c, *command.move, running);
    } else if (command.move && kind >= CommandKind::LinearMove && kind <= CommandKind::OffscreenAvoidMove) {
        PrepareMove(stage, c, *command.move, running);
        // A homing move uses its radius field as a delay in frames, which is turned into sub-steps
        // here.
        if (kind == CommandKind::HomingMove)
            running.delay = static_cast<int32_t>(
                std::clamp<int64_t>(WithClone(c, command.move->radius, command.move->radiusPerClone), 0, 1 << 20) *
                stage.SubStepsPerFrame);
    }
    // Remaining starts from the final duration, after any prepare step has changed it.
    running.remaining = running.duration;
}

bool StepActionCommand(RunningStage& stage, Character& c, const cCmd& command, RunningCommand& running) {
    // Only a jump can end the command here; every other kind returns false.
    bool ended = false;
    const cEdMove* move = command.move.get();
    switch (command.Kind()) {
        case CommandKind::LinearMove:
            if (move) LinearMove(stage, c, *move, running);
            break;
        case CommandKind::GroundTurnMove:
            if (move) GroundTurnMove(stage, c, *move, running);
            break;
        case CommandKind::CircleMove:
            if (move) CircleMove(stage, c, *move, running);
            break;
        case CommandKind::ChargeMove:
            if (move) ChargeMove(stage, c, *move, running);
            break;
        case CommandKind::HomingMove:
            if (move) HomingMove(stage, c, *move, running);
            break;
        case CommandKind::OffscreenAvoidMove:
            if (move) OffscreenAvoidMove(stage, c, *move, running);
            break;
        case CommandKind::DisableMove: DisableMove(c); break;
        case CommandKind::Turn: Turn(stage, c, command); break;
        case CommandKind::Jump:
            // A jump releases the fixed screen position on both axes at every step.
            c.fixedScreenX = c.fixedScreenY = false;
            ended = Jump(stage, c, running.jump, running.keyHeld);
            break;
        case CommandKind::Shot:
        case CommandKind::SummonBlock:
        case CommandKind::SummonCharacter:
        case CommandKind::SummonItem:
            // The volley or formation itself belongs to the shots and summons.
            if (!running.fired) PlayCommandSound(stage, c, command);
            break;
        default: break;
    }
    // These updates run for every kind, including kinds with no move, so fired becomes true after
    // the first step.
    running.fired = true;
    ++running.stepCount;
    running.facingAtLastStep = c.facing;
    return ended;
}

int32_t ResolveDirection(const Character& c, int32_t code, int32_t inputDirection) {
    // Relative codes are resolved against the current facing: for a character facing right, front
    // is right and FrontY is down.
    const bool right = c.facing == kFacingRight;
    switch (code) {
        case kDirectionFront: return right ? kDirectionCodeRight : kDirectionCodeLeft;
        case kDirectionBack: return right ? kDirectionCodeLeft : kDirectionCodeRight;
        case kDirectionFrontY: return right ? kDirectionCodeDown : kDirectionCodeUp;
        case kDirectionBackY: return right ? kDirectionCodeUp : kDirectionCodeDown;
        case kDirectionInput: {
            // The direction entries 1-8 of the player input: left, right,
            // up, down, up-left, down-left, up-right, down-right.
            static constexpr int32_t kByEntry[] = {kNoDirectionCode,   kDirectionCodeLeft, kDirectionCodeRight,
                                                   kDirectionCodeUp,   kDirectionCodeDown, kDirectionUpLeft,
                                                   kDirectionDownLeft, kDirectionUpRight,  kDirectionDownRight};
            // Entry 0 of the table is unused, and values outside 1 to 8 give no direction.
            if (inputDirection < 1 || inputDirection > 8) return kNoDirectionCode;
            const int32_t resolved = kByEntry[inputDirection];
            // A character that does not fly turns diagonal input into its horizontal part.
            if (!Flies(c) && (resolved == kDirectionUpLeft || resolved == kDirectionDownLeft)) return kDirectionCodeLeft;
            if (!Flies(c) && (resolved == kDirectionUpRight || resolved == kDirectionDownRight))
                return kDirectionCodeRight;
            return resolved;
        }
        default: return code;
    }
}

CommandVelocity DirectionVelocity(const Character& c, int32_t code, double speed) {
    CommandVelocity velocity = CodeVelocity(code, speed);
    // A character that does not fly loses the vertical part, and a fixed direction keeps the
    // current facing.
    if (!Flies(c)) velocity.y = 0;
    if (c.directionFixed) velocity.face = kFaceKeep;
    return velocity;
}

CommandVelocity AngleVelocity(const Character& c, int32_t code, double angle, double speed) {
    double base = 0;
    if (!BaseAngle(code, base)) return {};
    // The angle is added to the code's base angle and turned into radians; x = -cos and y = -sin
    // put 0 to the left and 90 up, so code right (180) with angle 0 gives x = speed. The facing
    // comes from the code alone.
    const double a = (base + angle) * std::numbers::pi / 180;
    CommandVelocity velocity{-std::cos(a) * speed, Flies(c) ? -std::sin(a) * speed : 0, CodeVelocity(code, 1).face};
    if (c.directionFixed) velocity.face = kFaceKeep;
    return velocity;
}

void ApplyCommandVelocity(RunningStage& stage, Character& c, const CommandVelocity& velocity, const cEdMove& move,
                          const RunningCommand& running, bool force) {
    // The facing changes only when the move does not keep it and either force is set or the
    // direction is not fixed.
    if (move.keepFacing == 0 && (force || !c.directionFixed)) {
        if (velocity.face == kFaceLeft) c.facing = kFacingLeft;
        if (velocity.face == kFaceRight) c.facing = kFacingRight;
    }
    // Without acceleration the velocity is added straight to vx and vy; with it, the inertia of
    // each axis moves toward the velocity instead.
    if (move.accelerate == 0) {
        c.vx += velocity.x;
        c.vy += velocity.y;
    } else {
        const double divisor = stage.SubStepDivisor;
        Accelerate(c.inertiaX, c.decayInertiaX, velocity.x, running.maxSpeed, move.brake, divisor);
        Accelerate(c.inertiaY, c.decayInertiaY, velocity.y, running.maxSpeed, move.brake, divisor);
    }
    // Anime kind 0 asks for the moving pose at priority 2 and kind 1 for the still pose at
    // priority 1; other kinds request nothing.
    if (move.animeKind == 0) RequestAnimation(c, c.flying ? kAnimeFlyMove : kAnimeWalk, 2);
    if (move.animeKind == 1) RequestAnimation(c, c.flying ? kAnimeFlyStill : kAnimeStand, 1);
}

void PlayCommandSound(RunningStage& stage, const Character& c, const cCmd& command) {
    if (command.sound == 0) return;
    // With the on-screen flag set, a character that is off screen makes no sound.
    if (command.soundOnlyOnScreen != 0 && !c.onScreen) return;
    stage.PlaySound(command.sound + kFirstProjectSound);
}

}  // namespace qm
