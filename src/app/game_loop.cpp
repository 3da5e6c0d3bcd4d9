/*
 * Runs the game thread. Each pass handles one thread message, waits while the app is inactive or
 * the frame limit is reached, and otherwise steps the game. A failed step asks the main window to
 * close.
 */
#include "app/game_loop.h"

#include "app/close_protocol.h"
#include "platform/clock.h"
#include "platform/thread_gate.h"
#include "platform/thread_messages.h"
#include "platform/window.h"
#include "report/log.h"
#include "shell/app_state.h"
#include "shell/game.h"

namespace qm {

int GameLoop() {
    for (;;) {
        FrameCheckpoint();
        Message message;
        if (TakeThreadMessage(message)) {
            if (message.id == WM_QUIT) {
                Tracef("GameLoop WM_QUIT!");
                return 1;
            }
            // Messages other than WM_QUIT are dropped.
            continue;
        }
        if (!App().active || ReachedFrameLimit()) {
            GameSleep(1);
            continue;
        }
        if (!Game().Step()) {
            PostToMainWindow({WM_CLOSE, 0, 0});
            return 1;
        }
    }
}

}  // namespace qm
