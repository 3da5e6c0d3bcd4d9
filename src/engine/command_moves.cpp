/*
 * Executors for the movement commands of a character's flows, each run once per sub-step. Each one
 * works out the command's moveX, moveY and faceRequest and passes them to ApplyCommandVelocity.
 * Linear and charge moves do their aiming only until the running command is marked fired and then
 * keep the velocity they got, while homing re-aims every step and the ground-turn move re-derives
 * its velocity from the facing every step. DisableMove and Turn change the character directly.
 * Angle and target offsets are mirrored for a right-facing character when the move asks for it.
 */
#include "engine/command_moves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/project_settings.h"
#include "engine/action_commands.h"
#include "engine/block_collision.h"
#include "engine/command_aim.h"
#include "stage_model/move.h"

namespace qm {

namespace {
// Velocities this close to zero keep the facing, so rounding noise does not flip the character.
constexpr double kNearZero = 1e-8;

// Example: base 30, 15 per copy, copy index 2 gives 60.
int64_t WithClone(const Character& c, int64_t base, int64_t perClone) { return base + perClone * c.cloneValue; }

// Angles and offsets are mirrored for a character that faces right.
bool Mirrors(const Character& c) { return c.facing == kFacingRight; }

// The move's angle offset in degrees, 0..359.
int32_t AngleOffset(const Character& c, const cEdMove& m) {
    int64_t angle = WithClone(c, m.angle, m.anglePerClone);
    // Mirroring reflects the angle: 90 becomes 270.
    if (m.mirrorAngle != 0 && Mirrors(c)) angle = 360 - angle;
    // The double modulo wraps negatives as well: -30 becomes 330 and 400 becomes 40.
    return static_cast<int32_t>(((angle % 360) + 360) % 360);
}

void TakeTargetOffsets(const Character& c, const cEdMove& m, RunningCommand& r) {
    // Blocks and dots are summed into one offset in dots.
    r.targetOffsetX = m.targetXBlocks * kBlockDots + m.targetXDots;
    r.targetOffsetY = m.targetYBlocks * kBlockDots + m.targetYDots;
    if (m.mirrorX != 0 && Mirrors(c)) r.targetOffsetX = -r.targetOffsetX;
    if (m.mirrorY != 0 && Mirrors(c)) r.targetOffsetY = -r.targetOffsetY;
}

CommandVelocity Velocity(const RunningCommand& r) { return {r.moveX, r.moveY, r.faceRequest}; }

// The target move of a linear move: towards the point its coordinate mode
// names, on the axes it uses; with the time from the distance when asked.
void AimAtPoint(RunningStage& stage, const Character& c, const cEdMove& m, RunningCommand& r) {
    const double ownX = CellCentreX(c), ownY = CellCentreY(c);
    double x = 0, y = 0;
    switch (m.coordMode) {
        // Mode 0 aims from the place the character was made, mode 1 from its own cell centre, and
        // the target offset is added below.
        case 0: x = c.placeX; y = c.placeY; break;
        case 1: x = ownX; y = ownY; break;
        // The centre of the block kBorderBlocks blocks in from the stage's top-left corner on both
        // axes.
        case 2: x = y = kBorderBlocks * kBlockDots + kBlockDots / 2.0; break;
        default:
            // Any other mode is relative to the view's top-left, half a block in.
            x = stage.scrollX.position + kBlockDots / 2.0;
            y = stage.scrollY.position + kBlockDots / 2.0;
            break;
    }
    // An unused axis counts as no distance, so the whole speed goes to the other one.
    const double dx = m.useX != 0 ? x + r.targetOffsetX - ownX : 0;
    const double dy = m.useY != 0 ? y + r.targetOffsetY - ownY : 0;
    const double distance = std::sqrt(dx * dx + dy * dy);
    r.moveX = distance == 0 ? 0 : r.speed * dx / distance;
    r.moveY = distance == 0 ? 0 : r.speed * dy / distance;
    r.faceRequest = r.moveX < -kNearZero ? kFaceLeft : r.moveX > kNearZero ? kFaceRight : kFaceKeep;
    if (m.timeFromDistance == 0 || r.speed == 0) return;
    // With a negative speed, the signed setting gives a negative time.
    const double time = stage.settings.SignedTimeFromDistance != 0 ? distance / r.speed : distance / std::abs(r.speed);
    // Truncated, then clamped to ±1e9 so the cast to int32 cannot overflow.
    r.remaining = static_cast<int32_t>(std::clamp(std::trunc(time), -1e9, 1e9));
    // Less than one step away: only the axes in use stop.
    if (m.stopOnArrival != 0 && time < 1) {
        if (m.useX != 0) r.moveX = 0;
        if (m.useY != 0) r.moveY = 0;
    }
}

// The character of target slot `slot` (0-3), or null.
Character* TargetIn(RunningStage& stage, const Character& c, uint8_t slot) {
    if (slot >= kTargetSlots) return nullptr;
    return stage.FindCharacter(c.targetIds[slot]);
}

AimPoint TargetPoint(const Character& target, const RunningCommand& r) {
    return {CellCentreX(target) + r.targetOffsetX, CellCentreY(target) + r.targetOffsetY};
}

// Whether the cell under a point holds something the character stands on.
bool FloorAt(RunningStage& stage, const Character& c, double x, double y) {
    // A nonzero Judge means the cell holds something this character stands on.
    return Judge(stage, stage.blocks.CellAtDot(x, y), c) != 0;
}
}  // namespace

void LinearMove(RunningStage& stage, Character& c, const cEdMove& m, RunningCommand& r) {
    // The direction or point is worked out only on the first step; later steps reuse the stored
    // velocity.
    if (!r.fired) {
        r.angleOffset = AngleOffset(c, m);
        TakeTargetOffsets(c, m, r);
        if (m.moveMode == 0) {
            const int32_t code = ResolveDirection(c, m.direction, r.inputDirection);
            const CommandVelocity v = r.angleOffset != 0 ? AngleVelocity(c, code, r.angleOffset, r.speed)
                                                         : DirectionVelocity(c, code, r.speed);
            r.moveX = v.x;
            r.moveY = v.y;
            r.faceRequest = v.face;
        } else {
            AimAtPoint(stage, c, m, r);
        }
        // Walkers never get a vertical speed from a linear move.
        if (!c.flying) r.moveY = 0;
    } else if (m.reverseOnTurn != 0 && c.directionFixed && c.facing != r.facingAtLastStep &&
               (m.moveMode == 0 || stage.settings.ReverseOnTurnInTargetMode != 0)) {
        // A fixed-direction character that turned since the last step reverses; in target mode,
        // only when the project allows it.
        r.moveX = -r.moveX;
        r.moveY = -r.moveY;
    }
    // When IgnoreNoMoveAxes is set, the move's no-move flags have no effect.
    if (stage.settings.IgnoreNoMoveAxes == 0) {
        if (m.noMoveX != 0) r.moveX = 0;
        if (m.noMoveY != 0) r.moveY = 0;
    }
    ApplyCommandVelocity(stage, c, Velocity(r), m, r, false);
}

void GroundTurnMove(RunningStage& stage, Character& c, const cEdMove& m, RunningCommand& r) {
    if (c.flying) return;
    // The sign follows the facing, so a negative speed walks backwards.
    const double ahead = c.facing == kFacingRight ? r.speed : -r.speed;
    r.moveX = ahead;
    r.moveY = 0;
    r.faceRequest = kFaceKeep;
    const uint8_t back = c.facing == kFacingRight ? kFaceLeft : kFaceRight;
    if (c.impactX != 0 || c.impactY != 0) {
        // Knocked back: it keeps going its way and never turns.
    } else if (c.stoppedByBlockCharacter) {
        // Stopped by the side of a block character: back the way it came,
        // and out of the way of a block character that moves against it.
        r.faceRequest = back;
        r.moveX = -ahead;
        // A block character that moved since the stop pushes it, twice as hard when moving against
        // it: facing right, speed 2 and a move of -3 give -2 - 6 = -8.
        if (const Character* block = stage.FindCharacter(c.stoppedById)) {
            const double moved = block->left - c.stoppedAtLeft;
            const bool against = (moved < 0 && c.facing == kFacingRight) || (moved > 0 && c.facing == kFacingLeft);
            r.moveX += (against ? 2 : 1) * moved;
        }
        // Cleared so the turn happens once per stop.
        c.stoppedByBlockCharacter = false;
    } else {
        // 1.1 dots under the inclusive bottom probes the row just below the feet at both corners.
        const double below = c.bottom + 1.1;
        const bool underLeft = FloorAt(stage, c, c.left, below);
        const bool underRight = FloorAt(stage, c, c.right, below);
        // Turns towards the only corner with floor under it: at a ledge on its right it faces
        // left, back over the floor.
        uint8_t turn = underLeft && !underRight ? kFaceLeft : underRight && !underLeft ? kFaceRight : kFaceKeep;
        // Walking backwards, the same turn is inverted unless the project says the sign does not
        // matter.
        if (turn != kFaceKeep && r.speed < 0 && stage.settings.TurnIgnoresSpeedSign == 0)
            turn = turn == kFaceLeft ? kFaceRight : kFaceLeft;
        r.faceRequest = turn;
    }
    ApplyCommandVelocity(stage, c, Velocity(r), m, r, true);
}

void CircleMove(RunningStage& stage, Character& c, const cEdMove& m, RunningCommand& r) {
    // k is the tangential speed r·ω with ω in radians: radius 32 at 5 degrees per step gives about
    // 2.79 dots.
    const double k = r.radius * r.angularSpeed * std::numbers::pi / 180;
    const double toRadians = std::numbers::pi / 180;
    r.moveX = m.noMoveX != 0 ? 0 : -k * std::cos(r.angleX * toRadians);
    // The 90 or 270 phase flips the sign of the vertical part and so sets the sense of turning.
    const double quarter = r.clockwise ? 270 : 90;
    r.moveY = c.flying && m.noMoveY == 0 ? -k * std::cos((r.angleY + quarter) * toRadians) : 0;
    // The angles advance after the velocity is taken and wrap with fmod; cos handles negative
    // values.
    r.angleX = std::fmod(r.angleX + r.angularSpeed, 360);
    r.angleY = std::fmod(r.angleY + r.angularSpeed, 360);
    r.faceRequest = kFaceKeep;
    ApplyCommandVelocity(stage, c, Velocity(r), m, r, false);
}

void ChargeMove(RunningStage& stage, Character& c, const cEdMove& m, RunningCommand& r) {
    if (!r.fired) {
        r.angleOffset = AngleOffset(c, m);
        TakeTargetOffsets(c, m, r);
        const Character* target = TargetIn(stage, c, m.targetSlot);
        // With no live target, the velocity stays whatever the command held.
        if (target && !target->dead) {
            const AimPoint point = TargetPoint(*target, r);
            if (c.flying) {
                AimAt(stage, c, m, r, point, target);
            } else if (m.noMoveX == 0) {
                AimAlongX(stage, c, m, r, point, target);
            }
            if (r.angleOffset != 0) {
                // Turned by the offset in whole degrees.
                double a = 0;
                if (stage.settings.AngleFromVelocity != 0) {
                    // The angle comes from atan2(y, x) truncated to whole degrees, turned by the
                    // offset and a quarter turn, then rebuilt at full speed.
                    a = r.angleOffset + std::trunc(std::atan2(r.moveY, r.moveX) * 180 / std::numbers::pi) + 90;
                    a *= std::numbers::pi / 180;
                    r.moveX = r.speed * std::cos(a);
                    r.moveY = -r.speed * std::sin(a);
                } else {
                    // The other convention takes atan2(x, y) with a half turn, giving the same
                    // speed and a different reference direction.
                    a = std::trunc(std::atan2(r.moveX, r.moveY) * 180 / std::numbers::pi) + 180 + r.angleOffset;
                    a *= std::numbers::pi / 180;
                    r.moveX = -r.speed * std::cos(a);
                    r.moveY = -r.speed * std::sin(a);
                }
                if (!c.flying) r.moveY = 0;
            }
        }
    }
    // Applied on later steps too, so a walker never moves vertically.
    if (!c.flying) r.moveY = 0;
    ApplyCommandVelocity(stage, c, Velocity(r), m, r, false);
}

void HomingMove(RunningStage& stage, Character& c, const cEdMove& m, RunningCommand& r) {
    if (!r.fired) TakeTargetOffsets(c, m, r);
    const Character* target = TargetIn(stage, c, m.targetSlot);
    // With no live target nothing is applied this step, so the character does not move from this
    // command.
    if (!target || target->dead) return;
    AimPoint point = TargetPoint(*target, r);
    if (r.delay > 0) {
        // The aim lags: every `delay` steps it takes the point remembered
        // the time before.
        if (r.aimPoints.empty()) {
            // The first point is stored and aimed at directly.
            r.aimPoints.push_back(point);
        } else if (r.stepCount % r.delay == 0) {
            const AimPoint oldest = r.aimPoints.front();
            r.aimPoints.push_back(point);
            r.aimPoints.erase(r.aimPoints.begin());
            point = oldest;
        } else {
            point = r.aimPoints.front();
        }
    }
    if (c.flying) {
        AimAt(stage, c, m, r, point, target);
    } else {
        // A walker barred from moving in x does nothing.
        if (m.noMoveX != 0) return;
        AimAlongX(stage, c, m, r, point, target);
    }
    ApplyCommandVelocity(stage, c, Velocity(r), m, r, false);
}

void OffscreenAvoidMove(RunningStage& stage, Character& c, const cEdMove& m, RunningCommand& r) {
    const int32_t code = ResolveDirection(c, m.direction, r.inputDirection);
    const bool left = code == kDirectionCodeLeft || code == kDirectionUpLeft || code == kDirectionDownLeft;
    const bool right = code == kDirectionCodeRight || code == kDirectionUpRight || code == kDirectionDownRight;
    const bool up = code == kDirectionCodeUp || code == kDirectionUpLeft || code == kDirectionUpRight;
    const bool down = code == kDirectionCodeDown || code == kDirectionDownLeft || code == kDirectionDownRight;
    const int32_t cell = 32 * c.sizeLevel;
    const ScreenRect box =
        ScreenBox({c.left, c.top, c.boxOffsetX, c.boxOffsetY, cell, cell}, stage.scrollX, stage.scrollY);
    const double vx = ViewSpeed(stage.scrollX), vy = ViewSpeed(stage.scrollY);
    // While the view scrolls the screen's edges come on faster.
    const double widenX = vx != 0 ? std::abs(vx + 1) : 0;
    const double widenY = vy != 0 ? std::abs(vy + 1) : 0;
    // Zero unless an edge test fires, so inside the margins the character stands still.
    r.moveX = r.moveY = 0;
    // The view speed is added so the move is relative to the screen.
    if (left && box.x > 608 - widenX) r.moveX = vx - r.speed;
    if (right && box.right < 32 + widenX) r.moveX = vx + r.speed;
    if (c.flying && up && box.y > 448 - widenY) r.moveY = vy - r.speed;
    if (c.flying && down && box.bottom < 32 + widenY) r.moveY = vy + r.speed;
    r.faceRequest = kFaceKeep;
    ApplyCommandVelocity(stage, c, Velocity(r), m, r, false);
}

void DisableMove(Character& c) {
    // Every velocity source is cleared: base, inertia and knock-back.
    c.vx = c.vy = 0;
    c.inertiaX = c.inertiaY = 0;
    c.impactX = c.impactY = 0;
    c.fixedScreenX = c.fixedScreenY = false;
    c.movementDisabled = true;
}

void Turn(RunningStage& stage, Character& c, const cCmd& command) {
    // Only a fixed-direction character turns, and only on the first sub-step, so it turns once per
    // frame.
    if (!c.directionFixed || stage.subStepIndex != 1) return;
    PlayCommandSound(stage, c, command);
    // With no parameter it faces left.
    const int32_t how = command.params.empty() ? 0 : command.params[0];
    auto face = [&c](bool right) { c.facing = right ? kFacingRight : kFacingLeft; };
    if (how == 0 || how == 1) {
        face(how == 1);
    } else if (how >= 2 && how <= 9) {
        // Values 2 to 9 name a target slot in pairs, even values towards it and odd values away: 5
        // means away from slot 1.
        const int32_t slot = (how - 2) / 2;
        const Character* target = stage.FindCharacter(c.targetIds[static_cast<size_t>(slot)]);
        if (!target) return;
        const bool towards = (how - 2) % 2 == 0;
        const bool targetRight = CellCentreX(*target) > CellCentreX(c);
        face(towards == targetRight);
    } else if ((how == 10 || how == 11) && c.lastWallSide >= 0) {
        const bool wallRight = c.lastWallSide == 1;
        face(how == 10 ? wallRight : !wallRight);
    }
}

}  // namespace qm
