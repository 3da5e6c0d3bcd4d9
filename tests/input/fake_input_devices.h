// Keys and joysticks set by the test; remembers which joystick ids the code
// under test tried to read.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "platform/input_devices.h"

namespace qm::test {

class FakeInputDevices : public InputDevices {
public:
    bool KeyDown(uint8_t virtualKey) const override { return heldKeys.contains(virtualKey); }

    bool ReadJoystick(int id, JoyInfo& out) const override {
        readAttempts.push_back(id);
        const auto it = joysticks.find(id);
        if (it == joysticks.end()) return false;
        out = it->second;
        return true;
    }

    std::set<uint8_t> heldKeys;
    std::map<int, JoyInfo> joysticks;
    mutable std::vector<int> readAttempts;
};

inline JoyInfo JoystickAt(uint32_t x, uint32_t y, uint32_t buttons = 0) { return {x, y, buttons}; }

}  // namespace qm::test
