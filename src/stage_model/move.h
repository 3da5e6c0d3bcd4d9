// The movement parameters of a movement command (and of a warp). Commands
// share this record with their copies, so it is read-only once loaded;
// cCmd::EditMove gives a copy its own.
#pragma once

#include <cstdint>

#include "data/record.h"

namespace qm {

class cEdMove : public cRecord {
public:
    uint8_t moveMode = 0;   // 0 by direction, 1 to target coordinates
    uint8_t direction = 0;  // direction code 0..12, or a circle's rotation 0..3
    int16_t angle = 0;      // degrees (a circle's start angle)
    int16_t anglePerClone = 0;
    // Nonzero: for a character whose definition faces right the angle (with
    // its per-clone part) becomes 360 - angle.
    uint8_t mirrorAngle = 1;
    uint8_t useX = 1;
    uint8_t useY = 1;
    int16_t targetXBlocks = 0;
    int16_t targetYBlocks = 0;
    int16_t targetXDots = 0;
    int16_t targetYDots = 0;
    uint8_t coordMode = 0;  // 0 from the placement, 1 relative, 2 absolute, 3 screen
    uint8_t timeFromDistance = 1;
    uint8_t noMoveX = 0;
    uint8_t noMoveY = 0;
    // Nonzero: for a character facing right the target offset is negated.
    uint8_t mirrorX = 1;
    uint8_t mirrorY = 0;
    uint8_t reverseOnTurn = 1;
    uint8_t stopOnArrival = 0;
    uint8_t keepFacing = 0;
    uint8_t timingMode = 0;
    int16_t speed = 10;  // tenths of a dot per frame
    int16_t speedPerClone = 0;
    int16_t distance = 0;  // or a circle's end angle
    int16_t distancePerClone = 0;
    uint8_t distanceUnit = 0;  // 0 hbl, 1 dots
    int16_t radius = 0;        // a circle's radius in hbl, or the homing delay
    int16_t radiusPerClone = 0;
    uint8_t accelerate = 0;
    int16_t maxSpeed = 0;
    double brake = 1.0;
    uint8_t animeKind = 0;   // 0 moving, 1 standing, 2 other
    uint8_t targetSlot = 0;  // target 1-4 as 0-3

    cEdMove() = default;
    const Layout& GetLayout() const override;

protected:
    void Upgrade(uint32_t fileVersion) override;
};

}  // namespace qm
