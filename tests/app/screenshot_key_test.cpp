// F12 writes the frame on screen into the game folder's screenshots, each
// press a new file after the ones already there.
#include <gtest/gtest.h>

#include <fstream>

#include "app/png_pixel.h"
#include "app/window_procedure.h"
#include "platform/headless/headless_port.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"

namespace qm {
namespace {


// Runs in a fresh temporary game folder that already holds a fake screenshot-0001.png, so the two
// F12 presses must land in 0002 and 0003 and leave the first file's text as it was.
TEST(ScreenshotKey, F12WritesTheShownFrameAfterTheScreenshotsAlreadyThere) {
    const std::filesystem::path game = std::filesystem::temp_directory_path() / "qm-screenshot-key-test";
    std::filesystem::remove_all(game);
    std::filesystem::create_directories(game / "screenshots");
    std::ofstream(game / "screenshots" / "screenshot-0001.png") << "an earlier one";
    const std::filesystem::path started = std::filesystem::current_path();
    // The files are expected under the game folder, so the key presses run with it as the current
    // directory.
    std::filesystem::current_path(game);

    HeadlessPort port({}, {});
    FrameImage frame;
    frame.At(10, 20) = 0x123456;
    // Presenting makes this frame the one on screen; pixel (10, 20) carries 0x123456, which both
    // PNGs are read back for.
    port.Present(frame);
    // The window's own handler answers 0 to every message, so only WindowProcedure handles F12
    // here.
    Window window{[](const Message&) -> intptr_t { return 0; }};
    WindowProcedure(window, port, {WM_KEYDOWN, vk::Function(12), 0});
    WindowProcedure(window, port, {WM_KEYDOWN, vk::Function(12), 0});
    // The old directory is restored before the checks, so the folder is no longer current when
    // remove_all deletes it.
    std::filesystem::current_path(started);

    EXPECT_EQ(test::PngPixel(game / "screenshots" / "screenshot-0002.png", 10, 20), 0x123456u);
    EXPECT_EQ(test::PngPixel(game / "screenshots" / "screenshot-0003.png", 10, 20), 0x123456u);
    std::ifstream earlier(game / "screenshots" / "screenshot-0001.png");
    std::string kept;
    std::getline(earlier, kept);
    EXPECT_EQ(kept, "an earlier one");
    std::filesystem::remove_all(game);
}

}  // namespace
}  // namespace qm
