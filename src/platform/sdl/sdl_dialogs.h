// The port's own modal dialogs, drawn with SDL in a window of their own:
// a list of files to open one of, and a one-line text entry. They run on
// the window thread, which keeps serving sent requests while they are
// open. Internal to the SDL port.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog_text.h"

namespace qm {

// Nothing when cancelled, closed, or when no window can be made (then the
// reason goes to stderr).
std::optional<std::string> RunFileDialog(const std::string& titleUtf8, const std::vector<std::string>& filesUtf8,
                                         const DialogTextRenderer& text, const std::function<void()>& serve);
std::optional<std::string> RunTextDialog(const std::string& titleUtf8, const std::string& labelUtf8,
                                         const std::string& textUtf8, size_t maxCharacters,
                                         const DialogTextRenderer& text, const std::function<void()>& serve);

}  // namespace qm
