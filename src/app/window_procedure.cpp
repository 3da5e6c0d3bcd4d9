#include "app/window_procedure.h"

#include "app/close_protocol.h"
#include "app/dialogs.h"
#include "app/screenshot_key.h"
#include "app/system_ini.h"
#include "app/window_geometry.h"
#include "data/databases/databases.h"
#include "data/project_settings.h"
#include "gfx/display.h"
#include "gfx/present.h"
#include "platform/port.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"
#include "report/log.h"
#include "progress/progress.h"
#include "shell/app_state.h"
#include "sound/sound_requests.h"
#include "sound/sound_system.h"

namespace qm {

namespace {
// Under the game folder, which is the working folder while the game runs.
const char* const kScreenshotFolder = "screenshots";

void ResizeWindow(Port& port, int n) {
    if (!App().windowMode) return;
    port.SetClientArea(ResizedClientArea(port.WindowFrame(), n, port.WorkArea()));
}
}  // namespace

intptr_t WindowProcedure(Window& window, Port& port, const Message& message) {
    switch (message.id) {
    case WM_DESTROY:
        Tracef("WM_DESTROY");
        SetMainWindow(nullptr);
        window.Destroy();
        window.PostQuit(0);
        return 0;
    case WM_CLOSE:
        CloseProtocol(window, message.wParam == kCloseAskedByUser);
        return 0;
    case WM_ACTIVATEAPP: {
        // A full-screen Direct3D display lost its device when the program
        // went to the background; it recovers on the way back.
        const bool becomingActive = message.wParam != 0 && !App().active;
        const Display& display = TheDisplay();
        if (becomingActive && display.IsDirect3D() && !display.windowed) DDRestoreSurface();
        // A window may keep playing in the background when the settings
        // say so; a full-screen display always stops.
        App().active = message.wParam != 0 || (TheSystemIni().PauseInBackground == 0 && display.windowed);
        return 0;
    }
    case WM_KEYDOWN:
        if (message.wParam == vk::kEscape) window.Post({WM_CLOSE, kCloseAskedByUser, 0});
        if (message.wParam == vk::Function(12)) SaveScreenshot(port.LastFrame(), kScreenshotFolder);
        return 0;
    case WM_SYSCOMMAND:
        if (message.wParam >= 1 && message.wParam <= 5) ResizeWindow(port, static_cast<int>(message.wParam));
        if (message.wParam == SC_MINIMIZE) port.Minimise();
        return 0;
    case MSG_DEVICE_RECOVERY:
        // The game thread waits for this answer, so recovery never runs
        // beside drawing; a failed attempt is tried again on a later frame.
        return DDRestoreSurface() ? 1 : 0;
    case MSG_RANKING_NAME_DIALOG:
        ShowNameDialog(port, *reinterpret_cast<NameDialogRequest*>(message.lParam), App().english,
                       [&window] { window.ServeSent(); });
        return 0;
    case MSG_STAGE_FILE_DIALOG:
        ShowStageFileDialog(port, *reinterpret_cast<FileDialogRequest*>(message.lParam), App().english,
                            [&window] { window.ServeSent(); });
        return 0;
    case MSG_REPLAY_FILE_DIALOG:
        ShowReplayFileDialog(port, *reinterpret_cast<FileDialogRequest*>(message.lParam), App().english,
                             [&window] { window.ServeSent(); });
        return 0;
    case MSG_REPLAY_SAVE:
        ShowReplaySaveDialog(port, *reinterpret_cast<ReplaySaveRequest*>(message.lParam), App().english,
                             [&window] { window.ServeSent(); });
        return 0;
    case MSG_PLAY_SOUND: {
        SoundSystem& sound = Sound();
        HandleSoundRequest(sound.effects, static_cast<int>(static_cast<intptr_t>(message.wParam)), sound.log,
                           g_frameCounter);
        return 0;
    }
    case MSG_MUSIC: {
        SoundSystem& sound = Sound();
        const cProjectSettings& settings = ProjectSettings();
        cProgress& progress = Progress();
        const MusicRequestData data{settings.SceneMusic, settings.SceneMusicLoop, GetDatabases().Bgms(),
                                    progress.MusicNumber, progress.MusicLoop};
        HandleMusicRequest(sound.music, static_cast<int>(static_cast<intptr_t>(message.wParam)),
                           static_cast<int32_t>(message.lParam), data, sound.log, g_frameCounter);
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace qm
