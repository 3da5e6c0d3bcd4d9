/*
 * Checks that DirectionNumber maps direction bits to 1..9 in keypad layout, with up on the 1-2-3
 * row and 5 for none. Each axis cancels to its middle when both of its directions are set.
 */
#include "input/directions.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(DirectionNumberTest, LaysBitsOutLikeANumericKeypad) {
    struct Case {
        uint16_t bits;
        int32_t number;
    };
    const Case cases[] = {
        {0, 5},
        {kDirectionLeft, 4},
        {kDirectionRight, 6},
        {kDirectionUp, 2},
        {kDirectionDown, 8},
        {kDirectionUp | kDirectionLeft, 1},
        {kDirectionUp | kDirectionRight, 3},
        {kDirectionDown | kDirectionLeft, 7},
        {kDirectionDown | kDirectionRight, 9},
        // Opposites cancel instead of one of them winning.
        {kDirectionLeft | kDirectionRight, 5},
        {kDirectionUp | kDirectionDown, 5},
        {kDirectionLeft | kDirectionRight | kDirectionUp, 2},
        {kAllDirections, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectionNumber(c.bits), c.number) << "bits " << c.bits;
    }
}

}  // namespace
}  // namespace qm
