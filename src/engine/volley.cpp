// The six formations and the volleys that fire shots at their places. The
// summons that use the same places are in summons.cpp.
#include "engine/volley.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/project_settings.h"
#include "engine/action_commands.h"
#include "engine/shot_flight.h"

namespace qm {

namespace {
// The factor that turns a speed or a step along a diagonal into its share on each axis.
constexpr double kDiagonal = std::numbers::sqrt2 / 2;
// Formation intervals and radii are given in units of this many dots.
constexpr int32_t kHbl = 16;
constexpr int32_t kMostInterval = 40;  // hbl
constexpr int32_t kMostSpreadStep = 180;
constexpr int32_t kMostSpread = 180;

// These helpers sort the eight direction codes by their horizontal and vertical sense; other codes
// fall into none of them.
bool Leftward(int32_t code) {
    return code == kDirectionCodeLeft || code == kDirectionUpLeft || code == kDirectionDownLeft;
}
bool Rightward(int32_t code) {
    return code == kDirectionCodeRight || code == kDirectionUpRight || code == kDirectionDownRight;
}
bool Upward(int32_t code) { return code == kDirectionCodeUp || code == kDirectionUpLeft || code == kDirectionUpRight; }
bool Downward(int32_t code) {
    return code == kDirectionCodeDown || code == kDirectionDownLeft || code == kDirectionDownRight;
}

// The angle of a fixed code: 0 left, 90 up, 180 right, 270 down.
double CodeAngle(int32_t code) {
    switch (code) {
        case kDirectionCodeRight: return 180;
        case kDirectionCodeUp: return 90;
        case kDirectionCodeDown: return 270;
        case kDirectionUpLeft: return 45;
        case kDirectionDownLeft: return 315;
        case kDirectionUpRight: return 135;
        case kDirectionDownRight: return 225;
        default: return 0;
    }
}

// The velocity of a fixed code: each axis at the speed, diagonals at
// speed x 1/sqrt(2) on both.
void CodeVelocity(int32_t code, double speed, double& vx, double& vy) {
    // Every code from kDirectionUpLeft upward is taken as a diagonal: a speed of 10 gives about
    // 7.07 on each axis, with the signs taken from the helpers above.
    const double s = code >= kDirectionUpLeft ? speed * kDiagonal : speed;
    vx = Leftward(code) ? -s : Rightward(code) ? s : 0;
    vy = Upward(code) ? -s : Downward(code) ? s : 0;
}

// Formation parameters from the record are clamped to 0 through `most`, so a negative one counts
// as zero.
int32_t Param(const cEdShot& r, size_t index, int32_t most) {
    return std::clamp<int32_t>(r.formationParams[index], 0, most);
}

// The character a volley aims at or forms around; null when it is not there.
const Character* Reference(RunningStage& stage, const Character& owner, const cEdShot& r) {
    // Reference 0 reads one of the owner's target slots, and a slot index past kTargetSlots finds
    // nobody; 1 is the hero; any other value is the owner itself.
    const Character* reference = nullptr;
    switch (r.reference) {
        case 0:
            if (r.referenceSlot < kTargetSlots) reference = stage.FindCharacter(owner.targetIds[r.referenceSlot]);
            break;
        case 1: reference = stage.hero.get(); break;
        default: reference = &owner; break;
    }
    return reference && reference->Alive() ? reference : nullptr;
}

// Everything the places of one copy share.
struct Formed {
    // Formed holds references to the stage, owner and record, so it lives only for one
    // FormationPlaces call.
    Formed(RunningStage& stage, const Character& owner, const cEdShot& r) : stage(stage), owner(owner), r(r) {}

    RunningStage& stage;
    const Character& owner;
    const cEdShot& r;
    int32_t code = 0;
    int32_t w = 0, h = 0;
    int32_t count = 0;
    double speed = 0;
    double offsetAngle = 0;  // the copy's angle offset, mirrored
    double base = 0;         // the aimed angle, or the code's
    bool aimed = false;
    int32_t spread = 0;
    std::vector<VolleyPlace> places;

    // The random spread of the next place; nothing is drawn without one.
    double DrawSpread() { return spread > 0 ? stage.random.Range(-spread, spread) : 0; }
    // A volley is deviated when it is aimed or its copy has an angle offset; StraightA and
    // StraightB then lay their lines out by angle.
    bool Deviated() const { return aimed || offsetAngle != 0; }

    // A place whose box's top-left corner is (left, top), flying at `angle`
    // or, when it keeps to its code, along the code.
    void Add(double left, double top, double angle, bool byAngle) {
        VolleyPlace place{left, top, 0, 0};
        if (byAngle)
            HeadingVelocity(angle, speed, place.vx, place.vy);
        else
            CodeVelocity(code, speed, place.vx, place.vy);
        places.push_back(place);
    }
    // A place centred on (x, y).
    void AddCentred(double x, double y, double angle, bool byAngle) { Add(x - w / 2.0, y - h / 2.0, angle, byAngle); }

    // A line of places across the firing angle, centred just outside the
    // owner on that side.
    void LineAcrossAngle(double gap) {
        const double angle = base + offsetAngle;
        double ux = 0, uy = 0;
        // (ux, uy) is the unit heading; (-uy, ux) runs across it, and places are spread along that
        // cross line.
        HeadingVelocity(angle, 1, ux, uy);
        // The centre of the line sits just clear of the owner: a 32-dot owner and a 16-dot shot
        // give a reach of (32 + 16) / 2 + 1 = 25 dots.
        const double reach = (std::max(owner.w, owner.h) + std::max(w, h)) / 2.0 + 1;
        const double cx = owner.CentreX() + ux * reach;
        const double cy = owner.CentreY() + uy * reach;
        const double step = std::max(w, h) + gap;
        for (int32_t k = 0; k < count; ++k) {
            // The places are centred on the line's middle: count 3 with a step of 16 gives -16, 0
            // and 16.
            const double along = (k - (count - 1) / 2.0) * step;
            const double drawn = DrawSpread();
            AddCentred(cx - uy * along, cy + ux * along, angle + drawn, true);
        }
    }

    void StraightA() {
        // The interval is clamped to 0 through 40 units, so gaps run from 0 to 640 dots.
        const double gap = Param(r, 0, kMostInterval) * kHbl;
        // A deviated volley only lays its line across the angle when the record asks for it;
        // otherwise it keeps the code's layout and only the flight turns.
        if (Deviated() && r.angledLayout != 0) return LineAcrossAngle(gap);
        // The first place sits just outside the owner on the firing side, left or right and above
        // or below.
        const double x = Leftward(code) ? owner.left + 1 - w : owner.right + 1;
        const double y = Upward(code) ? owner.top + 1 - h : owner.bottom + 1;
        for (int32_t k = 0; k < count; ++k) {
            const double drawn = DrawSpread();
            const double angle = base + offsetAngle + drawn;
            const bool byAngle = Deviated() || drawn != 0;
            if (code == kDirectionCodeLeft || code == kDirectionCodeRight) {
                // For example, count 3 with h 16 and a gap of 16 gives a total of 80, so the tops
                // sit at centre - 40, centre - 8 and centre + 24.
                const double total = count * h + (count - 1) * gap;
                Add(x, owner.CentreY() - total / 2 + k * (h + gap), angle, byAngle);
            } else if (code == kDirectionCodeUp || code == kDirectionCodeDown) {
                const double total = count * w + (count - 1) * gap;
                Add(owner.CentreX() - total / 2 + k * (w + gap), y, angle, byAngle);
            } else {
                // Across the diagonal, from the owner's corner on the firing side.
                const double across = (k - (count - 1) / 2.0) * (std::max(w, h) + gap) * kDiagonal;
                const double sx = Leftward(code) ? -1 : 1;
                const double sy = Upward(code) ? -1 : 1;
                Add(x - sy * across, y + sx * across, angle, byAngle);
            }
        }
    }

    void StraightB() {
        const double gap = Param(r, 0, kMostInterval) * kHbl;
        // A deviated volley always takes the angled line here, so the loop below runs only with
        // offsetAngle 0 and base equal to the code's angle.
        if (Deviated()) return LineAcrossAngle(gap);
        // Screen positions cut to whole dots, back on the stage.
        const ScrollAxis& sx = stage.scrollX;
        const ScrollAxis& sy = stage.scrollY;
        // The owner's edges are cut to whole screen dots and then put back on the stage, so the
        // column lines up with the drawn owner while the view scrolls by fractions.
        auto cutX = [&sx](double x) { return std::trunc(x - sx.position) + sx.position; };
        auto cutY = [&sy](double y) { return std::trunc(y - sy.position) + sy.position; };
        bool rightSide = Rightward(code);
        // Straight up or down has no side of its own, so the owner's facing chooses it.
        if (code == kDirectionCodeUp || code == kDirectionCodeDown) rightSide = owner.facing == kFacingRight;
        const double x = rightSide ? cutX(owner.right) + 1 : cutX(owner.left) + 1 - w;
        // The column is stacked upward from the owner's bottom edge, one place height plus the gap
        // each time.
        const double firstTop = cutY(owner.bottom) - h + 1;
        for (int32_t k = 0; k < count; ++k) {
            const double drawn = DrawSpread();
            Add(x, firstTop - k * (h + gap), base + drawn, drawn != 0);
        }
    }

    void Fan(int32_t step) {
        // `half` is the number of steps from the middle to the first place: count 3 gives 1 and
        // count 4 gives 1.5, so a step of 30 with count 3 aims at -30, 0 and +30 around the base.
        const double half = count % 2 != 0 ? count / 2 : count / 2.0 - 0.5;
        const double first = base + offsetAngle - step * half;
        for (int32_t k = 0; k < count; ++k)
            AddCentred(owner.CentreX(), owner.CentreY(), first + k * step + DrawSpread(), true);
    }

    void Strike(const Character* reference) {
        // Strike lays out `count` rows of `columns` places, so zero columns or no living reference
        // gives no places.
        const int32_t columns = std::clamp<int32_t>(r.formationParams[1], 0, kMostStrikeColumns);
        if (!reference || columns == 0) return;
        // A project setting can drop the row interval, so that the rows touch.
        const double u = stage.settings.StrikeRowsIgnoreInterval != 0 ? 0 : Param(r, 0, kMostInterval) * kHbl;
        const double c = Param(r, 2, kMostInterval) * kHbl;
        const double s = kDiagonal;
        const double cell = kBlockDots * reference->sizeLevel;
        // cx and cy are the centre of the reference's graphic cell in screen dots.
        const double cx = reference->left - reference->boxOffsetX - stage.scrollX.position + cell / 2;
        const double cy = reference->top - reference->boxOffsetY - stage.scrollY.position + cell / 2;
        const double W = w, H = h;
        double px = 0, py = 0, rx = 0, ry = 0, colX = 0, colY = 0;
        // Each case starts the first row at the screen edge the volley comes from, in line with
        // the reference, and sets the row step (rx, ry) along the flight and the column step
        // (colX, colY) across it.
        switch (code) {
            case kDirectionCodeLeft: px = kScreenWidth - W, py = cy - H / 2, rx = -(W + u), colY = c; break;
            case kDirectionCodeRight: px = 0, py = cy - H / 2, rx = W + u, colY = c; break;
            case kDirectionCodeUp: px = cx - W / 2, py = kScreenHeight - H, ry = -(H + u), colX = c; break;
            case kDirectionCodeDown: px = cx - W / 2, py = 0, ry = H + u, colX = c; break;
            case kDirectionUpLeft:
                // For up-left the line through the reference is followed back to whichever of the
                // right or bottom edge it meets first.
                if (kScreenWidth - cx < kScreenHeight - cy)
                    px = kScreenWidth - W, py = cy + (kScreenWidth - cx) - H;
                else
                    px = cx + (kScreenHeight - cy) - W, py = kScreenHeight - H;
                rx = -(W + u) * s, ry = -(H + u) * s, colX = c * s, colY = -c * s;
                break;
            case kDirectionDownLeft:
                if (kScreenWidth - cx < cy)
                    px = kScreenWidth - W, py = cy - (kScreenWidth - cx);
                else
                    px = cx + cy - W, py = 0;
                rx = -(W + u) * s, ry = (H + u) * s, colX = c * s, colY = c * s;
                break;
            case kDirectionUpRight:
                if (cx < kScreenHeight - cy)
                    px = 0, py = cy + cx - H;
                else
                    px = cx - (kScreenHeight - cy), py = kScreenHeight - H;
                rx = (W + u) * s, ry = -(H + u) * s, colX = c * s, colY = c * s;
                break;
            default:  // down-right
                if (cx < cy)
                    px = 0, py = cy - cx;
                else
                    px = cx - cy, py = 0;
                rx = (W + u) * s, ry = (H + u) * s, colX = c * s, colY = -c * s;
                break;
        }
        // The row steps are cut to whole dots; the column steps are not.
        rx = std::trunc(rx);
        ry = std::trunc(ry);
        if (columns >= 2 && c > 0) {
            // The columns are centred on the line through the reference.
            const double back = ((columns - 1) / 2) * c + (columns % 2 == 0 ? c / 2 : 0);
            px -= colX / c * back;
            py -= colY / c * back;
        }
        // Strike flies along its code's angle plus the offset; an aimed base is not used here.
        const double angle = CodeAngle(code) + offsetAngle;
        for (int32_t i = 0; i < count; ++i) {
            for (int32_t k = 0; k < columns; ++k) {
                const double drawn = DrawSpread();
                // The scroll positions are added back, so the places are in stage dots.
                Add(px + i * rx + k * colX + stage.scrollX.position, py + i * ry + k * colY + stage.scrollY.position,
                    angle + drawn, offsetAngle != 0 || drawn != 0);
            }
        }
    }

    void Burst() {
        // A burst splits the full circle evenly: count 4 fires 90 degrees apart from base plus
        // offset.
        for (int32_t k = 0; k < count; ++k)
            AddCentred(owner.CentreX(), owner.CentreY(), base + offsetAngle + k * 360.0 / count + DrawSpread(), true);
    }

    // Without a living reference a surround has no centre and gives no places.
    void Surround(const Character* reference) {
        if (!reference) return;
        const double radius = Param(r, 0, kMostInterval) * kHbl;
        for (int32_t k = 0; k < count; ++k) {
            const double angle = base + offsetAngle + k * 360.0 / count + DrawSpread();
            double ux = 0, uy = 0;
            HeadingVelocity(angle, 1, ux, uy);
            // On the circle, heading for its centre.
            const double x = reference->CentreX() - ux * radius - w / 2.0;
            const double y = reference->CentreY() - uy * radius - h / 2.0;
            // Positions are rounded to the nearest whole dot, halves upward.
            Add(std::floor(x + 0.5), std::floor(y + 0.5), angle, true);
        }
    }
};

// A copy's value grows by perClone for each copy: base 10, perClone 2 and copy 3 give 16.
int64_t WithClone(int64_t base, int64_t perClone, int32_t copy) { return base + perClone * copy; }
}  // namespace

void HeadingVelocity(double degrees, double speed, double& vx, double& vy) {
    // The angle is brought into 0 up to 360, so -90 becomes 270, which is straight down.
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0) turn += 360;
    // Along the axes the velocity is exact: no dust on the other axis.
    if (turn == 0) vx = -speed, vy = 0;
    else if (turn == 90) vx = 0, vy = -speed;
    else if (turn == 180) vx = speed, vy = 0;
    else if (turn == 270) vx = 0, vy = speed;
    else {
        // 0 degrees is leftward and 90 upward, hence the negated cosine and sine: 45 degrees at
        // speed 1 gives about -0.707 on both axes, up and to the left.
        const double a = turn * std::numbers::pi / 180;
        vx = -std::cos(a) * speed;
        vy = -std::sin(a) * speed;
    }
}

std::vector<VolleyPlace> FormationPlaces(RunningStage& stage, const Character& owner, const cEdShot& r, int32_t copy,
                                         int32_t code, int32_t width, int32_t height) {
    Formed layout(stage, owner, r);
    layout.code = code;
    layout.w = width;
    layout.h = height;
    // The count is clamped to 0 through kMostVolleyCount; a zero count gives no places at all.
    layout.count = std::clamp<int32_t>(r.count, 0, kMostVolleyCount);
    if (layout.count == 0) return {};
    // The record's speed is in tenths and is split by the sub-step divisor: 50 with a divisor of 2
    // gives 2.5.
    layout.speed = static_cast<double>(WithClone(r.speed, r.speedPerClone, copy)) * 0.1 / stage.SubStepDivisor;
    double offsetAngle = static_cast<double>(WithClone(r.angle, r.anglePerClone, copy));
    // A mirrored angle offset turns the other way when the owner faces right: 30 becomes 330.
    if (r.mirrorAngle != 0 && owner.facing == kFacingRight) offsetAngle = 360 - offsetAngle;
    layout.offsetAngle = offsetAngle;
    layout.spread = std::clamp<int32_t>(r.spread, 0, kMostSpread);
    const Character* reference = Reference(stage, owner, r);
    // Aiming needs a living reference; without one the code's angle stays the base.
    layout.aimed = r.aim != 0 && reference;
    layout.base = CodeAngle(code);
    if (layout.aimed) {
        const double dx = reference->CentreX() - owner.CentreX();
        const double dy = reference->CentreY() - owner.CentreY();
        // Both deltas are negated to match the 0-is-left scale: a reference straight to the right
        // gives atan2(0, negative), which is 180.
        layout.base = std::atan2(-dy, -dx) * 180 / std::numbers::pi;
    }
    switch (r.formation) {
        case kFormationStraightA: layout.StraightA(); break;
        case kFormationStraightB: layout.StraightB(); break;
        case kFormationSpread: layout.Fan(Param(r, 0, kMostSpreadStep)); break;
        case kFormationStrike: layout.Strike(reference); break;
        case kFormationBurst: layout.Burst(); break;
        case kFormationSurround: layout.Surround(reference); break;
        default: break;
    }
    // The per-copy offsets are added to every place after the formation is laid out, and negated
    // on the mirrored axes when the owner faces right.
    double offsetX = static_cast<double>(WithClone(r.offsetX, r.offsetXPerClone, copy));
    double offsetY = static_cast<double>(WithClone(r.offsetY, r.offsetYPerClone, copy));
    if (owner.facing == kFacingRight && r.mirrorOffsetX != 0) offsetX = -offsetX;
    if (owner.facing == kFacingRight && r.mirrorOffsetY != 0) offsetY = -offsetY;
    for (VolleyPlace& place : layout.places) {
        place.left += offsetX;
        place.top += offsetY;
    }
    return std::move(layout.places);
}

int32_t VolleyCode(const Character& owner, const cEdShot& r, int32_t inputDirection) {
    const int32_t code = ResolveDirection(owner, r.direction, inputDirection);
    // Nothing held on the input: the volley goes ahead.
    if (code == kNoDirectionCode || code < kDirectionCodeLeft || code > kDirectionDownRight)
        return ResolveDirection(owner, kDirectionFront, 0);
    // The vertical front and back codes are resolved again with no input direction.
    if (code == kDirectionFrontY || code == kDirectionBackY) return ResolveDirection(owner, code, 0);
    return code;
}

void FireVolley(RunningStage& stage, Character& owner, const cCmd& command, int32_t inputDirection) {
    if (!command.shot) return;
    const cEdShot& r = *command.shot;
    if (owner.isComputer) RefreshScreenBox(stage, owner);
    const int32_t code = VolleyCode(owner, r, inputDirection);
    const ShotSize size = ShotSizeOf(stage, owner, r);
    // Copies are clamped to 0 through kMostVolleyCopies and the loop includes the last one, so
    // copies 2 fires three copies.
    const int32_t copies = std::clamp<int32_t>(r.copies, 0, kMostVolleyCopies);
    for (int32_t copy = 0; copy <= copies; ++copy) {
        // Each copy lays out its own formation, and every place becomes one shot carrying that
        // copy's index.
        for (const VolleyPlace& place : FormationPlaces(stage, owner, r, copy, code, size.w, size.h))
            stage.AddShot(MakeShot(stage, owner, command.shot, copy, place, size));
    }
}

}  // namespace qm
