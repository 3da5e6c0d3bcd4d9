// The key configuration file written by the editing tool: twelve inputs
// (four directions, eight buttons), each bound to a keyboard key, a joystick
// stick direction or a set of joystick buttons. The player only reads it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/virtual_keys.h"

namespace qm {

constexpr int kKeyEntryCount = 12;
// Entry order in the file: left, right, up, down, then buttons 1-8.
constexpr int kFirstButtonEntry = 4;
constexpr size_t kKeyConfigFileSize = 108;

// Devices 0-7 are joystick ids.
constexpr int32_t kKeyboardDevice = 8;

// Joystick codes that mean a stick direction; any other code is a mask of
// joystick buttons (bit n = joystick button n+1).
constexpr uint16_t kStickLeftCode = 256;
constexpr uint16_t kStickRightCode = 512;
constexpr uint16_t kStickUpCode = 1024;
constexpr uint16_t kStickDownCode = 2048;

// Arrow keys and Z X C V A S D F, in entry order: the bindings when no file
// exists and the keyboard half of the fixed layout.
inline constexpr std::array<uint8_t, kKeyEntryCount> kStandardKeys{
    vk::kLeft,        vk::kRight,       vk::kUp,          vk::kDown,
    vk::Letter('Z'),  vk::Letter('X'),  vk::Letter('C'),  vk::Letter('V'),
    vk::Letter('A'),  vk::Letter('S'),  vk::Letter('D'),  vk::Letter('F'),
};

struct KeyEntry {
    int32_t device = 0;
    uint16_t code = 0;

    bool operator==(const KeyEntry&) const = default;
};

// Mirrors the file field by field; a default-made value is the all-zero file.
struct KeyConfig {
    std::array<KeyEntry, kKeyEntryCount> entries{};
    int32_t entryCount = 0;
    int32_t mappingOn = 0;
    int32_t reserved = 0;

    // Only exactly 1 selects the mapped poll; anything else is the fixed layout.
    bool UsesMappedPoll() const { return mappingOn == 1; }
    // The file is not validated, so the count is kept to what the entries
    // can hold before it sizes anything.
    int UsableEntryCount() const;

    bool operator==(const KeyConfig&) const = default;
};

KeyConfig DefaultKeyConfig();

// Reads up to the first 108 bytes little-endian; bytes a short file lacks
// count as 0, extra bytes are ignored.
KeyConfig KeyConfigFromBytes(std::span<const uint8_t> bytes);
std::array<uint8_t, kKeyConfigFileSize> KeyConfigToBytes(const KeyConfig& config);

// A file that cannot be opened gives the defaults without complaint: a fresh
// install has none until the editing tool writes one.
KeyConfig LoadKeyConfig(const std::string& path);

}  // namespace qm
