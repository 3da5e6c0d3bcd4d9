/*
 * A mutex-guarded copy of key and joystick state: the window thread replaces both arrays together
 * in Publish, so no single read sees half of an update.
 */
#include "platform/sdl/input_snapshot.h"

namespace qm {

void InputSnapshot::Publish(const KeyStates& keys, const JoystickStates& joysticks) {
    std::lock_guard lock(mutex_);
    keys_ = keys;
    joysticks_ = joysticks;
}

bool InputSnapshot::KeyDown(uint8_t virtualKey) const {
    std::lock_guard lock(mutex_);
    return keys_[virtualKey];
}

bool InputSnapshot::ReadJoystick(int id, JoyInfo& out) const {
    // The id is checked before locking; a slot with no reading means the joystick is not attached.
    if (id < 0 || id >= kJoystickIds) return false;
    std::lock_guard lock(mutex_);
    if (!joysticks_[id]) return false;
    out = *joysticks_[id];
    return true;
}

}  // namespace qm
