#include "platform/sdl/sdl_port.h"

#include <cstdio>

#include "platform/sdl/sdl_dialogs.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_port_impl.h"

namespace qm {

namespace {

void SetHints() {
    // Interrupt and terminate signals end the process as they end any other;
    // SDL would turn them into quit events, which the game answers with its
    // close question.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The game reads joysticks whether or not it has focus, as the joystick
    // query did; without this SDL drops joystick events of unfocused windows,
    // and a server without a window manager never reports focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
}

void StartJoysticks() {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        std::fprintf(stderr, "SDL: joysticks unavailable: %s\n", SDL_GetError());
}

}  // namespace

bool SdlPort::Impl::StartVideo() {
    if (!videoStarted) {
        SetHints();
        videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    return videoStarted;
}

void SdlPort::Impl::StopSdl() {
    joysticks.CloseAll();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
    QuitSdlWhenUnused();
    videoStarted = false;
}

void SdlPort::Impl::QuitSdlWhenUnused() {
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

SdlPort::SdlPort() : impl_(std::make_unique<Impl>()) {}

SdlPort::~SdlPort() {
    CloseAudio();
    CloseWindow();
}

bool SdlPort::OpenWindow(const Rect& client) {
    Impl& self = *impl_;
    if (self.window) return false;
    if (!self.StartVideo()) {
        std::fprintf(stderr, "SDL: no display: %s\n", SDL_GetError());
        self.StopSdl();
        return false;
    }
    StartJoysticks();

    const bool sized = client.width > 0 && client.height > 0;
    self.window = SDL_CreateWindow(self.title.c_str(), client.x, client.y,
                                   sized ? client.width : FrameImage::kWidth,
                                   sized ? client.height : FrameImage::kHeight, SDL_WINDOW_SHOWN);
    if (!self.window || !self.screen.Open(self.window)) {
        std::fprintf(stderr, "SDL: cannot open the game window: %s\n", SDL_GetError());
        CloseWindow();
        return false;
    }
    // Keys are read as keys; an input method must not swallow them.
    SDL_StopTextInput();
    self.focusEverReported = false;
    self.reportedActive.reset();
    return true;
}

void SdlPort::CloseWindow() {
    Impl& self = *impl_;
    self.screen.Close();
    if (self.window) SDL_DestroyWindow(self.window);
    self.window = nullptr;
    if (self.videoStarted) self.StopSdl();
    self.input.Publish(KeyStates{}, JoystickStates{});
}

void SdlPort::SetTitle(const std::string& utf8) {
    impl_->title = utf8;
    if (impl_->window) SDL_SetWindowTitle(impl_->window, utf8.c_str());
}

bool SdlPort::KeyDown(uint8_t virtualKey) const { return impl_->input.KeyDown(virtualKey); }

bool SdlPort::ReadJoystick(int id, JoyInfo& out) const { return impl_->input.ReadJoystick(id, out); }

void SdlPort::Present(const FrameImage& frame) { impl_->frames.Put(frame); }

FrameImage SdlPort::LastFrame() const { return impl_->frames.Latest(); }

namespace {
// Keys typed while a box was open were meant for the box (Return, Escape);
// the game must not see them as presses of its own.
void DropKeysTypedIntoBox(SDL_Window* window) {
    if (!window) return;
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
}
}  // namespace

BoxAnswer SdlPort::ShowBox(const std::string& textUtf8, const std::string& captionUtf8,
                           BoxButtons buttons, const std::function<void()>& serve) {
    const BoxAnswer answer = ShowSdlMessageBox(textUtf8, captionUtf8, buttons, serve);
    DropKeysTypedIntoBox(impl_->window);
    return answer;
}

int SdlPort::ShowChoice(const std::string& titleUtf8, const std::string& textUtf8,
                        const std::vector<std::string>& choicesUtf8, const std::string& checkBoxUtf8,
                        bool& checked, const std::function<void()>& serve) {
    const int last = static_cast<int>(choicesUtf8.size()) - 1;
    bool shown = false;
    const int choice = ShowSdlButtonBox(textUtf8, titleUtf8, choicesUtf8, 0, last, serve, shown);
    if (!shown) std::fprintf(stderr, "%s\n%s\n(no choice could be offered)\n", titleUtf8.c_str(), textUtf8.c_str());
    if (choice >= 0 && choice < last && !checkBoxUtf8.empty()) {
        // The question's default keeps the box as it was.
        const int answer = ShowSdlButtonBox(checkBoxUtf8, titleUtf8, {"Yes", "No"}, checked ? 0 : 1, 1, serve, shown);
        if (answer >= 0) checked = answer == 0;
    }
    DropKeysTypedIntoBox(impl_->window);
    return choice;
}

std::optional<std::string> SdlPort::ChooseFile(const std::string& titleUtf8, const std::vector<std::string>& filesUtf8,
                                               const std::function<void()>& serve) {
    if (!impl_->StartVideo()) return std::nullopt;
    std::optional<std::string> file = RunFileDialog(titleUtf8, filesUtf8, impl_->dialogText, serve);
    DropKeysTypedIntoBox(impl_->window);
    return file;
}

std::optional<std::string> SdlPort::EnterText(const std::string& titleUtf8, const std::string& labelUtf8,
                                              const std::string& textUtf8, size_t maxCharacters,
                                              const std::function<void()>& serve) {
    if (!impl_->StartVideo()) return std::nullopt;
    std::optional<std::string> text =
        RunTextDialog(titleUtf8, labelUtf8, textUtf8, maxCharacters, impl_->dialogText, serve);
    DropKeysTypedIntoBox(impl_->window);
    return text;
}

void SdlPort::SetDialogText(DialogTextRenderer renderer) { impl_->dialogText = std::move(renderer); }

}  // namespace qm
