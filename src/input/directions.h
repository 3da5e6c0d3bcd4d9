// Direction and button bits as every reader of the player input sees them,
// and the numeric-keypad style direction number that flows and menus test.
#pragma once

#include <cstdint>

namespace qm {

constexpr uint16_t kDirectionLeft = 1;
constexpr uint16_t kDirectionRight = 2;
constexpr uint16_t kDirectionUp = 4;
constexpr uint16_t kDirectionDown = 8;
constexpr uint16_t kHorizontalDirections = kDirectionLeft | kDirectionRight;
constexpr uint16_t kVerticalDirections = kDirectionUp | kDirectionDown;
constexpr uint16_t kAllDirections = kHorizontalDirections | kVerticalDirections;

// Bit n is button n+1; menus decide with button 1 and cancel with button 2.
constexpr uint16_t kButtonDecide = 1;
constexpr uint16_t kButtonCancel = 2;
constexpr uint16_t kAllButtons = 0xFF;
constexpr int kButtonCount = 8;

// Laid out like a numeric keypad: 5 is neutral, 1 up-left, 9 down-right.
constexpr int32_t kNeutralDirection = 5;

// Opposite directions held together cancel out (left + right is 5 sideways)
// rather than one of them winning; the bits still show both.
constexpr int32_t DirectionNumber(uint16_t bits) {
    int32_t number = kNeutralDirection;
    if (bits & kDirectionLeft) number -= 1;
    if (bits & kDirectionRight) number += 1;
    if (bits & kDirectionUp) number -= 3;
    if (bits & kDirectionDown) number += 3;
    return number;
}

}  // namespace qm
