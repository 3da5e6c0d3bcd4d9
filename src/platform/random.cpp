/*
 * Draws bounded numbers from a Random, and gives each thread its own generator.
 */
#include "platform/random.h"

#include <algorithm>

namespace qm {

int32_t Random::Range(int32_t a, int32_t b) {
    const int64_t low = std::min(a, b);
    // Range(5, 2): low 2, span 4, so 2 + Next() % 4 lies in 2..5.
    const int64_t span = static_cast<int64_t>(std::max(a, b)) - low + 1;
    return static_cast<int32_t>(low + Next() % span);
}

Random& ThreadRandom() {
    thread_local Random random;
    return random;
}

}  // namespace qm
