/*
 * Drives a scene one frame at a time. Update applies the pad's repeat and one-shot rules and runs
 * Enter while state is -1, then calls the handler for the state. FadeIn moves to state 1 once its
 * fade completes. Leave stores the next scene and jumps to the last handler.
 */
#include "shell/scene.h"

#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/scene_fade.h"
#include "input/game_input.h"
#include "platform/window.h"
#include "report/guarded.h"
#include "report/log.h"
#include "shell/menu_cursor.h"
#include "shell/game.h"

namespace qm {

void cScene::Update() {
    cPad& pad = Pad();
    pad.ApplyRepeat();
    pad.ApplyOneShot(3);
    if (state == -1) {
        try {
            Enter();
        } catch (const ThrownText& thrown) {
            TraceAndClose(MainWindow(), "%s", thrown.text.c_str());
        }
        // State becomes 0 even when Enter threw; by then the main window has been asked to close.
        state = 0;
    }
    GuardedAt(handlers, state)();
}

void cScene::FadeIn() {
    Display& display = TheDisplay();
    if (DDFadeIn(display.palette, 0, 255, 0, 0, 0, Game().fadeStep, display.loadedPalette, false)) state = 1;
}

void cScene::FadeOut() {
    cGame& game = Game();
    Display& display = TheDisplay();
    if (!DDFadeOut(display.palette, 0, 255, 0, 0, 0, game.fadeStep, display.loadedPalette, false)) return;
    // Reached only once DDFadeOut reports the fade finished. The shared cursor is reset before the
    // hand-over, so the next scene starts at row 0.
    DDFill(&display.backBuffer, 16);
    MenuCursor().Reset();
    Leaving();
    game.previousScene = sceneIndex_;
    game.currentScene = game.nextScene;
}

void cScene::Leave(int nextScene) {
    Game().nextScene = nextScene;
    state = static_cast<int>(handlers.size()) - 1;
}

}  // namespace qm
