#include "input/key_binding.h"

#include <gtest/gtest.h>

#include "input/fake_input_devices.h"
#include "platform/text_encoding.h"
#include "platform/virtual_keys.h"

namespace qm {
namespace {

TEST(BindingNameTest, NamesKeysStickDirectionsAndPadButtons) {
    struct Case {
        KeyEntry entry;
        const char* english;
        const char* japanese;  // UTF-8
    };
    const Case cases[] = {
        {{kKeyboardDevice, vk::Letter('Z')}, "Z", "Z"},
        {{kKeyboardDevice, vk::kLeft}, "Left", "Left"},
        {{kKeyboardDevice, vk::Function(5)}, "F5", "F5"},
        {{kKeyboardDevice, static_cast<uint16_t>(vk::kNumpad0 + 3)}, "Num 3", "Num 3"},
        {{kKeyboardDevice, vk::kOem5}, "\\", "\\"},
        {{kKeyboardDevice, 0xE9}, "Key 233", "Key 233"},
        {{0, kStickLeftCode}, "Pad 1 stick left", "パッド1 スティック左"},
        {{7, kStickDownCode}, "Pad 8 stick down", "パッド8 スティック下"},
        {{1, 4}, "Pad 2 button 3", "パッド2 ボタン3"},
        // The editing tool may bind a set of buttons to one input.
        {{0, 0x8005}, "Pad 1 button 1+3+16", "パッド1 ボタン1+3+16"},
        // Bindings that can never be down.
        {{kKeyboardDevice, 0}, "none", "なし"},
        {{kKeyboardDevice, 0x100 | vk::Letter('Z')}, "none", "なし"},
        {{0, 0}, "none", "なし"},
        {{8 + 1, 1}, "none", "なし"},
        {{-1, 1}, "none", "なし"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(BindingName(c.entry, true), c.english);
        EXPECT_EQ(BindingName(c.entry, false), Utf8ToCp932(c.japanese));
    }
}

HeldInputs Held(std::initializer_list<uint8_t> keys) {
    test::FakeInputDevices devices;
    devices.heldKeys = keys;
    return ReadHeldInputs(devices);
}

TEST(NewlyPressedInputTest, AKeyHeldBeforeIsNoPressAndTheNextNewKeyIs) {
    const HeldInputs enterHeld = Held({vk::kReturn});
    EXPECT_EQ(NewlyPressedInput(enterHeld, enterHeld), std::nullopt);
    EXPECT_EQ(NewlyPressedInput(enterHeld, Held({vk::kReturn, vk::Letter('Q')})),
              (KeyEntry{kKeyboardDevice, vk::Letter('Q')}));
    // Released and pressed again, Enter itself can be bound.
    EXPECT_EQ(NewlyPressedInput(Held({}), enterHeld), (KeyEntry{kKeyboardDevice, vk::kReturn}));
}

TEST(NewlyPressedInputTest, ThePlayersOwnKeysAreNeverBound) {
    for (uint8_t key : {vk::kEscape, vk::kTab, vk::kBack, vk::Function(1), vk::Function(3), vk::Function(9),
                        vk::Function(12)}) {
        SCOPED_TRACE(static_cast<int>(key));
        EXPECT_EQ(NewlyPressedInput(Held({}), Held({key})), std::nullopt);
    }
    EXPECT_EQ(NewlyPressedInput(Held({}), Held({vk::Function(9), vk::Function(4)})),
              (KeyEntry{kKeyboardDevice, vk::Function(4)}));
}

TEST(NewlyPressedInputTest, PadsGiveStickDirectionsOrSingleButtons) {
    test::FakeInputDevices devices;
    const HeldInputs nothing = ReadHeldInputs(devices);

    // A pad plugged in while the screen waits: everything it holds is new.
    devices.joysticks[2] = test::JoystickAt(32767, 32767, 1u << 4);
    const HeldInputs plugged = ReadHeldInputs(devices);
    EXPECT_EQ(NewlyPressedInput(nothing, plugged), (KeyEntry{2, 1u << 4}));
    EXPECT_EQ(NewlyPressedInput(plugged, plugged), std::nullopt);

    // A held button stays no press; the stick's new direction is one.
    devices.joysticks[2] = test::JoystickAt(65535, 32767, 1u << 4);
    EXPECT_EQ(NewlyPressedInput(plugged, ReadHeldInputs(devices)), (KeyEntry{2, kStickRightCode}));

    // Buttons past the sixteenth do not fit a binding.
    devices.joysticks[2] = test::JoystickAt(32767, 32767, 1u << 20);
    EXPECT_EQ(NewlyPressedInput(nothing, ReadHeldInputs(devices)), std::nullopt);

    // A key wins over a pad on the same frame.
    devices.heldKeys = {vk::kSpace};
    devices.joysticks[0] = test::JoystickAt(32767, 0);
    EXPECT_EQ(NewlyPressedInput(nothing, ReadHeldInputs(devices)), (KeyEntry{kKeyboardDevice, vk::kSpace}));
}

}  // namespace
}  // namespace qm
