// The arithmetic of the status operations and arrangements: the operators
// "＝", "＋", "－", "×", "÷", "÷ X の余り" and "X ％" and the percentage
// that rounds halves away from zero. Values are 64-bit, so nothing wraps
// before the caller clamps the result into its range.
#pragma once

#include <cstdint>

namespace qm {

enum StatusOperator : int32_t {
    kOperatorSet = 0,
    kOperatorAdd = 1,
    kOperatorSubtract = 2,
    kOperatorMultiply = 3,
    kOperatorDivide = 4,
    kOperatorRemainder = 5,
    kOperatorPercent = 6,
};

// value x percent / 100, halves away from zero.
int64_t RoundedPercent(int64_t value, int64_t percent);

// `value` changed by the operator; dividing (or taking the remainder) by 0
// and an operator outside the list leave it as it is.
int64_t Operate(int64_t value, int32_t op, int64_t operand);

}  // namespace qm
