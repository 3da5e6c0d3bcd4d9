/*
 * Keeps a character's derived geometry in step with its collision rectangle: the body and shot
 * boxes follow left and top by their scaled offsets, and map columns and rows come from the edges.
 */
#include "engine/character.h"

#include <algorithm>

namespace qm {

void Character::MoveHitBoxesX() {
    bodyBox.left = left + bodyOffset.x;
    // Edges are inclusive, so a box 10 dots wide at left 40 ends at 49.
    bodyBox.right = bodyBox.left + bodyOffset.width - 1;
    shotBox.left = left + shotOffset.x;
    shotBox.right = shotBox.left + shotOffset.width - 1;
}

void Character::MoveHitBoxesY() {
    bodyBox.top = top + bodyOffset.y;
    bodyBox.bottom = bodyBox.top + bodyOffset.height - 1;
    shotBox.top = top + shotOffset.y;
    shotBox.bottom = shotBox.top + shotOffset.height - 1;
}

void Character::RecomputeColumns() {
    // Truncated to whole dots, then divided by the 32-dot block size: left 95.7 gives 95 >> 5 =
    // column 2.
    leftColumn = static_cast<int32_t>(left) >> 5;
    rightColumn = static_cast<int32_t>(right) >> 5;
}

void Character::RecomputeRows() {
    topRow = static_cast<int32_t>(top) >> 5;
    bottomRow = static_cast<int32_t>(bottom) >> 5;
}

}  // namespace qm
