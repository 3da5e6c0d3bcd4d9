/*
 * Names bindings for the remapping screen and catches the next new input from raw device
 * snapshots. KeyName tries the letter and digit, numpad and function-key ranges, then the named
 * table, then a numeric fallback. BindingName uses it for keyboard entries and the stick table or
 * PadButtonsName for pads. NewlyPressedInput compares two ReadHeldInputs snapshots in a fixed
 * order, so the lowest key or pad id wins.
 */
#include "input/key_binding.h"

#include <cstdio>

#include "platform/text_encoding.h"
#include "platform/virtual_keys.h"

namespace qm {

namespace {

struct NamedKey {
    uint8_t code;
    const char* name;
};

// Covers keys outside the ranges KeyName tests first; a code missing here falls through to "Key
// NN".
constexpr NamedKey kNamedKeys[] = {
    {vk::kBack, "Backspace"}, {vk::kTab, "Tab"},         {vk::kReturn, "Enter"},    {vk::kShift, "Shift"},
    {vk::kControl, "Ctrl"},   {vk::kMenu, "Alt"},        {vk::kPause, "Pause"},     {vk::kCapital, "Caps Lock"},
    {vk::kEscape, "Escape"},  {vk::kSpace, "Space"},     {vk::kPrior, "Page Up"},   {vk::kNext, "Page Down"},
    {vk::kEnd, "End"},        {vk::kHome, "Home"},       {vk::kLeft, "Left"},       {vk::kUp, "Up"},
    {vk::kRight, "Right"},    {vk::kDown, "Down"},       {vk::kInsert, "Insert"},   {vk::kDelete, "Delete"},
    {vk::kMultiply, "Num *"}, {vk::kAdd, "Num +"},       {vk::kSubtract, "Num -"},  {vk::kDecimal, "Num ."},
    {vk::kDivide, "Num /"},   {vk::kLShift, "Left Shift"}, {vk::kRShift, "Right Shift"},
    {vk::kLControl, "Left Ctrl"}, {vk::kRControl, "Right Ctrl"}, {vk::kLMenu, "Left Alt"},
    {vk::kRMenu, "Right Alt"}, {vk::kOem1, ";"},         {vk::kOemPlus, "="},       {vk::kOemComma, ","},
    {vk::kOemMinus, "-"},     {vk::kOemPeriod, "."},     {vk::kOem2, "/"},          {vk::kOem3, "`"},
    {vk::kOem4, "["},         {vk::kOem5, "\\"},         {vk::kOem6, "]"},          {vk::kOem7, "'"},
};

constexpr int kFunctionKeyCount = 24;
// Pad buttons beyond these do not fit the 16-bit code of a binding.
constexpr int kBindableButtons = 16;

struct StickZone {
    uint16_t code;
    bool (*holds)(const JoyInfo&);
    const char* english;
    const char* japanese;
};

// Order matters: NewlyPressedInput tests the zones in this order, so a stick pushed diagonally
// from the centre binds left or right before up or down.
constexpr StickZone kStickZones[] = {
    {kStickLeftCode, StickLeft, "left", "左"},
    {kStickRightCode, StickRight, "right", "右"},
    {kStickUpCode, StickUp, "up", "上"},
    {kStickDownCode, StickDown, "down", "下"},
};

std::string PadButtonsName(int pad, uint16_t mask, bool english) {
    // Mask 0b101 on pad 2 gives "Pad 2 button 1+3": set bits are listed in rising order, numbered
    // from 1.
    std::string name = (english ? "Pad " : "パッド") + std::to_string(pad) + (english ? " button " : " ボタン");
    bool first = true;
    for (int bit = 0; bit < kBindableButtons; ++bit) {
        if (!(mask & (1u << bit))) continue;
        if (!first) name += '+';
        name += std::to_string(bit + 1);
        first = false;
    }
    return name;
}

}  // namespace

std::string KeyName(uint8_t virtualKey) {
    // Letters and digits are named by the key code read as a character.
    if ((virtualKey >= vk::kLetterA && virtualKey <= vk::Letter('Z')) ||
        (virtualKey >= vk::kDigit0 && virtualKey <= vk::Digit(9)))
        return std::string(1, static_cast<char>(virtualKey));
    if (virtualKey >= vk::kNumpad0 && virtualKey <= vk::kNumpad0 + 9)
        return "Num " + std::to_string(virtualKey - vk::kNumpad0);
    if (virtualKey >= vk::kF1 && virtualKey < vk::kF1 + kFunctionKeyCount)
        return "F" + std::to_string(virtualKey - vk::kF1 + 1);
    for (const NamedKey& key : kNamedKeys)
        if (key.code == virtualKey) return key.name;
    // The code is written in decimal, for example "Key 146".
    return "Key " + std::to_string(virtualKey);
}

std::string BindingName(const KeyEntry& entry, bool english) {
    const std::string none = english ? "none" : Utf8ToCp932("なし");
    if (entry.device == kKeyboardDevice) {
        // The poll never sees a code past the virtual keys as a key.
        if (entry.code == 0 || entry.code > 0xFF) return none;
        return KeyName(static_cast<uint8_t>(entry.code));
    }
    // The mapped poll reads joysticks 0-7 only.
    if (entry.device < 0 || entry.device >= kJoystickIdCount) return none;
    // Pads are shown counting from 1, so device 0 is "Pad 1".
    const int pad = entry.device + 1;
    for (const StickZone& zone : kStickZones) {
        // Stick codes are matched exactly first, so 256 names the stick rather than button 9,
        // while 256 | 1 is no stick code and is named as buttons 1+9.
        if (entry.code != zone.code) continue;
        return english ? "Pad " + std::to_string(pad) + " stick " + zone.english
                       : Utf8ToCp932("パッド" + std::to_string(pad) + " スティック" + zone.japanese);
    }
    // Only a code of 0 reaches this, as every bit of the 16-bit code lies within the bindable
    // buttons.
    if ((entry.code & ((1u << kBindableButtons) - 1)) == 0) return none;
    return english ? PadButtonsName(pad, entry.code, true) : Utf8ToCp932(PadButtonsName(pad, entry.code, false));
}

HeldInputs ReadHeldInputs(const InputDevices& devices) {
    HeldInputs held;
    for (int key = 1; key < 256; ++key) held.keys[static_cast<size_t>(key)] = devices.KeyDown(static_cast<uint8_t>(key));
    for (int id = 0; id < kJoystickIdCount; ++id) {
        JoyInfo info;
        // A pad that fails to read stays empty, and NewlyPressedInput skips it.
        if (devices.ReadJoystick(id, info)) held.pads[static_cast<size_t>(id)] = info;
    }
    return held;
}

bool KeyReservedFromBinding(uint8_t virtualKey) {
    return virtualKey == vk::kEscape || virtualKey == vk::kTab || virtualKey == vk::kBack ||
           virtualKey == vk::Function(1) || virtualKey == vk::Function(2) || virtualKey == vk::Function(3) ||
           virtualKey == vk::Function(9) || virtualKey == vk::Function(12);
}

std::optional<KeyEntry> NewlyPressedInput(const HeldInputs& before, const HeldInputs& now) {
    for (int key = 1; key < 256; ++key) {
        const auto index = static_cast<size_t>(key);
        // Keys are tried in rising code order and the first new one wins; reserved keys are passed
        // over, so the search goes on past them.
        if (now.keys[index] && !before.keys[index] && !KeyReservedFromBinding(static_cast<uint8_t>(key)))
            return KeyEntry{kKeyboardDevice, static_cast<uint16_t>(key)};
    }
    for (int id = 0; id < kJoystickIdCount; ++id) {
        const std::optional<JoyInfo>& pad = now.pads[static_cast<size_t>(id)];
        if (!pad) continue;
        const JoyInfo released;
        // A pad absent from the earlier snapshot is compared with a default JoyInfo, counted as
        // released.
        const JoyInfo& was = before.pads[static_cast<size_t>(id)].value_or(released);
        for (const StickZone& zone : kStickZones)
            if (zone.holds(*pad) && !zone.holds(was)) return KeyEntry{id, zone.code};
        // Buttons down now and not before: before 0b0010 and now 0b0110 give 0b0100, bound as code
        // 4, button 3; when several go down together the lowest bit wins.
        const uint32_t pressed = pad->buttons & ~was.buttons;
        for (int bit = 0; bit < kBindableButtons; ++bit)
            if (pressed & (1u << bit)) return KeyEntry{id, static_cast<uint16_t>(1u << bit)};
    }
    return std::nullopt;
}

}  // namespace qm
