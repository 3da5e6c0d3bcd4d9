/*
 * Checks PollMapped, where each of the twelve KeyConfig entries binds one input. Entries before
 * kFirstButtonEntry are left, right, up and down in that order, and later ones are buttons from 1
 * upward. An entry on kKeyboardDevice names a virtual key; an entry on a joystick id names either
 * a stick code or a mask of joystick buttons. Joystick ids below the usable entry count are read,
 * only 0 to 7 reaching the device, and an entry on any other device never fires. Each absent id
 * runs its own retry back-off, and Poll picks this or PollFixed by mappingOn.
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

// Entry indices used here: 0 is left and 2 is up, following the order left, right, up, down.
constexpr int kLeftEntry = 0;
constexpr int kUpEntry = 2;
constexpr int kButton1Entry = kFirstButtonEntry;
constexpr int kButton2Entry = kFirstButtonEntry + 1;

// Every entry on keyboard code 0, which no key has, so a test binds only
// the entries it looks at.
KeyConfig UnboundConfig(int entryCount) {
    KeyConfig config;
    for (KeyEntry& entry : config.entries) entry = {kKeyboardDevice, 0};
    // The entry count also decides which joystick ids are read, so each test passes a count
    // covering the ids it binds.
    config.entryCount = entryCount;
    config.mappingOn = 1;
    return config;
}

TEST(MappedPollTest, DefaultConfigReadsTheStandardKeys) {
    cPad pad;
    FakeInputDevices devices;
    const uint16_t expectedDirections[] = {kDirectionLeft, kDirectionRight, kDirectionUp, kDirectionDown};
    for (int i = 0; i < kKeyEntryCount; ++i) {
        // Each default key held alone must raise only its own entry's bit.
        devices.heldKeys = {kStandardKeys[i]};
        pad.PollMapped(devices);
        if (i < kFirstButtonEntry) {
            EXPECT_EQ(pad.directions, expectedDirections[i]) << "entry " << i;
            EXPECT_EQ(pad.buttons, 0) << "entry " << i;
        } else {
            EXPECT_EQ(pad.directions, 0) << "entry " << i;
            EXPECT_EQ(pad.buttons, 1u << (i - kFirstButtonEntry)) << "entry " << i;
        }
    }
}

TEST(MappedPollTest, LeftAndRightTogetherGiveNeutralNumberWithBothBits) {
    cPad pad;
    FakeInputDevices devices;
    // Left and right cancel in the number, so down alone decides it: 8, with all three bits kept.
    devices.heldKeys = {vk::kLeft, vk::kRight, vk::kDown};

    pad.PollMapped(devices);

    EXPECT_EQ(pad.directions, kDirectionLeft | kDirectionRight | kDirectionDown);
    EXPECT_EQ(pad.directionNumber, 8);
}

TEST(MappedPollTest, JoystickEntriesUseStickCodesAndButtonMasks) {
    // Count 2 makes joysticks 0 and 1 read.
    KeyConfig config = UnboundConfig(2);
    config.entries[kLeftEntry] = {1, kStickLeftCode};
    config.entries[kUpEntry] = {0, kStickUpCode};
    // Joystick 1 holds bit 2, one of this mask's bits, which is enough for button 1.
    config.entries[kButton1Entry] = {1, 0b0110};
    config.entries[kButton2Entry] = {0, 0b0001};
    cPad pad;
    pad.SetKeyConfig(config);
    FakeInputDevices devices;
    // Joystick 0 is pushed up (y 0) and joystick 1 left (x 0); together they give up-left, number
    // 1.
    devices.joysticks[0] = JoystickAt(32767, 0, /*buttons=*/0b0010);
    devices.joysticks[1] = JoystickAt(0, 32767, /*buttons=*/0b0100);

    pad.PollMapped(devices);

    EXPECT_EQ(pad.directions, kDirectionLeft | kDirectionUp);
    EXPECT_EQ(pad.directionNumber, 1);
    // Button 2 wants joystick 0's first button, which is up.
    EXPECT_EQ(pad.buttons, kButtonDecide);
}

TEST(MappedPollTest, StickCodeMeansTheStickNotTheButtonOfTheSameBit) {
    KeyConfig config = UnboundConfig(1);
    config.entries[kLeftEntry] = {0, kStickLeftCode};
    cPad pad;
    pad.SetKeyConfig(config);
    FakeInputDevices devices;
    // Buttons with the stick code's bit pattern are held while the stick is centred; a stick code
    // is read from the stick alone.
    devices.joysticks[0] = JoystickAt(32767, 32767, /*buttons=*/kStickLeftCode);

    pad.PollMapped(devices);

    EXPECT_EQ(pad.directions, 0);
}

TEST(MappedPollTest, KeyboardCodeAboveTheVirtualKeyRangeIsNeverDown) {
    KeyConfig config = UnboundConfig(12);
    // Setting bit 8 takes the code out of the key range rather than folding it onto the left
    // arrow.
    config.entries[kLeftEntry] = {kKeyboardDevice, static_cast<uint16_t>(0x100 | vk::kLeft)};
    cPad pad;
    pad.SetKeyConfig(config);
    FakeInputDevices devices;
    devices.heldKeys = {vk::kLeft};

    pad.PollMapped(devices);

    EXPECT_EQ(pad.directions, 0);
}

TEST(MappedPollTest, EntryOnADeviceThatWasNotPolledIsNeverDown) {
    // Every joystick attached, stick left and every button down: only an
    // entry on a joystick id below the entry count may see it.
    FakeInputDevices devices;
    for (int id = 0; id < kJoystickIdCount; ++id) devices.joysticks[id] = JoystickAt(0, 32767, 0xFFFF);
    // With an entry count of 3 only ids 0 to 2 are read, so 3, 5, 9 and 42 are not, and -1 is
    // neither a read joystick nor the keyboard.
    const int32_t badDevices[] = {3, 5, 9, 42, -1};
    for (int32_t device : badDevices) {
        KeyConfig config = UnboundConfig(3);
        config.entries[kLeftEntry] = {device, kStickLeftCode};
        config.entries[kButton1Entry] = {device, 0xFFFF};
        // Button 2 on id 2 shows that a polled joystick still works, giving cancel.
        config.entries[kButton2Entry] = {2, 0xFFFF};
        cPad pad;
        pad.SetKeyConfig(config);

        pad.PollMapped(devices);

        EXPECT_EQ(pad.directions, 0) << "device " << device;
        EXPECT_EQ(pad.buttons, kButtonCancel) << "device " << device;
    }
}

TEST(MappedPollTest, EntryCountDecidesWhichJoysticksAreRead) {
    struct Case {
        int32_t entryCount;
        std::vector<int> reads;
    };
    // Ids from 8 on are counted but never reach the device layer.
    const std::vector<Case> cases = {
        {-3, {}},
        {0, {}},
        {3, {0, 1, 2}},
        {12, {0, 1, 2, 3, 4, 5, 6, 7}},
        {1000, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        FakeInputDevices devices;
        for (int id = 0; id < kJoystickIdCount; ++id) devices.joysticks[id] = JoystickAt(32767, 32767);
        cPad pad;
        pad.SetKeyConfig(UnboundConfig(c.entryCount));

        pad.PollMapped(devices);

        EXPECT_EQ(devices.readAttempts, c.reads) << "entry count " << c.entryCount;
    }
}

TEST(MappedPollTest, EachAbsentJoystickWaitsOutItsOwnFailure) {
    cPad pad;
    FakeInputDevices devices;
    // No joystick is attached; the right arrow must work every frame while each id fails and backs
    // off.
    devices.heldKeys = {vk::kRight};

    std::vector<std::vector<int>> readsPerFrame;
    for (int frame = 0; frame < 122; ++frame) {
        devices.readAttempts.clear();
        // Retry period 60, so a failure waits 120 frames, as in the fixed layout.
        pad.PollMapped(devices, 60);
        readsPerFrame.push_back(devices.readAttempts);
        EXPECT_EQ(pad.directions, kDirectionRight) << "frame " << frame;
    }

    // Every id fails in the first frame and is tried again 120 frames on.
    const std::vector<int> allIds{0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(readsPerFrame[0], allIds);
    for (int frame = 1; frame <= 120; ++frame) EXPECT_TRUE(readsPerFrame[frame].empty()) << "frame " << frame;
    EXPECT_EQ(readsPerFrame[121], allIds);
}

TEST(MappedPollTest, AnAttachedPadIsReadEveryFrameBesideAbsentOnes) {
    // Bound on pad 1 (id 0) with the twelve entries the remapping screen
    // writes: the absent ids must not hold back the pad that is there.
    KeyConfig config = DefaultKeyConfig();
    config.entries[kButton1Entry] = {0, 1};
    config.entries[kButton2Entry] = {3, 1};
    cPad pad;
    pad.SetKeyConfig(config);
    FakeInputDevices devices;
    // Only id 0 is attached, so ids 1 to 7 fail on the first frame and start their back-off.
    devices.joysticks[0] = JoystickAt(32767, 32767, 1);
    for (int frame = 0; frame < 30; ++frame) {
        pad.PollMapped(devices, 60);
        ASSERT_EQ(pad.buttons, kButtonDecide) << "frame " << frame;
    }
    // A pad plugged in as id 3 counts once its id's wait is over.
    devices.joysticks[3] = JoystickAt(32767, 32767, 1);
    int framesUntilSeen = 0;
    // Polls until id 3's button shows as cancel; decide from id 0 must hold on each frame in
    // between, and the wait must stay under 121 polls.
    for (pad.PollMapped(devices, 60); !(pad.buttons & kButtonCancel); pad.PollMapped(devices, 60)) {
        ASSERT_LT(++framesUntilSeen, 121);
        EXPECT_EQ(pad.buttons, kButtonDecide);
    }
}

TEST(PadPollTest, PicksMappedOrFixedByTheKeyConfiguration) {
    KeyConfig config = DefaultKeyConfig();
    // J on the left entry counts only in mapped polling; with mapping off J does nothing and the
    // left arrow works.
    config.entries[kLeftEntry] = {kKeyboardDevice, vk::Letter('J')};
    FakeInputDevices devices;
    devices.heldKeys = {vk::Letter('J')};
    cPad pad;

    pad.SetKeyConfig(config);
    pad.Poll(devices);
    EXPECT_EQ(pad.directions, kDirectionLeft);

    config.mappingOn = 0;
    pad.SetKeyConfig(config);
    pad.Poll(devices);
    EXPECT_EQ(pad.directions, 0);
    devices.heldKeys = {vk::kLeft};
    pad.Poll(devices);
    EXPECT_EQ(pad.directions, kDirectionLeft);
}

}  // namespace
}  // namespace qm
