/*
 * Reads joysticks behind a per-id retry countdown, and tests a key-configuration joystick code
 * against a reading.
 */
#include "input/joystick_reader.h"

#include "input/key_config.h"

namespace qm {

bool JoystickReader::Read(const InputDevices& devices, int id, int retryPeriod, JoyInfo& out) {
    if (id < 0 || id >= kJoystickIdCount) return false;
    const auto index = static_cast<size_t>(id);
    if (!present_[index] && retryCountdown_[index] >= 1) {
        --retryCountdown_[index];
        return false;
    }
    present_[index] = devices.ReadJoystick(id, out);
    // With retryPeriod 3 the countdown is 6, so the next six calls return false unread and the
    // seventh queries again; a zero or negative period retries on every call.
    if (!present_[index]) retryCountdown_[index] = 2 * retryPeriod;
    return present_[index];
}

bool JoystickCodeHolds(uint16_t code, const JoyInfo& joy) {
    switch (code) {
        case kStickLeftCode: return StickLeft(joy);
        case kStickRightCode: return StickRight(joy);
        case kStickUpCode: return StickUp(joy);
        case kStickDownCode: return StickDown(joy);
        default: return (code & joy.buttons) != 0;
    }
}

}  // namespace qm
