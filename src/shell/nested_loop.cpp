/*
 * Runs a frame loop on a game-side thread while the calling thread blocks until it ends. Each pass
 * checks in at the frame checkpoint, handles one pending thread message, idles while the app is
 * inactive or at its frame limit, paces and restores surfaces on the DirectDraw back end, polls
 * the pad, then calls the frame and presents. RunNestedLoop starts the loop, wakes it and joins
 * it.
 */
#include "shell/nested_loop.h"

#include "gfx/display.h"
#include "gfx/present.h"
#include "input/game_input.h"
#include "platform/clock.h"
#include "platform/port.h"
#include "platform/thread_messages.h"
#include "platform/window.h"
#include "report/log.h"
#include "shell/app_state.h"
#include "shell/game.h"
#include "shell/thread.h"

namespace qm {

namespace {
int NestedLoop(const NestedFrame& frame) {
    cGame& game = Game();
    Display& display = TheDisplay();
    for (;;) {
        FrameCheckpoint();
        Message message;
        // One message is taken per pass. WM_QUIT ends the loop with 1; any other message is
        // dropped, and the loop checks again before drawing anything.
        if (TakeThreadMessage(message)) {
            if (message.id == WM_QUIT) return 1;
            continue;
        }
        if (!App().active || ReachedFrameLimit()) {
            GameSleep(1);
            continue;
        }
        if (display.backEnd == BackEnd::DirectDraw) game.framePacer.Wait(ProcessClock(), game.frameRate);
        ++g_frameCounter;
        if (display.backEnd == BackEnd::DirectDraw && !DDRestore()) {
            PostToMainWindow({WM_CLOSE, 0, 0});
            return 1;
        }
        if (Port* port = ActivePort()) {
            port->BeginInputPoll();
            Pad().Poll(*port);
        }
        bool goesOn = frame();
        // The frame is presented even when it reports the work done, so its last drawing is shown
        // before the loop returns 0.
        DDPresent(game.frameRate);
        if (!goesOn) return 0;
    }
}
}  // namespace

bool RunNestedLoop(cThread& thread, NestedFrame frame) {
    if (!thread.Start([frame = std::move(frame)] { return NestedLoop(frame); })) {
        Log("a nested frame loop could not be started");
        PostToMainWindow({WM_CLOSE, 0, 0});
        return false;
    }
    // Wake posts WM_APP until the new thread's queue takes it; Join then parks in 1 ms steps until
    // the loop has returned.
    thread.Wake();
    thread.Join();
    if (App().closing) {
        // The close that ended the loop found it running and left the rest
        // of the close to a second request, made now that it has ended.
        PostToMainWindow({WM_CLOSE, 0, 0});
        return false;
    }
    return true;
}

}  // namespace qm
