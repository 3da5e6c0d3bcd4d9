#include "app/shutdown.h"

#include "app/game.h"
#include "gfx/display.h"

namespace qm {

void Shutdown(Port& port) {
    // The fonts, the sound effects and the music are released before the
    // scenes once start-up loads them.
    Game().DestroyScenes();
    const DisplayState state = TheDisplay().state;
    if (state == DisplayState::Running || state == DisplayState::Lost) DDRelease();
    port.CloseWindow();
}

}  // namespace qm
