/*
 * Builds a table at compile time from SDL scancodes to Windows virtual-key codes and uses it in
 * two ways. It translates single key events, and it turns SDL's whole keyboard state array into a
 * 256-entry held-key array. Scancodes that are not mapped stay 0, which both functions treat as
 * having no virtual key. Left and right modifiers stay distinct in the table; VirtualKeyState
 * derives the generic Shift, Control and Menu keys from them.
 */
#include "platform/sdl/sdl_keys.h"

#include <SDL.h>

#include "platform/virtual_keys.h"

namespace qm {
namespace {

struct ScancodeTable {
    // Indexed by scancode and zero-filled, so every entry the constructor does not set reads as no
    // virtual key.
    std::array<uint8_t, SDL_NUM_SCANCODES> virtualKeys{};

    // Being constexpr lets the whole table be filled while kTable is built at compile time.
    constexpr void Map(SDL_Scancode scancode, uint8_t virtualKey) { virtualKeys[scancode] = virtualKey; }

    constexpr ScancodeTable() {
        // SDL orders A..Z contiguously, and 1..9 then 0 (keyboard order).
        for (int i = 0; i < 26; ++i)
            Map(static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), vk::Letter(static_cast<char>('A' + i)));
        for (int d = 1; d <= 9; ++d)
            Map(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + d - 1), vk::Digit(d));
        Map(SDL_SCANCODE_0, vk::Digit(0));
        // SDL numbers F1..F12 contiguously, so F5 is SDL_SCANCODE_F1 + 4.
        for (int n = 1; n <= 12; ++n) Map(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + n - 1), vk::Function(n));
        for (int d = 1; d <= 9; ++d)
            Map(static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + d - 1), static_cast<uint8_t>(vk::kNumpad0 + d));
        Map(SDL_SCANCODE_KP_0, vk::kNumpad0);

        Map(SDL_SCANCODE_LEFT, vk::kLeft);
        Map(SDL_SCANCODE_RIGHT, vk::kRight);
        Map(SDL_SCANCODE_UP, vk::kUp);
        Map(SDL_SCANCODE_DOWN, vk::kDown);

        Map(SDL_SCANCODE_ESCAPE, vk::kEscape);
        Map(SDL_SCANCODE_SPACE, vk::kSpace);
        Map(SDL_SCANCODE_RETURN, vk::kReturn);
        Map(SDL_SCANCODE_KP_ENTER, vk::kReturn);  // Windows reports both Enter keys alike
        Map(SDL_SCANCODE_TAB, vk::kTab);
        Map(SDL_SCANCODE_BACKSPACE, vk::kBack);
        Map(SDL_SCANCODE_PAUSE, vk::kPause);
        Map(SDL_SCANCODE_CAPSLOCK, vk::kCapital);

        // Only the sided codes go in the table; the generic Shift, Control and Alt entries are set
        // later in VirtualKeyState.
        Map(SDL_SCANCODE_LSHIFT, vk::kLShift);
        Map(SDL_SCANCODE_RSHIFT, vk::kRShift);
        Map(SDL_SCANCODE_LCTRL, vk::kLControl);
        Map(SDL_SCANCODE_RCTRL, vk::kRControl);
        Map(SDL_SCANCODE_LALT, vk::kLMenu);
        Map(SDL_SCANCODE_RALT, vk::kRMenu);

        Map(SDL_SCANCODE_INSERT, vk::kInsert);
        Map(SDL_SCANCODE_DELETE, vk::kDelete);
        Map(SDL_SCANCODE_HOME, vk::kHome);
        Map(SDL_SCANCODE_END, vk::kEnd);
        Map(SDL_SCANCODE_PAGEUP, vk::kPrior);
        Map(SDL_SCANCODE_PAGEDOWN, vk::kNext);

        Map(SDL_SCANCODE_KP_MULTIPLY, vk::kMultiply);
        Map(SDL_SCANCODE_KP_PLUS, vk::kAdd);
        Map(SDL_SCANCODE_KP_MINUS, vk::kSubtract);
        Map(SDL_SCANCODE_KP_PERIOD, vk::kDecimal);
        Map(SDL_SCANCODE_KP_DIVIDE, vk::kDivide);

        Map(SDL_SCANCODE_SEMICOLON, vk::kOem1);
        Map(SDL_SCANCODE_EQUALS, vk::kOemPlus);
        Map(SDL_SCANCODE_COMMA, vk::kOemComma);
        Map(SDL_SCANCODE_MINUS, vk::kOemMinus);
        Map(SDL_SCANCODE_PERIOD, vk::kOemPeriod);
        Map(SDL_SCANCODE_SLASH, vk::kOem2);
        Map(SDL_SCANCODE_GRAVE, vk::kOem3);
        Map(SDL_SCANCODE_LEFTBRACKET, vk::kOem4);
        Map(SDL_SCANCODE_BACKSLASH, vk::kOem5);
        Map(SDL_SCANCODE_NONUSHASH, vk::kOem5);  // the same key position on ISO boards
        Map(SDL_SCANCODE_RIGHTBRACKET, vk::kOem6);
        Map(SDL_SCANCODE_APOSTROPHE, vk::kOem7);
    }
};

constexpr ScancodeTable kTable;

}  // namespace

uint8_t VirtualKeyFromScancode(int scancode) {
    // A negative or too-large scancode reads as 0, the same as an unmapped key.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return kTable.virtualKeys[static_cast<size_t>(scancode)];
}

std::array<bool, 256> VirtualKeyState(const uint8_t* scancodeState, int scancodeCount) {
    std::array<bool, 256> held{};
    // Only the first scancodeCount bytes are read, the length SDL reports with its state array.
    for (int scancode = 0; scancode < scancodeCount; ++scancode) {
        if (!scancodeState[scancode]) continue;
        // A virtual key of 0 is skipped, so no held key ever sets entry 0.
        if (uint8_t virtualKey = VirtualKeyFromScancode(scancode)) held[virtualKey] = true;
    }
    // Holding only right Ctrl makes kRControl and kControl true while kLControl stays false.
    held[vk::kShift] = held[vk::kLShift] || held[vk::kRShift];
    held[vk::kControl] = held[vk::kLControl] || held[vk::kRControl];
    held[vk::kMenu] = held[vk::kLMenu] || held[vk::kRMenu];
    return held;
}

}  // namespace qm
