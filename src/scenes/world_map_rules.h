// The rules of walking the world map, apart from drawing: which variant of
// a point is active for the game in progress, whether a point is cleared
// or passable, and where a step of the hero ends.
#pragma once

#include <cstdint>

#include "progress/progress.h"
#include "stage_model/world_map.h"

namespace qm {

// Facings of the hero on the map, as the progress record keeps them.
enum MapFacing : int32_t { kMapFacingDown = 0, kMapFacingUp = 1, kMapFacingLeft = 2, kMapFacingRight = 3 };

// A flag outside the record's flags counts as not set.
bool FlagIsSet(const cProgress& progress, int32_t flag);

// The first variant whose conditions hold: its flag set (0: none), its
// variable test passing (variable 0: none) and the best-score total at
// least its minimum. Null when none does.
const cEdWorldVariant* ActiveVariant(const cEdWorldPoint& point, const cProgress& progress);

// Cleared: the variant's clear flag is set. Passable: it may be walked
// over, as cleared points and those marked passable may.
bool IsCleared(const cEdWorldVariant& variant, const cProgress& progress);
bool IsPassable(const cEdWorldVariant& variant, const cProgress& progress);

// What stands on a cell: the first point there and its active variant
// (both null for a bare cell; a point without an active variant shows
// nothing and counts as bare).
struct MapPlace {
    int pointIndex = -1;
    const cEdWorldPoint* point = nullptr;
    int variantIndex = -1;
    const cEdWorldVariant* variant = nullptr;

    bool IsStage() const { return variant && variant->Kind == kWorldStageEntrance; }
};
MapPlace PlaceAt(const cEdWorldMap& map, const cProgress& progress, int32_t x, int32_t y);

// One step from (x, y) by the direction bits: left, right, up, down in that
// order of priority, one axis at a time, kept on the map. The facing turns
// towards the step even when the step is refused: into a blocked chip
// with nothing active on it, or onto a wall point.
struct WalkStep {
    int32_t x = 0, y = 0;
    int32_t facing = kMapFacingDown;
    bool moved = false;    // the hero stands on another cell
    bool refused = false;  // a step was tried and refused
};
WalkStep Walk(const cEdWorldMap& map, const cProgress& progress, int32_t x, int32_t y, int32_t facing,
              uint16_t directions);

}  // namespace qm
