/*
 * Reads and writes character and system status values by index, and adds helpers for remaining
 * time, scroll speed, target lookup and variable lookup. A read gives nullopt for an unknown
 * index, or for a character variable outside 1..kCharacterVariables; a write with such inputs does
 * nothing. Some values sit on the running Character and others on its definition; writing the
 * stopping value also recomputes the character's inertia decay. Scroll speed is stored per
 * sub-step and shown in tenths of a dot per frame, with SubStepDivisor converting both ways.
 */
#include "flow/character_status.h"

#include <cmath>

#include "progress/progress.h"

namespace qm {

std::optional<int32_t> ReadCharacterStatus(const Character& c, int32_t index, int32_t variable) {
    const cEdChara& d = c.definition;
    switch (index) {
        case kCharaVariable:
            // Character variable n is stored at index n-1.
            if (variable < 1 || variable > kCharacterVariables) return std::nullopt;
            return c.variables[static_cast<size_t>(variable - 1)];
        case kCharaHitPoints: return c.hitPoints;
        case kCharaSkillPoints: return c.skillPoints;
        case kCharaMaxHitPoints: return c.maxHitPoints;
        case kCharaMaxSkillPoints: return c.maxSkillPoints;
        case kCharaCharaId: return d.charaId;
        case kCharaZ: return d.z;
        case kCharaMark: return d.mark;
        case kCharaSight: return d.sight;
        case kCharaAttackPower: return c.attackPower;
        case kCharaImpactPower: return c.impactPower;
        case kCharaDefence: return c.defence;
        case kCharaImpactResistance: return c.impactResistance;
        case kCharaStopping: return d.stopping;
        case kCharaScoreOnDefeat: return c.scoreOnDefeat;
        default: return std::nullopt;
    }
}

void WriteCharacterStatus(const RunningStage& stage, Character& c, int32_t index, int32_t variable, int32_t value) {
    cEdChara& d = c.definition;
    switch (index) {
        case kCharaVariable:
            if (variable >= 1 && variable <= kCharacterVariables) c.variables[static_cast<size_t>(variable - 1)] = value;
            break;
        case kCharaHitPoints: c.hitPoints = value; break;
        case kCharaSkillPoints: c.skillPoints = value; break;
        case kCharaMaxHitPoints: c.maxHitPoints = value; break;
        case kCharaMaxSkillPoints: c.maxSkillPoints = value; break;
        // The definition fields are narrow: charaId, z and sight keep only their low byte (300
        // stores 44), and mark keeps only its low 16 bits.
        case kCharaCharaId: d.charaId = static_cast<uint8_t>(value); break;
        case kCharaZ: d.z = static_cast<uint8_t>(value); break;
        case kCharaMark: d.mark = static_cast<uint16_t>(value); break;
        case kCharaSight: d.sight = static_cast<uint8_t>(value); break;
        case kCharaAttackPower: c.attackPower = value; break;
        case kCharaImpactPower: c.impactPower = value; break;
        case kCharaDefence: c.defence = value; break;
        case kCharaImpactResistance: c.impactResistance = value; break;
        case kCharaStopping:
            d.stopping = static_cast<uint16_t>(value);
            // A hundredth of a dot per frame per frame.
            c.inertiaDecay = d.stopping * 0.01 / (stage.SubStepDivisor * stage.SubStepDivisor);
            break;
        case kCharaScoreOnDefeat: c.scoreOnDefeat = value; break;
        default: break;
    }
}

// With no time limit, the time reads as 0.
int32_t RemainingTime(const RunningStage& stage) { return stage.clock.noTimeLimit ? 0 : stage.clock.remainingTime; }

int32_t ScrollSpeed(const RunningStage& stage, const ScrollAxis& axis) {
    // autoSpeed is in dots per sub-step; times SubStepDivisor gives dots per frame, and times 10
    // gives tenths, rounded. E.g. 0.25 with divisor 2 reads 5.
    return static_cast<int32_t>(std::lround(axis.autoSpeed * stage.SubStepDivisor * 10));
}

void SetScrollSpeed(RunningStage& stage, ScrollAxis& axis, int32_t tenthsPerFrame) {
    // The inverse of ScrollSpeed: 5 tenths with divisor 2 stores 0.25.
    axis.autoSpeed = tenthsPerFrame * 0.1 / stage.SubStepDivisor;
}

std::optional<int32_t> ReadSystemStatus(const RunningStage& stage, int32_t index) {
    switch (index) {
        case kSystemTime: return RemainingTime(stage);
        case kSystemScrollX: return ScrollSpeed(stage, stage.scrollX);
        case kSystemScrollY: return ScrollSpeed(stage, stage.scrollY);
        case kSystemScore: return stage.progress.StageScore;
        case kSystemLives: return stage.progress.SpareLives;
        default: return std::nullopt;
    }
}

Character* TargetOf(RunningStage& stage, const Character& c, int32_t subject) {
    // Subject n uses targetIds[n-1]; a subject of 0 or above kTargetSlots gives null without a
    // lookup.
    if (subject < 1 || subject > kTargetSlots) return nullptr;
    return stage.FindCharacter(c.targetIds[static_cast<size_t>(subject - 1)]);
}

int32_t* FindVariable(RunningStage& stage, int32_t scope, int32_t number) {
    // Scope 0 is the progress's variable list and scope 1 is the stage's. Any other scope, a
    // negative number, or a number past the end of the list gives null. The number is used
    // directly as the index, so number 0 is the list's first entry.
    std::vector<int32_t>* list = scope == 0 ? &stage.progress.Variables : scope == 1 ? &stage.variables : nullptr;
    if (!list || number < 0 || static_cast<size_t>(number) >= list->size()) return nullptr;
    return &(*list)[static_cast<size_t>(number)];
}

}  // namespace qm
