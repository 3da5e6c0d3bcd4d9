/*
 * Turns the start-up request into one display mode. The back end and window setting fix whether
 * the game is windowed and whether it uses vertical sync. A depth of 0 is filled from the desktop
 * or from the project's full-screen choice. The result is then checked against the depths that the
 * back end can show.
 */
#include "app/display_decision.h"

#include "platform/text_encoding.h"

namespace qm {

namespace {

int32_t FullScreenDepth(const DisplayRequest& request) {
    if (request.direct3D) return request.fullScreenDepthD3D == 1 ? 16 : 32;
    switch (request.fullScreenDepthDD) {
    case 1: return 16;
    case 2: return request.colorKeyMode == 0 ? 8 : 32;  // a colour key needs a direct-colour display
    default: return 32;
    }
}

// 8 bits passes only as a DirectDraw palette without a colour key. A window must also match the
// desktop and cannot be 8 bits. For example, 16 bits windowed on a 32-bit desktop is refused.
bool DepthAllowed(int32_t bpp, bool windowed, const DisplayRequest& request) {
    const bool palette8 = bpp == 8 && !request.direct3D && request.colorKeyMode == 0;
    if (bpp != 16 && bpp != 32 && !palette8) return false;
    return !windowed || (bpp == request.desktopDepth && bpp != 8);
}

}  // namespace

DisplayDecision DecideDisplay(const DisplayRequest& request) {
    DisplayMode mode;
    int32_t vSync = request.vSync;
    if (request.direct3D) {
        mode.windowed = request.windowMode != 0;
        // A vSync of 2 or more leaves the choice open: Direct3D turns it on, and windowed
        // DirectDraw never syncs.
        if (vSync >= 2) vSync = 1;
    } else if (request.windowMode != 0) {
        mode.windowed = true;
        vSync = 0;
    } else {
        mode.windowed = false;
        if (vSync >= 2) vSync = request.systemAtLeast6 ? 0 : 1;
    }
    mode.verticalSync = vSync != 0;

    if (request.bpp != 0)
        mode.bpp = request.bpp;
    else
        mode.bpp = mode.windowed ? request.desktopDepth : FullScreenDepth(request);

    if (!DepthAllowed(mode.bpp, mode.windowed, request)) {
        // The first text is for a window whose depth is valid in itself but differs from the
        // desktop's.
        const bool windowColours = mode.windowed && (mode.bpp == 16 || mode.bpp == 32);
        return {std::nullopt,
                Utf8ToCp932(windowColours ? "画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を"
                                            "合わせて下さい！"
                                          : "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！")};
    }
    mode.sizingBorder = request.direct3D && request.windowMode == 2;
    return {mode, {}};
}

int CountedDesktopDepth(int bitsPerPixel) { return bitsPerPixel == 24 ? 32 : bitsPerPixel; }

}  // namespace qm
