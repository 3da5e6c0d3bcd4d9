// The key and joystick state as of the window thread's last event pump.
// Game-side threads read this copy; only the window thread talks to SDL.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

#include "platform/input_devices.h"
#include "platform/sdl/sdl_joysticks.h"

namespace qm {

using KeyStates = std::array<bool, 256>;
using JoystickStates = std::array<std::optional<JoyInfo>, kJoystickIds>;

class InputSnapshot {
public:
    void Publish(const KeyStates& keys, const JoystickStates& joysticks);

    bool KeyDown(uint8_t virtualKey) const;
    bool ReadJoystick(int id, JoyInfo& out) const;

private:
    mutable std::mutex mutex_;
    KeyStates keys_{};
    JoystickStates joysticks_;
};

}  // namespace qm
