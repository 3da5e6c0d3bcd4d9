#include "input/joystick_reader.h"

#include "input/key_config.h"

namespace qm {

bool JoystickReader::Read(const InputDevices& devices, int id, int retryPeriod, JoyInfo& out) {
    if (!present_ && retryCountdown_ >= 1) {
        --retryCountdown_;
        return false;
    }
    present_ = id >= 0 && id < kJoystickIdCount && devices.ReadJoystick(id, out);
    if (!present_) retryCountdown_ = 2 * retryPeriod;
    return present_;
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
