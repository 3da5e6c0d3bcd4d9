/*
 * Drives a scene through its list of state handlers. The first Update after state -1 runs Enter,
 * and each Update then calls the handler for the current state. Leave records the next scene and
 * jumps to the last handler. Once FadeOut's fade finishes, it clears the display and makes that
 * next scene current.
 */
#include "app/scene.h"

#include "app/game.h"
#include "app/game_input.h"
#include "app/log.h"
#include "app/guarded.h"
#include "gfx/display.h"
#include "gfx/scene_fade.h"
#include "platform/window.h"

namespace qm {

void cScene::Update() {
    cPad& pad = Pad();
    pad.ApplyRepeat();
    pad.ApplyOneShot(3);
    if (state == -1) {
        try {
            Enter();
        } catch (const ThrownText& thrown) {
            // A text thrown by Enter closes the main window, yet the state still moves to 0.
            TraceAndClose(MainWindow(), "%s", thrown.text.c_str());
        }
        state = 0;
    }
    GuardedAt(handlers, state)();
}

void cScene::FadeIn() {
    if (DDFadeIn(TheDisplay(), Game().fadeStep, false)) state = 1;
}

void cScene::FadeOut() {
    cGame& game = Game();
    if (!DDFadeOut(TheDisplay(), game.fadeStep, false)) return;
    TheDisplay().Clear(16);
    Leaving();
    game.previousScene = sceneIndex_;
    game.currentScene = game.nextScene;
}

void cScene::Leave(int nextScene) {
    Game().nextScene = nextScene;
    state = static_cast<int>(handlers.size()) - 1;
}

}  // namespace qm
