// The window thread's side of the menus' dialogs: the registration name
// (0x401), the stage file of free play (0x402), the replay to play (0x403)
// and the replay save (0x404), shown by the port, and the text the port's
// drawn dialogs use.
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
void ShowReplayFileDialog(Port& port, FileDialogRequest& request, bool english, const std::function<void()>& serve);
// Proposes a name for the attempt the request selects and saves it, with
// the stage being played and the game in progress as the attempt began,
// under the name given; a save that fails is shown in a box naming the file.
void ShowReplaySaveDialog(Port& port, ReplaySaveRequest& request, bool english, const std::function<void()>& serve);

// The stage files the dialog offers: every revision in "data\stg4", and
// the replays there, by name (UTF-8).
std::vector<std::string> StageFilesToChoose();
// The replays in "user_data\rpl4", by name (UTF-8).
std::vector<std::string> ReplayFilesToChoose();
// Where a name typed into the save dialog saves: a bare name in
// "user_data\rpl4", the replay extension added when it has none (CP932
// game paths).
std::string ReplaySavePath(const std::string& typedName);

// Texts in the project's 16-dot face, for the port's drawn dialogs.
DialogTextRenderer GameDialogText();

}  // namespace qm
