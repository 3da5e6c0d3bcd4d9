// The port without a window or sound device: input comes from a script,
// boxes are answered from a script, and frames stay in memory. Its sound
// sink mixes exactly one game frame of sound (735 frames at 44,100 Hz) each
// time a frame is presented, so what is heard never depends on the clock;
// the mix can be kept in a wave file.
#pragma once

#include <bitset>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/headless/answer_script.h"
#include "platform/headless/input_script.h"
#include "platform/port.h"
#include "platform/wav_file.h"

namespace qm {

class HeadlessPort final : public Port {
public:
    HeadlessPort(InputScript input, AnswerScript answers);
    ~HeadlessPort() override;

    // Before OpenAudio: the mix goes to this wave file (44,100 Hz, 16 bits,
    // stereo), written completely when the sound device closes.
    void RecordAudioTo(const std::filesystem::path& wavFile) { audioFile_ = wavFile; }

    bool OpenWindow(const Rect& client) override;
    void CloseWindow() override {}
    void SetTitle(const std::string& utf8) override;
    std::string Title() const;

    void PumpEvents(Window&) override {}
    void BeginInputPoll() override;
    bool KeyDown(uint8_t virtualKey) const override;
    bool ReadJoystick(int id, JoyInfo& out) const override;

    void Present(const FrameImage& frame) override;
    FrameImage LastFrame() const override;
    uint32_t PresentedFrames() const;

    bool OpenAudio(AudioSource& source, std::string& reason) override;
    void CloseAudio() override;

    BoxAnswer ShowBox(const std::string& textUtf8, const std::string& captionUtf8,
                      BoxButtons buttons, const std::function<void()>& serve) override;
    int ShowChoice(const std::string& titleUtf8, const std::string& textUtf8,
                   const std::vector<std::string>& choicesUtf8, const std::string& checkBoxUtf8, bool& checked,
                   const std::function<void()>& serve) override;
    std::optional<std::string> ChooseFile(const std::string& titleUtf8, const std::vector<std::string>& filesUtf8,
                                          const std::function<void()>& serve) override;
    std::optional<std::string> EnterText(const std::string& titleUtf8, const std::string& labelUtf8,
                                         const std::string& textUtf8, size_t maxCharacters,
                                         const std::function<void()>& serve) override;

    Rect WindowFrame() const override { return client_; }
    Rect ClientArea() const override { return client_; }
    Rect WorkArea() const override { return kDesktop; }
    void SetClientArea(const Rect& client) override { client_ = client; }
    void SetFullscreen(bool) override {}
    void Maximise() override { maximised_ = true; }
    void Minimise() override { minimised_ = true; }
    void SetSizingBorder(bool) override {}
    bool IsMinimised() const override { return minimised_; }
    bool IsMaximised() const override { return maximised_; }
    Rect DisplayBounds() const override { return kDesktop; }
    std::string DisplayDescription() const override { return "headless"; }
    int DesktopBitsPerPixel() const override { return 32; }

private:
    static constexpr Rect kDesktop{0, 0, 1920, 1080};

    InputScript input_;
    AnswerScript answers_;
    Rect client_;
    bool maximised_ = false;
    bool minimised_ = false;

    mutable std::mutex mutex_;
    std::string title_;
    uint32_t inputFrame_ = 0;
    std::bitset<256> keys_;
    FrameImage lastFrame_;
    uint32_t presented_ = 0;

    // The sound sink, taken by the presenting thread and the window thread.
    std::mutex audioMutex_;
    AudioSource* audioSource_ = nullptr;
    std::filesystem::path audioFile_;
    WavFileWriter audioOut_;
    std::vector<int16_t> audioFrame_;
};

}  // namespace qm
