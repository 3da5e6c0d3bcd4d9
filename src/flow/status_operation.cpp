/*
 * Carries out the two status commands on a running stage. OperateStatus builds an Operation over
 * the parameter list and runs it. The operand is read from its source, then applied through
 * Operate to a variable, a system status, or a status of the acting character or one of its
 * targets. Each result is clamped into its range before it is written back. OperateState switches
 * one state of a character, or the auto-scroll of one view axis, by a single value. Parameters
 * missing from the list read as 0, and a missing source, variable, status or target leaves
 * everything unchanged.
 */
#include "flow/status_operation.h"

#include <algorithm>

#include "engine/character_combat.h"
#include "engine/character_setup.h"
#include "flow/character_status.h"
#include "flow/status_arithmetic.h"
#include "progress/progress.h"

namespace qm {

namespace {
enum What : int32_t { kChangeStatus = 0, kChangeVariable = 1 };
enum Source : int32_t { kSourceConstant = 0, kSourceRandom = 1, kSourceStatus = 2, kSourceVariable = 3 };
// How an HP or SP operand is read: as it is, or as a percentage of the
// maximum or of the current value.
enum GaugePercent : int32_t { kPlainOperand = 0, kPercentOfMaximum = 1, kPercentOfCurrent = 2 };
enum CharacterState : int32_t {
    kStateVanish = 0,
    kStateTransparent = 1,
    kStateDirectionFixed = 2,
    kStateFlying = 3,
    kStateInvincible = 4,
    kStateSize = 5,
    kStateSyncAutoScroll = 6,
};

constexpr int32_t kMostTime = 999;
constexpr int32_t kMostScrollSpeed = 480;
constexpr int32_t kMostLives = 99;

// Holds only references, so it is built and used within the one OperateStatus call.
struct Operation {
    RunningStage& stage;
    Character& self;
    const std::vector<int32_t>& params;

    int32_t P(size_t index) const { return index < params.size() ? params[index] : 0; }

    // The subject 1-4 names a target, 0 the acting character; null when
    // the target slot is empty.
    Character* SubjectCharacter(int32_t subject) const {
        return subject == kSubjectSelf ? &self : TargetOf(stage, self, subject);
    }

    // The operand from its source; none when a status or variable it names
    // is not there.
    std::optional<int64_t> SourceValue() const {
        // P(6) picks the source. A random operand comes from stage.random.Range over P(8) and
        // P(9). A status operand is status P(13) of subject P(12), or a system status when P(12)
        // names the system. A variable operand is looked up from P(10) and P(11).
        switch (P(6)) {
            case kSourceConstant: return P(7);
            case kSourceRandom: return stage.random.Range(P(8), P(9));
            case kSourceStatus: {
                if (P(12) == kSubjectSystem) return ReadSystemStatus(stage, P(13));
                const Character* source = SubjectCharacter(P(12));
                if (!source) return std::nullopt;
                return ReadCharacterStatus(*source, P(13), P(11));
            }
            case kSourceVariable: {
                const int32_t* variable = FindVariable(stage, P(10), P(11));
                if (!variable) return std::nullopt;
                return *variable;
            }
            default: return std::nullopt;
        }
    }

    // The operand as a percentage of the current value when asked.
    int64_t Scaled(int64_t operand, int64_t current) const {
        // With P(14) set, an operand of 30 on a current value of 200 becomes RoundedPercent(30,
        // 200) = 60.
        return P(14) != 0 ? RoundedPercent(operand, current) : operand;
    }

    void ReportKill(const Character& c) const {
        // Only a character other than the acting one sets killPending; the acting character's own
        // fall is not reported here.
        if (&c != &self) stage.killPending = true;
    }

    void HitPoints(Character& c, int64_t operand) const {
        // HP uses P(15) rather than the P(14) scaling. For example, 50 with maxHitPoints 120
        // becomes 60 when P(15) asks for a percentage of the maximum.
        if (P(15) == kPercentOfMaximum) operand = RoundedPercent(operand, c.maxHitPoints);
        if (P(15) == kPercentOfCurrent) operand = RoundedPercent(operand, c.hitPoints);
        const int64_t wanted = std::clamp<int64_t>(Operate(c.hitPoints, P(5), operand), 0, kMostVariableValue);
        // ChangeHitPoints gets the difference rather than the new value: current 80 and wanted 60
        // pass -20.
        ChangeHitPoints(stage, c, static_cast<int32_t>(wanted - c.hitPoints), true, P(16) != 0);
        // Checked after ChangeHitPoints, so any drop to 0 or below is reported.
        if (c.hitPoints <= 0) ReportKill(c);
    }

    void SkillPoints(Character& c, int64_t operand) const {
        if (P(15) == kPercentOfMaximum) operand = RoundedPercent(operand, c.maxSkillPoints);
        if (P(15) == kPercentOfCurrent) operand = RoundedPercent(operand, c.skillPoints);
        const int64_t wanted = std::clamp<int64_t>(Operate(c.skillPoints, P(5), operand), 0, kMostVariableValue);
        const int32_t before = c.skillPoints;
        // Unlike HP, SP is written directly and capped again by the maximum, which counts as 0
        // when negative. The change shown is the one actually applied.
        c.skillPoints = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, std::max(c.maxSkillPoints, 0)));
        if (P(16) != 0) ShowSkillPointChange(c, c.skillPoints - before);
    }

    void CharacterStatus(Character& c, int32_t index, int64_t operand) const {
        // With P(17) set, a character whose invincible value is nonzero is left untouched for
        // every status, HP and SP included.
        if (P(17) != 0 && c.invincible != 0) return;
        switch (index) {
            case kCharaHitPoints: return HitPoints(c, operand);
            case kCharaSkillPoints: return SkillPoints(c, operand);
            case kCharaSight:
                // Only the player's character has a sight to change.
                if (!c.IsHero()) return;
                break;
            default: break;
        }
        const std::optional<int32_t> current = ReadCharacterStatus(c, index, P(2));
        if (!current) return;
        const StatusRange range = CharacterStatusRange(index);
        // Clamped to the status's own range from CharacterStatusRange before narrowing to int32.
        const int64_t value = std::clamp<int64_t>(Operate(*current, P(5), Scaled(operand, *current)), range.min,
                                                  range.max);
        WriteCharacterStatus(stage, c, index, P(2), static_cast<int32_t>(value));
        // A lowered maximum takes the current value down with it.
        if (index == kCharaMaxHitPoints && c.hitPoints > c.maxHitPoints) {
            // A maximum lowered to 0 while hitPoints is 5 leaves 0, which reports a kill. A
            // maximum still at or above hitPoints changes nothing.
            c.hitPoints = c.maxHitPoints;
            if (c.hitPoints < 1) ReportKill(c);
        }
        if (index == kCharaMaxSkillPoints && c.skillPoints > c.maxSkillPoints) c.skillPoints = c.maxSkillPoints;
    }

    void SystemStatus(int32_t index, int64_t operand) const {
        const std::optional<int32_t> current = ReadSystemStatus(stage, index);
        if (!current) return;
        // Left unclamped here; each system status below clamps to its own range.
        const int64_t value = Operate(*current, P(5), Scaled(operand, *current));
        switch (index) {
            case kSystemTime:
                // With no time limit the remaining time is not changed at all.
                if (!stage.clock.noTimeLimit)
                    stage.clock.remainingTime = static_cast<int32_t>(std::clamp<int64_t>(value, 0, kMostTime));
                break;
            case kSystemScrollX:
            case kSystemScrollY:
                // Both axes clamp to ±kMostScrollSpeed and go through SetScrollSpeed rather than
                // being written directly.
                SetScrollSpeed(stage, index == kSystemScrollX ? stage.scrollX : stage.scrollY,
                               static_cast<int32_t>(std::clamp<int64_t>(value, -kMostScrollSpeed, kMostScrollSpeed)));
                break;
            case kSystemScore:
                stage.progress.StageScore = static_cast<int32_t>(std::clamp<int64_t>(value, 0, kMostVariableValue));
                break;
            case kSystemLives:
                // Unlimited lives stay unlimited; otherwise the value is held within
                // 0..kMostLives.
                if (stage.progress.SpareLives != kUnlimitedLives)
                    stage.progress.SpareLives = static_cast<int32_t>(std::clamp<int64_t>(value, 0, kMostLives));
                break;
            default: break;
        }
    }

    void Run() const {
        const std::optional<int64_t> operand = SourceValue();
        if (!operand) return;
        if (P(0) == kChangeVariable) {
            // The variable is found from P(1) and P(2). Unlike statuses it may go negative, down
            // to -kMostVariableValue.
            int32_t* variable = FindVariable(stage, P(1), P(2));
            if (!variable) return;
            *variable = static_cast<int32_t>(std::clamp<int64_t>(Operate(*variable, P(5), Scaled(*operand, *variable)),
                                                                 -kMostVariableValue, kMostVariableValue));
            return;
        }
        // A P(0) other than the two kinds does nothing.
        if (P(0) != kChangeStatus) return;
        if (P(3) == kSubjectSystem) return SystemStatus(P(4), *operand);
        // An empty target slot yields null, and the change is dropped.
        if (Character* c = SubjectCharacter(P(3))) CharacterStatus(*c, P(4), *operand);
    }
};

// Flying mode 0 walks; 1 flies through blocks, 2 is stopped by them, 3
// dies on them. The collision box of the new mode keeps the feet in place.
void SetFlying(RunningStage& stage, Character& c, int32_t mode) {
    // Out-of-range modes are clamped: 5 acts as 3, and -1 acts as 0.
    mode = std::clamp(mode, 0, 3);
    // Centre and bottom are read before SetUpBoxes changes w and h, so the new box is placed
    // around them.
    const double centreX = c.CentreX(), bottom = c.bottom;
    c.flying = mode != 0;
    // Mode 0 stores kFlyThroughBlocks while flying is off; modes 1 to 3 map to block modes 0 to 2.
    c.flyingBlockMode = mode == 0 ? uint8_t{kFlyThroughBlocks} : static_cast<uint8_t>(mode - 1);
    SetUpBoxes(stage, c);
    c.left = centreX - c.w / 2.0;
    // The +1 makes bottom the last row inside the box: h 32 and bottom 100 give top 69.
    c.top = bottom - c.h + 1;
    ResizeCharacter(stage, c);
}
}  // namespace

void OperateStatus(RunningStage& stage, Character& self, const std::vector<int32_t>& params) {
    Operation{stage, self, params}.Run();
}

void OperateState(RunningStage& stage, Character& self, const std::vector<int32_t>& params) {
    auto P = [&params](size_t index) { return index < params.size() ? params[index] : 0; };
    const int32_t value = P(2);
    if (P(0) == kSubjectSystem) {
        // The system has only axis 0 (X) and axis 1 (Y). The axis's current speed is passed along
        // with the on/off value.
        if (P(1) != 0 && P(1) != 1) return;
        ScrollAxis& axis = P(1) == 0 ? stage.scrollX : stage.scrollY;
        SetAutoScroll(axis, value != 0, ScrollSpeed(stage, axis), stage.SubStepDivisor);
        return;
    }
    Character* c = P(0) == kSubjectSelf ? &self : TargetOf(stage, self, P(0));
    if (!c) return;
    switch (P(1)) {
        case kStateVanish:
            // The hero is killed through its hit points rather than removed; other characters are
            // only flagged for removal.
            if (c->IsHero())
                c->hitPoints = 0;
            else
                c->removeRequest = true;
            if (c != &self) stage.killPending = true;
            break;
        case kStateTransparent: c->definition.transparent = value != 0 ? 1 : 0; break;
        case kStateDirectionFixed: c->directionFixed = value != 0; break;
        case kStateFlying:
            // Only the hero's flying mode can change; for others the value is ignored.
            if (c->IsHero()) SetFlying(stage, *c, value);
            break;
        // Keeps 0, 1 or 2, the two invincibility kinds the target search filters on separately; 7
        // is stored as 2.
        case kStateInvincible: c->invincible = static_cast<uint8_t>(std::clamp(value, 0, 2)); break;
        case kStateSize: ChangeSizeLevel(stage, *c, value); break;
        case kStateSyncAutoScroll: c->syncAutoScroll = value != 0; break;
        default: break;
    }
}

}  // namespace qm
