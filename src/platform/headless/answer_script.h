// Scripted answers to boxes and dialogs for headless runs, taken in order.
//
// One answer per line; '#' starts a comment. Boxes take "ok", "yes", "no"
// or "cancel". A choice dialog takes "choice N" (its N-th button, counted
// from 1), optionally followed by "check" to leave its check box ticked
// (without it the box is left clear), or "cancel" to close it without a
// choice. A file dialog takes "file NAME" (the file's name as the dialog
// lists it) or "cancel"; a text entry "text NAME" (the text typed, UTF-8),
// "ok" (the text as it stands) or "cancel". When the script runs out, a box
// gets its default button (OK, or Yes), a choice dialog its first button
// with the check box as it was, a file dialog is cancelled and a text entry
// keeps its text.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "platform/port.h"

namespace qm {

class AnswerScript {
public:
    static std::optional<AnswerScript> Parse(const std::string& text, std::string& error);

    // The answer to a box with these buttons; a scripted answer that does
    // not fit the box is reported in `note` and the default is used.
    BoxAnswer NextBoxAnswer(BoxButtons buttons, std::string& note);
    // The answer to a choice among `choiceCount` buttons: the button's index
    // or -1 for cancel. An answer that does not fit is reported in `note`
    // and the first button is taken.
    int NextChoice(size_t choiceCount, bool& checked, std::string& note);
    // The answer to a file dialog: the file named, or nothing (cancel).
    std::optional<std::string> NextFile(std::string& note);
    // The answer to a text entry that shows `current`: the text, or nothing
    // (cancel).
    std::optional<std::string> NextText(const std::string& current, std::string& note);

private:
    struct Answer {
        std::string word;
        size_t choice = 0;  // "choice": from 1
        bool check = false;
        std::string text;  // "file" and "text": the rest of the line
    };
    // The next answer, taken off the script; nothing when it has run out.
    std::optional<Answer> Take();
    std::deque<Answer> answers_;
};

}  // namespace qm
