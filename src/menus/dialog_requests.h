// The dialogs the menus ask the window thread for: the registration name
// (message 0x401), the stage file of free play (0x402), the replay to play
// (0x403) and the name to save a replay under (0x404). The asking
// thread waits, parked, until the window thread has its answer; the
// request travels in the message.
#pragma once

#include <optional>
#include <string>

namespace qm {

// The name being edited (CP932), and whether the dialog was closed with OK.
struct NameDialogRequest {
    std::string name;
    bool entered = false;
};

// The stage file chosen (a game path), and whether one was.
struct FileDialogRequest {
    std::string file;
    bool chosen = false;
};

// Which attempt to save, and whether it was saved.
struct ReplaySaveRequest {
    bool previousAttempt = false;
    bool saved = false;
};

// The registration name dialog shows `name` and, closed with OK, leaves
// the entered name (at most three characters) in it. False when it was
// cancelled or nothing could show it.
bool AskForName(std::string& name);

// The stage file dialog; nothing when it was cancelled.
std::optional<std::string> AskForStageFile();

// The replay file dialog; nothing when it was cancelled.
std::optional<std::string> AskForReplayFile();

// The save dialog for the current or the previous attempt, which saves it
// under the name chosen. True when it was saved; a save that fails has
// been reported by then, and play goes on.
bool AskToSaveReplay(bool previousAttempt);

}  // namespace qm
