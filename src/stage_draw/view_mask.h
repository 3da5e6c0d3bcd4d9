// The hero's field of view: a mask of palette colour 16 with a hole around
// the hero, circular or square, centred on it or ahead of it. Built when
// the hero's sight changes, laid over the stage every frame.
#pragma once

#include <cstdint>

#include "engine/character.h"

namespace qm {

// Sight is read from files as a byte; the mask is built for 0..40 hbl.
inline constexpr int32_t kMostSight = 40;

// The hole's radius in dots for a sight in hbl.
int32_t SightRadius(int32_t sight);
// Remakes the mask (fixed surface 65) for the shape and sight: its size
// grows with the radius, and a radius of 0 leaves no hole. False when the
// surface cannot be made (the user is told and the program closes).
bool BuildViewMask(int32_t shape, int32_t sight);
// The 640 x 480 window of the mask that puts the hole on the hero.
void DrawViewMask(const Character& hero, int32_t shape, int32_t sight);

}  // namespace qm
