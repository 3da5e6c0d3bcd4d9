/*
 * Runs the game picture through one SDL renderer and one streaming texture the size of a
 * FrameImage. Open tries an accelerated renderer first, then the software one. Each attempt either
 * builds the renderer, the texture and the logical size in full, or releases what it made. Show
 * optionally uploads a new frame, then clears and presents. The smooth flag is stored apart from
 * the renderer, so it holds across Close and Open and is applied on each open and each change.
 */
#include "platform/sdl/sdl_screen.h"

namespace qm {

bool SdlScreen::Open(SDL_Window* window) {
    // Releases any earlier renderer and texture so that a reopen does not leak them.
    Close();
    return TryOpen(window, SDL_RENDERER_ACCELERATED) || TryOpen(window, SDL_RENDERER_SOFTWARE);
}

bool SdlScreen::TryOpen(SDL_Window* window, Uint32 rendererFlags) {
    // No vsync: the window thread pumps every millisecond and the game paces
    // itself, so presenting must not block.
    renderer_ = SDL_CreateRenderer(window, -1, rendererFlags);
    if (renderer_) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     FrameImage::kWidth, FrameImage::kHeight);
    }
    // With a logical size, SDL keeps the picture's aspect ratio and centres it; the scaling set
    // next decides whether the factor is whole.
    if (texture_ && SDL_RenderSetLogicalSize(renderer_, FrameImage::kWidth, FrameImage::kHeight) == 0) {
        ApplyScaling();
        const FrameImage black;  // a new texture's content is undefined
        Show(&black);
        return true;
    }
    // Reached when the texture or the logical size fails, so both pointers are null again before
    // the software attempt.
    Close();
    return false;
}

void SdlScreen::SetSmooth(bool smooth) {
    smooth_ = smooth;
    if (renderer_) ApplyScaling();
}

void SdlScreen::ApplyScaling() {
    SDL_SetTextureScaleMode(texture_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // Integer scaling uses the largest whole factor on both axes, e.g. a 1366 x 768 client fits
    // 480 rows only once (768 / 480 = 1.6), so the picture is drawn at 1x with black around it.
    SDL_RenderSetIntegerScale(renderer_, smooth_ ? SDL_FALSE : SDL_TRUE);
}

void SdlScreen::Close() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
}

void SdlScreen::Show(const FrameImage* newFrame) {
    if (!renderer_) return;
    // SDL's RGB888 is a 32-bit 0x00RRGGBB word, the frame's own layout.
    if (newFrame) {
        // The pitch is one row of 32-bit pixels.
        SDL_UpdateTexture(texture_, nullptr, newFrame->pixels.data(),
                          FrameImage::kWidth * static_cast<int>(sizeof(uint32_t)));
    }
    // The clear covers the whole target, painting the bars outside the logical area.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

std::string SdlScreen::RendererName() const {
    SDL_RendererInfo info{};
    // Gives "none" while no screen is open.
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
    return info.name;
}

}  // namespace qm
