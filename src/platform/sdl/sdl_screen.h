// The game picture in the window: a 640 x 480 texture stretched over the
// client area with nearest-neighbour scaling, letterboxed when the client area
// is not 4:3 (full screen). Internal to the SDL port; window thread only.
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

    // Uploads `newFrame` when given, then draws the texture.
    void Show(const FrameImage* newFrame);
    std::string RendererName() const;

private:
    bool TryOpen(SDL_Window* window, Uint32 rendererFlags);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace qm
