/*
 * Applies a status operator to a 64-bit value. Sums and products stop at the int64 limits instead
 * of wrapping, and the percentage rounds halves away from zero. Operate dispatches on the operator
 * and reaches RoundedPercent for the percent case.
 */
#include "flow/status_arithmetic.h"

#include <limits>

namespace qm {

namespace {
// A product beyond 64 bits stops at the nearest limit: any range the caller
// clamps to lies far inside.
int64_t SaturatedProduct(int64_t a, int64_t b) {
    int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    // The limit follows the operands' signs: one negative operand gives the minimum, so -3 ×
    // INT64_MAX saturates to INT64_MIN.
    return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

int64_t SaturatedSum(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // An addition can only overflow when both operands share a sign, so the sign of a alone picks
    // the limit.
    return a < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}
}  // namespace

int64_t RoundedPercent(int64_t value, int64_t percent) {
    const int64_t product = SaturatedProduct(value, percent);
    int64_t quotient = product / 100;
    const int64_t remainder = product % 100;
    // Division truncates toward zero, so the remainder carries the product's sign: 250 gives 2 r
    // 50, rounded to 3; -250 gives -2 r -50, rounded to -3; 105 gives 1 r 5, left at 1.
    if (remainder >= 50) ++quotient;
    if (remainder <= -50) --quotient;
    return quotient;
}

int64_t Operate(int64_t value, int32_t op, int64_t operand) {
    switch (op) {
        case kOperatorSet: return operand;
        case kOperatorAdd: return SaturatedSum(value, operand);
        case kOperatorSubtract: return SaturatedSum(value, -operand);
        case kOperatorMultiply: return SaturatedProduct(value, operand);
        case kOperatorDivide: return operand == 0 ? value : value / operand;
        case kOperatorRemainder: return operand == 0 ? value : value % operand;
        case kOperatorPercent: return RoundedPercent(value, operand);
        default: return value;
    }
}

}  // namespace qm
