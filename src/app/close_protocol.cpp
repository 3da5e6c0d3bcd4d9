#include "app/close_protocol.h"

#include "app/window_file.h"
#include "platform/text_encoding.h"
#include "platform/window.h"
#include "report/boxes.h"
#include "report/log.h"
#include "shell/app_state.h"
#include "shell/game.h"
#include "shell/thread.h"
#include "sound/sound_system.h"

namespace qm {

bool ShouldAskBeforeClosing(const CloseContext& context) {
    return context.askedByUser && !context.testPlay && !context.startedByEditor && context.windowed &&
           context.currentScene != SCENE_TITLE;
}

namespace {
cThread* const kGameSideThreads[] = {&thGame, &thPause, &thResults, &thStageLoader};

bool UserConfirmsQuit() {
    for (cThread* thread : kGameSideThreads) thread->Suspend();
    bool english = App().english;
    BoxAnswer answer = ShowBox(english ? "Would you like to quit?\n" : Utf8ToCp932("終了しますか？\n"),
                               english ? "End confirmation" : Utf8ToCp932("終了確認"), BoxButtons::YesNo);
    for (cThread* thread : kGameSideThreads) thread->Resume();
    return answer == BoxAnswer::Yes;
}

// A window the settings let the user place is put back where it was at the
// next start; a minimised one keeps the place it had before.
void RememberWindowPlacement() {
    const Port* port = ActivePort();
    const AppState& app = App();
    if (!port || app.windowModeSetting == 0 || !app.running || port->IsMinimised()) return;
    if (!SaveWindowPlacement(CurrentPlacement(*port))) Log("user_data\\Window.dat cannot be written");
}
}  // namespace

void CloseProtocol(Window& window, bool askedByUser) {
    AppState& app = App();
    CloseContext context{askedByUser, app.testPlay, app.startedByEditor, app.windowMode,
                         Game().currentScene};
    if (ShouldAskBeforeClosing(context) && !UserConfirmsQuit()) return;  // the game goes on where it was
    RememberWindowPlacement();
    app.closing = true;
    if (thPause.Running()) {
        // The pause loop ends first; the game thread then sees the stage's
        // quit flag and asks to close once more.
        Tracef("WM_CLOSE thPause.m_hThread");
        PostThreadMessage(thPause.Id(), {WM_QUIT, 0, 0});
        return;
    }
    Tracef("%s", Utf8ToCp932("WM_CLOSE 成功！").c_str());
    Sound().music.Stop();
    Sound().music.Close();
    thStageLoader.Exit();
    thPause.Exit();
    thResults.Exit();
    Tracef("thPause.Exit()");
    thGame.Exit();
    Tracef("thGame.Exit()");
    window.Send({WM_DESTROY, 0, 0});
}

}  // namespace qm
