/*
 * Moves a character at once according to a move command. Warp first works out a new left and top
 * from one of three sources: a direction and distance from the character itself, the same from a
 * target, or coordinates relative to the character, the stage or the screen. It then recomputes
 * right and bottom and asks FreePlace whether the stage's scroll limits, blocks and block
 * characters allow the new box. A refused place is undone completely; an accepted one is passed on
 * through OnXChanged and OnYChanged.
 */
#include "flow/warp.h"

#include <cmath>
#include <numbers>

#include "data/project_settings.h"
#include "engine/action_commands.h"
#include "engine/block_collision.h"
#include "engine/character_motion.h"
#include "flow/character_status.h"
#include "stage_model/move.h"

namespace qm {

namespace {
constexpr double kDiagonal = std::numbers::sqrt2 / 2;
// Every mode from 1 to 4 picks a target, and the mode value itself is what TargetOf receives.
enum WarpMode : uint8_t { kByDirection = 0, kFromTarget1 = 1, kFromTarget4 = 4, kToCoordinates = 5 };
enum CoordMode : uint8_t { kRelative = 0, kAbsolute = 1, kScreen = 2 };

// A direction code resolved for `c`; with the project's older rule every
// character resolves the input direction as a flyer, keeping diagonals.
int32_t WarpDirection(const RunningStage& stage, const Character& c, int32_t code, int32_t inputDirection) {
    // When the setting is 0, a throwaway flying character with the same facing is resolved
    // instead, so input diagonals are kept even for a walker.
    if (code == kDirectionInput && stage.settings.WarpUsesFlyingState == 0) {
        Character flyer;
        flyer.flying = true;
        flyer.facing = c.facing;
        return ResolveDirection(flyer, code, inputDirection);
    }
    return ResolveDirection(c, code, inputDirection);
}

// The step of a fixed code over distance d, diagonals d / sqrt(2) on each axis.
void Step(int32_t code, double d, double& dx, double& dy) {
    // Codes from UpLeft to DownRight take d times sqrt(2)/2 on each axis. For example, d = 80
    // gives about 56.57 on x and y. A code outside every set leaves dx and dy at 0.
    const double s = code >= kDirectionUpLeft && code <= kDirectionDownRight ? d * kDiagonal : d;
    const bool left = code == kDirectionCodeLeft || code == kDirectionUpLeft || code == kDirectionDownLeft;
    const bool right = code == kDirectionCodeRight || code == kDirectionUpRight || code == kDirectionDownRight;
    const bool up = code == kDirectionCodeUp || code == kDirectionUpLeft || code == kDirectionUpRight;
    const bool down = code == kDirectionCodeDown || code == kDirectionDownLeft || code == kDirectionDownRight;
    dx = left ? -s : right ? s : 0;
    dy = up ? -s : down ? s : 0;
}

// Sixteen per size level, so level 2 gives 32; it is subtracted from a cell centre to place the
// character's box.
double HalfCell(const Character& c) { return 16.0 * c.sizeLevel; }

// Whether the character may stand at its new place: inside the scroll
// limits and, unless it flies through blocks, clear of blocks and block
// characters.
bool FreePlace(RunningStage& stage, const Character& c) {
    const ScrollAxis& x = stage.scrollX;
    const ScrollAxis& y = stage.scrollY;
    // The right and bottom limits are exclusive: a right edge equal to maxLimit is refused.
    if (c.left < x.minLimit || c.right >= x.maxLimit || c.top < y.minLimit || c.bottom >= y.maxLimit) return false;
    if (c.flying && c.flyingBlockMode == kFlyThroughBlocks) return true;
    // Samples run from top and left in kBlockDots steps, and each step is clamped to bottom and
    // right. The far edge is therefore always tested, and each loop ends only after testing it.
    for (double row = c.top;; row = std::min(row + kBlockDots, c.bottom)) {
        for (double column = c.left;; column = std::min(column + kBlockDots, c.right)) {
            if (Judge(stage, stage.blocks.CellAtDot(column, row), c) != 0) return false;
            if (column >= c.right) break;
        }
        if (row >= c.bottom) break;
    }
    for (const Character* block : stage.characters.BlockCharacters()) {
        if (block == &c || block->removed) continue;
        // Touching edges count as overlap. The character itself and removed block characters are
        // skipped.
        if (c.left <= block->right && block->left <= c.right && c.top <= block->bottom && block->top <= c.bottom)
            return false;
    }
    return true;
}
}  // namespace

void Warp(RunningStage& stage, Character& c, const cCmd& command, int32_t inputDirection) {
    // Without a move record nothing changes. The same holds for a missing target and for an
    // unknown mode or coordinate mode.
    if (!command.move) return;
    const cEdMove& m = *command.move;
    const double oldLeft = c.left, oldTop = c.top;
    // The sum is taken in 64 bits before the product. For example, distance 2, distancePerClone 1
    // and cloneValue 3 give (2 + 3) * 16 = 80.
    const double d = static_cast<double>(int64_t{m.distance} + int64_t{m.distancePerClone} * c.cloneValue) * 16;
    const cProjectSettings& settings = stage.settings;
    if (m.moveMode == kByDirection) {
        double dx = 0, dy = 0;
        Step(WarpDirection(stage, c, m.direction, inputDirection), d, dx, dy);
        c.left += dx;
        c.top += dy;
    } else if (m.moveMode >= kFromTarget1 && m.moveMode <= kFromTarget4) {
        const Character* target = TargetOf(stage, c, m.moveMode);
        if (!target) return;
        double dx = 0, dy = 0;
        Step(WarpDirection(stage, *target, m.direction, inputDirection), d, dx, dy);
        c.left = CellCentreX(*target) + dx - HalfCell(c) + c.boxOffsetX;
        c.top = CellCentreY(*target) + dy - HalfCell(c) + c.boxOffsetY;
    } else if (m.moveMode == kToCoordinates) {
        // For example, 3 blocks and 5 dots give 3 * 32 + 5 = 101.
        double x = m.targetXBlocks * 32.0 + m.targetXDots;
        double y = m.targetYBlocks * 32.0 + m.targetYDots;
        const bool toScreen = settings.WarpRelativeToScreen != 0;
        switch (m.coordMode) {
            case kRelative:
                // Facing right with a mirror flag negates that axis, so the offset turns with the
                // character.
                if (c.facing == kFacingRight && m.mirrorX != 0) x = -x;
                if (c.facing == kFacingRight && m.mirrorY != 0) y = -y;
                c.left += x;
                c.top += y;
                break;
            case kAbsolute:
                // The first formula is used when the setting is on or the character walks. A flyer
                // under the older rule is centred by its width and height instead.
                if (toScreen || !c.flying) {
                    // On the block as a placed character stands on it.
                    c.left = (kBorderBlocks + m.targetXBlocks) * 32.0 + 16 - HalfCell(c) + c.boxOffsetX + m.targetXDots;
                    c.top = (kBorderBlocks + m.targetYBlocks) * 32.0 + 16 - HalfCell(c) + c.boxOffsetY + m.targetYDots;
                } else {
                    c.left = (kBorderBlocks + m.targetXBlocks) * 32.0 + m.targetXDots - c.w / 2 + 16.5;
                    c.top = (kBorderBlocks + m.targetYBlocks) * 32.0 + m.targetYDots - c.h / 2 + 16.5;
                }
                break;
            case kScreen:
                if (toScreen) {
                    c.left = x + c.boxOffsetX + stage.scrollX.position;
                    c.top = y + c.boxOffsetY + stage.scrollY.position;
                } else {
                    // A walker's top is set from h - 32 rather than h / 2, so its lower part lines
                    // up with the given point.
                    c.left = x + stage.scrollX.position - c.w / 2 + 16.5;
                    c.top = c.flying ? y + stage.scrollY.position - c.h / 2 + 16.5
                                     : y + stage.scrollY.position - (c.h - 32) + 16.5;
                }
                break;
            default: return;
        }
    } else {
        return;
    }
    c.RecomputeRight();
    c.RecomputeBottom();
    // Right and bottom must be recomputed again after restoring left and top; otherwise the box
    // would keep the refused size.
    if (!FreePlace(stage, c)) {
        c.left = oldLeft;
        c.top = oldTop;
        c.RecomputeRight();
        c.RecomputeBottom();
        return;
    }
    OnXChanged(stage, c);
    OnYChanged(stage, c);
    // A walker's vertical speed is cleared after a successful warp, while a flyer keeps it.
    if (!c.flying) c.vy = 0;
    if (m.moveMode == kToCoordinates && m.coordMode == kScreen) {
        // Scrolling leaves it where the warp put it on the screen this frame.
        c.fixedScreenX = c.fixedScreenY = true;
        // The screen position is truncated to an integer.
        c.fixedScreenPosX = static_cast<int32_t>(c.left - stage.scrollX.position);
        c.fixedScreenPosY = static_cast<int32_t>(c.top - stage.scrollY.position);
    }
}

}  // namespace qm
