// Joystick reads with a back-off: querying an absent joystick is slow on some
// systems, so after a failure the reader waits before trying again instead
// of paying for a failed query every frame.
#pragma once

#include <array>
#include <cstdint>

#include "platform/input_devices.h"

namespace qm {

// The device layer knows joystick ids 0-7; higher ids read as absent.
constexpr int kJoystickIdCount = 8;

class JoystickReader {
public:
    // True when joystick `id` was read into `out`. After a failed read the
    // next 2 x `retryPeriod` calls for that id only count down and report
    // not read. Each id keeps its own flag and countdown: an absent pad
    // must not keep an attached one from being read, as one shared
    // countdown would (the mapped poll asks for twelve ids, and ids 8-11
    // never exist). Ids outside 0-7 are not read and leave no trace.
    bool Read(const InputDevices& devices, int id, int retryPeriod, JoyInfo& out);

private:
    std::array<bool, kJoystickIdCount> present_{};
    std::array<int, kJoystickIdCount> retryCountdown_{};
};

// Stick zones, leaving a wide dead zone around the centre.
constexpr bool StickLeft(const JoyInfo& joy) { return joy.x <= 10000; }
constexpr bool StickRight(const JoyInfo& joy) { return joy.x >= 55535; }
constexpr bool StickUp(const JoyInfo& joy) { return joy.y <= 10000; }
constexpr bool StickDown(const JoyInfo& joy) { return joy.y >= 55535; }

// Whether a key-configuration joystick code (a stick code or a mask of
// joystick buttons) holds for this reading.
bool JoystickCodeHolds(uint16_t code, const JoyInfo& joy);

}  // namespace qm
