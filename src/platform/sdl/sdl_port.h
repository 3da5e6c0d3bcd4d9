// The port for a desktop with SDL2: one game window, keyboard and joysticks,
// message boxes, the sound device. SDL stays behind this header; nothing else includes it.
//
// Events become messages for the Window passed to PumpEvents:
//   close button, or a quit request      WM_CLOSE
//   key press, auto-repeat included      WM_KEYDOWN, wParam = virtual key
//   Alt+1 .. Alt+5                       WM_SYSCOMMAND, wParam = size factor 1-5
//                                        (when the work area holds that size)
//   Alt+Enter                            switches full screen here, no message
//   becoming active or inactive          WM_ACTIVATEAPP, wParam 1 / 0; the
//                                        first pump reports the state once
//   window moved                         WM_MOVE, lParam = client x | y << 16
//   size changed, minimised, maximised   WM_SIZE, wParam 0 restored, 1 minimised,
//                                        2 maximised; lParam = width | height << 16
// (each lParam half is a 16-bit value, signed for positions, as on the
// desktop the game was made for).
//
// SDL events arrive only through PumpEvents: a window thread that waits for
// messages while inactive should wait with a timeout and keep pumping, or it
// will not hear that it became active again.
#pragma once

#include <memory>

#include "platform/dialog_text.h"
#include "platform/port.h"

namespace qm {

class SdlPort final : public Port {
public:
    SdlPort();
    ~SdlPort() override;
    SdlPort(const SdlPort&) = delete;
    SdlPort& operator=(const SdlPort&) = delete;

    // A non-empty size in `client` is kept; an empty one means 640 x 480.
    // False, with SDL's reason on stderr, when there is no display.
    bool OpenWindow(const Rect& client) override;
    void CloseWindow() override;
    void SetTitle(const std::string& utf8) override;

    void PumpEvents(Window& target) override;

    // Any thread: they read the snapshot the last pump published.
    bool KeyDown(uint8_t virtualKey) const override;
    bool ReadJoystick(int id, JoyInfo& out) const override;

    // Any thread. The frame is shown by the next pump.
    void Present(const FrameImage& frame) override;
    FrameImage LastFrame() const override;

    // `serve` must not call into this port: while the box is open SDL belongs
    // to the box's thread.
    BoxAnswer ShowBox(const std::string& textUtf8, const std::string& captionUtf8,
                      BoxButtons buttons, const std::function<void()>& serve) override;
    // A box of buttons, then a Yes/No question for the check box after any
    // but the last button.
    int ShowChoice(const std::string& titleUtf8, const std::string& textUtf8,
                   const std::vector<std::string>& choicesUtf8, const std::string& checkBoxUtf8, bool& checked,
                   const std::function<void()>& serve) override;

    // Drawn in a window of their own with the text of SetDialogText.
    std::optional<std::string> ChooseFile(const std::string& titleUtf8, const std::vector<std::string>& filesUtf8,
                                          const std::function<void()>& serve) override;
    std::optional<std::string> EnterText(const std::string& titleUtf8, const std::string& labelUtf8,
                                         const std::string& textUtf8, size_t maxCharacters,
                                         const std::function<void()>& serve) override;
    // How the dialogs draw their texts; without it they show none.
    void SetDialogText(DialogTextRenderer renderer);

    // The device's own thread calls the source; closing waits for a call
    // in progress to finish.
    bool OpenAudio(AudioSource& source, std::string& reason) override;
    void CloseAudio() override;

    Rect WindowFrame() const override;
    Rect ClientArea() const override;
    Rect WorkArea() const override;
    void SetClientArea(const Rect& client) override;
    void SetFullscreen(bool fullscreen) override;
    void Maximise() override;
    void Minimise() override;
    void SetSizingBorder(bool sizable) override;
    void SetSmoothScaling(bool smooth) override;
    bool IsMinimised() const override;
    bool IsMaximised() const override;
    // These two start SDL's video part when the window is not open yet. With
    // no display the bounds are empty.
    Rect DisplayBounds() const override;
    std::string DisplayDescription() const override;
    // 32 when SDL cannot tell: every desktop it runs on offers that.
    int DesktopBitsPerPixel() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qm
