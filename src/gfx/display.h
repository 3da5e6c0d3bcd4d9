// The display: the back buffer every frame is drawn into and its
// presentation through the port. The drawing back ends grow here; for now
// the back buffer is a 32-bit picture of the finished frame.
#pragma once

#include <array>
#include <cstdint>

#include "platform/frame_pacing.h"
#include "platform/frame_image.h"

namespace qm {

enum class BackEnd { DirectDraw, Direct3D };

class Display {
public:
    BackEnd backEnd = BackEnd::DirectDraw;
    bool windowed = true;
    bool verticalSync = false;

    FrameImage backBuffer;
    // Palette numbers of the project's colour settings; all black until the
    // project palette is loaded.
    std::array<uint32_t, 256> palette{};

    // Fade progress angles, kept between calls.
    int fadeOutAngle = 90;
    int fadeInAngle = 0;

    // Brings lost surfaces back; false when they cannot be restored.
    bool Restore() { return true; }
    // Shows the back buffer; with the Direct3D back end and no vertical
    // sync the present itself is paced.
    bool Present(int frameRate);

    void Clear(int paletteNumber);
    void FillRgb(int x, int y, int width, int height, uint32_t rgb);

private:
    PresentGroupPacer presentPacer_;
};

Display& TheDisplay();

}  // namespace qm
