// One character on the screen: its cell from the animation it shows, its
// mark, its death, its floating gauges, the icon of the item it carries
// and, for the hero, its hit boxes.
#pragma once

#include "engine/running_stage.h"
#include "stage_draw/stage_draw.h"

namespace qm {

// The width of a gauge's filling for `value` of `maximum`: 0..50 dots,
// whatever the value (0 without a maximum).
int32_t GaugeFill(int64_t value, int64_t maximum);
// Whether a gauge shows its low colour: with `percent`, when `threshold`
// is at least the value's share of the maximum in percent; else when the
// value is at most `threshold`.
bool GaugeLow(int64_t value, int64_t maximum, int32_t threshold, bool percent);

// The character's cell (stepped unless `frozen`) copied to its place on
// the screen, which it refreshes, and its mark over it.
void DrawCharacter(RunningStage& stage, StageDrawState& state, Character& c, bool frozen);
// A character turning by the first kind of rotation drawn again as it is
// now, without moving its effect on; the stage lays it over its front.
void RedrawTurning(RunningStage& stage, StageDrawState& state, Character& c);
// A dead character's death: true once it has been shown to its end.
bool DrawDying(RunningStage& stage, Character& c, bool frozen);
// The hit-point and skill-point gauges over a character whose values
// changed a moment ago.
void DrawGauges(RunningStage& stage, Character& c);
// The icon of the item the character carries, now and then over its head.
void DrawCarriedItem(RunningStage& stage, StageDrawState& state, Character& c);
// The hero's boxes the stage shows, largest first.
void DrawHeroHitBoxes(RunningStage& stage, StageDrawState& state, const Character& hero);

}  // namespace qm
