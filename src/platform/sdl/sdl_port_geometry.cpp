// Window and desktop geometry, in desktop pixels. SDL places windows by their
// client area, so the outer frame is the client area grown by the borders the
// window manager reports (none without one).
#include <cstdio>

#include "platform/sdl/sdl_port_impl.h"

namespace qm {

int SdlPort::Impl::DisplayIndex() const {
    const int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
    return index < 0 ? 0 : index;
}

bool SdlPort::Impl::IsFullscreen() const {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

Rect SdlPort::Impl::WorkArea() const {
    SDL_Rect usable{};
    if (!videoStarted || SDL_GetDisplayUsableBounds(DisplayIndex(), &usable) != 0) return {};
    return {usable.x, usable.y, usable.w, usable.h};
}

void SdlPort::Impl::SetFullscreen(bool fullscreen) {
    if (!window || fullscreen == IsFullscreen()) return;
    if (fullscreen) windowedClient = ClientArea();
    // Desktop full screen keeps the desktop's mode; the picture is scaled
    // with black bars instead of the display switching resolution.
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        std::fprintf(stderr, "SDL: cannot switch full screen: %s\n", SDL_GetError());
    // Without a window manager SDL shrinks the window back but goes on
    // reporting (and drawing for) the full-screen size; setting the size
    // again puts its notion right.
    if (!fullscreen) SetClientArea(windowedClient);
    redrawNeeded = true;
}

Rect SdlPort::Impl::ClientArea() const {
    Rect client;
    if (!window) return client;
    SDL_GetWindowPosition(window, &client.x, &client.y);
    SDL_GetWindowSize(window, &client.width, &client.height);
    return client;
}

void SdlPort::Impl::SetClientArea(const Rect& client) {
    if (!window) return;
    if (IsFullscreen()) {
        windowedClient = client;  // taken up when the window leaves full screen
        return;
    }
    SDL_SetWindowSize(window, client.width, client.height);
    SDL_SetWindowPosition(window, client.x, client.y);
}

Rect SdlPort::ClientArea() const { return impl_->ClientArea(); }

Rect SdlPort::WindowFrame() const {
    Rect frame = ClientArea();
    int top = 0, left = 0, bottom = 0, right = 0;
    if (impl_->window && SDL_GetWindowBordersSize(impl_->window, &top, &left, &bottom, &right) == 0) {
        frame.x -= left;
        frame.y -= top;
        frame.width += left + right;
        frame.height += top + bottom;
    }
    return frame;
}

Rect SdlPort::WorkArea() const { return impl_->WorkArea(); }

void SdlPort::SetClientArea(const Rect& client) { impl_->SetClientArea(client); }

void SdlPort::SetFullscreen(bool fullscreen) { impl_->SetFullscreen(fullscreen); }

void SdlPort::Maximise() {
    if (impl_->window) SDL_MaximizeWindow(impl_->window);
}

void SdlPort::Minimise() {
    if (impl_->window) SDL_MinimizeWindow(impl_->window);
}

void SdlPort::SetSmoothScaling(bool smooth) { impl_->screen.SetSmooth(smooth); }

void SdlPort::SetSizingBorder(bool sizable) {
    if (impl_->window) SDL_SetWindowResizable(impl_->window, sizable ? SDL_TRUE : SDL_FALSE);
}

bool SdlPort::IsMinimised() const {
    return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MINIMIZED) != 0;
}

bool SdlPort::IsMaximised() const {
    return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MAXIMIZED) != 0;
}

Rect SdlPort::DisplayBounds() const {
    SDL_Rect bounds{};
    if (!impl_->StartVideo() || SDL_GetDisplayBounds(impl_->DisplayIndex(), &bounds) != 0) return {};
    return {bounds.x, bounds.y, bounds.w, bounds.h};
}

std::string SdlPort::DisplayDescription() const {
    if (!impl_->StartVideo()) return "SDL video unavailable";
    std::string description = std::string("SDL video driver ") + SDL_GetCurrentVideoDriver();
    if (impl_->window) description += ", renderer " + impl_->screen.RendererName();
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(impl_->DisplayIndex(), &mode) == 0)
        description += ", " + std::to_string(SDL_BITSPERPIXEL(mode.format)) + "-bit desktop";
    return description;
}

int SdlPort::DesktopBitsPerPixel() const {
    SDL_DisplayMode mode{};
    if (!impl_->StartVideo() || SDL_GetDesktopDisplayMode(impl_->DisplayIndex(), &mode) != 0) return 32;
    return static_cast<int>(SDL_BITSPERPIXEL(mode.format));
}

}  // namespace qm
