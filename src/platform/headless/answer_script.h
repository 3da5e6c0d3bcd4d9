// Scripted answers to boxes and dialogs for headless runs, taken in order.
//
// One answer per line; '#' starts a comment: "ok", "yes", "no", "cancel".
// When the script runs out, a box gets its default button (OK, or Yes).
#pragma once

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

private:
    std::deque<std::string> answers_;
};

}  // namespace qm
