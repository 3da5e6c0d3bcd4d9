// Scripted answers to boxes and dialogs for headless runs, taken in order.
//
// One answer per line; '#' starts a comment. Boxes take "ok", "yes", "no"
// or "cancel". A choice dialog takes "choice N" (its N-th button, counted
// from 1), optionally followed by "check" to leave its check box ticked
// (without it the box is left clear), or "cancel" to close it without a
// choice. When the script runs out, a box gets its default button (OK, or
// Yes) and a choice dialog its first button with the check box as it was.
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

private:
    struct Answer {
        std::string word;
        size_t choice = 0;  // "choice": from 1
        bool check = false;
    };
    std::deque<Answer> answers_;
};

}  // namespace qm
