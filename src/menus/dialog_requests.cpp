/*
 * Each request is a local filled in place: its address rides in the message to the main window and
 * its fields are read back once the send returns.
 */
#include "menus/dialog_requests.h"

#include "platform/messages.h"
#include "platform/window.h"
#include "progress/ranking.h"

namespace qm {

bool AskForName(std::string& name) {
    NameDialogRequest request{name, false};
    SendToMainWindow({MSG_RANKING_NAME_DIALOG, 0, reinterpret_cast<intptr_t>(&request)});
    if (!request.entered) return false;
    // The dialog's text goes through RankingName before it replaces the caller's name; on cancel
    // the caller's name is left as it was.
    name = RankingName(request.name);
    return true;
}

std::optional<std::string> AskForStageFile() {
    FileDialogRequest request;
    SendToMainWindow({MSG_STAGE_FILE_DIALOG, 0, reinterpret_cast<intptr_t>(&request)});
    if (!request.chosen) return std::nullopt;
    return request.file;
}

std::optional<std::string> AskForReplayFile() {
    FileDialogRequest request;
    SendToMainWindow({MSG_REPLAY_FILE_DIALOG, 0, reinterpret_cast<intptr_t>(&request)});
    if (!request.chosen) return std::nullopt;
    return request.file;
}

bool AskToSaveReplay(bool previousAttempt) {
    ReplaySaveRequest request{previousAttempt, false};
    SendToMainWindow({MSG_REPLAY_SAVE, previousAttempt ? 1u : 0u, reinterpret_cast<intptr_t>(&request)});
    return request.saved;
}

}  // namespace qm
