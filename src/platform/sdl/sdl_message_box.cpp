#include "platform/sdl/sdl_message_box.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace qm {
namespace {

enum ButtonId { kOk, kYes, kNo };

BoxAnswer AnswerFor(int buttonId, BoxButtons buttons) {
    if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
    return buttonId == kYes ? BoxAnswer::Yes : BoxAnswer::No;
}

// -1 when SDL could not show the box; closing it without a button also gives
// -1, which counts as No for a question as Escape would.
int RunBox(const std::string& text, const std::string& caption, BoxButtons buttons, bool& shown) {
    const SDL_MessageBoxButtonData okButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kOk, "OK"},
    };
    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "No"},
    };
    const bool question = buttons == BoxButtons::YesNo;

    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = nullptr;  // SDL's X11 box talks to the server on a connection of its own
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = question ? 2 : 1;
    box.buttons = question ? yesNoButtons : okButtons;

    int buttonId = -1;
    shown = SDL_ShowMessageBox(&box, &buttonId) == 0;
    return buttonId;
}

}  // namespace

BoxAnswer ShowSdlMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                            BoxButtons buttons, const std::function<void()>& serve) {
    std::atomic<bool> answered = false;
    bool shown = false;
    int buttonId = -1;
    // Until the box thread is joined it alone uses SDL: the box resets SDL's
    // keyboard and mouse state, so this thread only serves and sleeps.
    std::thread box([&] {
        buttonId = RunBox(textUtf8, captionUtf8, buttons, shown);
        // SDL frees per-thread data (its error text) only for threads it
        // started itself.
        SDL_TLSCleanup();
        answered = true;
    });
    while (!answered) {
        serve();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    box.join();

    if (!shown) {
        std::fprintf(stderr, "%s\n%s\n", captionUtf8.c_str(), textUtf8.c_str());
        return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::No;
    }
    return AnswerFor(buttonId, buttons);
}

}  // namespace qm
