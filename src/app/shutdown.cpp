#include "app/shutdown.h"

#include "gfx/display.h"
#include "gfx/game_fonts.h"
#include "shell/game.h"
#include "sound/sound_system.h"

namespace qm {

void Shutdown(Port& port) {
    // The effects and with them the sound device, then the music.
    SoundSystem& sound = Sound();
    sound.effects.ReleaseAll();
    sound.music.Stop();
    sound.music.Close();
    sound.log.Close();
    Game().DestroyScenes();
    // The fonts' surfaces go before the display that holds them.
    ReleaseGameFonts();
    const DisplayState state = TheDisplay().state;
    if (state == DisplayState::Running || state == DisplayState::Lost) DDRelease();
    port.CloseWindow();
}

}  // namespace qm
