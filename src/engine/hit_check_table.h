// On which sub-steps of a frame attacks and contacts are resolved.
#pragma once

#include <cstdint>
#include <vector>

namespace qm {

// One flag per sub-step of a frame of `subSteps` sub-steps, for `checks`
// checks per frame (0: every sub-step), spread evenly over the frame.
std::vector<uint8_t> MakeHitCheckSubStepTable(int32_t subSteps, int32_t checks);

}  // namespace qm
