#include "engine/hit_check_table.h"

#include <algorithm>

namespace qm {

namespace {
// The stage offers 1 to 5 checks per frame besides "every sub-step".
constexpr int32_t kMostChecks = 5;
}  // namespace

std::vector<uint8_t> MakeHitCheckSubStepTable(int32_t subSteps, int32_t checks) {
    const size_t count = static_cast<size_t>(std::max(subSteps, 1));
    // A setting outside the stage's choices checks on every sub-step, as 0 does.
    if (checks <= 0 || checks > kMostChecks) return std::vector<uint8_t>(count, 1);
    // The k-th check falls on sub-step k * N / F; with fewer sub-steps than
    // checks that sets every flag, the last among them.
    std::vector<uint8_t> table(count, 0);
    for (int64_t k = 0; k < checks; ++k) table[static_cast<size_t>(k * static_cast<int64_t>(count) / checks)] = 1;
    return table;
}

}  // namespace qm
