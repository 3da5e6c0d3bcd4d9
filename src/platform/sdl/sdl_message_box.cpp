#include "platform/sdl/sdl_message_box.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace qm {
namespace {

// -1 when SDL could not show the box or it was closed without a button.
int RunBox(const std::string& text, const std::string& caption, const std::vector<std::string>& labels,
           int returnKey, int escapeKey, bool& shown) {
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (size_t index = 0; index < labels.size(); ++index) {
        const int id = static_cast<int>(index);
        Uint32 flags = 0;
        if (id == returnKey) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (id == escapeKey) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back({flags, id, labels[index].c_str()});
    }

    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = nullptr;  // SDL's X11 box talks to the server on a connection of its own
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = static_cast<int>(buttons.size());
    box.buttons = buttons.data();

    int buttonId = -1;
    shown = SDL_ShowMessageBox(&box, &buttonId) == 0;
    return shown ? buttonId : -1;
}

}  // namespace

int ShowSdlButtonBox(const std::string& textUtf8, const std::string& captionUtf8,
                     const std::vector<std::string>& buttonsUtf8, int returnKey, int escapeKey,
                     const std::function<void()>& serve, bool& shown) {
    std::atomic<bool> answered = false;
    shown = false;
    int buttonId = -1;
    // Until the box thread is joined it alone uses SDL: the box resets SDL's
    // keyboard and mouse state, so this thread only serves and sleeps.
    std::thread box([&] {
        buttonId = RunBox(textUtf8, captionUtf8, buttonsUtf8, returnKey, escapeKey, shown);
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
    return buttonId;
}

BoxAnswer ShowSdlMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                            BoxButtons buttons, const std::function<void()>& serve) {
    const bool question = buttons == BoxButtons::YesNo;
    bool shown = false;
    // Closing a question without a button counts as No, as Escape would.
    const int buttonId = question ? ShowSdlButtonBox(textUtf8, captionUtf8, {"Yes", "No"}, 0, 1, serve, shown)
                                  : ShowSdlButtonBox(textUtf8, captionUtf8, {"OK"}, 0, 0, serve, shown);
    if (!shown) {
        std::fprintf(stderr, "%s\n%s\n", captionUtf8.c_str(), textUtf8.c_str());
        return question ? BoxAnswer::No : BoxAnswer::Ok;
    }
    if (!question) return BoxAnswer::Ok;
    return buttonId == 0 ? BoxAnswer::Yes : BoxAnswer::No;
}

}  // namespace qm
