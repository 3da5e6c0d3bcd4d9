/*
 * Checks the pure joystick helpers. AxisToJoyUnits shifts SDL's signed axis into 0 to 65535.
 * ToJoyInfo builds a JoyInfo from a reading, with the hat standing in for any axis the device
 * lacks. JoystickIds maps device instance numbers to small ids, handing out the lowest free one.
 */
#include "platform/sdl/sdl_joysticks.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(JoystickAxis, SdlRangeMapsOntoTheQueryRange) {
    // The mapping adds 32768: -32768 gives 0, 0 gives 32768, and 32767 gives 65535.
    EXPECT_EQ(AxisToJoyUnits(-32768), 0u);
    EXPECT_EQ(AxisToJoyUnits(0), 32768u);
    EXPECT_EQ(AxisToJoyUnits(32767), 65535u);
    // The stick thresholds the input layer uses (<= 10000 left, >= 55535 right).
    EXPECT_EQ(AxisToJoyUnits(-22768), 10000u);
    EXPECT_EQ(AxisToJoyUnits(22767), 55535u);
}

// SDL hat bits.
constexpr uint8_t kHatUp = 1, kHatRight = 2, kHatDown = 4, kHatLeft = 8;

TEST(JoystickReading, AxesGiveXAndYAndButtonsPassThrough) {
    JoystickReading reading;
    reading.axisCount = 2;
    reading.xAxis = -32768;
    reading.yAxis = 32767;
    reading.hasHat = true;
    // With two axes present, the hat is ignored, so x and y come from the axes alone.
    reading.hat = kHatRight | kHatUp;  // a device with axes steers by its axes only
    // Button bits pass through unchanged, including the top bit.
    reading.buttons = 0x80000005u;
    const JoyInfo info = ToJoyInfo(reading);
    EXPECT_EQ(info.x, 0u);
    EXPECT_EQ(info.y, 65535u);
    EXPECT_EQ(info.buttons, 0x80000005u);
}

TEST(JoystickReading, HatStandsInForMissingAxes) {
    struct Case {
        int axisCount;
        uint8_t hat;
        uint32_t x, y;
    };
    // With no axes, a hat direction drives its axis to 0 or 65535, and opposite directions
    // together cancel to centre. With one axis, x comes from that axis, which is at rest (32768),
    // and the hat sets only y.
    const Case cases[] = {
        {0, 0, 32768, 32768},
        {0, kHatLeft, 0, 32768},
        {0, kHatRight | kHatDown, 65535, 65535},
        {0, kHatUp, 32768, 0},
        {0, kHatLeft | kHatRight, 32768, 32768},
        {1, kHatLeft | kHatUp, 32768, 0},  // one axis: the hat gives only y
    };
    for (const Case& c : cases) {
        JoystickReading reading;
        reading.axisCount = c.axisCount;
        reading.hasHat = true;
        reading.hat = c.hat;
        const JoyInfo info = ToJoyInfo(reading);
        EXPECT_EQ(info.x, c.x) << "axes " << c.axisCount << " hat " << int(c.hat);
        EXPECT_EQ(info.y, c.y) << "axes " << c.axisCount << " hat " << int(c.hat);
    }
}

TEST(JoystickIds, NewDevicesTakeTheLowestFreeId) {
    JoystickIds ids;
    EXPECT_EQ(ids.Claim(100), 0);
    EXPECT_EQ(ids.Claim(101), 1);
    EXPECT_EQ(ids.Claim(102), 2);
    // Release returns the freed id, and the device no longer has one.
    EXPECT_EQ(ids.Release(101), 1);
    EXPECT_EQ(ids.IdOf(101), -1);
    EXPECT_EQ(ids.IdOf(102), 2);  // the others keep their ids
    // The freed id 1 is reused before a new id 3 is handed out.
    EXPECT_EQ(ids.Claim(103), 1);
    EXPECT_EQ(ids.Claim(104), 3);
}

TEST(JoystickIds, RefusesDuplicatesAndANinthDevice) {
    JoystickIds ids;
    // Filling every id with devices 0 to 7 leaves none free: a repeated device and a ninth device
    // both get -1.
    for (int32_t device = 0; device < kJoystickIds; ++device) EXPECT_EQ(ids.Claim(device), device);
    EXPECT_EQ(ids.Claim(3), -1);
    EXPECT_EQ(ids.Claim(8), -1);
    EXPECT_EQ(ids.Release(99), -1);
    // Releasing an unknown device gives -1, and releasing device 7 frees id 7, which the waiting
    // device then takes.
    EXPECT_EQ(ids.Release(7), 7);
    EXPECT_EQ(ids.Claim(8), 7);
}

}  // namespace
}  // namespace qm
