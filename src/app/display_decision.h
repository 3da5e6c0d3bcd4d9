// Window or full screen, colour depth and vertical sync, decided once at
// start-up from System.ini, the project's full-screen depths and the
// desktop. A combination the chosen back end cannot show is refused with
// the text the user is shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qm {

struct DisplayRequest {
    bool direct3D = false;  // the back end after the start-up dialog
    int32_t windowMode = 0;
    int32_t bpp = 0;
    int32_t vSync = 0;
    int desktopDepth = 32;  // as counted by CountedDesktopDepth
    int32_t fullScreenDepthD3D = 0;  // 1: 16 bits, else 32
    int32_t fullScreenDepthDD = 0;   // 1: 16 bits, 2: 8 bits, else 32
    int32_t colorKeyMode = 0;
    // Newer systems leave a full-screen DirectDraw display without vertical
    // sync when the settings let it choose.
    bool systemAtLeast6 = true;
};

struct DisplayMode {
    bool windowed = false;
    int32_t bpp = 0;  // 8, 16 or 32
    bool verticalSync = false;
    bool sizingBorder = false;  // a remembered window that the user may size
};

struct DisplayDecision {
    std::optional<DisplayMode> mode;
    std::string error;  // CP932; set when `mode` is empty
};

DisplayDecision DecideDisplay(const DisplayRequest& request);

// The desktop's depth as the decision counts it: a 24-bit-per-pixel visual
// holds the same colours as a 32-bit one, and windows on it are 32-bit.
int CountedDesktopDepth(int bitsPerPixel);

}  // namespace qm
