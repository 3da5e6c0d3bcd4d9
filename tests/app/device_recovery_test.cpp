// The window procedure's part in recovering a lost Direct3D device: in a
// window the game thread asks for recovery, in full screen the window is
// minimised and recovery waits until the program is active again.
#include <gtest/gtest.h>

#include "app/system_ini.h"
#include "app/window_procedure.h"
#include "gfx/draw.h"
#include "gfx/gfx_fixture.h"
#include "gfx/present.h"
#include "platform/window.h"
#include "shell/app_state.h"

namespace qm::test {
namespace {

class DeviceRecoveryTest : public GfxTest {
protected:
    void TearDown() override {
        App().active = true;
        D().rebuildFonts = nullptr;
        D().window = nullptr;
        GfxTest::TearDown();
    }
    void Init(bool windowed) {
        GfxTest::Init(true, 32, windowed);
        D().window = &window;
        D().rebuildFonts = [this] { ++fontRebuilds; };
    }
    intptr_t Handle(const Message& message) { return WindowProcedure(window, port, message); }
    // Runs every posted message through the procedure, as the window
    // thread's loop would.
    void Pump() {
        Message message;
        while (window.TakePosted(message)) Handle(message);
    }

    Window window{[](const Message&) -> intptr_t { return 0; }};
    int fontRebuilds = 0;
};

TEST_F(DeviceRecoveryTest, AWindowedDisplayRecoversWhenTheGameThreadAsks) {
    Init(true);
    D().MarkDeviceLost();
    EXPECT_FALSE(DDPresent(60));
    Pump();
    EXPECT_EQ(port.minimiseCalls, 0);

    EXPECT_EQ(Handle({MSG_DEVICE_RECOVERY, 0, 0}), 1);
    EXPECT_EQ(fontRebuilds, 1);
    EXPECT_TRUE(DDFillRect(Back(), 0, 0, 4, 4, 3));
    EXPECT_TRUE(DDPresent(60));
    // Nothing is lost now: a second request fails and changes nothing.
    EXPECT_EQ(Handle({MSG_DEVICE_RECOVERY, 0, 0}), 0);
    EXPECT_EQ(fontRebuilds, 1);
}

TEST_F(DeviceRecoveryTest, AFullScreenDisplayMinimisesOnceAndRecoversWhenActiveAgain) {
    Init(false);
    D().MarkDeviceLost();
    EXPECT_FALSE(DDPresent(60));
    EXPECT_FALSE(DDPresent(60));
    Pump();
    EXPECT_EQ(port.minimiseCalls, 1);

    Handle({WM_ACTIVATEAPP, 0, 0});
    EXPECT_FALSE(App().active.load());
    EXPECT_FALSE(DDPresent(60));
    Handle({WM_ACTIVATEAPP, 1, 0});
    EXPECT_TRUE(App().active.load());
    EXPECT_EQ(fontRebuilds, 1);
    EXPECT_TRUE(DDPresent(60));

    // A later loss minimises the window again.
    D().MarkDeviceLost();
    EXPECT_FALSE(DDPresent(60));
    Pump();
    EXPECT_EQ(port.minimiseCalls, 2);
}

TEST_F(DeviceRecoveryTest, DirectDrawRestoreRebuildsTheFonts) {
    GfxTest::Init(false, 32);
    D().rebuildFonts = [this] { ++fontRebuilds; };
    D().MarkSurfacesLost();
    ASSERT_TRUE(DDRestore());
    EXPECT_EQ(fontRebuilds, 1);
    // Nothing was lost: nothing to rebuild.
    ASSERT_TRUE(DDRestore());
    EXPECT_EQ(fontRebuilds, 1);
}

// Going to the background stops the game unless the settings let a window
// play on; a full-screen display always stops.
TEST_F(DeviceRecoveryTest, OnlyAWindowMayPlayOnInTheBackgroundWhenTheSettingsSaySo) {
    const struct {
        bool windowed;
        int32_t pauseInBackground;
        bool activeInBackground;
    } cases[] = {{true, 1, false}, {true, 0, true}, {false, 0, false}};
    for (const auto& c : cases) {
        Init(c.windowed);
        TheSystemIni().PauseInBackground = c.pauseInBackground;
        Handle({WM_ACTIVATEAPP, 0, 0});
        EXPECT_EQ(App().active.load(), c.activeInBackground) << c.windowed << c.pauseInBackground;
        Handle({WM_ACTIVATEAPP, 1, 0});
        EXPECT_TRUE(App().active.load());
        DDRelease();
    }
    TheSystemIni().PauseInBackground = 1;
}

}  // namespace
}  // namespace qm::test
