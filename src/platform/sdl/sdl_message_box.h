// A modal box that keeps the window thread serving. SDL's box blocks the
// thread that shows it, and requests sent to the window thread must still be
// answered while it is open (a game-side thread may be waiting on one), so the
// box runs on a helper thread while the calling thread keeps serving.
#pragma once

#include <functional>
#include <string>

#include "platform/port.h"

namespace qm {

// Yes is the Return-key default and No the Escape answer. A box that cannot
// be shown at all writes its text to stderr and answers Ok, or No for a
// question, since nobody said yes.
BoxAnswer ShowSdlMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                            BoxButtons buttons, const std::function<void()>& serve);

}  // namespace qm
