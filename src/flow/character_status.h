// The statuses flows observe and change: a character's, by the index that
// status conditions, status operations and code name them with, and the
// system's (time, scroll speeds, score, lives), with the variables the
// conditions and code read.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/running_stage.h"

namespace qm {

enum CharacterStatus : int32_t {
    kCharaVariable = 0,  // with a variable number 1-8
    kCharaHitPoints = 1,
    kCharaSkillPoints = 2,
    kCharaMaxHitPoints = 3,
    kCharaMaxSkillPoints = 4,
    kCharaCharaId = 5,
    kCharaZ = 6,
    kCharaMark = 7,
    kCharaSight = 8,
    kCharaAttackPower = 9,
    kCharaImpactPower = 10,
    kCharaDefence = 11,
    kCharaImpactResistance = 12,
    kCharaStopping = 13,
    kCharaScoreOnDefeat = 14,
    kCharaStatusCount = 15,
};

enum SystemStatus : int32_t {
    kSystemTime = 0,
    kSystemScrollX = 1,
    kSystemScrollY = 2,
    kSystemScore = 3,
    kSystemLives = 4,
    kSystemStatusCount = 5,
};

// Subjects of conditions and status commands.
enum Subject : int32_t { kSubjectSelf = 0, kSubjectSystem = 5 };

constexpr int32_t kMostVariableValue = 999999;
// What lives count as when they are unlimited.
constexpr int32_t kUnlimitedLivesSeen = 100;

// A character status; none for an index outside the table or a variable
// number outside 1-8.
std::optional<int32_t> ReadCharacterStatus(const Character& character, int32_t index, int32_t variable);
// Stores a value already brought into the status's range; the ease of
// stopping takes effect on the inertia at once.
void WriteCharacterStatus(const RunningStage& stage, Character& character, int32_t index, int32_t variable,
                          int32_t value);

// A system status as stored (the lives as kept, 999999 when unlimited);
// none outside the table.
std::optional<int32_t> ReadSystemStatus(const RunningStage& stage, int32_t index);
// The remaining time, or 0 when the stage has no time limit.
int32_t RemainingTime(const RunningStage& stage);
// An auto-scroll speed in tenths of a dot per frame.
int32_t ScrollSpeed(const RunningStage& stage, const ScrollAxis& axis);
void SetScrollSpeed(RunningStage& stage, ScrollAxis& axis, int32_t tenthsPerFrame);

// Target slot 1-4 of a subject number (1-4); null when empty or not a slot.
Character* TargetOf(RunningStage& stage, const Character& character, int32_t subject);
// Common (scope 0) or stage (scope 1) variable; null for another scope or a
// number outside the list.
int32_t* FindVariable(RunningStage& stage, int32_t scope, int32_t number);

}  // namespace qm
