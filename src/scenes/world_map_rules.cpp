/*
 * Answers world-map questions from the map data and the progress record: which variant of a point
 * is in force, whether it is cleared or passable, and where one step of walking lands. PlaceAt
 * finds the point at a cell and its active variant, and Walk uses it together with the chip table
 * to decide whether a step is blocked. Flag and variable numbers outside the record read as unset
 * or failing instead of indexing past it.
 */
#include "scenes/world_map_rules.h"

#include <algorithm>

#include "input/directions.h"

namespace qm {

bool FlagIsSet(const cProgress& progress, int32_t flag) {
    // A negative or too-large flag number reads as unset, for example -1 gives false.
    return flag >= 0 && static_cast<size_t>(flag) < progress.Flags.size() && progress.Flags[static_cast<size_t>(flag)] != 0;
}

namespace {
// A variable outside the record's variables fails its test.
bool VariableTestHolds(const cEdWorldVariant& variant, const cProgress& progress) {
    // Variable number 0 means no test, so the variant passes.
    if (variant.TestVariable == 0) return true;
    const int32_t number = variant.TestVariable;
    if (number < 0 || static_cast<size_t>(number) >= progress.Variables.size()) return false;
    return ComparisonHolds(variant.TestComparison, progress.Variables[static_cast<size_t>(number)], variant.TestValue);
}

bool VariantHolds(const cEdWorldVariant& variant, const cProgress& progress) {
    // All three conditions must hold; a RequiredFlag of 0 means no flag is needed.
    return (variant.RequiredFlag == 0 || FlagIsSet(progress, variant.RequiredFlag)) &&
           VariableTestHolds(variant, progress) && progress.BestScoreTotal >= variant.MinTotalScore;
}
}  // namespace

const cEdWorldVariant* ActiveVariant(const cEdWorldPoint& point, const cProgress& progress) {
    // The first variant that holds wins, so the order of Variants sets the priority; null when
    // none holds.
    for (const cEdWorldVariant& variant : point.Variants)
        if (VariantHolds(variant, progress)) return &variant;
    return nullptr;
}

bool IsCleared(const cEdWorldVariant& variant, const cProgress& progress) {
    return FlagIsSet(progress, variant.ClearFlag);
}

bool IsPassable(const cEdWorldVariant& variant, const cProgress& progress) {
    return variant.Passable != 0 || IsCleared(variant, progress);
}

MapPlace PlaceAt(const cEdWorldMap& map, const cProgress& progress, int32_t x, int32_t y) {
    MapPlace place;
    for (size_t index = 0; index < map.Points.size(); ++index) {
        const cEdWorldPoint& point = map.Points[index];
        // Only the first point at a cell counts; later points with the same coordinates are never
        // found.
        if (point.X != x || point.Y != y) continue;
        place.pointIndex = static_cast<int>(index);
        place.point = &point;
        place.variant = ActiveVariant(point, progress);
        // The variant's index comes from its distance to the start of Variants.
        if (place.variant) place.variantIndex = static_cast<int>(place.variant - point.Variants.data());
        break;
    }
    return place;
}

WalkStep Walk(const cEdWorldMap& map, const cProgress& progress, int32_t x, int32_t y, int32_t facing,
              uint16_t directions) {
    // With no direction held, the step keeps position and facing and reports no move.
    WalkStep step{x, y, facing, false, false};
    int32_t dx = 0, dy = 0;
    // Only one axis moves per step, with priority left, right, up, down.
    if (directions & kDirectionLeft) {
        dx = -1;
        step.facing = kMapFacingLeft;
    } else if (directions & kDirectionRight) {
        dx = 1;
        step.facing = kMapFacingRight;
    } else if (directions & kDirectionUp) {
        dy = -1;
        step.facing = kMapFacingUp;
    } else if (directions & kDirectionDown) {
        dy = 1;
        step.facing = kMapFacingDown;
    } else {
        return step;
    }
    // The target is clamped into the map. For example, at x = 0, left gives toX = 0: no move is
    // made, but the new facing is kept.
    const int32_t toX = std::clamp(x + dx, 0, std::max(0, map.Width - 1));
    const int32_t toY = std::clamp(y + dy, 0, std::max(0, map.Height - 1));
    if (toX == x && toY == y) return step;
    const MapPlace place = PlaceAt(map, progress, toX, toY);
    const size_t chip = static_cast<size_t>(map.Cells[map.CellIndex(toX, toY)]);
    const bool chipBlocked = chip < map.Chips.size() && map.Chips[chip].Blocked != 0;
    // An active variant decides on its own, so it blocks only if it is a wall, even over a blocked
    // chip. Without one, the chip decides, and a chip number outside Chips counts as open.
    if ((!place.variant && chipBlocked) || (place.variant && place.variant->Kind == kWorldWall)) {
        // A refused step keeps the old position and reports the new facing.
        step.refused = true;
        return step;
    }
    step.x = toX;
    step.y = toY;
    step.moved = true;
    return step;
}

}  // namespace qm
