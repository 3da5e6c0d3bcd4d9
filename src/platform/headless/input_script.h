// Scripted input for headless runs: which keys and joystick inputs are held
// on which frame.
//
// One rule per line; '#' starts a comment:
//     FRAME[-LAST] INPUT [INPUT ...]
// Frames count input polls from 1. An input is a key name (Left, Right, Up,
// Down, Escape, Space, Enter, Tab, Shift, Ctrl, Alt, F1-F12, A-Z, 0-9) or
// vkNN for any virtual-key code (decimal, or hex as vk0x1B), or a joystick
// input joyJ.left / .right / .up / .down / .bK (J 0-7, button K 1-32). A
// joystick named anywhere in the script counts as attached for the whole run.
#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <vector>

#include "platform/input_devices.h"

namespace qm {

struct InputRule {
    uint32_t first = 0;
    uint32_t last = 0;
    std::vector<uint8_t> keys;
    struct JoyInput {
        int joystick = 0;
        uint32_t buttons = 0;  // bits
        int dx = 0, dy = 0;    // -1, 0, +1
    };
    std::vector<JoyInput> joystickInputs;
};

class InputScript {
public:
    // Parses the text; on a bad line returns nothing and sets `error` to a
    // message naming the line.
    static std::optional<InputScript> Parse(const std::string& text, std::string& error);

    std::bitset<256> KeysAt(uint32_t frame) const;
    bool JoystickAttached(int id) const { return id >= 0 && id < 8 && attached_[id]; }
    JoyInfo JoystickAt(int id, uint32_t frame) const;

private:
    std::vector<InputRule> rules_;
    std::array<bool, 8> attached_{};
};

}  // namespace qm
