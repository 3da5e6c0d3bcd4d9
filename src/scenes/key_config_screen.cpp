/*
 * Runs the key configuration screen: KeyConfigEditor holds the rules and state, and
 * KeyConfigScreen feeds it one frame of raw held inputs per Step, plays the sound it asks for,
 * saves on request and draws. A press is an input held now but not in the previous frame, so Open
 * takes what is already held and each Step ends by keeping the frame. Edits reach the pad only
 * through a successful save; Back drops them.
 */
#include "scenes/key_config_screen.h"

#include <vector>

#include "data/cp932_text.h"
#include "data/game_path.h"
#include "data/project_paths.h"
#include "data/record_stream.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/images/palette_animation.h"
#include "gfx/surface_ops.h"
#include "input/game_input.h"
#include "menus/menu_drawing.h"
#include "platform/port.h"
#include "platform/text_encoding.h"
#include "platform/virtual_keys.h"
#include "report/boxes.h"
#include "shell/app_state.h"
#include "sound/sound_requests.h"

namespace qm {

namespace {
enum MenuSound : int { kSoundCursor = 0, kSoundDecide = 1, kSoundCancel = 2, kSoundRefuse = 3 };

constexpr int kTitleY = 32;
constexpr int kRowsY = 80;
constexpr int kLabelX = 96;
constexpr int kBindingX = 272;
constexpr int kCursorX = 80;
constexpr int kHintY = 400;

// The commands stand a row apart from the inputs.
int RowY(int row) { return kRowsY + kMenuRow * row + (row >= kRestoreDefaultsRow ? kMenuRow : 0); }

struct Wording {
    const char* english;
    const char* japanese;
};

std::string Text(const Wording& wording) {
    // The Japanese wording is kept in UTF-8 and converted to CP932 on each call.
    return App().english ? wording.english : Utf8ToCp932(wording.japanese);
}

constexpr Wording kDirectionLabels[] = {{"Left", "左"}, {"Right", "右"}, {"Up", "上"}, {"Down", "下"}};
constexpr Wording kCommandLabels[] = {
    {"Default keys", "標準に戻す"}, {"Save", "保存する"}, {"Back", "戻る"}};
constexpr Wording kTitle{"Key configuration", "キー設定"};
constexpr Wording kChooseHint{"Up/Down: choose  Enter: change", "↑↓：選ぶ　Enter：変更"};
constexpr Wording kWaitHint{"Press a key or a pad input (Backspace: cancel)",
                            "キーかパッドを押してください（Backspace：取り消し）"};

std::string RowLabel(int row) {
    // Directions index kDirectionLabels by row, buttons are numbered from 1 after them, and the
    // commands index kCommandLabels from kKeyEntryCount.
    if (row < kFirstButtonEntry) return Text(kDirectionLabels[row]);
    if (row < kKeyEntryCount) {
        const std::string number = std::to_string(row - kFirstButtonEntry + 1);
        return App().english ? "Button " + number : Utf8ToCp932("ボタン" + number);
    }
    return Text(kCommandLabels[row - kKeyEntryCount]);
}

}  // namespace

KeyConfig RemappedConfig(const KeyConfig& edited) {
    // Only the entries come from the edited config; every other field is set here or left at its
    // default.
    KeyConfig config;
    config.entries = edited.entries;
    config.entryCount = kKeyEntryCount;
    config.mappingOn = 1;
    config.reserved = 0;
    return config;
}

bool SaveKeyConfigFile(const KeyConfig& config, const std::filesystem::path& path) {
    const auto bytes = KeyConfigToBytes(config);
    return WriteFileAtomically(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void KeyConfigEditor::Open(const KeyConfig& current, const HeldInputs& held) {
    edited_ = current;
    previous_ = held;
    row_ = 0;
    waiting_ = false;
    sound_ = -1;
}

bool KeyConfigEditor::Pressed(const HeldInputs& now, uint8_t virtualKey) const {
    // An input held through Open never counts as a press.
    return now.keys[virtualKey] && !previous_.keys[virtualKey];
}

KeyConfigEditor::Outcome KeyConfigEditor::Step(const HeldInputs& now) {
    sound_ = -1;
    Outcome outcome = Outcome::kStay;
    if (waiting_) {
        // Checked first, so while waiting Backspace always cancels and is never bound.
        if (Pressed(now, vk::kBack)) {
            waiting_ = false;
            sound_ = kSoundCancel;
        } else if (const std::optional<KeyEntry> input = NewlyPressedInput(previous_, now)) {
            edited_.entries[static_cast<size_t>(row_)] = *input;
            waiting_ = false;
            sound_ = kSoundDecide;
        }
    } else if (Pressed(now, vk::kUp) || Pressed(now, vk::kDown)) {
        // Adding kKeyConfigRows - 1 steps back one row modulo the count, so Up from row 0 wraps to
        // kBackRow and Down from kBackRow to row 0; Up wins when both are pressed.
        row_ = (row_ + (Pressed(now, vk::kUp) ? kKeyConfigRows - 1 : 1)) % kKeyConfigRows;
        sound_ = kSoundCursor;
    } else if (Pressed(now, vk::kReturn)) {
        sound_ = kSoundDecide;
        switch (row_) {
            // Resets only the bindings being edited; nothing is written until Save.
            case kRestoreDefaultsRow: edited_.entries = DefaultKeyConfig().entries; break;
            case kSaveRow: outcome = Outcome::kSave; break;
            case kBackRow:
                sound_ = kSoundCancel;
                outcome = Outcome::kBack;
                break;
            // Any input row starts the wait; the Enter that started it is held in previous_ by
            // then, so it is not taken as the new binding.
            default: waiting_ = true; break;
        }
    }
    previous_ = now;
    return outcome;
}

void KeyConfigScreen::Open() {
    const Port* port = ActivePort();
    editor_.Open(Pad().GetKeyConfig(), port ? ReadHeldInputs(*port) : HeldInputs{});
}

bool KeyConfigScreen::Step() {
    const Port* port = ActivePort();
    const KeyConfigEditor::Outcome outcome = editor_.Step(port ? ReadHeldInputs(*port) : HeldInputs{});
    // A save sounds as it turns out.
    if (editor_.Sound() >= 0 && outcome != KeyConfigEditor::Outcome::kSave) PlaySystemSound(editor_.Sound());
    if (outcome == KeyConfigEditor::Outcome::kBack) return false;
    if (outcome == KeyConfigEditor::Outcome::kSave) {
        const KeyConfig config = RemappedConfig(editor_.Edited());
        const std::optional<std::filesystem::path> file = ResolveGamePath(paths::kKeyConfig, PathSource::Program);
        // The pad takes the new bindings only after the file was written; on failure the screen
        // stays open with the edits kept.
        if (file && SaveKeyConfigFile(config, *file)) {
            PlaySystemSound(kSoundDecide);
            Pad().SetKeyConfig(config);
            return false;
        }
        PlaySystemSound(kSoundRefuse);
        ErrorBoxf(Utf8ToCp932("%s に保存できませんでした！").c_str(), paths::kKeyConfig);
    }
    Draw(BackBuffer());
    return true;
}

void KeyConfigScreen::Draw(DDSURFACEDATA* back) const {
    DDFill(back, 16);
    DrawFramedBox(back, 1, 1, 638, 478);
    const std::string title = Text(kTitle);
    DrawLargeText(back, 320 - 16 * static_cast<int>(CharacterCount(title)), kTitleY, title);
    const KeyConfig& edited = editor_.Edited();
    for (int row = 0; row < kKeyConfigRows; ++row) {
        DrawMenuText(back, kLabelX, RowY(row), RowLabel(row));
        if (row < kKeyEntryCount)
            DrawMenuText(back, kBindingX, RowY(row), BindingName(edited.entries[static_cast<size_t>(row)], App().english),
                         true);
    }
    DrawMenuText(back, kLabelX, kHintY, Text(editor_.Waiting() ? kWaitHint : kChooseHint));
    AnimatePalette();
    // While waiting, the row cursor dims and an active cursor points at the binding being
    // replaced.
    if (editor_.Waiting()) {
        DrawAccessory(back, kCursorX, RowY(editor_.Row()), accessory::kInactiveCursor);
        DrawAccessory(back, kBindingX - 16, RowY(editor_.Row()), accessory::kListCursor);
    } else {
        DrawAccessory(back, kCursorX, RowY(editor_.Row()), accessory::kListCursor);
    }
}

}  // namespace qm
