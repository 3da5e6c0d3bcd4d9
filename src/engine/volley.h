// Volleys: a shot command's record places one or more shots around the
// shooter in one of six formations, for every copy of the volley; the
// summon commands use the same places for blocks, characters or items.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/running_stage.h"

namespace qm {

// Formations of a shot record.
enum Formation : uint8_t {
    kFormationStraightA = 0,
    kFormationStraightB = 1,
    kFormationSpread = 2,
    kFormationStrike = 3,
    kFormationBurst = 4,
    kFormationSurround = 5,
};

// The editor's bounds of a volley's sizes; records from files are held to them.
constexpr int32_t kMostVolleyCount = 127;
constexpr int32_t kMostVolleyCopies = 20;
constexpr int32_t kMostStrikeColumns = 50;

// One place of a formation: the top-left corner of a box of the volley's
// size, stage dots, and the velocity a shot there takes (dots per sub-step).
struct VolleyPlace {
    double left = 0;
    double top = 0;
    double vx = 0;
    double vy = 0;
};

// The places of copy `copy` of the record's formation for boxes of
// `width` x `height` dots fired by `owner`, the direction already resolved
// to a fixed code. Random spread is drawn once per place, in order.
std::vector<VolleyPlace> FormationPlaces(RunningStage& stage, const Character& owner, const cEdShot& record,
                                         int32_t copy, int32_t code, int32_t width, int32_t height);

// The fixed direction code 2..11 a volley of the owner takes: front, back
// and the input resolved; nothing held on the input fires ahead.
int32_t VolleyCode(const Character& owner, const cEdShot& record, int32_t inputDirection);

// A shot command's first step: the shots of every copy of the volley.
void FireVolley(RunningStage& stage, Character& owner, const cCmd& command, int32_t inputDirection);
// A summon command's first step: a block, character or item at every place.
void SummonVolley(RunningStage& stage, Character& owner, const cCmd& command, int32_t inputDirection);

// The velocity (-cos a, -sin a) x speed of an angle in degrees (0 left, 90
// up), exact along the axes.
void HeadingVelocity(double degrees, double speed, double& vx, double& vy);

}  // namespace qm
