// Reading the devices into the pad: the mapped poll over the twelve
// configured inputs and the fixed layout.
#include "input/pad.h"

namespace qm {

namespace {

struct DirectionEntry {
    uint16_t bit;
    int32_t numberStep;
};

// Entries 0-3 of the key configuration (and of the standard keys).
constexpr std::array<DirectionEntry, 4> kDirectionEntries{{
    {kDirectionLeft, -1},
    {kDirectionRight, +1},
    {kDirectionUp, -3},
    {kDirectionDown, +3},
}};

// Virtual-key codes stop at 255; a larger configured code is no key at all,
// not the key its low byte happens to name.
bool KeyboardCodeDown(const InputDevices& devices, uint16_t code) {
    return code <= 0xFF && devices.KeyDown(static_cast<uint8_t>(code));
}

}  // namespace

void cPad::Poll(const InputDevices& devices) {
    if (keyConfig_.UsesMappedPoll()) {
        PollMapped(devices);
    } else {
        PollFixed(devices);
    }
}

void cPad::PollMapped(const InputDevices& devices, int retryPeriod) {
    const int joystickCount = keyConfig_.UsableEntryCount();
    std::array<JoyInfo, kKeyEntryCount> joysticks{};
    std::array<bool, kKeyEntryCount> joystickRead{};
    for (int id = 0; id < joystickCount; ++id) {
        joystickRead[id] = joystick_.Read(devices, id, retryPeriod, joysticks[id]);
    }

    // A damaged file may name a device that is neither the keyboard nor a
    // joystick read above; such an entry is simply never down.
    auto entryDown = [&](const KeyEntry& entry) {
        if (entry.device == kKeyboardDevice) return KeyboardCodeDown(devices, entry.code);
        if (entry.device < 0 || entry.device >= joystickCount) return false;
        return joystickRead[entry.device] && JoystickCodeHolds(entry.code, joysticks[entry.device]);
    };

    ClearDirections();
    ClearButtons();
    for (size_t i = 0; i < kDirectionEntries.size(); ++i) {
        if (!entryDown(keyConfig_.entries[i])) continue;
        directions |= kDirectionEntries[i].bit;
        directionNumber += kDirectionEntries[i].numberStep;
    }
    for (int n = 0; n < kButtonCount; ++n) {
        if (entryDown(keyConfig_.entries[kFirstButtonEntry + n])) buttons |= static_cast<uint16_t>(1u << n);
    }
}

void cPad::PollFixed(const InputDevices& devices, int joystickId, unsigned sources, int retryPeriod) {
    if (keyConfig_.UsesMappedPoll()) return;

    // Start from nothing held, so a source that is not read (or a joystick
    // that failed) reports released rather than last frame's input.
    ClearDirections();
    ClearButtons();

    bool joystickGaveDirection = false;
    bool joystickGaveButton = false;
    JoyInfo joy;
    if ((sources & kReadJoystick) && joystick_.Read(devices, joystickId, retryPeriod, joy)) {
        if (StickLeft(joy)) {
            directions = kDirectionLeft;
            directionNumber = 4;
        }
        if (StickRight(joy)) {
            directions = kDirectionRight;
            directionNumber = 6;
        }
        if (StickUp(joy)) {
            directions |= kDirectionUp;
            directionNumber -= 3;
        }
        if (StickDown(joy)) {
            directions |= kDirectionDown;
            directionNumber += 3;
        }
        for (int n = 0; n < kButtonCount; ++n) {
            if (joy.buttons & joystickButtonMasks_[n]) buttons |= static_cast<uint16_t>(1u << n);
        }
        joystickGaveDirection = directionNumber != kNeutralDirection;
        joystickGaveButton = buttons != 0;
    }

    if (!(sources & kReadKeyboard)) return;
    // The joystick wins per half: a tilted stick hides the arrow keys, a
    // pressed joystick button hides the keyboard buttons.
    if (!joystickGaveDirection) {
        for (size_t i = 0; i < kDirectionEntries.size(); ++i) {
            if (!devices.KeyDown(kStandardKeys[i])) continue;
            directions |= kDirectionEntries[i].bit;
            directionNumber += kDirectionEntries[i].numberStep;
        }
    }
    if (!joystickGaveButton) {
        for (int n = 0; n < kButtonCount; ++n) {
            if (devices.KeyDown(kStandardKeys[kFirstButtonEntry + n])) {
                buttons |= static_cast<uint16_t>(1u << n);
            }
        }
    }
}

}  // namespace qm
