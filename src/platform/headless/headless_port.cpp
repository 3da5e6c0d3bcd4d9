/*
 * A Port that needs no window or devices. Each input poll moves a frame counter through the
 * InputScript, each dialog is answered from the AnswerScript and logged on stderr, and each
 * presented frame is kept as the last one and counted. mutex_ guards the title, input state,
 * answers and last frame. audioMutex_ guards the sound sink on its own: Present releases the first
 * lock before taking the second. Sound is mixed only inside Present, and it goes to a wave file
 * only when RecordAudioTo came before OpenAudio.
 */
#include "platform/headless/headless_port.h"

#include <algorithm>
#include <cstdio>

#include "platform/text_encoding.h"
#include "platform/window.h"

namespace qm {

HeadlessPort::HeadlessPort(InputScript input, AnswerScript answers)
    : input_(std::move(input)), answers_(std::move(answers)) {}

// Closing the sound device here also closes the wave file when the program ends.
HeadlessPort::~HeadlessPort() { CloseAudio(); }

bool HeadlessPort::OpenWindow(const Rect& client) {
    client_ = client;
    return true;
}

void HeadlessPort::SetTitle(const std::string& utf8) {
    std::lock_guard lock(mutex_);
    title_ = utf8;
}

std::string HeadlessPort::Title() const {
    std::lock_guard lock(mutex_);
    return title_;
}

void HeadlessPort::BeginInputPoll() {
    std::bitset<256> pressed;
    {
        std::lock_guard lock(mutex_);
        // The counter starts at 0, so the first poll is frame 1, as the script counts.
        ++inputFrame_;
        std::bitset<256> keys = input_.KeysAt(inputFrame_);
        // Only keys that are newly down are posted: with A held on frames 1-3, only frame 1 sends
        // a key message. The message is posted after the lock is released.
        pressed = keys & ~keys_;
        keys_ = keys;
    }
    // A key going down reaches the window as a key message too, as it would
    // from a keyboard (Escape closes the program that way).
    for (int key = 0; key < 256; ++key)
        if (pressed[key]) PostToMainWindow({WM_KEYDOWN, static_cast<uintptr_t>(key), 0});
}

bool HeadlessPort::KeyDown(uint8_t virtualKey) const {
    std::lock_guard lock(mutex_);
    return keys_[virtualKey];
}

bool HeadlessPort::ReadJoystick(int id, JoyInfo& out) const {
    // input_ is not changed after construction; only the frame number read below needs the lock.
    if (!input_.JoystickAttached(id)) return false;
    std::lock_guard lock(mutex_);
    out = input_.JoystickAt(id, inputFrame_);
    return true;
}

void HeadlessPort::Present(const FrameImage& frame) {
    {
        std::lock_guard lock(mutex_);
        // The whole frame is copied, so the caller may reuse its image.
        lastFrame_ = frame;
        ++presented_;
    }
    std::lock_guard lock(audioMutex_);
    // With no source, nothing is mixed, and frames presented before OpenAudio or after CloseAudio
    // add no sound.
    if (!audioSource_) return;
    // Exactly one game frame of sound per present: 735 stereo frames is 1470 samples, or 2940
    // bytes appended.
    audioFrame_.resize(kMixFramesPerGameFrame * kMixChannels);
    audioSource_->Mix(audioFrame_.data(), kMixFramesPerGameFrame);
    audioOut_.Append(audioFrame_.data(), audioFrame_.size() * sizeof(int16_t));
}

bool HeadlessPort::OpenAudio(AudioSource& source, std::string& reason) {
    std::lock_guard lock(audioMutex_);
    // The file is opened only on the first OpenAudio; a later one keeps writing to the same file.
    // On failure the source is not set and the reason is both printed and returned.
    if (!audioFile_.empty() && !audioOut_.IsOpen() &&
        !audioOut_.Open(audioFile_, PcmFormat{kMixChannels, kMixRate, 16})) {
        reason = "the sound file " + audioFile_.string() + " cannot be written";
        std::fprintf(stderr, "quillmont: %s\n", reason.c_str());
        return false;
    }
    audioSource_ = &source;
    return true;
}

void HeadlessPort::CloseAudio() {
    std::lock_guard lock(audioMutex_);
    // The source is cleared under the same lock as Present, so no mix can start while the file is
    // being closed.
    audioSource_ = nullptr;
    if (audioOut_.IsOpen() && !audioOut_.Close())
        std::fprintf(stderr, "quillmont: the sound file %s could not be written whole\n", audioFile_.c_str());
}

FrameImage HeadlessPort::LastFrame() const {
    std::lock_guard lock(mutex_);
    return lastFrame_;
}

uint32_t HeadlessPort::PresentedFrames() const {
    std::lock_guard lock(mutex_);
    return presented_;
}

BoxAnswer HeadlessPort::ShowBox(const std::string& textUtf8, const std::string& captionUtf8,
                                BoxButtons buttons, const std::function<void()>&) {
    std::string note;
    BoxAnswer answer;
    {
        std::lock_guard lock(mutex_);
        answer = answers_.NextBoxAnswer(buttons, note);
    }
    const char* said = answer == BoxAnswer::Yes ? "yes" : answer == BoxAnswer::No ? "no" : "ok";
    // Logged as "[box] caption: text -> yes", with " (note)" appended when the script did not fit
    // or had run out.
    std::fprintf(stderr, "[box] %s: %s -> %s%s%s\n", captionUtf8.c_str(), textUtf8.c_str(), said,
                 note.empty() ? "" : " (", note.empty() ? "" : (note + ")").c_str());
    return answer;
}

int HeadlessPort::ShowChoice(const std::string& titleUtf8, const std::string& textUtf8,
                             const std::vector<std::string>& choicesUtf8, const std::string& checkBoxUtf8,
                             bool& checked, const std::function<void()>&) {
    std::string note;
    int choice;
    {
        std::lock_guard lock(mutex_);
        choice = answers_.NextChoice(choicesUtf8.size(), checked, note);
    }
    // A cancel is logged as cancel; otherwise the chosen button's own text is quoted.
    const std::string said = choice < 0 ? "cancel" : "\"" + choicesUtf8[static_cast<size_t>(choice)] + "\"";
    std::fprintf(stderr, "[choice] %s: %s -> %s, \"%s\" %s%s%s\n", titleUtf8.c_str(), textUtf8.c_str(), said.c_str(),
                 checkBoxUtf8.c_str(), checked ? "checked" : "clear", note.empty() ? "" : " (",
                 note.empty() ? "" : (note + ")").c_str());
    return choice;
}

std::optional<std::string> HeadlessPort::ChooseFile(const std::string& titleUtf8,
                                                    const std::vector<std::string>& filesUtf8,
                                                    const std::function<void()>&) {
    std::string note;
    std::optional<std::string> file;
    {
        std::lock_guard lock(mutex_);
        file = answers_.NextFile(note);
    }
    // A name the folder does not hold is handed on all the same: the caller
    // finds out, as it would for a file removed while the dialog was open.
    if (file && std::find(filesUtf8.begin(), filesUtf8.end(), *file) == filesUtf8.end())
        note = "not among the " + std::to_string(filesUtf8.size()) + " files listed";
    std::fprintf(stderr, "[file] %s -> %s%s%s\n", titleUtf8.c_str(), file ? ("\"" + *file + "\"").c_str() : "cancel",
                 note.empty() ? "" : " (", note.empty() ? "" : (note + ")").c_str());
    return file;
}

std::optional<std::string> HeadlessPort::EnterText(const std::string& titleUtf8, const std::string& labelUtf8,
                                                   const std::string& textUtf8, size_t maxCharacters,
                                                   const std::function<void()>&) {
    std::string note;
    std::optional<std::string> text;
    {
        std::lock_guard lock(mutex_);
        text = answers_.NextText(textUtf8, note);
    }
    // The returned text, scripted or kept, goes through FirstUtf8Characters with the entry's limit
    // before it is logged and returned.
    if (text) *text = FirstUtf8Characters(*text, maxCharacters);
    std::fprintf(stderr, "[text] %s: %s -> %s%s%s\n", titleUtf8.c_str(), labelUtf8.c_str(),
                 text ? ("\"" + *text + "\"").c_str() : "cancel", note.empty() ? "" : " (",
                 note.empty() ? "" : (note + ")").c_str());
    return text;
}

}  // namespace qm
