// Message boxes for failures the user should see. Texts and captions are
// CP932. A box may be asked for from any thread: it is shown on the window
// thread, and the asking thread waits for the answer.
#pragma once

#include <string_view>

#include "platform/port.h"

namespace qm {

BoxAnswer ShowBox(std::string_view text, std::string_view caption, BoxButtons buttons);
// An OK box captioned "エラー".
BoxAnswer ErrorBox(std::string_view text);
BoxAnswer ErrorBoxf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// ErrorBoxf for developer diagnostics: shown only while the debug log is on.
void DebugBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Tells the user that memory ran out and asks the main window to close.
void OutOfMemory();

}  // namespace qm
