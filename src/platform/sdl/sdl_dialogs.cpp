/*
 * Draws the file-list and text-entry dialogs, each in an SDL window of its own. DialogWindow owns
 * the window and renderer and a cache of text textures built from bitmaps supplied by the caller's
 * text renderer. RunDialog polls events, hands those of the dialog's window to a step function
 * backed by a model, repaints, and calls `serve` so that sent requests keep being answered; events
 * of other windows are dropped while it runs. Each entry point lays out its rectangles, builds the
 * window, and maps keys and clicks onto its model until the model or a button accepts or cancels.
 */
#include "platform/sdl/sdl_dialogs.h"

#include <SDL.h>

#include <cstdio>
#include <map>

#include "platform/dialog_models.h"

namespace qm {
namespace {

// Every dialog has this width; the height comes from each layout.
constexpr int kWidth = 420;
constexpr int kMargin = 12;
constexpr int kRowHeight = 20;
constexpr int kListRows = 12;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 26;

struct Colour {
    Uint8 r, g, b;
};
constexpr Colour kFace{236, 233, 226};
constexpr Colour kInk{0, 0, 0};
constexpr Colour kPaper{255, 255, 255};
constexpr Colour kHighlight{49, 106, 197};
constexpr Colour kBorder{128, 128, 128};

// The dialog's window and renderer, with the textures of the texts drawn
// so far.
class DialogWindow {
public:
    // Construction does not fail outright: Open() tells whether a renderer exists. `text_` is held
    // by reference, so the text renderer must outlive this window.
    DialogWindow(const std::string& title, int height, const DialogTextRenderer& text) : text_(text) {
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, height,
                                   SDL_WINDOW_SHOWN);
        if (!window_) return;
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        // When the default renderer cannot be created, a software renderer is tried.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_) SDL_RaiseWindow(window_);
    }
    ~DialogWindow() {
        // Textures go first, then the renderer that created them, then the window.
        for (auto& [text, texture] : textures_) SDL_DestroyTexture(texture);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    // Drawing calls use the renderer without checking it, so a dialog runs only after Open() is
    // true.
    bool Open() const { return renderer_ != nullptr; }
    Uint32 Id() const { return SDL_GetWindowID(window_); }

    void Fill(const SDL_Rect& area, Colour colour) {
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, 255);
        SDL_RenderFillRect(renderer_, &area);
    }
    void Frame(const SDL_Rect& area, Colour colour) {
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, 255);
        SDL_RenderDrawRect(renderer_, &area);
    }
    // The text with its top-left corner at (x, y); returns its width.
    int Text(int x, int y, const std::string& utf8, Colour colour) {
        SDL_Texture* texture = TextureOf(utf8);
        if (!texture) return 0;
        int width = 0, height = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
        // The cached texture is white where there is ink and transparent elsewhere, so the colour
        // mod tints the ink and one texture serves every colour.
        SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
        const SDL_Rect to{x, y, width, height};
        SDL_RenderCopy(renderer_, texture, nullptr, &to);
        return width;
    }
    void Button(const SDL_Rect& area, const std::string& label) {
        Fill(area, kPaper);
        Frame(area, kBorder);
        SDL_Texture* texture = TextureOf(label);
        int width = 0, height = 0;
        if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
        // The label is centred: a 40-pixel label on a 96-pixel button starts (96 - 40) / 2 = 28
        // pixels in. An empty label measures 0 and draws nothing.
        Text(area.x + (area.w - width) / 2, area.y + (area.h - height) / 2, label, kInk);
    }
    void Begin() {
        SDL_SetRenderDrawColor(renderer_, kFace.r, kFace.g, kFace.b, 255);
        SDL_RenderClear(renderer_);
    }
    void Show() { SDL_RenderPresent(renderer_); }

private:
    SDL_Texture* TextureOf(const std::string& utf8) {
        // Empty text, or no text renderer, draws nothing.
        if (utf8.empty() || !text_) return nullptr;
        auto found = textures_.find(utf8);
        if (found != textures_.end()) return found->second;
        const TextBitmap bitmap = text_(utf8);
        SDL_Texture* texture = nullptr;
        if (bitmap.width > 0 && bitmap.height > 0) {
            texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bitmap.width,
                                        bitmap.height);
            if (texture) {
                std::vector<Uint32> pixels(bitmap.ink.size());
                // Each ink flag becomes an opaque white or a fully transparent ARGB pixel; the
                // pitch is 4 bytes per pixel.
                for (size_t at = 0; at < pixels.size(); ++at) pixels[at] = bitmap.ink[at] ? 0xFFFFFFFFu : 0u;
                SDL_UpdateTexture(texture, nullptr, pixels.data(), bitmap.width * 4);
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            }
        }
        // A text that cannot be drawn is cached as null as well, so its bitmap is not asked for
        // again on every frame.
        textures_[utf8] = texture;
        return texture;
    }

    const DialogTextRenderer& text_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<std::string, SDL_Texture*> textures_;
};

bool Inside(const SDL_Rect& area, int x, int y) {
    const SDL_Point point{x, y};
    // SDL_PointInRect counts a point on the right or bottom edge as outside.
    return SDL_PointInRect(&point, &area);
}

// Keys without a mapping give an event with no key, which both steps pass over.
std::optional<DialogKey> KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP: return DialogKey::kUp;
        case SDLK_DOWN: return DialogKey::kDown;
        case SDLK_PAGEUP: return DialogKey::kPageUp;
        case SDLK_PAGEDOWN: return DialogKey::kPageDown;
        case SDLK_HOME: return DialogKey::kHome;
        case SDLK_END: return DialogKey::kEnd;
        case SDLK_BACKSPACE: return DialogKey::kBackspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return DialogKey::kAccept;
        case SDLK_ESCAPE: return DialogKey::kCancel;
        default: return std::nullopt;
    }
}

// What happened to the dialog's window in one event.
struct DialogEvent {
    std::optional<DialogKey> key;
    std::string typed;
    bool click = false;
    int x = 0, y = 0;
};

// Takes the waiting events; those of other windows (the game's) are
// dropped while the dialog is open. False once the dialog was closed.
bool TakeEvents(Uint32 dialog, std::vector<DialogEvent>& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_WINDOWEVENT:
                // Closing the dialog ends it at once as a cancel; events gathered earlier in the
                // same pass are never stepped.
                if (event.window.windowID == dialog && event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
                break;
            case SDL_KEYDOWN:
                // A printable key arrives both as a key down, usually with no mapping, and as text
                // input, which carries the character.
                if (event.key.windowID == dialog) events.push_back({KeyOf(event.key.keysym.sym), "", false, 0, 0});
                break;
            case SDL_TEXTINPUT:
                if (event.text.windowID == dialog) events.push_back({std::nullopt, event.text.text, false, 0, 0});
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.windowID == dialog && event.button.button == SDL_BUTTON_LEFT)
                    events.push_back({std::nullopt, "", true, event.button.x, event.button.y});
                break;
            default: break;
        }
    }
    return true;
}

// Runs the dialog until `step` decides; `draw` paints a frame.
template <class Step, class Draw>
DialogOutcome RunDialog(DialogWindow& window, const std::function<void()>& serve, Step&& step, Draw&& draw) {
    // Each pass gathers the events, steps them in order until one decides, repaints, serves
    // requests and sleeps 10 ms, so there are at most about 100 passes a second.
    for (;;) {
        std::vector<DialogEvent> events;
        if (!TakeEvents(window.Id(), events)) return DialogOutcome::kCancelled;
        for (const DialogEvent& event : events) {
            const DialogOutcome outcome = step(event);
            if (outcome != DialogOutcome::kOpen) return outcome;
        }
        window.Begin();
        draw();
        window.Show();
        serve();
        SDL_Delay(10);
    }
}

}  // namespace

std::optional<std::string> RunFileDialog(const std::string& titleUtf8, const std::vector<std::string>& filesUtf8,
                                         const DialogTextRenderer& text, const std::function<void()>& serve) {
    // With these constants the list is at y 12 and 12 x 20 + 2 = 242 tall (the 2 is its border),
    // the buttons sit at y 266, the window is 266 + 26 + 12 = 304 tall, and OK and Cancel start at
    // x 204 and 312.
    const int listHeight = kListRows * kRowHeight;
    const SDL_Rect list{kMargin, kMargin, kWidth - 2 * kMargin, listHeight + 2};
    const int buttonsY = list.y + list.h + kMargin;
    const SDL_Rect open{kWidth - 2 * (kButtonWidth + kMargin), buttonsY, kButtonWidth, kButtonHeight};
    const SDL_Rect cancel{kWidth - kButtonWidth - kMargin, buttonsY, kButtonWidth, kButtonHeight};
    DialogWindow window(titleUtf8, buttonsY + kButtonHeight + kMargin, text);
    if (!window.Open()) {
        std::fprintf(stderr, "%s: the dialog cannot be shown (%s)\n", titleUtf8.c_str(), SDL_GetError());
        return std::nullopt;
    }
    FileListModel model(filesUtf8, kListRows);
    auto step = [&](const DialogEvent& event) {
        if (event.key) return model.Key(*event.key);
        if (!event.click) return DialogOutcome::kOpen;
        // The OK button goes through the model's accept key, so a click and Return accept by the
        // same rule.
        if (Inside(open, event.x, event.y)) return model.Key(DialogKey::kAccept);
        if (Inside(cancel, event.x, event.y)) return DialogOutcome::kCancelled;
        // The visible row under the click, after the list's top and its 1-pixel border: y 58 gives
        // (58 - 12 - 1) / 20 = 2.
        if (Inside(list, event.x, event.y)) return model.Click((event.y - list.y - 1) / kRowHeight);
        return DialogOutcome::kOpen;
    };
    auto draw = [&] {
        window.Fill(list, kPaper);
        window.Frame(list, kBorder);
        for (int row = 0; row < kListRows; ++row) {
            const int index = model.Top() + row;
            // Drawing stops early when fewer files than rows remain below the top.
            if (index >= static_cast<int>(model.Files().size())) break;
            const int y = list.y + 1 + row * kRowHeight;
            const bool selected = index == model.Selected();
            if (selected) window.Fill({list.x + 1, y, list.w - 2, kRowHeight}, kHighlight);
            window.Text(list.x + 6, y + 2, model.Files()[static_cast<size_t>(index)], selected ? kPaper : kInk);
        }
        window.Button(open, "OK");
        window.Button(cancel, "Cancel");
    };
    if (RunDialog(window, serve, step, draw) != DialogOutcome::kAccepted) return std::nullopt;
    // The model's selected index is read only once the model has accepted.
    return model.Files()[static_cast<size_t>(model.Selected())];
}

std::optional<std::string> RunTextDialog(const std::string& titleUtf8, const std::string& labelUtf8,
                                         const std::string& textUtf8, size_t maxCharacters,
                                         const DialogTextRenderer& text, const std::function<void()>& serve) {
    // The field sits below the label row: y 12 + 20 + 6 = 38 and 26 tall, so the buttons are at y
    // 76 and the window is 114 tall.
    const SDL_Rect field{kMargin, kMargin + kRowHeight + 6, kWidth - 2 * kMargin, kRowHeight + 6};
    const int buttonsY = field.y + field.h + kMargin;
    const SDL_Rect ok{kWidth - 2 * (kButtonWidth + kMargin), buttonsY, kButtonWidth, kButtonHeight};
    const SDL_Rect cancel{kWidth - kButtonWidth - kMargin, buttonsY, kButtonWidth, kButtonHeight};
    DialogWindow window(titleUtf8, buttonsY + kButtonHeight + kMargin, text);
    if (!window.Open()) {
        std::fprintf(stderr, "%s: the dialog cannot be shown (%s)\n", titleUtf8.c_str(), SDL_GetError());
        return std::nullopt;
    }
    TextEntryModel model(textUtf8, maxCharacters);
    // SDL sends text input events only while text input is on; it is turned off after the loop
    // whatever the outcome.
    SDL_StartTextInput();
    auto step = [&](const DialogEvent& event) {
        if (event.key) return model.Key(*event.key);
        // Typed text never decides anything: a text event has no click, so it ends in kOpen.
        if (!event.typed.empty()) model.Type(event.typed);
        if (event.click && Inside(ok, event.x, event.y)) return DialogOutcome::kAccepted;
        if (event.click && Inside(cancel, event.x, event.y)) return DialogOutcome::kCancelled;
        return DialogOutcome::kOpen;
    };
    int blink = 0;
    auto draw = [&] {
        window.Text(kMargin, kMargin, labelUtf8, kInk);
        window.Fill(field, kPaper);
        window.Frame(field, kBorder);
        const int x = field.x + 4, y = field.y + 4;
        int width = 0;
        // The selected text is drawn once to measure it, covered with the highlight, then drawn
        // again in paper colour on top.
        if (model.AllSelected() && !model.Text().empty()) {
            width = window.Text(x, y, model.Text(), kInk);
            window.Fill({x - 1, y - 1, width + 2, kRowHeight}, kHighlight);
            window.Text(x, y, model.Text(), kPaper);
        } else {
            width = window.Text(x, y, model.Text(), kInk);
        }
        // `blink` counts frames: 1 to 39 give 0 and show the caret, 40 to 79 give 1 and hide it,
        // so the caret changes every 40 frames, after the text's width plus a pixel.
        if (++blink / 40 % 2 == 0) window.Fill({x + width + 1, y, 1, kRowHeight - 2}, kInk);
        window.Button(ok, "OK");
        window.Button(cancel, "Cancel");
    };
    const DialogOutcome outcome = RunDialog(window, serve, step, draw);
    SDL_StopTextInput();
    if (outcome != DialogOutcome::kAccepted) return std::nullopt;
    // The accepted text is whatever the model holds.
    return model.Text();
}

}  // namespace qm
