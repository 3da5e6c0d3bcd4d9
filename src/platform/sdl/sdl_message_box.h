// A modal box that keeps the window thread serving. SDL's box blocks the
// thread that shows it, and requests sent to the window thread must still be
// answered while it is open (a game-side thread may be waiting on one), so the
// box runs on a helper thread while the calling thread keeps serving.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/port.h"

namespace qm {

// Yes is the Return-key default and No the Escape answer. A box that cannot
// be shown at all writes its text to stderr and answers Ok, or No for a
// question, since nobody said yes.
BoxAnswer ShowSdlMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                            BoxButtons buttons, const std::function<void()>& serve);

// A box with the given buttons, left to right. Returns the index of the
// button pressed, or -1 when the box was closed without one or could not be
// shown (then `shown` is false). `returnKey` and `escapeKey` are the buttons
// those keys press, -1 for none.
int ShowSdlButtonBox(const std::string& textUtf8, const std::string& captionUtf8,
                     const std::vector<std::string>& buttonsUtf8, int returnKey, int escapeKey,
                     const std::function<void()>& serve, bool& shown);

}  // namespace qm
