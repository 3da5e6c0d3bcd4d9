// SDL scancodes named by Windows virtual-key codes. The key configuration
// and the game's fixed keys speak virtual keys; SDL reports physical keys by
// scancode, which stays put whatever the keyboard layout says the key types.
#pragma once

#include <array>
#include <cstdint>

namespace qm {

// 0 when the scancode has no virtual key. Takes int so that callers need not
// see SDL's scancode type.
uint8_t VirtualKeyFromScancode(int scancode);

// The key state as the asynchronous key-state query would report it, from
// SDL's keyboard state array (one byte per scancode, non-zero = held). The
// generic Shift, Control and Alt keys are held when either side is.
std::array<bool, 256> VirtualKeyState(const uint8_t* scancodeState, int scancodeCount);

}  // namespace qm
