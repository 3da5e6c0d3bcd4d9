/*
 * Runs DecideDisplay over a table of requests, checking either the chosen mode (windowed, depth,
 * vertical sync) or the exact refusal text, then the sizing border and how a desktop depth is
 * counted.
 */
#include "app/display_decision.h"

#include <gtest/gtest.h>

#include "platform/text_encoding.h"

namespace qm {
namespace {

// Converted to CP932 because decision.error is compared in that encoding; a window whose depth
// disagrees with the desktop gets the first text, other bad modes the second.
const std::string kWindowColours =
    Utf8ToCp932("画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！");
const std::string kBadMode = Utf8ToCp932("画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！");

// Names for the request's first field, which picks Direct3D or DirectDraw.
constexpr bool D3D = true, DD = false;

// Reading the table: windowMode 0 is full screen; vSync 0 is off, 1 on, and with 2 a DirectDraw
// full screen syncs only when the system flag is false. A nonzero bpp overrides the project's
// depth: {DD, 0, 16, 0, 32, 0, 2, 0} would take 8 from depthDD 2 but gives 16. For full screen,
// depth setting 0 means 32 and 1 means 16; depthDD 2 means 8, or 32 with a colour key.
TEST(DisplayDecision, Matrix) {
    struct Case {
        const char* what;
        DisplayRequest request;
        // Expected mode, unless `error` is set.
        bool windowed;
        int bpp;
        bool vSync;
        // Null means a mode is expected.
        const std::string* error = nullptr;
    };
    // request: direct3D, windowMode, bpp, vSync, desktop, depthD3D, depthDD, colorKeyMode, system >= 6.0
    const Case cases[] = {
        {"D3D window takes the desktop depth", {D3D, 1, 0, 2, 32, 0, 0, 0, true}, true, 32, true},
        {"D3D window, sync off stays off", {D3D, 2, 0, 0, 16, 0, 0, 0, true}, true, 16, false},
        {"D3D full screen 32", {D3D, 0, 0, 2, 16, 0, 1, 0, true}, false, 32, true},
        {"D3D full screen 16", {D3D, 0, 0, 0, 32, 1, 0, 0, true}, false, 16, false},
        {"D3D full screen: an unknown depth setting is 32", {D3D, 0, 0, 1, 32, 7, 0, 0, true}, false, 32, true},
        {"D3D 8 bits is refused", {D3D, 0, 8, 1, 32, 0, 0, 0, true}, false, 0, false, &kBadMode},
        {"DD window never syncs", {DD, 1, 0, 1, 32, 0, 0, 0, true}, true, 32, false},
        {"DD full screen chooses no sync on newer systems", {DD, 0, 0, 2, 32, 0, 0, 0, true}, false, 32, false},
        {"DD full screen chooses sync on older systems", {DD, 0, 0, 2, 32, 0, 0, 0, false}, false, 32, true},
        {"DD full screen keeps an explicit sync", {DD, 0, 0, 1, 32, 0, 0, 0, true}, false, 32, true},
        {"DD full screen 16", {DD, 0, 0, 0, 32, 0, 1, 0, true}, false, 16, false},
        {"DD full screen 8 without colour key", {DD, 0, 0, 0, 32, 0, 2, 0, true}, false, 8, false},
        {"DD full screen 8 with colour key becomes 32", {DD, 0, 0, 0, 32, 0, 2, 1, true}, false, 32, false},
        {"DD 8 bits set with colour key is refused", {DD, 0, 8, 0, 32, 0, 0, 1, true}, false, 0, false, &kBadMode},
        {"Bpp wins over the project's depth", {DD, 0, 16, 0, 32, 0, 2, 0, true}, false, 16, false},
        {"window 16 on a 32-bit desktop", {D3D, 1, 16, 2, 32, 0, 0, 0, true}, false, 0, false, &kWindowColours},
        {"window 32 on a 16-bit desktop", {DD, 1, 32, 0, 16, 0, 0, 0, true}, false, 0, false, &kWindowColours},
        {"window 8 is refused with the general text", {DD, 1, 8, 0, 8, 0, 0, 0, true}, false, 0, false, &kBadMode},
        {"window on an 8-bit desktop", {DD, 1, 0, 0, 8, 0, 0, 0, true}, false, 0, false, &kBadMode},
        {"Bpp 24 is refused", {D3D, 0, 24, 0, 32, 0, 0, 0, true}, false, 0, false, &kBadMode},
    };
    for (const Case& c : cases) {
        DisplayDecision decision = DecideDisplay(c.request);
        // A refused request must carry no mode and exactly the expected text.
        if (c.error) {
            EXPECT_FALSE(decision.mode) << c.what;
            EXPECT_EQ(decision.error, *c.error) << c.what;
            continue;
        }
        // ASSERT, since the lines below read through the mode; a missing mode prints its error in
        // UTF-8.
        ASSERT_TRUE(decision.mode) << c.what << ": " << Cp932ToUtf8(decision.error);
        EXPECT_EQ(decision.mode->windowed, c.windowed) << c.what;
        EXPECT_EQ(decision.mode->bpp, c.bpp) << c.what;
        EXPECT_EQ(decision.mode->verticalSync, c.vSync) << c.what;
    }
}

// Only windowMode 2 under Direct3D gets the border; the same mode under DirectDraw and mode 1
// under Direct3D do not.
TEST(DisplayDecision, OnlyARememberedDirect3DWindowGetsASizingBorder) {
    EXPECT_TRUE(DecideDisplay({D3D, 2, 0, 0, 32, 0, 0, 0, true}).mode->sizingBorder);
    EXPECT_FALSE(DecideDisplay({D3D, 1, 0, 0, 32, 0, 0, 0, true}).mode->sizingBorder);
    EXPECT_FALSE(DecideDisplay({DD, 2, 0, 0, 32, 0, 0, 0, true}).mode->sizingBorder);
}

// Since 24 counts as 32, a 32-bit window on a 24-bit desktop matches and is accepted.
TEST(DisplayDecision, A24BitDesktopCountsAs32) {
    EXPECT_EQ(CountedDesktopDepth(24), 32);
    EXPECT_EQ(CountedDesktopDepth(16), 16);
    EXPECT_TRUE(DecideDisplay({D3D, 1, 32, 0, CountedDesktopDepth(24), 0, 0, 0, true}).mode);
}

}  // namespace
}  // namespace qm
