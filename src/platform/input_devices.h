// What the input layer reads: the key state and the joysticks, as published
// by the port once per event pump. Game-side threads never touch the
// platform's live state.
#pragma once

#include <cstdint>

namespace qm {

// One joystick reading, in the units of the multimedia joystick query:
// axes 0..65535 with the centre near 32767, bit n of `buttons` = button n+1.
struct JoyInfo {
    uint32_t x = 32767;
    uint32_t y = 32767;
    uint32_t buttons = 0;
};

class InputDevices {
public:
    virtual ~InputDevices() = default;
    // True while the key with this Windows virtual-key code is held.
    virtual bool KeyDown(uint8_t virtualKey) const = 0;
    // False when joystick `id` (0-7) is not attached or cannot be read.
    virtual bool ReadJoystick(int id, JoyInfo& out) const = 0;
};

}  // namespace qm
