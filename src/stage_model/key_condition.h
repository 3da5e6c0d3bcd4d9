// One step of a flow's key sequence: which keys must be pressed or
// released, combined how, and for how long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/record.h"

namespace qm {

// The 10 direction entries and the 9 buttons of the player input, in the
// input's order.
constexpr size_t kKeyStepKeys = 19;

enum KeyState : uint8_t { kKeyIgnored = 0, kKeyPressed = 1, kKeyReleased = 2 };

class cEdKeyCond : public cRecord {
public:
    uint8_t combination = 0;  // 0 all keys, 1 at least one, 2 exactly one
    uint16_t minFrames = 0;
    uint16_t maxFrames = 0;
    uint8_t anyDuration = 0;  // nonzero: no hold-time window
    uint8_t relativeToFacing = 0;
    // One KeyState per key; exactly kKeyStepKeys entries after a read.
    std::vector<uint8_t> keyStates = std::vector<uint8_t>(kKeyStepKeys, kKeyIgnored);

    cEdKeyCond() = default;
    const Layout& GetLayout() const override;

    // Exactly kKeyStepKeys keys: the flow engine indexes every one.
    void Normalise() override;
};

}  // namespace qm
