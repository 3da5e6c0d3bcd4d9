// The key configuration screen the title opens: the twelve inputs with
// their bindings, rebound one at a time from the next key or pad input,
// and saved to the same file the editing tool writes. It reads the keys
// and pads raw, never through the mapping it edits, so a mapping that
// left no way to press a button can still be mended.
#pragma once

#include <filesystem>

#include "gfx/surface.h"
#include "input/key_binding.h"
#include "input/key_config.h"

namespace qm {

// The rows: the twelve inputs in file order, then the commands.
inline constexpr int kRestoreDefaultsRow = kKeyEntryCount;
inline constexpr int kSaveRow = kKeyEntryCount + 1;
inline constexpr int kBackRow = kKeyEntryCount + 2;
inline constexpr int kKeyConfigRows = kKeyEntryCount + 3;

// The bindings as the screen writes them: mapping on, all twelve entries.
KeyConfig RemappedConfig(const KeyConfig& edited);

// Writes the file whole or not at all; false when any write failed.
bool SaveKeyConfigFile(const KeyConfig& config, const std::filesystem::path& path);

// The screen's rules, apart from its drawing and its files.
class KeyConfigEditor {
public:
    enum class Outcome { kStay, kSave, kBack };

    // Starts from the bindings in use; what is held now is no press.
    void Open(const KeyConfig& current, const HeldInputs& held);
    // One frame of raw input: Up and Down choose a row, Enter binds the
    // chosen input to the next new input (Backspace cancels the wait) or
    // carries out the chosen command.
    Outcome Step(const HeldInputs& now);

    const KeyConfig& Edited() const { return edited_; }
    int Row() const { return row_; }
    bool Waiting() const { return waiting_; }
    // Sound to play for the last step, -1 for none.
    int Sound() const { return sound_; }

private:
    bool Pressed(const HeldInputs& now, uint8_t virtualKey) const;

    KeyConfig edited_;
    HeldInputs previous_;
    int row_ = 0;
    bool waiting_ = false;
    int sound_ = -1;
};

class KeyConfigScreen {
public:
    void Open();
    // One frame; false once the screen has closed.
    bool Step();

private:
    void Draw(DDSURFACEDATA* back) const;

    KeyConfigEditor editor_;
};

}  // namespace qm
