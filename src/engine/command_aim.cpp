/*
 * Turns a command's speed into a velocity aimed at a point in stage dots, allowing for the view's
 * auto-scroll. AimAt handles flyers in two dimensions and flees diagonally when the speed is
 * negative. AimAlongX handles walkers along x only. When the mover ignores the scroll but its
 * target follows it, SolveIntercept and SolveAxis solve a quadratic for the velocity that meets
 * the moving point. Both aims write moveX, moveY and faceRequest into the running command, and
 * within one step of the point they can snap the mover onto it and zero its velocity.
 */
#include "engine/command_aim.h"

#include <cmath>

#include "data/project_settings.h"
#include "engine/action_commands.h"
#include "engine/character_motion.h"
#include "stage_model/move.h"

namespace qm {

namespace {
// A zero velocity keeps the current facing.
uint8_t FaceBySign(double vx) { return vx < 0 ? kFaceLeft : vx > 0 ? kFaceRight : kFaceKeep; }

bool SpeedsRelativeToScreen(const RunningStage& stage) { return stage.settings.SpeedsRelativeToScreen != 0; }

// The screen boxes of the mover and its target follow their rectangles.
void RefreshScreenBox(RunningStage& stage, Character& c) {
    // The cell is 32 * sizeLevel dots square, the same cell ArriveAt centres on the point.
    c.screenBox = ScreenBox({c.left, c.top, c.boxOffsetX, c.boxOffsetY, 32 * c.sizeLevel, 32 * c.sizeLevel},
                            stage.scrollX, stage.scrollY);
}

// One axis of the intercept: `along` is the larger of the two distances,
// `across` the other, with the view's speed on each.
bool SolveAxis(double along, double across, double alongScroll, double acrossScroll, double speed, double& vAlong,
               double& vAcross) {
    // Requires the point to be met at the same time tau on both axes, with vAlong² + vAcross² =
    // speed². Substituting tau = -along / (alongScroll - vAlong) gives the quadratic w·v² - y·v +
    // (r / along² - speed²) = 0.
    const double alongSquared = along * along;
    const double acrossSquared = across * across;
    // The caller passes the larger distance as along, so this only happens when both distances are
    // zero.
    if (alongSquared == 0) return false;
    const double r = acrossSquared * alongScroll * alongScroll + alongSquared * acrossScroll * acrossScroll -
                     2 * along * across * alongScroll * acrossScroll;
    const double w = acrossSquared / alongSquared + 1;
    const double y = (2 * alongScroll * acrossSquared - 2 * along * across * acrossScroll) / alongSquared;
    const double discriminant = y * y - 4 * w * (r / alongSquared - speed * speed);
    // A negative discriminant means the point runs away faster than the speed can close on it.
    if (w == 0 || discriminant < 0) return false;
    // The root that meets the point ahead in time: the larger one when the
    // point lies forward on this axis, the smaller one when it lies behind.
    const double v = (y + (along >= 0 ? 1 : -1) * std::sqrt(discriminant)) / (2 * w);
    const double denominator = alongScroll - v;
    // With no closing speed on this axis the point is never reached, and tau cannot be formed.
    if (denominator == 0) return false;
    const double tau = -along / denominator;
    if (tau == 0) return false;
    vAlong = v;
    // The across speed is whatever covers the across distance plus the view's drift in the same
    // time tau.
    vAcross = (across + tau * acrossScroll) / tau;
    return true;
}
}  // namespace

bool SolveIntercept(double dx, double dy, double speed, double scrollX, double scrollY, double& vx, double& vy) {
    // Working copies, so that a failure leaves the caller's vx and vy untouched.
    double x = vx, y = vy;
    // The larger distance is the one divided by: with dx 3 and dy 10, y is solved first.
    const bool solved = std::abs(dy) >= std::abs(dx) ? SolveAxis(dy, dx, scrollY, scrollX, speed, y, x)
                                                     : SolveAxis(dx, dy, scrollX, scrollY, speed, x, y);
    if (!solved || !std::isfinite(x) || !std::isfinite(y)) return false;
    vx = x;
    vy = y;
    return true;
}

void ArriveAt(RunningStage& stage, Character& c, RunningCommand& running, AimPoint point) {
    // Half of the 32 * sizeLevel cell.
    const double half = 16.0 * c.sizeLevel;
    c.left = point.x - half + c.boxOffsetX;
    OnXChanged(stage, c);
    c.top = point.y - half + c.boxOffsetY;
    OnYChanged(stage, c);
    // Zeroing both speeds means the command moves it no further this step.
    running.moveX = running.moveY = 0;
}

void AimAt(RunningStage& stage, Character& mover, const cEdMove& move, RunningCommand& running, AimPoint point,
           const Character* target) {
    const double ownX = CellCentreX(mover), ownY = CellCentreY(mover);
    const double dx = point.x - ownX, dy = point.y - ownY;
    const double scrollX = ViewSpeed(stage.scrollX), scrollY = ViewSpeed(stage.scrollY);
    const double speed = running.speed;
    const bool relative = SpeedsRelativeToScreen(stage);
    double vx = 0, vy = 0;
    if (speed < 0) {
        // Fleeing: away from the point diagonally, with no arrival.
        const double s = std::abs(speed) * std::sqrt(0.5);
        // With `<=`, a mover exactly on the point flees right and down.
        vx = point.x <= ownX ? s : -s;
        vy = point.y <= ownY ? s : -s;
        if (relative) {
            vx += scrollX;
            vy += scrollY;
        } else if (target && mover.syncAutoScroll != target->syncAutoScroll) {
            vx -= scrollX;
            vy -= scrollY;
        }
        running.moveX = vx;
        running.moveY = vy;
        running.faceRequest = FaceBySign(vx);
        return;
    }
    double length = std::sqrt(dx * dx + dy * dy);
    // Guards the division; a zero distance still gives zero velocity because dx and dy are zero.
    if (length == 0) length = 1;
    vx = speed * dx / length;
    vy = speed * dy / length;
    bool faceByVelocity = true;
    if (relative) {
        vx += scrollX;
        vy += scrollY;
    } else if (target) {
        if (!mover.syncAutoScroll && target->syncAutoScroll) {
            // The target moves with the view: meet it where it will be.
            if (scrollX != 0 || scrollY != 0)
                faceByVelocity = SolveIntercept(dx, dy, speed, scrollX, scrollY, vx, vy);
        } else if (!(mover.syncAutoScroll && target->syncAutoScroll)) {
            vx -= scrollX;
            vy -= scrollY;
        }
    }
    running.moveX = vx;
    running.moveY = vy;
    if (faceByVelocity) running.faceRequest = FaceBySign(vx);
    const double reach = std::abs(speed);
    // Arrives when within one step on each axis and not accelerating: speed 3 with dx 2 and dy -1
    // snaps onto the point.
    if (move.stopOnArrival != 0 && std::abs(dx) <= reach && std::abs(dy) <= reach && move.accelerate == 0) {
        RefreshScreenBox(stage, mover);
        ArriveAt(stage, mover, running, point);
    }
}

void AimAlongX(RunningStage& stage, Character& mover, const cEdMove& move, RunningCommand& running, AimPoint point,
               const Character* target) {
    const double ownX = CellCentreX(mover);
    const double speed = running.speed;
    // A mover on or past the point walks left.
    if (ownX >= point.x) {
        running.moveX = -speed;
        running.faceRequest = kFaceLeft;
    } else {
        running.moveX = speed;
        running.faceRequest = kFaceRight;
    }
    running.moveY = 0;
    // Only with screen-relative speeds does a walker chasing a scroll-following target take on the
    // view's x speed.
    if (target && !mover.syncAutoScroll && target->syncAutoScroll && SpeedsRelativeToScreen(stage))
        running.moveX += ViewSpeed(stage.scrollX);
    // Strictly greater: exactly one speed away, it takes the normal step instead of snapping.
    if (move.stopOnArrival != 0 && std::abs(speed) > std::abs(ownX - point.x)) {
        const double half = 16.0 * mover.sizeLevel;
        mover.left = point.x - half + mover.boxOffsetX;
        OnXChanged(stage, mover);
        running.moveX = 0;
    }
}

}  // namespace qm
