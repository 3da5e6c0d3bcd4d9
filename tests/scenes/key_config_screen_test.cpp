/*
 * Tests KeyConfigEditor, a per-frame state machine that gets one HeldInputs snapshot per Step and
 * returns kStay, kSave or kBack. It reacts to keys that become held rather than keys that stay
 * held, which is why Tap spends one frame down and one frame up per press. Pressing Enter on an
 * entry row starts a wait in which the next newly held key is bound to that entry, Backspace
 * cancels the wait, and the bottom rows restore defaults, save and go back. SaveKeyConfigFile is
 * tested separately for its exact little-endian layout, its use of a "KeyConfig.dat.tmp" file and
 * leaving the old file when the write fails.
 */
#include "scenes/key_config_screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/virtual_keys.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Every key not listed stays at the snapshot's default.
HeldInputs Held(std::initializer_list<uint8_t> keys) {
    HeldInputs held;
    for (uint8_t key : keys) held.keys[key] = true;
    return held;
}

// Presses and releases a key: one frame down, one frame up.
KeyConfigEditor::Outcome Tap(KeyConfigEditor& editor, uint8_t key) {
    // The release frame must change nothing, so only the press frame's outcome is returned.
    const KeyConfigEditor::Outcome outcome = editor.Step(Held({key}));
    EXPECT_EQ(editor.Step(Held({})), KeyConfigEditor::Outcome::kStay);
    return outcome;
}

TEST(KeyConfigEditorTest, EnterWaitsAndTheNextNewInputIsBound) {
    KeyConfigEditor editor;
    // F9 is already held when the editor opens, so it is not taken as a press later.
    editor.Open(DefaultKeyConfig(), Held({vk::Function(9)}));
    Tap(editor, vk::kDown);
    Tap(editor, vk::kDown);
    Tap(editor, vk::kDown);
    // Four downs from the first row land on kFirstButtonEntry.
    Tap(editor, vk::kDown);  // button 1
    ASSERT_EQ(editor.Row(), kFirstButtonEntry);

    // Enter is still down on the first frames of the wait: it is no binding.
    editor.Step(Held({vk::kReturn}));
    ASSERT_TRUE(editor.Waiting());
    editor.Step(Held({vk::kReturn}));
    EXPECT_TRUE(editor.Waiting());
    // Up, which moves the cursor outside a wait, is bound like any key.
    editor.Step(Held({vk::kReturn, vk::kUp}));
    EXPECT_FALSE(editor.Waiting());
    EXPECT_EQ(editor.Edited().entries[kFirstButtonEntry], (KeyEntry{kKeyboardDevice, vk::kUp}));
    EXPECT_EQ(editor.Row(), kFirstButtonEntry) << "the key bound did not also move the cursor";
}

TEST(KeyConfigEditorTest, BackspaceCancelsTheWaitAndDefaultsRestoreTheStandardKeys) {
    KeyConfig config = DefaultKeyConfig();
    // Entry 0 gets a non-default binding, so the check after the cancel shows that Backspace left
    // it as it was.
    config.entries[0] = {0, kStickLeftCode};
    KeyConfigEditor editor;
    editor.Open(config, Held({}));
    Tap(editor, vk::kReturn);
    ASSERT_TRUE(editor.Waiting());
    Tap(editor, vk::kBack);
    EXPECT_FALSE(editor.Waiting());
    EXPECT_EQ(editor.Edited().entries[0], (KeyEntry{0, kStickLeftCode}));

    // Up from the first row wraps to the last row; two more ups reach restore defaults, so the
    // bottom three rows are restore defaults, save and back.
    Tap(editor, vk::kUp);  // wraps to "back"
    EXPECT_EQ(editor.Row(), kBackRow);
    Tap(editor, vk::kUp);
    Tap(editor, vk::kUp);
    ASSERT_EQ(editor.Row(), kRestoreDefaultsRow);
    // Restoring defaults stays on the screen and only replaces the edited entries.
    EXPECT_EQ(Tap(editor, vk::kReturn), KeyConfigEditor::Outcome::kStay);
    EXPECT_EQ(editor.Edited().entries, DefaultKeyConfig().entries);

    Tap(editor, vk::kDown);
    EXPECT_EQ(Tap(editor, vk::kReturn), KeyConfigEditor::Outcome::kSave);
    Tap(editor, vk::kDown);
    EXPECT_EQ(Tap(editor, vk::kReturn), KeyConfigEditor::Outcome::kBack);
}

class KeyConfigSaveTest : public ::testing::Test {
protected:
    // The folder name carries the process id, and the destructor deletes the folder whatever the
    // test left in it.
    KeyConfigSaveTest() : folder_(fs::temp_directory_path() / ("qm_key_config_save_" + std::to_string(::getpid()))) {
        fs::create_directories(folder_);
    }
    ~KeyConfigSaveTest() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_F(KeyConfigSaveTest, WritesTheFileTheEditingToolWritesByteForByte) {
    // A file as damaged as the reader allows: the screen writes it whole
    // again, mapping on, twelve entries, nothing reserved.
    KeyConfig edited = DefaultKeyConfig();
    // The count, mapping switch and reserved word are all off here, yet the expected bytes below
    // hold 12, 1 and 0.
    edited.entryCount = 40;
    edited.mappingOn = 0;
    edited.reserved = 7;
    edited.entries[1] = {1, kStickRightCode};
    edited.entries[kFirstButtonEntry] = {0, 0x0200};
    const fs::path file = folder_ / "KeyConfig.dat";
    ASSERT_TRUE(SaveKeyConfigFile(RemappedConfig(edited), file));

    std::vector<uint8_t> expected;
    // Writes value low byte first, size bytes long: word(12, 4) adds 0C 00 00 00.
    auto word = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) expected.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    const uint32_t entries[12][2] = {{8, 37}, {1, 512}, {8, 38}, {8, 40}, {0, 0x200}, {8, 88},
                                     {8, 67}, {8, 86},  {8, 65}, {8, 83}, {8, 68},     {8, 70}};
    // Each entry takes 8 bytes: a 4-byte device, a 2-byte code and 2 zero bytes; 12 entries and
    // three 4-byte words make 108 bytes.
    for (const auto& entry : entries) {
        word(entry[0], 4);
        word(entry[1], 2);
        word(0, 2);
    }
    word(12, 4);
    word(1, 4);
    word(0, 4);

    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, expected);
    EXPECT_EQ(LoadKeyConfig(file.string()), RemappedConfig(edited));
    // The temporary file must be gone after a successful save.
    EXPECT_FALSE(fs::exists(folder_ / "KeyConfig.dat.tmp"));
}

TEST_F(KeyConfigSaveTest, AFailedWriteLeavesTheOldFile) {
    const fs::path missingFolder = folder_ / "absent" / "KeyConfig.dat";
    EXPECT_FALSE(SaveKeyConfigFile(DefaultKeyConfig(), missingFolder));

    const fs::path file = folder_ / "KeyConfig.dat";
    { std::ofstream(file, std::ios::binary) << "old"; }
    // A folder in the temporary file's place makes the write fail.
    fs::create_directories(folder_ / "KeyConfig.dat.tmp");
    EXPECT_FALSE(SaveKeyConfigFile(DefaultKeyConfig(), file));
    // Still 3 bytes: the file holds "old".
    EXPECT_EQ(fs::file_size(file), 3u);
}

}  // namespace
}  // namespace qm
