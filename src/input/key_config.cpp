/*
 * Converts the 108-byte key configuration file to and from KeyConfig and loads it with fallbacks.
 * Twelve 8-byte entries fill bytes 0-95, each an int32 device and a uint16 code, with two bytes
 * ignored on read and written as 0. They are followed by the entry count, the mapping flag and the
 * reserved word as int32s, all little-endian.
 */
#include "input/key_config.h"

#include <algorithm>
#include <fstream>

namespace qm {

namespace {

constexpr size_t kEntrySize = 8;
constexpr size_t kEntryCountOffset = 96;
constexpr size_t kMappingOnOffset = 100;
constexpr size_t kReservedOffset = 104;

// Little-endian: bytes 08 00 00 00 read as 8, the keyboard device.
int32_t ReadInt32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                uint32_t{p[3]} << 24);
}

uint16_t ReadUint16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void WriteInt32(uint8_t* p, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

void WriteUint16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

// A file count of -3 gives 0 and 50 gives 12.
int KeyConfig::UsableEntryCount() const { return std::clamp(entryCount, 0, kKeyEntryCount); }

KeyConfig DefaultKeyConfig() {
    KeyConfig config;
    for (int i = 0; i < kKeyEntryCount; ++i) config.entries[i] = {kKeyboardDevice, kStandardKeys[i]};
    config.entryCount = kKeyEntryCount;
    config.mappingOn = 1;
    return config;
}

KeyConfig KeyConfigFromBytes(std::span<const uint8_t> bytes) {
    std::array<uint8_t, kKeyConfigFileSize> block{};
    // Copies at most 108 bytes into a zeroed block, so every field reads defined bytes.
    std::copy_n(bytes.begin(), std::min(bytes.size(), block.size()), block.begin());

    KeyConfig config;
    for (int i = 0; i < kKeyEntryCount; ++i) {
        const uint8_t* entry = block.data() + i * kEntrySize;
        config.entries[i] = {ReadInt32(entry), ReadUint16(entry + 4)};
    }
    config.entryCount = ReadInt32(block.data() + kEntryCountOffset);
    config.mappingOn = ReadInt32(block.data() + kMappingOnOffset);
    config.reserved = ReadInt32(block.data() + kReservedOffset);
    return config;
}

std::array<uint8_t, kKeyConfigFileSize> KeyConfigToBytes(const KeyConfig& config) {
    // Zero-initialised, so the two spare bytes of each entry are written as 0.
    std::array<uint8_t, kKeyConfigFileSize> block{};
    for (int i = 0; i < kKeyEntryCount; ++i) {
        uint8_t* entry = block.data() + i * kEntrySize;
        WriteInt32(entry, config.entries[i].device);
        WriteUint16(entry + 4, config.entries[i].code);
    }
    WriteInt32(block.data() + kEntryCountOffset, config.entryCount);
    WriteInt32(block.data() + kMappingOnOffset, config.mappingOn);
    WriteInt32(block.data() + kReservedOffset, config.reserved);
    return block;
}

KeyConfig LoadKeyConfig(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // Without a file the defaults apply: all twelve inputs bound to keyboard keys, with mapping
    // on.
    if (!file) return DefaultKeyConfig();

    // Bytes a short file does not have stay 0.
    std::array<uint8_t, kKeyConfigFileSize> bytes{};
    file.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    // A path that opens but cannot be read (a folder of that name) is as
    // good as missing.
    if (file.bad()) return DefaultKeyConfig();
    // A short read sets only eofbit and failbit, not badbit, so a short file gets here.
    return KeyConfigFromBytes(bytes);
}

}  // namespace qm
