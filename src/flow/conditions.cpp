/*
 * Decides whether conditions hold for a running stage. EvalConditions folds a list under all or
 * any and stops at the first result that decides it; EvalCondition picks by kind among a direct
 * variable comparison, StatusCondition (a status or variable against a right side that RightSide
 * takes from a constant, a random number, a status or a variable), StateCondition, YesNoCondition
 * and DistanceCondition. Character subjects come from SubjectCharacter, so a null self or an empty
 * target slot usually fails a condition. Evaluation has effects: a random right side draws from
 * stage.random and a distance condition rewrites stored screen boxes, so order and
 * short-circuiting matter.
 */
#include "flow/conditions.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "data/project_settings.h"
#include "engine/block_collision.h"
#include "flow/character_status.h"
#include "progress/progress.h"

namespace qm {

namespace {
// Values of cond.kind; EvalCondition returns false for any other.
enum ConditionKind : uint8_t {
    kCommonVarCond = 1,
    kStageVarCond = 2,
    kCharaVarCond = 3,
    kStatusCond = 4,
    kStatusCond2 = 5,
    kStatusCond3 = 6,
    kDistanceCond = 7,
};

// Where RightSide takes a status condition's right side from; any other value gives none, so the
// condition fails.
enum ValueSource : uint8_t { kSourceConstant = 0, kSourceRandom = 1, kSourceStatus = 2, kSourceVariable = 3 };

// statusIndex of a state condition about a character; 0 and values above 6 make StateCondition
// return false, while a system subject uses indexes 0 and 1 for the two scroll axes instead.
enum CharacterState : uint8_t {
    kStateTransparent = 1,
    kStateDirectionFixed = 2,
    kStateFlying = 3,
    kStateInvincible = 4,
    kStateSize = 5,
    kStateSyncAutoScroll = 6,
};

// statusIndex of a yes/no condition; any other value fails.
enum YesNoState : uint8_t { kFacesLeft = 0, kFacesRight = 1, kStands = 2, kInView = 3, kExists = 4 };

// Distance modes 0-5 measure along one axis in DistanceCondition; 6 compares centre distance, and
// higher modes fail.
enum DistanceMeasure : uint8_t { kCircle = 6 };

// Lives are unlimited when the spare count holds the kUnlimitedLives marker rather than a count.
bool UnlimitedLives(const RunningStage& stage) { return stage.progress.SpareLives == kUnlimitedLives; }
// When set, unlimited lives read as 0 in conditions instead of kUnlimitedLivesSeen.
bool LivesReadAsZero(const RunningStage& stage) { return stage.settings.UnlimitedLivesReadAsZero != 0; }

// A subject that is a character: self or a filled target slot.
Character* SubjectCharacter(RunningStage& stage, Character* self, int32_t subject) {
    // Blocks and items ask with a null self, so they have no character subject at all.
    if (!self) return nullptr;
    if (subject == kSubjectSelf) return self;
    // Subject numbers other than self go to TargetOf, which gives null for an empty slot or a
    // number that is no slot.
    return TargetOf(stage, *self, subject);
}

// FindVariable's pointer as an optional; none makes the calling condition fail.
std::optional<int32_t> Variable(RunningStage& stage, int32_t scope, int32_t number) {
    const int32_t* variable = FindVariable(stage, scope, number);
    if (!variable) return std::nullopt;
    return *variable;
}

// n x percent / 100, halves away from zero.
int64_t Percentage(int64_t n, int64_t percent) {
    const int64_t product = n * percent;
    // The remainder has the sign of the product, so rounding moves away from zero: 150 x 33 = 4950
    // gives 49 remainder 50, rounded to 50; -4950 gives -49 remainder -50, rounded to -50; 4949
    // stays 49.
    int64_t quotient = product / 100;
    const int64_t remainder = product % 100;
    if (std::llabs(remainder) * 2 >= 100) quotient += product < 0 ? -1 : 1;
    return quotient;
}

// The right side of a status condition from its source.
std::optional<int64_t> RightSide(RunningStage& stage, const cEdCond& cond, Character* self) {
    // A random source draws a new number from stage.random on every evaluation.
    switch (cond.valueSource) {
        case kSourceConstant: return cond.value;
        case kSourceRandom: return stage.random.Range(cond.randomMin, cond.randomMax);
        case kSourceStatus: {
            // A system source reads unlimited lives the same way the left side does, as 0 or 100,
            // so both sides compare alike.
            if (cond.sourceSubject == kSubjectSystem) {
                if (cond.sourceStatus == kSystemLives && UnlimitedLives(stage))
                    return LivesReadAsZero(stage) ? 0 : kUnlimitedLivesSeen;
                return ReadSystemStatus(stage, cond.sourceStatus);
            }
            const Character* source = SubjectCharacter(stage, self, cond.sourceSubject);
            // A missing source character gives none, which fails the condition.
            if (!source) return std::nullopt;
            // Only the player's character has a sight to take.
            if (cond.sourceStatus == kCharaSight && !source->IsHero()) return std::nullopt;
            return ReadCharacterStatus(*source, cond.sourceStatus, cond.sourceVarNumber);
        }
        case kSourceVariable: return Variable(stage, cond.sourceVarScope, cond.sourceVarNumber);
        default: return std::nullopt;
    }
}

// The left side is a variable when observedKind is 1, else a system or character status. A status
// index past its table holds without reading anything, but a character subject must exist first; a
// left side that cannot be read fails.
bool StatusCondition(RunningStage& stage, const cEdCond& cond, Character* self) {
    std::optional<int64_t> left;
    const Character* subject = nullptr;
    if (cond.observedKind == 1) {
        left = Variable(stage, cond.varScope, cond.varNumber);
    } else if (cond.subject == kSubjectSystem) {
        if (cond.statusIndex >= kSystemStatusCount) return true;
        if (cond.statusIndex == kSystemLives && UnlimitedLives(stage)) {
            // With the zero-reading setting, a lives condition on unlimited lives fails whatever
            // the comparison.
            if (LivesReadAsZero(stage)) return false;
            left = kUnlimitedLivesSeen;
        } else {
            left = ReadSystemStatus(stage, cond.statusIndex);
        }
    } else {
        subject = SubjectCharacter(stage, self, cond.subject);
        if (!subject) return false;
        if (cond.statusIndex >= kCharaStatusCount) return true;
        left = ReadCharacterStatus(*subject, cond.statusIndex, cond.varNumber);
    }
    if (!left) return false;
    std::optional<int64_t> right = RightSide(stage, cond, self);
    if (!right) return false;
    // Only a character subject sets `subject`; variable and system left sides leave it null.
    const bool characterStatus = subject != nullptr;
    // With percent set, the right side becomes that percent of the subject's maximum, clamped to
    // 0-999999: max hit points 200 and a right side of 25 give 50. Any other status, or a variable
    // or system left side, compares against 0.
    if (cond.percent != 0) {
        // A percentage of the maximum, for hit and skill points only.
        if (characterStatus && cond.statusIndex == kCharaHitPoints) {
            right = std::clamp<int64_t>(Percentage(subject->maxHitPoints, *right), 0, kMostVariableValue);
        } else if (characterStatus && cond.statusIndex == kCharaSkillPoints) {
            right = std::clamp<int64_t>(Percentage(subject->maxSkillPoints, *right), 0, kMostVariableValue);
        } else {
            right = 0;
        }
    }
    // These statuses compare after both sides are cut to 8 or 16 bits, so values wrap: a right
    // side of 200 against impact power becomes -56, and 300 against Z becomes 44.
    if (characterStatus) {
        switch (cond.statusIndex) {
            case kCharaCharaId:
            case kCharaZ:
            case kCharaSight:
            case kCharaImpactPower:
            case kCharaImpactResistance:
                left = static_cast<int8_t>(*left);
                right = static_cast<int8_t>(*right);
                break;
            case kCharaMark:
                left = static_cast<int16_t>(*left);
                right = static_cast<int16_t>(*right);
                break;
            default: break;
        }
    }
    return Compare(cond.comparison, *left, *right);
}

// The right side is the constant cut to 16 bits, so 70000 compares as 4464. For the system
// subject, index 0 reads the X and 1 the Y auto-scroll; a higher index fails.
bool StateCondition(RunningStage& stage, const cEdCond& cond, Character* self) {
    const int64_t right = static_cast<int16_t>(cond.value);
    if (cond.subject == kSubjectSystem) {
        if (cond.statusIndex > 1) return false;
        const ScrollAxis& axis = cond.statusIndex == 0 ? stage.scrollX : stage.scrollY;
        return Compare(cond.comparison, axis.autoScroll, right);
    }
    const Character* c = SubjectCharacter(stage, self, cond.subject);
    if (!c) return false;
    int64_t left = 0;
    switch (cond.statusIndex) {
        // Transparency is taken from the definition and brought to 0 or 1.
        case kStateTransparent: left = c->definition.transparent != 0; break;
        case kStateDirectionFixed: left = c->directionFixed; break;
        // Flying reads as the flying block mode plus one, so mode 0 reads 1 and not flying reads
        // 0.
        case kStateFlying: left = c->flying ? c->flyingBlockMode + 1 : 0; break;
        case kStateInvincible: left = c->invincible; break;
        case kStateSize: left = c->sizeLevel; break;
        case kStateSyncAutoScroll: left = c->syncAutoScroll; break;
        default: return false;
    }
    return Compare(cond.comparison, left, right);
}

bool YesNoCondition(RunningStage& stage, const cEdCond& cond, Character* self) {
    // Comparison 0 asks whether the state holds and 1 whether it does not; anything else, and the
    // system subject, fail.
    if (cond.comparison > 1 || cond.subject == kSubjectSystem) return false;
    const bool negate = cond.comparison == 1;
    Character* c = SubjectCharacter(stage, self, cond.subject);
    if (cond.statusIndex == kExists) {
        // An empty target slot is a target that does not exist.
        const bool exists = c && (c == self || !c->dead);
        return exists != negate;
    }
    // For every other state a missing character fails even when negated.
    if (!c) return false;
    bool holds = false;
    switch (cond.statusIndex) {
        case kFacesLeft: holds = c->facing == kFacingLeft; break;
        case kFacesRight: holds = c->facing == kFacingRight; break;
        case kStands:
            // A character stands when it is not flying and either rides a block character or Judge
            // finds something nonzero in its standing cell.
            holds = !c->flying && (c->ridingBlockCharacter || Judge(stage, c->standingCell, *c) != 0);
            break;
        case kInView:
            // The player's character is tested against the current scroll; others use the onScreen
            // flag they already carry.
            holds = c->IsHero() ? IsOnScreen(c->Rect(), stage.scrollX, stage.scrollY) : c->onScreen;
            break;
        default: return false;
    }
    return holds != negate;
}

ScreenRect RefreshScreenBox(const RunningStage& stage, Character& c) {
    // The box cell is 32 dots per size level; the result is stored back on the character, so every
    // call changes its screenBox.
    const int32_t cell = 32 * c.sizeLevel;
    c.screenBox = ScreenBox({c.left, c.top, c.boxOffsetX, c.boxOffsetY, cell, cell}, stage.scrollX, stage.scrollY);
    return c.screenBox;
}

// Closed intervals: [1,5] and [5,9] overlap, [1,4] and [5,9] do not.
bool Overlap(int64_t a1, int64_t a2, int64_t b1, int64_t b2) { return a1 <= b2 && b1 <= a2; }

bool DistanceCondition(RunningStage& stage, const cEdCond& cond, Character* self) {
    if (cond.comparison > 1 || !self) return false;
    // Subject self measures against the player's character, not the asker; other subjects use the
    // asker's target slots.
    Character* reference = cond.subject == kSubjectSelf ? stage.hero.get() : TargetOf(stage, *self, cond.subject);
    if (!reference) return false;
    // The reach is value times 16 dots plus sourceVarNumber dots: value 3 and 4 give 52.
    const int64_t reach = int64_t{cond.value} * 16 + cond.sourceVarNumber;
    const ScreenRect own = RefreshScreenBox(stage, *self);
    // With DistanceConditionNoRefresh set, the other box is whatever was last stored on the
    // reference.
    const ScreenRect other =
        stage.settings.DistanceConditionNoRefresh == 0 ? RefreshScreenBox(stage, *reference) : reference->screenBox;
    bool holds = false;
    if (cond.distanceMode == kCircle) {
        const double dx = (static_cast<int64_t>(self->left) + self->w / 2) -
                          (static_cast<int64_t>(reference->left) + reference->w / 2);
        const double dy = (static_cast<int64_t>(self->top) + self->h / 2) -
                          (static_cast<int64_t>(reference->top) + reference->h / 2);
        // Compares squared centre distance with squared reach: dx 30 and dy 40 give 2500, within a
        // reach of 52 (2704). A negative reach never holds.
        holds = dx * dx + dy * dy <= static_cast<double>(reach) * static_cast<double>(reach) && reach >= 0;
    } else if (cond.distanceMode <= 5) {
        // Modes 0-2 use the X axis and 3-5 the Y axis of the screen boxes.
        const bool onX = cond.distanceMode <= 2;
        const int32_t measure = cond.distanceMode % 3;  // 0 both ways, 1 ahead, 2 behind
        const int64_t a = onX ? own.x : own.y;
        const int64_t half = (32 * self->sizeLevel) / 2;
        const int64_t middle = a + half;
        // The own range spans the box's cell widened by the reach on both sides: own.x 100, size
        // level 1 and reach 20 give 80-152 around a middle of 116.
        int64_t low = a - reach, high = a + 2 * half + reach;
        const bool facingRight = self->facing == kFacingRight;
        if (measure != 0) {
            // The horizontal facing picks the half even on the Y axis: when this is true the range
            // keeps middle to high (116-152 above), otherwise low to middle.
            const bool ahead = (measure == 1) == facingRight;
            if (ahead) low = middle;
            else high = middle;
        }
        int64_t otherLow = 0, otherHigh = 0;
        const int32_t otherCell = 32 * reference->sizeLevel;
        if (onX) {
            // On X the other range is the reference's screen box narrowed by its box offset on
            // both sides.
            otherLow = other.x + reference->boxOffsetX;
            otherHigh = other.right - reference->boxOffsetX;
        } else {
            otherLow = other.y + reference->boxOffsetY;
            // On Y the top always moves in by the offset; the bottom does too only under
            // SimpleBlockJudge or when the height plus offset leaves room in the cell.
            const bool shrinkBottom = stage.settings.SimpleBlockJudge != 0 ||
                                      reference->h + reference->boxOffsetY + 1 < otherCell;
            otherHigh = shrinkBottom ? other.bottom - reference->boxOffsetY : other.bottom;
        }
        holds = Overlap(low, high, otherLow, otherHigh);
    } else {
        return false;
    }
    // Comparison 1 negates the result; a mode above 6 has already failed either way.
    return holds != (cond.comparison == 1);
}
}  // namespace

// Values outside the Comparison table fail.
bool Compare(int32_t comparison, int64_t left, int64_t right) {
    switch (comparison) {
        case kEqual: return left == right;
        case kNotEqual: return left != right;
        case kAtLeast: return left >= right;
        case kAtMost: return left <= right;
        case kAbove: return left > right;
        case kBelow: return left < right;
        // A zero divisor counts as dividing everything and never as not dividing; the left side is
        // taken without sign, so -9 is a multiple of 3.
        case kMultipleOf: return right == 0 || std::llabs(left) % right == 0;
        case kNotMultipleOf: return right != 0 && std::llabs(left) % right != 0;
        default: return false;
    }
}

bool EvalCondition(RunningStage& stage, const cEdCond& cond, Character* self) {
    switch (cond.kind) {
        case kCommonVarCond:
        case kStageVarCond: {
            // Kinds 1 and 2 compare a common (scope 0) or stage (scope 1) variable with the
            // constant; a number outside the list fails.
            const std::optional<int32_t> left = Variable(stage, cond.kind == kCommonVarCond ? 0 : 1, cond.varNumber);
            return left && Compare(cond.comparison, *left, cond.value);
        }
        case kCharaVarCond: {
            // Character variables need a self and a number from 1 to kCharacterVariables.
            if (!self || cond.varNumber < 1 || cond.varNumber > kCharacterVariables) return false;
            return Compare(cond.comparison, self->variables[cond.varNumber - 1u], cond.value);
        }
        case kStatusCond: return StatusCondition(stage, cond, self);
        case kStatusCond2: return StateCondition(stage, cond, self);
        case kStatusCond3: return YesNoCondition(stage, cond, self);
        case kDistanceCond: return DistanceCondition(stage, cond, self);
        default: return false;
    }
}

// Conditions after the deciding one are not evaluated, so their random draws and box refreshes do
// not happen.
bool EvalConditions(RunningStage& stage, const std::vector<cEdCond>& conditions, uint8_t combination, Character* self) {
    if (conditions.empty()) return true;
    if (combination == 0) {
        for (const cEdCond& cond : conditions)
            if (!EvalCondition(stage, cond, self)) return false;
        return true;
    }
    if (combination == 1) {
        for (const cEdCond& cond : conditions)
            if (EvalCondition(stage, cond, self)) return true;
        return false;
    }
    return false;
}

}  // namespace qm
