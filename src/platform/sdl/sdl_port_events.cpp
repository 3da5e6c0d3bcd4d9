// PumpEvents: SDL's events as the window messages the game was written for.
#include <cstdint>

#include "platform/sdl/sdl_activity.h"
#include "platform/sdl/sdl_key_actions.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_port_impl.h"
#include "platform/window.h"

namespace qm {
namespace {

// Two 16-bit halves, low first, as the desktop packs positions and sizes.
intptr_t PackLowHigh(int low, int high) {
    // Each half is cut to 16 bits. PackLowHigh(-1, 2) gives low 0xFFFF and high 0x0002, which is
    // 0x0002FFFF, so a negative position survives as a 16-bit two's-complement half.
    const uint32_t packed =
        static_cast<uint16_t>(low) | static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16;
    return static_cast<intptr_t>(packed);
}

// The values are the WM_SIZE wParam codes the header lists.
enum SizeKind : uintptr_t { kSizeRestored = 0, kSizeMinimised = 1, kSizeMaximised = 2 };

SizeKind CurrentSizeKind(SDL_Window* window) {
    const Uint32 flags = SDL_GetWindowFlags(window);
    // Minimised is tested first, so a window that is minimised while it is maximised reports as
    // minimised.
    if (flags & SDL_WINDOW_MINIMIZED) return kSizeMinimised;
    if (flags & SDL_WINDOW_MAXIMIZED) return kSizeMaximised;
    return kSizeRestored;
}

void PostSize(Window& target, SDL_Window* window, SizeKind kind) {
    int width = 0, height = 0;
    // A minimised window reports a 0 x 0 size, so its lParam is 0.
    if (kind != kSizeMinimised) SDL_GetWindowSize(window, &width, &height);
    target.Post({WM_SIZE, kind, PackLowHigh(width, height)});
}

}  // namespace

void SdlPort::PumpEvents(Window& target) {
    Impl& self = *impl_;
    // Without a window nothing is polled, and SDL's events stay queued for a later pump.
    if (!self.window) return;

    // The close button brings both a window close event and SDL's quit event;
    // the game hears one close request.
    bool closeRequested = false;
    SDL_Event event;
    // Drains every pending event in one pump before posting anything that depends on the whole
    // batch.
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            // The OR keeps a close request already seen in this batch from being overwritten by a
            // later window event.
            closeRequested = self.HandleWindowEvent(event.window, target) || closeRequested;
            break;
        case SDL_KEYDOWN:
            self.HandleKeyDown(event.key, target);
            break;
        case SDL_JOYDEVICEADDED:
            // For added devices `which` is SDL's device index; for removed devices it is the
            // instance id, as DeviceRemoved expects.
            self.joysticks.DeviceAdded(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            self.joysticks.DeviceRemoved(event.jdevice.which);
            break;
        default:
            break;
        }
    }
    // Posted once after the loop, so a close button that brings both a window close event and a
    // quit event yields a single WM_CLOSE.
    if (closeRequested) target.Post({WM_CLOSE, 0, 0});

    // These steps run after the loop, so focus changes, joystick additions and removals, and
    // redraw requests from this batch are already counted.
    self.ReportActivity(target);
    self.PublishInput();
    self.ShowNewestFrame();
}

bool SdlPort::Impl::HandleWindowEvent(const SDL_WindowEvent& event, Window& target) {
    // Events for any other window, such as the port's own dialog windows, are ignored.
    if (event.windowID != SDL_GetWindowID(window)) return false;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        return true;
    case SDL_WINDOWEVENT_MOVED:
        target.Post({WM_MOVE, 0, PackLowHigh(event.data1, event.data2)});
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        PostSize(target, window, CurrentSizeKind(window));
        // A size change, maximise or restore marks the screen for redrawing even when no new frame
        // arrives.
        redrawNeeded = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        PostSize(target, window, kSizeMinimised);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        PostSize(target, window, kSizeMaximised);
        redrawNeeded = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
        PostSize(target, window, kSizeRestored);
        redrawNeeded = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        redrawNeeded = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The flag feeds ReportActivity, which passes it to CountsAsActive along with the current
        // focus.
        focusEverReported = true;
        break;
    default:
        break;
    }
    return false;
}

void SdlPort::Impl::HandleKeyDown(const SDL_KeyboardEvent& event, Window& target) {
    const Uint16 mods = event.keysym.mod;
    // The modifier state comes from the event itself, not from a fresh keyboard query.
    const KeyPress press{VirtualKeyFromScancode(event.keysym.scancode), (mods & KMOD_ALT) != 0,
                         (mods & (KMOD_CTRL | KMOD_GUI)) != 0, event.repeat != 0};
    const KeyAction action = KeyActionFor(press, {IsFullscreen(), WorkArea()});
    switch (action.kind) {
    case KeyAction::KeyDown:
        target.Post({WM_KEYDOWN, action.value, 0});
        break;
    case KeyAction::ResizeCommand:
        target.Post({WM_SYSCOMMAND, action.value, 0});
        break;
    case KeyAction::ToggleFullscreen:
        // Full screen is switched here directly; the game gets no message for Alt+Enter.
        SetFullscreen(!IsFullscreen());
        break;
    case KeyAction::None:
        break;
    }
}

void SdlPort::Impl::ReportActivity(Window& target) {
    const Uint32 flags = SDL_GetWindowFlags(window);
    const bool hasFocus = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
    focusEverReported = focusEverReported || hasFocus;
    const bool active = CountsAsActive({hasFocus, focusEverReported, (flags & SDL_WINDOW_SHOWN) != 0,
                                        (flags & SDL_WINDOW_MINIMIZED) != 0});
    // reportedActive is reset to empty when the window opens, so the first pump always posts once.
    // After that, only a change posts.
    if (reportedActive == active) return;
    target.Post({WM_ACTIVATEAPP, active ? 1u : 0u, 0});
    reportedActive = active;
}

void SdlPort::Impl::PublishInput() {
    int scancodeCount = 0;
    // SDL's array is indexed by scancode and its length comes back through scancodeCount.
    const Uint8* scancodeState = SDL_GetKeyboardState(&scancodeCount);
    input.Publish(VirtualKeyState(scancodeState, scancodeCount), joysticks.Read());
}

void SdlPort::Impl::ShowNewestFrame() {
    // TakeNew fills upload only when a new frame is waiting.
    const bool newFrame = frames.TakeNew(upload);
    // A redraw with no new frame passes nullptr and shows the content already uploaded.
    if (newFrame || redrawNeeded) screen.Show(newFrame ? &upload : nullptr);
    // Cleared after every pump, so a redraw request is served once.
    redrawNeeded = false;
}

}  // namespace qm
