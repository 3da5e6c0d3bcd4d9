#include "shell/game.h"

#include <new>

#include "gfx/display.h"
#include "gfx/game_fonts.h"
#include "gfx/present.h"
#include "input/game_input.h"
#include "platform/clock.h"
#include "platform/port.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"
#include "report/boxes.h"
#include "report/guarded.h"
#include "report/log.h"
#include "shell/app_state.h"

namespace qm {

cGame& Game() {
    static cGame game;
    return game;
}

namespace {
void PollPlayerOne() {
    Port* port = ActivePort();
    if (!port) return;
    port->BeginInputPoll();
    Pad().Poll(*port);
}

// "ShowFps" 2: plain text in the 10-dot font in the bottom-right corner;
// any other non-zero value: the 16-dot font in a window fitted to the text.
void DrawFpsOverlay(int showFps, uint32_t framesPerSecond, uint32_t averageMs) {
    std::array<Font, kGameFontCount>& fonts = GameFonts();
    DDSURFACEDATA* back = &TheDisplay().backBuffer;
    const std::string text = FpsText(framesPerSecond, averageMs);
    if (showFps == 2) {
        if (fonts[0].Created()) fonts[0].DrawText(back, 549, 469, text);
    } else if (fonts[1].Created()) {
        fonts[1].DrawTextWindow(back, 495, 463, 0, 0, text, 0);
    }
}

// Tab, a key the games leave alone, held at the last input poll.
bool FastForwardHeld() {
    const Port* port = ActivePort();
    return port && port->KeyDown(vk::kTab);
}
}  // namespace

bool cGame::Step() {
    Clock& clock = ProcessClock();
    Display& display = TheDisplay();
    if (display.backEnd == BackEnd::DirectDraw) framePacer.Wait(clock, frameRate);

    uint32_t frameStart = clock.NowMs();
    if (display.backEnd == BackEnd::DirectDraw && !DDRestore()) return false;

    StepScene();
    // A --frames limit is never passed by the frames a fast-forward adds.
    if (FastForwardHeld())
        for (int frame = 1; frame < kFastForwardFrames && !ReachedFrameLimit(); ++frame) StepScene();

    uint32_t now = clock.NowMs();
    framesPerSecond = fpsCounter.Tick(now);
    if (showFps != 0) {
        frameTimes.Add(now - frameStart);
        DrawFpsOverlay(showFps, framesPerSecond, frameTimes.Average());
    }

    if (!DDPresent(frameRate) && display.backEnd == BackEnd::Direct3D && display.windowed)
        SendToMainWindow({MSG_DEVICE_RECOVERY, 0, 0});
    return true;
}

void cGame::StepScene() {
    ++g_frameCounter;
    PollPlayerOne();

    try {
        SwitchScene(currentScene);
    } catch (const ThrownText& thrown) {
        TraceAndClose(MainWindow(), "%s", thrown.text.c_str());
    }
    if (currentScene >= 0 && currentScene < kSceneCount && scenes[currentScene]) {
        try {
            scenes[currentScene]->Update();
        } catch (const IndexFailure&) {
            // An empty list had no element to hand out; the failure is
            // logged and the close is on its way, so the frame just ends.
        }
    }
}

void cGame::SwitchScene(int index) {
    for (int slot = 0; slot < kSceneCount; ++slot)
        if (slot != index) scenes[slot].reset();
    if (index < 0 || index >= kSceneCount || scenes[index]) return;
    try {
        scenes[index] = createScene(index);
    } catch (const std::bad_alloc&) {
        OutOfMemory();
    }
}

void cGame::DestroyScenes() {
    for (int index : {SCENE_TITLE, SCENE_WORLDMAP, SCENE_MAPMENU, SCENE_CHALLENGE, SCENE_OPTION,
                      SCENE_STAGE})
        scenes[index].reset();
}

}  // namespace qm
