// A shot's set-up from its record and its flight: every sub-step it takes
// the view's speed when it moves with the view, runs its movement type,
// accelerates, ages, runs out of range, falls once it no longer flies,
// moves, and ends beyond its erase range or in a block.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/running_stage.h"
#include "engine/volley.h"

namespace qm {

// A shot's box: the stage's shot hit size of its owner's side (hero or
// computer) times the record's size level.
struct ShotSize {
    int32_t w = 0;
    int32_t h = 0;
    int32_t level = 1;
};
ShotSize ShotSizeOf(const RunningStage& stage, const Character& owner, const cEdShot& record);

// A shot of copy `copy` of a volley at `place`: faction, target, speed,
// acceleration, lifetime, range and movement type from the record. It has
// no id until it joins the stage.
std::unique_ptr<Shot> MakeShot(const RunningStage& stage, const Character& owner,
                               const std::shared_ptr<const cEdShot>& record, int32_t copy, const VolleyPlace& place,
                               const ShotSize& size);

// The character's screen box follows its rectangle.
void RefreshScreenBox(const RunningStage& stage, Character& character);

// Every shot and sword moves one sub-step; those that end go.
void StepShots(RunningStage& stage, bool firstSubStep);
// One sub-step of a flying shot; false when it ends.
bool StepShot(RunningStage& stage, Shot& shot, bool firstSubStep);
// Whether a shot that does not pass through blocks meets one.
bool ShotHitsBlock(RunningStage& stage, const Shot& shot);

}  // namespace qm
