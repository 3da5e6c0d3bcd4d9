// Joysticks 0-7 as the multimedia joystick query numbers and reads them: a
// device keeps its id while attached, a removed device frees its id, and a new
// one takes the lowest free id. Window thread only; other threads read the
// port's snapshot instead.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/input_devices.h"

namespace qm {

constexpr int kJoystickIds = 8;

// SDL axis (-32768..32767) to joystick query units (0..65535).
uint32_t AxisToJoyUnits(int sdlAxis);

// One device's state in SDL's terms.
struct JoystickReading {
    int axisCount = 0;
    int16_t xAxis = 0;  // axis 0
    int16_t yAxis = 0;  // axis 1
    bool hasHat = false;
    uint8_t hat = 0;       // SDL hat bits: 1 up, 2 right, 4 down, 8 left
    uint32_t buttons = 0;  // bit n = button n+1
};

// A pad whose direction pad is a hat rather than axes still steers: the hat
// stands in for any axis the device lacks.
JoyInfo ToJoyInfo(const JoystickReading& reading);

// Which attached device (by SDL instance id) holds which joystick id.
class JoystickIds {
public:
    // The lowest free id, or -1 when all are taken or the device has one.
    int Claim(int32_t instanceId);
    // The id freed, or -1 when the device held none.
    int Release(int32_t instanceId);
    int IdOf(int32_t instanceId) const;

private:
    std::array<std::optional<int32_t>, kJoystickIds> holders_;
};

class SdlJoysticks {
public:
    SdlJoysticks();
    ~SdlJoysticks();
    SdlJoysticks(const SdlJoysticks&) = delete;
    SdlJoysticks& operator=(const SdlJoysticks&) = delete;

    // For SDL's device-added and device-removed events. A device SDL reports
    // twice (it announces those present at start-up) is opened once.
    void DeviceAdded(int deviceIndex);
    void DeviceRemoved(int32_t instanceId);
    void CloseAll();

    // Reads every attached device; empty entries are free ids.
    std::array<std::optional<JoyInfo>, kJoystickIds> Read() const;

private:
    struct Devices;
    JoystickIds ids_;
    std::unique_ptr<Devices> devices_;
};

}  // namespace qm
