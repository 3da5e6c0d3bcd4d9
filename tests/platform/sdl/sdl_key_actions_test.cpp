/*
 * Checks KeyActionFor, which turns a key press and the window mode into a key-down, an Alt+digit
 * resize command, a full-screen toggle, or nothing. Each row of the table names a case and gives
 * the expected kind and value.
 */
#include "platform/sdl/sdl_key_actions.h"

#include <gtest/gtest.h>

#include "platform/virtual_keys.h"

namespace qm {
namespace {

TEST(KeyActions, KeysBecomeKeyDownsOrWindowShortcuts) {
    // The cases fit sizes as multiples of 640x480: Alt+2 gives 1280x960, which fits 1920x1080;
    // Alt+3 gives 1920x1440, which does not; Alt+5 gives exactly 3200x2400.
    const Rect fullHd{0, 0, 1920, 1080};
    const Rect bigDesk{0, 0, 3200, 2400};
    const WindowMode windowed{false, fullHd};
    const KeyAction none;
    struct Case {
        const char* name;
        KeyPress press;
        WindowMode mode;
        KeyAction expected;
    };
    // Judging by the rows, a KeyPress lists the key, then Alt, then Ctrl, then auto-repeat.
    // Side-specific modifiers become the generic key, and Alt alone does nothing. Resizes need a
    // window that is not full screen, a fresh press and a size that fits. Alt+Enter toggles in
    // either mode but not on repeat. Other Alt keys are swallowed, while Ctrl+Alt, as AltGr, still
    // types.
    const Case cases[] = {
        {"plain key", {vk::kEscape}, windowed, {KeyAction::KeyDown, vk::kEscape}},
        {"auto-repeat", {vk::kLeft, false, false, true}, windowed, {KeyAction::KeyDown, vk::kLeft}},
        {"unmapped key", {0}, windowed, none},
        {"right Shift", {vk::kRShift}, windowed, {KeyAction::KeyDown, vk::kShift}},
        {"left Ctrl", {vk::kLControl}, windowed, {KeyAction::KeyDown, vk::kControl}},
        {"right Alt with Ctrl (AltGr)", {vk::kRMenu, true, true}, windowed, {KeyAction::KeyDown, vk::kMenu}},
        {"Alt alone", {vk::kLMenu, true}, windowed, none},
        {"Alt+1", {vk::Digit(1), true}, windowed, {KeyAction::ResizeCommand, 1}},
        {"Alt+2 fits 1920x1080", {vk::Digit(2), true}, windowed, {KeyAction::ResizeCommand, 2}},
        {"Alt+3 too big for 1920x1080", {vk::Digit(3), true}, windowed, none},
        {"Alt+5 on a 3200x2400 desk", {vk::Digit(5), true}, {false, bigDesk}, {KeyAction::ResizeCommand, 5}},
        {"Alt+6 is no size", {vk::Digit(6), true}, {false, bigDesk}, none},
        {"Alt+0 is no size", {vk::Digit(0), true}, windowed, none},
        {"Alt+1 in full screen", {vk::Digit(1), true}, {true, fullHd}, none},
        {"Alt+1 held down", {vk::Digit(1), true, false, true}, windowed, none},
        {"Alt+Enter", {vk::kReturn, true}, windowed, {KeyAction::ToggleFullscreen, 0}},
        {"Alt+Enter in full screen", {vk::kReturn, true}, {true, fullHd}, {KeyAction::ToggleFullscreen, 0}},
        {"Alt+Enter held down", {vk::kReturn, true, false, true}, windowed, none},
        {"Alt+Z is a system key", {vk::Letter('Z'), true}, windowed, none},
        {"Alt+Escape is a system key", {vk::kEscape, true}, windowed, none},
        {"Ctrl+Alt (AltGr) types", {vk::Digit(2), true, true}, windowed, {KeyAction::KeyDown, vk::Digit(2)}},
    };
    for (const Case& c : cases) {
        // Kind and value are compared separately, so a resize to the wrong size fails even when
        // the kind is right.
        const KeyAction action = KeyActionFor(c.press, c.mode);
        EXPECT_EQ(action.kind, c.expected.kind) << c.name;
        EXPECT_EQ(action.value, c.expected.value) << c.name;
    }
}

}  // namespace
}  // namespace qm
