// The state behind SdlPort, shared by the files that implement it. Internal
// to the SDL port.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/sdl/frame_mailbox.h"
#include "platform/sdl/input_snapshot.h"
#include "platform/sdl/sdl_joysticks.h"
#include "platform/sdl/sdl_port.h"
#include "platform/sdl/sdl_screen.h"

namespace qm {

struct SdlPort::Impl {
    // Window thread only.
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SdlScreen screen;
    SdlJoysticks joysticks;
    std::string title;
    bool focusEverReported = false;
    std::optional<bool> reportedActive;
    bool redrawNeeded = false;
    Rect windowedClient;  // to return to from full screen
    FrameImage upload;
    SDL_AudioDeviceID audioDevice = 0;
    DialogTextRenderer dialogText;

    // Shared with other threads; each guards itself.
    FrameMailbox frames;
    InputSnapshot input;

    bool StartVideo();
    void StopSdl();
    // SDL ends when neither the window nor the sound needs it.
    static void QuitSdlWhenUnused();

    // Events (sdl_port_events.cpp). HandleWindowEvent is true for a close.
    bool HandleWindowEvent(const SDL_WindowEvent& event, Window& target);
    void HandleKeyDown(const SDL_KeyboardEvent& event, Window& target);
    void ReportActivity(Window& target);
    void PublishInput();
    void ShowNewestFrame();

    // Geometry (sdl_port_geometry.cpp).
    int DisplayIndex() const;
    bool IsFullscreen() const;
    Rect ClientArea() const;
    void SetClientArea(const Rect& client);
    Rect WorkArea() const;
    void SetFullscreen(bool fullscreen);
};

}  // namespace qm
