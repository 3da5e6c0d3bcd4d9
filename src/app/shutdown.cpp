#include "app/shutdown.h"

#include "gfx/display.h"
#include "gfx/game_fonts.h"
#include "shell/game.h"

namespace qm {

void Shutdown(Port& port) {
    // The sound effects and the music are released before the scenes once
    // start-up loads them.
    Game().DestroyScenes();
    // The fonts' surfaces go before the display that holds them.
    ReleaseGameFonts();
    const DisplayState state = TheDisplay().state;
    if (state == DisplayState::Running || state == DisplayState::Lost) DDRelease();
    port.CloseWindow();
}

}  // namespace qm
