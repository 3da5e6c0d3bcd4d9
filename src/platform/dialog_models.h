// What the drawn dialogs of a port do with the keys, apart from drawing:
// a list of files to choose one from, and a line of text of limited length.
// Texts are UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qm {

enum class DialogKey { kUp, kDown, kPageUp, kPageDown, kHome, kEnd, kBackspace, kAccept, kCancel };
enum class DialogOutcome { kOpen, kAccepted, kCancelled };

// A list that shows `visibleRows` entries from `top`, with one of them
// selected. Accepting an empty list is not possible.
class FileListModel {
public:
    FileListModel(std::vector<std::string> files, int visibleRows);

    DialogOutcome Key(DialogKey key);
    // A click on visible row `row`; a second click on the selected entry
    // accepts it.
    DialogOutcome Click(int row);

    const std::vector<std::string>& Files() const { return files_; }
    int Selected() const { return selected_; }
    int Top() const { return top_; }
    int VisibleRows() const { return visibleRows_; }

private:
    void Select(int index);

    std::vector<std::string> files_;
    int visibleRows_;
    int selected_ = 0;
    int top_ = 0;
};

// One line of at most `maxCharacters` characters. It starts with all of
// its text selected: the first thing typed replaces it, a backspace clears
// it.
class TextEntryModel {
public:
    TextEntryModel(std::string text, size_t maxCharacters);

    DialogOutcome Key(DialogKey key);
    // Typed text: added while the limit allows.
    void Type(const std::string& utf8);

    const std::string& Text() const { return text_; }
    bool AllSelected() const { return allSelected_; }

private:
    std::string text_;
    size_t maxCharacters_;
    bool allSelected_ = true;
};

}  // namespace qm
