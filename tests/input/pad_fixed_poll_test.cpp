/*
 * Checks PollFixed, the layout used when mappingOn is 0. Arrow keys and joystick 0's stick set
 * direction bits plus a directionNumber on a 1-to-9 grid read row by row from the top-left, with 5
 * for none. Letters Z, X, C, V, A, S, D, F set buttons 1 to 8. A stick out of its dead zone hides
 * the arrow keys and a held joystick button hides the keyboard buttons, but each leaves the other
 * kind of input alone. A joystick that fails to read counts as released and is retried after a
 * back-off, and the fixture turns mapping off because PollFixed does nothing while it is on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "input/fake_input_devices.h"
#include "input/pad.h"
#include "platform/virtual_keys.h"

namespace qm {
namespace {

using test::FakeInputDevices;
using test::JoystickAt;

class FixedPollTest : public ::testing::Test {
protected:
    FixedPollTest() { UseFixedLayout(pad); }

    static void UseFixedLayout(cPad& target) {
        KeyConfig config = DefaultKeyConfig();
        config.mappingOn = 0;
        target.SetKeyConfig(config);
    }

    cPad pad;
    FakeInputDevices devices;
};

TEST_F(FixedPollTest, ArrowKeysGiveBitsAndNumber) {
    struct Case {
        std::vector<uint8_t> keys;
        uint16_t bits;
        int32_t number;
    };
    // Opposite directions keep both bits but cancel in the number: left with right gives 5, as do
    // all four together.
    const std::vector<Case> cases = {
        {{}, 0, 5},
        {{vk::kLeft}, kDirectionLeft, 4},
        {{vk::kDown}, kDirectionDown, 8},
        {{vk::kUp, vk::kRight}, kDirectionUp | kDirectionRight, 3},
        {{vk::kLeft, vk::kRight}, kDirectionLeft | kDirectionRight, 5},
        {{vk::kLeft, vk::kRight, vk::kUp, vk::kDown}, kAllDirections, 5},
    };
    for (const Case& c : cases) {
        // Held keys are replaced for each case and PollFixed overwrites its outputs, so no case
        // inherits the previous one.
        devices.heldKeys = {c.keys.begin(), c.keys.end()};
        pad.PollFixed(devices);
        EXPECT_EQ(pad.directions, c.bits) << "case with " << c.keys.size() << " keys";
        EXPECT_EQ(pad.directionNumber, c.number) << "case with " << c.keys.size() << " keys";
    }
}

TEST_F(FixedPollTest, LetterKeysAreButtonsOneToEight) {
    const char letters[] = "ZXCVASDF";
    for (int n = 0; n < kButtonCount; ++n) {
        devices.heldKeys = {vk::Letter(letters[n])};
        pad.PollFixed(devices);
        // Index n of the string is bit n, so Z is bit 0 and F bit 7.
        EXPECT_EQ(pad.buttons, 1u << n) << letters[n];
    }
}

TEST_F(FixedPollTest, StickZonesLeaveAWideDeadZone) {
    struct Case {
        uint32_t x;
        uint32_t y;
        uint16_t bits;
        int32_t number;
    };
    // The centre is 32767; x at most 10000 is left and at least 55535 is right, so 10001 to 55534
    // is dead, 10000 in from each end of 0..65535.
    const Case cases[] = {
        {32767, 32767, 0, 5},
        {10000, 32767, kDirectionLeft, 4},
        {10001, 32767, 0, 5},
        {55535, 32767, kDirectionRight, 6},
        {55534, 32767, 0, 5},
        {32767, 0, kDirectionUp, 2},
        {32767, 65535, kDirectionDown, 8},
        {0, 0, kDirectionLeft | kDirectionUp, 1},
        {65535, 65535, kDirectionRight | kDirectionDown, 9},
    };
    for (const Case& c : cases) {
        devices.joysticks[0] = JoystickAt(c.x, c.y);
        pad.PollFixed(devices);
        EXPECT_EQ(pad.directions, c.bits) << c.x << "," << c.y;
        EXPECT_EQ(pad.directionNumber, c.number) << c.x << "," << c.y;
    }
}

TEST_F(FixedPollTest, TiltedStickHidesArrowKeysButNotKeyboardButtons) {
    devices.joysticks[0] = JoystickAt(0, 32767);
    // x 0 is left; the held right and up arrows are dropped while Z still gives button 1.
    devices.heldKeys = {vk::kRight, vk::kUp, vk::Letter('Z')};

    pad.PollFixed(devices);

    EXPECT_EQ(pad.directions, kDirectionLeft);
    EXPECT_EQ(pad.directionNumber, 4);
    EXPECT_EQ(pad.buttons, kButtonDecide);
}

TEST_F(FixedPollTest, JoystickButtonHidesKeyboardButtonsButNotArrowKeys) {
    // Bit 1 of the joystick buttons is button 2, cancel; Z and F from the keyboard are dropped,
    // the up arrow is kept.
    devices.joysticks[0] = JoystickAt(32767, 32767, /*buttons=*/0b10);
    devices.heldKeys = {vk::kUp, vk::Letter('Z'), vk::Letter('F')};

    pad.PollFixed(devices);

    EXPECT_EQ(pad.buttons, kButtonCancel);
    EXPECT_EQ(pad.directions, kDirectionUp);
    EXPECT_EQ(pad.directionNumber, 2);
}

TEST(FixedPollMasksTest, JoystickButtonMasksChooseWhichJoystickButtonIsWhich) {
    // The third argument lists one joystick mask per button: 4 picks bit 2 for button 1 and 0x300
    // bits 8 and 9 for button 8, so held bits 2 and 8 give buttons 1 and 8.
    cPad pad(cPad::kDefaultRepeatDelay, cPad::kDefaultRepeatInterval, {4, 1, 0, 0, 0, 0, 0, 0x300});
    KeyConfig config = DefaultKeyConfig();
    config.mappingOn = 0;
    pad.SetKeyConfig(config);
    FakeInputDevices devices;
    devices.joysticks[0] = JoystickAt(32767, 32767, /*buttons=*/0b1'0000'0100);

    pad.PollFixed(devices);

    EXPECT_EQ(pad.buttons, 0b1000'0001);
}

TEST_F(FixedPollTest, MissingJoystickIsRetriedOnlyAfterTwiceTheRetryPeriod) {
    std::vector<int> framesWithReads;
    for (int frame = 0; frame < 250; ++frame) {
        devices.readAttempts.clear();
        // Joystick 0, both sources, retry period 60.
        pad.PollFixed(devices, 0, cPad::kReadJoystick | cPad::kReadKeyboard, 60);
        if (!devices.readAttempts.empty()) framesWithReads.push_back(frame);
    }
    // A failure sets the countdown to 120; it is read again once the
    // countdown has run below 1.
    EXPECT_EQ(framesWithReads, (std::vector<int>{0, 121, 242}));
}

TEST_F(FixedPollTest, JoystickThatIsNotReadCountsAsReleased) {
    devices.joysticks[0] = JoystickAt(0, 32767, 1);
    pad.PollFixed(devices, 0, cPad::kReadJoystick);
    ASSERT_EQ(pad.directions, kDirectionLeft);

    // With no joysticks the read of id 0 fails.
    devices.joysticks.clear();
    pad.PollFixed(devices, 0, cPad::kReadJoystick);
    EXPECT_EQ(pad.directions, 0);
    EXPECT_EQ(pad.directionNumber, 5);
    EXPECT_EQ(pad.buttons, 0);

    // In the back-off frames that follow as well.
    pad.PollFixed(devices, 0, cPad::kReadJoystick);
    EXPECT_EQ(pad.buttons, 0);
}

TEST_F(FixedPollTest, SourcesAndJoystickIdSelectWhatIsRead) {
    devices.joysticks[2] = JoystickAt(65535, 32767);
    devices.heldKeys = {vk::kLeft};

    // Keyboard only: no joystick read is attempted and the left arrow stands.
    pad.PollFixed(devices, 0, cPad::kReadKeyboard);
    EXPECT_TRUE(devices.readAttempts.empty());
    EXPECT_EQ(pad.directions, kDirectionLeft);

    // The default sources include the joystick; id 2 is read and its stick, pushed right, hides
    // the left arrow.
    pad.PollFixed(devices, 2);
    EXPECT_EQ(devices.readAttempts, (std::vector<int>{2}));
    EXPECT_EQ(pad.directions, kDirectionRight);
}

TEST_F(FixedPollTest, DoesNothingWhileMappingIsOn) {
    // DefaultKeyConfig has mapping on, so PollFixed leaves the preset outputs alone and reads
    // nothing.
    pad.SetKeyConfig(DefaultKeyConfig());
    pad.directions = kDirectionDown;
    pad.buttons = kButtonCancel;
    devices.heldKeys = {vk::kLeft, vk::Letter('Z')};

    pad.PollFixed(devices);

    EXPECT_EQ(pad.directions, kDirectionDown);
    EXPECT_EQ(pad.buttons, kButtonCancel);
    EXPECT_TRUE(devices.readAttempts.empty());
}

}  // namespace
}  // namespace qm
