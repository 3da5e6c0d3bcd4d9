// Windows virtual-key codes. The key configuration file stores keys by these
// numbers, so the player names keys by them everywhere and each port maps its
// own key codes onto them.
#pragma once

#include <cstdint>

namespace qm::vk {

constexpr uint8_t kBack = 0x08;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kReturn = 0x0D;
constexpr uint8_t kShift = 0x10;
constexpr uint8_t kControl = 0x11;
constexpr uint8_t kMenu = 0x12;  // Alt
constexpr uint8_t kPause = 0x13;
constexpr uint8_t kCapital = 0x14;
constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kSpace = 0x20;
constexpr uint8_t kPrior = 0x21;  // Page Up
constexpr uint8_t kNext = 0x22;   // Page Down
constexpr uint8_t kEnd = 0x23;
constexpr uint8_t kHome = 0x24;
constexpr uint8_t kLeft = 0x25;
constexpr uint8_t kUp = 0x26;
constexpr uint8_t kRight = 0x27;
constexpr uint8_t kDown = 0x28;
constexpr uint8_t kInsert = 0x2D;
constexpr uint8_t kDelete = 0x2E;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
constexpr uint8_t kDigit0 = 0x30;
constexpr uint8_t kLetterA = 0x41;
constexpr uint8_t kNumpad0 = 0x60;  // .. 0x69
constexpr uint8_t kMultiply = 0x6A;
constexpr uint8_t kAdd = 0x6B;
constexpr uint8_t kSubtract = 0x6D;
constexpr uint8_t kDecimal = 0x6E;
constexpr uint8_t kDivide = 0x6F;
constexpr uint8_t kF1 = 0x70;  // .. kF1 + 11 = F12
constexpr uint8_t kLShift = 0xA0;
constexpr uint8_t kRShift = 0xA1;
constexpr uint8_t kLControl = 0xA2;
constexpr uint8_t kRControl = 0xA3;
constexpr uint8_t kLMenu = 0xA4;
constexpr uint8_t kRMenu = 0xA5;
constexpr uint8_t kOem1 = 0xBA;       // ;:
constexpr uint8_t kOemPlus = 0xBB;    // =+ (;+ on Japanese layouts)
constexpr uint8_t kOemComma = 0xBC;
constexpr uint8_t kOemMinus = 0xBD;
constexpr uint8_t kOemPeriod = 0xBE;
constexpr uint8_t kOem2 = 0xBF;  // /?
constexpr uint8_t kOem3 = 0xC0;  // `~ (@ on Japanese layouts)
constexpr uint8_t kOem4 = 0xDB;  // [{
constexpr uint8_t kOem5 = 0xDC;  // \|
constexpr uint8_t kOem6 = 0xDD;  // ]}
constexpr uint8_t kOem7 = 0xDE;  // '"

constexpr uint8_t Letter(char upper) { return static_cast<uint8_t>(kLetterA + (upper - 'A')); }
constexpr uint8_t Digit(int d) { return static_cast<uint8_t>(kDigit0 + d); }
constexpr uint8_t Function(int n) { return static_cast<uint8_t>(kF1 + (n - 1)); }

}  // namespace qm::vk
