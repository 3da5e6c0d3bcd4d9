// The port against SDL itself, with no display needed: SDL's dummy video
// driver gives a window without a screen, and a cleared DISPLAY stands for a
// machine without one.
#include "platform/sdl/sdl_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_message_box.h"
#include "platform/window.h"
#include "scoped_environment.h"

namespace qm {
namespace {

// Drains every message the port posted to the window, in order.
std::vector<Message> TakeAllPosted(Window& window) {
    std::vector<Message> messages;
    for (Message message; window.TakePosted(message);) messages.push_back(message);
    return messages;
}

TEST(SdlPort, WithoutADisplayTheWindowFailsCleanly) {
    // Choosing the x11 driver and clearing both display variables ensures that opening the window
    // fails.
    ScopedEnvironment environment{
        {"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
    SdlPort port;
    // After the failed open, the areas stay zero, pumping posts nothing, and no key reads as held.
    EXPECT_FALSE(port.OpenWindow({0, 0, 640, 480}));
    EXPECT_EQ(port.DisplayBounds().width, 0);
    EXPECT_EQ(port.ClientArea().width, 0);
    Window target([](const Message&) -> intptr_t { return 0; });
    port.PumpEvents(target);
    EXPECT_TRUE(TakeAllPosted(target).empty());
    EXPECT_FALSE(port.KeyDown(27));
}

TEST(SdlPort, DummyWindowReportsActivityOnceAndShowsPresentedFrames) {
    ScopedEnvironment environment{{"SDL_VIDEODRIVER", "dummy"}};
    SdlPort port;
    // A zero width and height give the default 640x480 at the requested position.
    ASSERT_TRUE(port.OpenWindow({40, 30, 0, 0}));
    Window target([](const Message&) -> intptr_t { return 0; });

    port.PumpEvents(target);
    std::vector<Message> posted = TakeAllPosted(target);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].id, WM_ACTIVATEAPP);
    // Activation is reported only once, with wParam 1; a second pump posts nothing.
    EXPECT_EQ(posted[0].wParam, 1u);
    port.PumpEvents(target);
    EXPECT_TRUE(TakeAllPosted(target).empty());

    const Rect client = port.ClientArea();
    EXPECT_EQ(client.x, 40);
    EXPECT_EQ(client.y, 30);
    EXPECT_EQ(client.width, 640);
    EXPECT_EQ(client.height, 480);

    FrameImage frame;
    frame.At(10, 20) = 0x00ABCDEF;
    // The frame is presented from another thread, and the next PumpEvents on this thread makes it
    // visible through LastFrame.
    std::thread([&] { port.Present(frame); }).join();
    port.PumpEvents(target);
    EXPECT_EQ(port.LastFrame().At(10, 20), 0x00ABCDEFu);

    JoyInfo info;
    // Ids outside 0 to 7 are refused.
    EXPECT_FALSE(port.ReadJoystick(-1, info));
    EXPECT_FALSE(port.ReadJoystick(8, info));
    EXPECT_NE(port.DisplayDescription().find("dummy"), std::string::npos);
    EXPECT_GT(port.WorkArea().width, 0);

    // After closing the window, the client area reads zero again.
    port.CloseWindow();
    EXPECT_EQ(port.ClientArea().width, 0);
}

TEST(SdlMessageBox, UnshowableBoxWritesToStderrAndAnswersTheSafeDefault) {
    // With no display, each box is written to stderr instead of shown. A Yes/No box answers No and
    // an OK box answers Ok.
    ScopedEnvironment environment{{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
    const auto serve = [] {};

    testing::internal::CaptureStderr();
    EXPECT_EQ(ShowSdlMessageBox("Quit?", "End confirmation", BoxButtons::YesNo, serve), BoxAnswer::No);
    EXPECT_EQ(ShowSdlMessageBox("Out of memory", "Error", BoxButtons::Ok, serve), BoxAnswer::Ok);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("Quit?"), std::string::npos);
    EXPECT_NE(written.find("Out of memory"), std::string::npos);
}

TEST(SdlPort, AChoiceThatCannotBeOfferedIsNoChoice) {
    // With no display, the choice returns -1, the prompt goes to stderr, and the check box keeps
    // its value.
    ScopedEnvironment environment{
        {"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
    SdlPort port;
    bool checked = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(port.ShowChoice("Game", "Drawing mode", {"Direct3D", "DirectDraw", "Cancel"}, "Do not ask", checked,
                              [] {}),
              -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Drawing mode"), std::string::npos);
    EXPECT_TRUE(checked);
    // When SDL cannot report the desktop depth, 32 is returned.
    EXPECT_EQ(port.DesktopBitsPerPixel(), 32) << "what every desktop offers when SDL cannot tell";
}

}  // namespace
}  // namespace qm
