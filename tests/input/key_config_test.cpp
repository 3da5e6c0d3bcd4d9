/*
 * Checks how LoadKeyConfig turns a file on disk into a KeyConfig. A missing file or a folder at
 * the path yields the defaults, and a full file is read little-endian at fixed offsets. A short
 * file leaves every field it does not fully reach at zero, and a long file is cut. A stored entry
 * count is kept as written while UsableEntryCount clamps it. Each test gets a fresh temporary
 * folder, made by the fixture's constructor and removed by its destructor; WriteFile always writes
 * the same name there, so each write replaces the last, and BytesOf supplies KeyConfigToBytes
 * output for round trips.
 */
#include "input/key_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "input/fake_input_devices.h"
#include "input/pad.h"
#include "platform/virtual_keys.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

class KeyConfigFileTest : public ::testing::Test {
protected:
    KeyConfigFileTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id in the folder name keep tests, and separate runs of the
        // suite, from sharing files.
        folder_ = fs::temp_directory_path() /
                  (std::string("qm_key_config_") + info->name() + "_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    // remove_all also deletes whatever the test wrote, so the next test starts from an empty
    // folder.
    ~KeyConfigFileTest() override { fs::remove_all(folder_); }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    std::string WriteFile(const std::vector<uint8_t>& bytes) const {
        const std::string path = PathOf("KeyConfig.dat");
        // The temporary stream opens with truncation and is flushed and closed at the end of this
        // statement, before the path is handed to LoadKeyConfig.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static std::vector<uint8_t> BytesOf(const KeyConfig& config) {
        const auto block = KeyConfigToBytes(config);
        return {block.begin(), block.end()};
    }

private:
    fs::path folder_;
};

// A configuration unlike the defaults in every field.
KeyConfig DistinctConfig() {
    KeyConfig config;
    for (int i = 0; i < kKeyEntryCount; ++i) {
        // Devices cycle 0, 1, 2 and codes run 0x0101, 0x0202 up to 0x0C0C for entry 11, so every
        // entry differs from its neighbours and a read at the wrong offset shows.
        config.entries[i] = {i % 3, static_cast<uint16_t>(0x0101 * (i + 1))};
    }
    config.entryCount = 3;
    config.mappingOn = 1;
    // A negative value checks that the signed 32-bit reserved field survives the round trip.
    config.reserved = -7;
    return config;
}

TEST_F(KeyConfigFileTest, MissingFileGivesTheDefaults) {
    const KeyConfig config = LoadKeyConfig(PathOf("absent.dat"));

    const uint16_t keys[] = {37, 39, 38, 40, 90, 88, 67, 86, 65, 83, 68, 70};
    for (int i = 0; i < kKeyEntryCount; ++i) {
        EXPECT_EQ(config.entries[i], (KeyEntry{kKeyboardDevice, keys[i]})) << "entry " << i;
    }
    EXPECT_EQ(config.entryCount, 12);
    EXPECT_EQ(config.mappingOn, 1);
    EXPECT_EQ(config.reserved, 0);
}

TEST_F(KeyConfigFileTest, FolderInPlaceOfTheFileGivesTheDefaults) {
    // A directory with the file's name cannot be read as a file, so loading gives the same result
    // as DefaultKeyConfig.
    fs::create_directory(PathOf("KeyConfig.dat"));
    EXPECT_EQ(LoadKeyConfig(PathOf("KeyConfig.dat")), DefaultKeyConfig());
}

TEST_F(KeyConfigFileTest, FullFileIsReadLittleEndian) {
    // Layout as written here: twelve 8-byte entries (4-byte device, 2-byte code, 2 bytes of
    // padding), then entryCount at 96, mappingOn at 100 and reserved at 104.
    std::vector<uint8_t> bytes(kKeyConfigFileSize, 0);
    // Entry 0: joystick 3, stick up; its padding is not read.
    const uint8_t entry0[] = {0x03, 0x00, 0x00, 0x00, 0x00, 0x04, 0xAA, 0xBB};
    // Device bytes 03 00 00 00 read as 3, and code bytes 00 04 as 0x0400, which must equal
    // kStickUpCode.
    std::copy(std::begin(entry0), std::end(entry0), bytes.begin());
    // Entry 5: device -1, code 0x1234.
    const uint8_t entry5[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x34, 0x12};
    // Offset 40 is entry 5 at 8 bytes per entry; four 0xFF bytes read as the signed device -1.
    std::copy(std::begin(entry5), std::end(entry5), bytes.begin() + 40);
    bytes[96] = 12;
    bytes[100] = 1;
    const uint8_t reserved[] = {0x78, 0x56, 0x34, 0x12};
    // Little-endian, so 78 56 34 12 reads back as 0x12345678.
    std::copy(std::begin(reserved), std::end(reserved), bytes.begin() + 104);

    const KeyConfig config = LoadKeyConfig(WriteFile(bytes));

    EXPECT_EQ(config.entries[0], (KeyEntry{3, kStickUpCode}));
    EXPECT_EQ(config.entries[5], (KeyEntry{-1, 0x1234}));
    EXPECT_EQ(config.entries[11], (KeyEntry{0, 0}));
    EXPECT_EQ(config.entryCount, 12);
    EXPECT_EQ(config.mappingOn, 1);
    EXPECT_EQ(config.reserved, 0x12345678);
}

TEST_F(KeyConfigFileTest, WrittenBytesReadBackUnchanged) {
    const KeyConfig config = DistinctConfig();
    EXPECT_EQ(LoadKeyConfig(WriteFile(BytesOf(config))), config);
}

TEST_F(KeyConfigFileTest, ShortFilesLeaveTheMissingFieldsZeroAndLongOnesAreCut) {
    const std::vector<uint8_t> full = BytesOf(DistinctConfig());
    struct Case {
        size_t length;
        int keptEntries;
        int32_t entryCount;
        int32_t mappingOn;
    };
    // 50 bytes hold six whole entries plus two bytes of the seventh, which stays zero; 96 bytes
    // end before entryCount, 100 before mappingOn, and 108 is the full file.
    const Case cases[] = {
        {0, 0, 0, 0},
        {50, 6, 0, 0},
        {96, 12, 0, 0},
        {100, 12, 3, 0},
        {108, 12, 3, 1},
    };
    for (const Case& c : cases) {
        const KeyConfig config = LoadKeyConfig(WriteFile({full.begin(), full.begin() + c.length}));
        for (int i = 0; i < kKeyEntryCount; ++i) {
            const KeyEntry expected = i < c.keptEntries ? DistinctConfig().entries[i] : KeyEntry{};
            EXPECT_EQ(config.entries[i], expected) << c.length << " bytes, entry " << i;
        }
        EXPECT_EQ(config.entryCount, c.entryCount) << c.length << " bytes";
        EXPECT_EQ(config.mappingOn, c.mappingOn) << c.length << " bytes";
    }

    std::vector<uint8_t> longer = full;
    // The 92 extra bytes of 0xEE past the full layout are ignored.
    longer.resize(200, 0xEE);
    EXPECT_EQ(LoadKeyConfig(WriteFile(longer)), DistinctConfig());
}

TEST_F(KeyConfigFileTest, HundredByteFileFallsBackToTheFixedLayout) {
    KeyConfig written = DefaultKeyConfig();
    // Mapped polling would read J as left; the fixed layout ignores this entry and reads the right
    // arrow instead.
    written.entries[0] = {kKeyboardDevice, vk::Letter('J')};
    const std::vector<uint8_t> full = BytesOf(written);
    cPad pad;
    // The 100-byte file ends before mappingOn, which therefore loads as 0 and makes Poll use the
    // fixed layout.
    pad.SetKeyConfig(LoadKeyConfig(WriteFile({full.begin(), full.begin() + 100})));
    test::FakeInputDevices devices;
    devices.heldKeys = {vk::Letter('J'), vk::kRight};

    pad.Poll(devices);

    EXPECT_EQ(pad.directions, kDirectionRight);
    // The fixed layout tries only joystick 0, while mapped polling with twelve entries would try
    // ids 0 to 7.
    EXPECT_EQ(devices.readAttempts, std::vector<int>{0});
}

TEST_F(KeyConfigFileTest, DamagedEntryCountIsKeptWithinTheTwelveEntries) {
    struct Case {
        int32_t stored;
        int usable;
    };
    // UsableEntryCount clamps into 0..12: -5 gives 0, 13 and 1,000,000 give 12, and values in
    // range pass through.
    const Case cases[] = {{-5, 0}, {0, 0}, {7, 7}, {12, 12}, {13, 12}, {1'000'000, 12}};
    for (const Case& c : cases) {
        KeyConfig written = DefaultKeyConfig();
        written.entryCount = c.stored;
        const KeyConfig config = LoadKeyConfig(WriteFile(BytesOf(written)));
        // The stored count is loaded unchanged; only the usable count is limited.
        EXPECT_EQ(config.entryCount, c.stored);
        EXPECT_EQ(config.UsableEntryCount(), c.usable) << "stored " << c.stored;
    }
}

}  // namespace
}  // namespace qm
