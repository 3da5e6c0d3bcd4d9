// F12 writes the frame on screen into the game folder's screenshots, each
// press a new file after the ones already there.
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>

#include "app/window_procedure.h"
#include "platform/headless/headless_port.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"

namespace qm {
namespace {

uint32_t PngPixel(const std::filesystem::path& path, int x, int y) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return 0xFFFFFFFFu;
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return 0xFFFFFFFFu;
    const size_t at = (static_cast<size_t>(y) * png.width + static_cast<size_t>(x)) * 3;
    return (uint32_t{rgb[at]} << 16) | (uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
}

TEST(ScreenshotKey, F12WritesTheShownFrameAfterTheScreenshotsAlreadyThere) {
    const std::filesystem::path game = std::filesystem::temp_directory_path() / "qm-screenshot-key-test";
    std::filesystem::remove_all(game);
    std::filesystem::create_directories(game / "screenshots");
    std::ofstream(game / "screenshots" / "screenshot-0001.png") << "an earlier one";
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(game);

    HeadlessPort port({}, {});
    FrameImage frame;
    frame.At(10, 20) = 0x123456;
    port.Present(frame);
    Window window{[](const Message&) -> intptr_t { return 0; }};
    WindowProcedure(window, port, {WM_KEYDOWN, vk::Function(12), 0});
    WindowProcedure(window, port, {WM_KEYDOWN, vk::Function(12), 0});
    std::filesystem::current_path(started);

    EXPECT_EQ(PngPixel(game / "screenshots" / "screenshot-0002.png", 10, 20), 0x123456u);
    EXPECT_EQ(PngPixel(game / "screenshots" / "screenshot-0003.png", 10, 20), 0x123456u);
    std::ifstream earlier(game / "screenshots" / "screenshot-0001.png");
    std::string kept;
    std::getline(earlier, kept);
    EXPECT_EQ(kept, "an earlier one");
    std::filesystem::remove_all(game);
}

}  // namespace
}  // namespace qm
