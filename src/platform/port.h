// The platform port: everything the player needs from the machine it runs
// on. Two ports exist: `sdl` (a real window, events, joysticks, boxes, the
// sound device) and `headless` (no window; scripted input and answers;
// frames in memory; sound mixed one game frame at a time into nothing or a
// wave file).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/frame_image.h"
#include "platform/input_devices.h"

namespace qm {

class Window;

enum class BoxButtons { Ok, YesNo };
enum class BoxAnswer { Ok, Yes, No };

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

class Port : public InputDevices {
public:
    // Window thread. Opens the game window with the given client area.
    virtual bool OpenWindow(const Rect& client) = 0;
    virtual void CloseWindow() = 0;
    virtual void SetTitle(const std::string& utf8) = 0;

    // Window thread: turns the platform's events into messages for `target`,
    // publishes the key and joystick snapshot, and shows the newest frame.
    virtual void PumpEvents(Window& target) = 0;

    // The thread that steps frames calls this once per frame before it
    // reads input (the headless port advances its input script here).
    virtual void BeginInputPoll() {}

    // Any thread: hands over a finished frame to be shown.
    virtual void Present(const FrameImage& frame) = 0;
    virtual FrameImage LastFrame() const = 0;

    // Window thread: a modal box. `serve` is called repeatedly while the box
    // is open so that sent requests are still answered.
    virtual BoxAnswer ShowBox(const std::string& textUtf8, const std::string& captionUtf8,
                              BoxButtons buttons, const std::function<void()>& serve) = 0;
    // Window thread: a modal choice among buttons, with one check box. The
    // last button is the one that dismisses the dialog (cancel); the check
    // box matters only with another one. Returns the chosen button's index,
    // or -1 when the dialog was closed without a choice; `checked` comes in
    // as the box starts and goes out as the user left it.
    virtual int ShowChoice(const std::string& titleUtf8, const std::string& textUtf8,
                           const std::vector<std::string>& choicesUtf8, const std::string& checkBoxUtf8,
                           bool& checked, const std::function<void()>& serve) = 0;

    // Window thread: a modal list of files (their names, UTF-8) to open one
    // of. Returns the chosen name, or nothing when the dialog was cancelled.
    virtual std::optional<std::string> ChooseFile(const std::string& titleUtf8,
                                                  const std::vector<std::string>& filesUtf8,
                                                  const std::function<void()>& serve) = 0;
    // Window thread: a modal entry of one line of at most `maxCharacters`
    // characters, starting with `textUtf8` (all of it selected, so typing
    // replaces it). Returns the text entered, or nothing when cancelled.
    virtual std::optional<std::string> EnterText(const std::string& titleUtf8, const std::string& labelUtf8,
                                                 const std::string& textUtf8, size_t maxCharacters,
                                                 const std::function<void()>& serve) = 0;

    // Window thread: starts the sound device, which from then on plays what
    // `source` mixes. False, with the reason, when there is no device.
    virtual bool OpenAudio(AudioSource& source, std::string& reason) = 0;
    // Window thread: stops the device; `source` is not called any more once
    // this returns.
    virtual void CloseAudio() = 0;

    // Window geometry, in desktop pixels.
    virtual Rect WindowFrame() const = 0;  // outer rectangle
    virtual Rect ClientArea() const = 0;   // client area, screen coordinates
    virtual Rect WorkArea() const = 0;     // usable desktop
    virtual void SetClientArea(const Rect& client) = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual void Maximise() = 0;
    // Minimised without taking the focus from whatever has it.
    virtual void Minimise() = 0;
    // A window with a sizing border can be resized by dragging it.
    virtual void SetSizingBorder(bool sizable) = 0;
    // Window thread: scales the picture smoothly to fill the window, or (the
    // default) by the largest whole multiple that fits, with sharp pixels.
    virtual void SetSmoothScaling(bool) {}
    virtual bool IsMinimised() const = 0;
    virtual bool IsMaximised() const = 0;
    // Desktop size, colour depth and name for the system report.
    virtual Rect DisplayBounds() const = 0;
    virtual std::string DisplayDescription() const = 0;
    // Bits per pixel of the desktop's display mode.
    virtual int DesktopBitsPerPixel() const = 0;
};

}  // namespace qm

namespace qm {
// The port this process runs on, installed by the entry before anything
// shows a box or reads input.
Port* ActivePort();
void SetActivePort(Port* port);
}  // namespace qm
