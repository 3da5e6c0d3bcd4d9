/*
 * Maps attached SDL joysticks onto joystick ids 0-7 and converts their state into joystick-query
 * units. DeviceAdded opens a device and claims an id for it in JoystickIds, then stores the handle
 * in Devices at that same index. DeviceRemoved and CloseAll release the id and close the handle,
 * so ids_ and devices_->opened stay in step slot by slot. Read walks the opened handles, fills a
 * JoystickReading from each, and converts it with ToJoyInfo.
 */
#include "platform/sdl/sdl_joysticks.h"

#include <SDL.h>

#include <algorithm>

namespace qm {

uint32_t AxisToJoyUnits(int sdlAxis) {
    // Shifts the signed range up by 32768: -32768 gives 0, 0 gives 32768 (centre), and 32767 gives
    // 65535. The clamp keeps any int outside the 16-bit range from wrapping.
    return static_cast<uint32_t>(std::clamp(sdlAxis, -32768, 32767) + 32768);
}

namespace {

uint32_t HatAxis(bool towardsZero, bool towardsMax) {
    // Neither or both directions pressed reads as centred (32768); one direction alone pins the
    // axis to 0 or 65535.
    if (towardsZero == towardsMax) return AxisToJoyUnits(0);
    return towardsZero ? AxisToJoyUnits(-32768) : AxisToJoyUnits(32767);
}

}  // namespace

JoyInfo ToJoyInfo(const JoystickReading& reading) {
    const bool up = reading.hat & SDL_HAT_UP;
    const bool right = reading.hat & SDL_HAT_RIGHT;
    const bool down = reading.hat & SDL_HAT_DOWN;
    const bool left = reading.hat & SDL_HAT_LEFT;
    // The hat stands in only for a missing axis. A device with one axis takes x from axis 0 and y
    // from the hat; with two axes the hat is ignored.
    const bool hatForX = reading.hasHat && reading.axisCount < 1;
    const bool hatForY = reading.hasHat && reading.axisCount < 2;

    JoyInfo info;
    // Left pulls x towards 0 and right towards 65535; below, up pulls y towards 0 and down towards
    // 65535.
    info.x = hatForX ? HatAxis(left, right) : AxisToJoyUnits(reading.axisCount >= 1 ? reading.xAxis : 0);
    info.y = hatForY ? HatAxis(up, down) : AxisToJoyUnits(reading.axisCount >= 2 ? reading.yAxis : 0);
    info.buttons = reading.buttons;
    return info;
}

int JoystickIds::Claim(int32_t instanceId) {
    // An instance id that already holds a slot gets -1 rather than a second id.
    if (IdOf(instanceId) >= 0) return -1;
    // Scanning from 0 makes the first empty slot the lowest free id.
    for (int id = 0; id < kJoystickIds; ++id) {
        if (!holders_[id]) {
            holders_[id] = instanceId;
            return id;
        }
    }
    return -1;
}

int JoystickIds::Release(int32_t instanceId) {
    const int id = IdOf(instanceId);
    if (id >= 0) holders_[id].reset();
    return id;
}

int JoystickIds::IdOf(int32_t instanceId) const {
    // Empty slots never compare equal to an instance id, so only claimed slots can match.
    for (int id = 0; id < kJoystickIds; ++id)
        if (holders_[id] == instanceId) return id;
    return -1;
}

struct SdlJoysticks::Devices {
    std::array<SDL_Joystick*, kJoystickIds> opened{};
};

SdlJoysticks::SdlJoysticks() : devices_(std::make_unique<Devices>()) {}

SdlJoysticks::~SdlJoysticks() { CloseAll(); }

void SdlJoysticks::DeviceAdded(int deviceIndex) {
    const SDL_JoystickID instanceId = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A negative instance id means SDL could not resolve the index. A device already holding an id
    // is skipped before it is opened again.
    if (instanceId < 0 || ids_.IdOf(instanceId) >= 0) return;
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick) return;
    // The id is claimed under the opened handle's instance id. When all eight ids are taken, the
    // handle is closed at once so no open device is left without a slot.
    const int id = ids_.Claim(SDL_JoystickInstanceID(joystick));
    if (id < 0) {
        SDL_JoystickClose(joystick);
        return;
    }
    devices_->opened[id] = joystick;
}

void SdlJoysticks::DeviceRemoved(int32_t instanceId) {
    const int id = ids_.Release(instanceId);
    if (id < 0) return;
    // The id Release returns indexes the handle stored when that id was claimed.
    SDL_JoystickClose(devices_->opened[id]);
    devices_->opened[id] = nullptr;
}

void SdlJoysticks::CloseAll() {
    for (SDL_Joystick*& joystick : devices_->opened) {
        if (!joystick) continue;
        // The instance id is read from the still-open handle, so the release must come before the
        // close.
        ids_.Release(SDL_JoystickInstanceID(joystick));
        SDL_JoystickClose(joystick);
        joystick = nullptr;
    }
}

namespace {

JoystickReading ReadDevice(SDL_Joystick* joystick) {
    JoystickReading reading;
    reading.axisCount = SDL_JoystickNumAxes(joystick);
    if (reading.axisCount >= 1) reading.xAxis = SDL_JoystickGetAxis(joystick, 0);
    if (reading.axisCount >= 2) reading.yAxis = SDL_JoystickGetAxis(joystick, 1);
    reading.hasHat = SDL_JoystickNumHats(joystick) > 0;
    if (reading.hasHat) reading.hat = SDL_JoystickGetHat(joystick, 0);
    // Buttons beyond 32 are dropped because each one takes a bit of the uint32_t mask; button 0
    // sets bit 0.
    const int buttonCount = std::min(SDL_JoystickNumButtons(joystick), 32);
    for (int button = 0; button < buttonCount; ++button)
        if (SDL_JoystickGetButton(joystick, button)) reading.buttons |= 1u << button;
    return reading;
}

}  // namespace

std::array<std::optional<JoyInfo>, kJoystickIds> SdlJoysticks::Read() const {
    std::array<std::optional<JoyInfo>, kJoystickIds> infos;
    for (int id = 0; id < kJoystickIds; ++id)
        if (SDL_Joystick* joystick = devices_->opened[id]) infos[id] = ToJoyInfo(ReadDevice(joystick));
    return infos;
}

}  // namespace qm
