/*
 * Keys and clicks for the file list and text entry dialogs, kept apart from any window: each model
 * answers whether the dialog stays open, was accepted or was cancelled. Texts are UTF-8 and
 * lengths count characters, not bytes.
 */
#include "platform/dialog_models.h"

#include <algorithm>

#include "platform/text_encoding.h"

namespace qm {

namespace {
size_t Utf8Characters(const std::string& text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}
}  // namespace

FileListModel::FileListModel(std::vector<std::string> files, int visibleRows)
    : files_(std::move(files)), visibleRows_(std::max(1, visibleRows)) {}

void FileListModel::Select(int index) {
    const int count = static_cast<int>(files_.size());
    // The selection is clamped to the list, then the top moves just enough to show it: 10 visible
    // rows, top 0, selecting 12 gives top 3.
    selected_ = std::clamp(index, 0, std::max(0, count - 1));
    if (selected_ < top_) top_ = selected_;
    if (selected_ >= top_ + visibleRows_) top_ = selected_ - visibleRows_ + 1;
}

DialogOutcome FileListModel::Key(DialogKey key) {
    switch (key) {
        case DialogKey::kUp: Select(selected_ - 1); break;
        case DialogKey::kDown: Select(selected_ + 1); break;
        case DialogKey::kPageUp: Select(selected_ - visibleRows_); break;
        case DialogKey::kPageDown: Select(selected_ + visibleRows_); break;
        case DialogKey::kHome: Select(0); break;
        case DialogKey::kEnd: Select(static_cast<int>(files_.size()) - 1); break;
        // Accepting an empty list does nothing, so an accepted outcome always has a file selected.
        case DialogKey::kAccept: return files_.empty() ? DialogOutcome::kOpen : DialogOutcome::kAccepted;
        case DialogKey::kCancel: return DialogOutcome::kCancelled;
        case DialogKey::kBackspace: break;
    }
    return DialogOutcome::kOpen;
}

DialogOutcome FileListModel::Click(int row) {
    const int index = top_ + row;
    if (row < 0 || row >= visibleRows_ || index >= static_cast<int>(files_.size())) return DialogOutcome::kOpen;
    // A click on the selected row accepts it; a click on another row only selects it.
    if (index == selected_) return DialogOutcome::kAccepted;
    Select(index);
    return DialogOutcome::kOpen;
}

TextEntryModel::TextEntryModel(std::string text, size_t maxCharacters)
    : text_(FirstUtf8Characters(text, maxCharacters)), maxCharacters_(maxCharacters) {}

DialogOutcome TextEntryModel::Key(DialogKey key) {
    switch (key) {
        case DialogKey::kAccept: return DialogOutcome::kAccepted;
        case DialogKey::kCancel: return DialogOutcome::kCancelled;
        case DialogKey::kBackspace:
            if (allSelected_) {
                text_.clear();
            } else {
                while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xC0) == 0x80) text_.pop_back();
                if (!text_.empty()) text_.pop_back();
            }
            break;
        default: break;
    }
    // Any key, even one ignored here, ends the all-selected state.
    allSelected_ = false;
    return DialogOutcome::kOpen;
}

void TextEntryModel::Type(const std::string& utf8) {
    if (allSelected_) text_.clear();
    allSelected_ = false;
    // Room is the maximum less the current count, floored at 0: maximum 3, two typed, typing "abc"
    // adds only "a".
    const size_t room = maxCharacters_ - std::min(maxCharacters_, Utf8Characters(text_));
    text_ += FirstUtf8Characters(utf8, room);
}

}  // namespace qm
