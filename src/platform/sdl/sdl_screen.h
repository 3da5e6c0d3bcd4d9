// The game picture in the window: a 640 x 480 texture scaled by the largest
// whole multiple that fits the client area, with sharp pixels, and centred
// on black; or, when smooth scaling is asked for, stretched with filtering
// as far as the 4:3 picture fits. Internal to the SDL port; window thread
// only.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/frame_image.h"

namespace qm {

class SdlScreen {
public:
    SdlScreen() = default;
    ~SdlScreen() { Close(); }
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    // A hardware renderer when there is one, else SDL's software renderer
    // (X servers without a GPU).
    bool Open(SDL_Window* window);
    void Close();

    // Takes effect at once and is kept for a screen opened later.
    void SetSmooth(bool smooth);

    // Uploads `newFrame` when given, then draws the texture.
    void Show(const FrameImage* newFrame);
    std::string RendererName() const;

private:
    bool TryOpen(SDL_Window* window, Uint32 rendererFlags);
    void ApplyScaling();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool smooth_ = false;
};

}  // namespace qm
