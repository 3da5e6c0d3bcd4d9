// What the remapping screen needs of the twelve bindings: a name for each
// (a keyboard key, a pad's stick direction or buttons) and the next input
// the player presses, caught from the raw devices so that a broken mapping
// cannot stand in the way of mending it.
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string>

#include "input/joystick_reader.h"
#include "input/key_config.h"

namespace qm {

// The key's own name ("Z", "Left", "F5", "Num 3"), or "Key NN" for a code
// without one. ASCII.
std::string KeyName(uint8_t virtualKey);

// A binding as the screen shows it, in CP932: "Z", "Pad 1 stick left",
// "Pad 2 button 3" (pads and their buttons count from 1), "none" for a
// binding that can never be down. Japanese unless `english`.
std::string BindingName(const KeyEntry& entry, bool english);

// Everything held on one frame, read straight from the devices.
struct HeldInputs {
    std::bitset<256> keys;
    std::array<std::optional<JoyInfo>, kJoystickIdCount> pads;
};
HeldInputs ReadHeldInputs(const InputDevices& devices);

// Keys the player keeps for itself (closing, fast-forward, screenshots, the
// remapping key, the game's function keys) and the key that cancels a wait:
// never offered as a binding.
bool KeyReservedFromBinding(uint8_t virtualKey);

// The first input down now that was not down before: keys in code order,
// then pads by id, stick directions before buttons. A pad plugged in since
// counts as released before. Only the first sixteen buttons of a pad fit a
// binding.
std::optional<KeyEntry> NewlyPressedInput(const HeldInputs& before, const HeldInputs& now);

}  // namespace qm
