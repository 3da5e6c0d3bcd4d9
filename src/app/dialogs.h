// The window thread's side of the menus' dialogs: the registration name
// (0x401) and the stage file of free play (0x402), shown by the port, and
// the text the port's drawn dialogs use.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "menus/dialog_requests.h"
#include "platform/dialog_text.h"
#include "platform/port.h"

namespace qm {

// `serve` answers sent requests while the dialog is open.
void ShowNameDialog(Port& port, NameDialogRequest& request, bool english, const std::function<void()>& serve);
void ShowStageFileDialog(Port& port, FileDialogRequest& request, bool english, const std::function<void()>& serve);

// The stage files the dialog offers: every revision in "data\stg4", by
// name (UTF-8).
std::vector<std::string> StageFilesToChoose();

// Texts in the project's 16-dot face, for the port's drawn dialogs.
DialogTextRenderer GameDialogText();

}  // namespace qm
