// A port that records the boxes it is asked to show and answers them with a
// fixed answer; everything else is inert.
#pragma once

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/port.h"

namespace qm::test {

// Each ShowBox call is stored with its calling thread's id, then serve is called once and the
// fixed answer is returned, so work passed as serve runs while the box is open. ChooseFile and
// EnterText follow the same pattern with their own stored arguments and answers. The window,
// input, audio and display calls change nothing except minimiseCalls.
class RecordingPort : public Port {
public:
    // thread lets a test tell whether the box was shown by the asking thread or by the window
    // thread.
    struct Box {
        std::string textUtf8;
        std::string captionUtf8;
        BoxButtons buttons;
        std::thread::id thread;
    };

    std::vector<Box> boxes;
    // No is the default, so a YesNo box through this port answers No unless a test sets another
    // answer.
    BoxAnswer answer = BoxAnswer::No;
    // Returned by DisplayBounds; a test can set its own size, such as 2560 by 1440, before
    // activating the port.
    Rect display{0, 0, 1920, 1080};
    int minimiseCalls = 0;

    BoxAnswer ShowBox(const std::string& textUtf8, const std::string& captionUtf8, BoxButtons buttons,
                      const std::function<void()>& serve) override {
        // The entry is stored before serve runs, so boxes keeps the order in which the calls
        // began.
        boxes.push_back({textUtf8, captionUtf8, buttons, std::this_thread::get_id()});
        serve();
        return answer;
    }
    Rect DisplayBounds() const override { return display; }
    int ShowChoice(const std::string&, const std::string&, const std::vector<std::string>&, const std::string&,
                   bool&, const std::function<void()>&) override {
        // Always -1, and nothing about the call is recorded.
        return -1;
    }

    // The dialogs answer with these (nothing: cancelled) and keep what they
    // were shown.
    std::optional<std::string> fileAnswer;
    std::optional<std::string> textAnswer;
    std::vector<std::string> filesListed;
    std::string textShown;
    std::optional<std::string> ChooseFile(const std::string&, const std::vector<std::string>& filesUtf8,
                                          const std::function<void()>& serve) override {
        filesListed = filesUtf8;
        serve();
        return fileAnswer;
    }
    std::optional<std::string> EnterText(const std::string&, const std::string&, const std::string& textUtf8, size_t,
                                         const std::function<void()>& serve) override {
        textShown = textUtf8;
        serve();
        return textAnswer;
    }

    bool KeyDown(uint8_t) const override { return false; }
    bool ReadJoystick(int, JoyInfo&) const override { return false; }
    bool OpenWindow(const Rect&) override { return true; }
    void CloseWindow() override {}
    void SetTitle(const std::string&) override {}
    void PumpEvents(Window&) override {}
    void Present(const FrameImage&) override {}
    FrameImage LastFrame() const override { return {}; }
    // Always fails with a reason filled in, so code that opens audio through this port takes its
    // failure path.
    bool OpenAudio(AudioSource&, std::string& reason) override {
        reason = "no sound device here";
        return false;
    }
    void CloseAudio() override {}
    Rect WindowFrame() const override { return {}; }
    Rect ClientArea() const override { return {}; }
    Rect WorkArea() const override { return {}; }
    void SetClientArea(const Rect&) override {}
    void SetFullscreen(bool) override {}
    void Maximise() override {}
    // The only window call that leaves a trace; IsMinimised still answers false.
    void Minimise() override { ++minimiseCalls; }
    void SetSizingBorder(bool) override {}
    bool IsMinimised() const override { return false; }
    bool IsMaximised() const override { return false; }
    std::string DisplayDescription() const override { return {}; }
    int DesktopBitsPerPixel() const override { return 32; }
};

}  // namespace qm::test
