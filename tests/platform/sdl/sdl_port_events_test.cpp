// PumpEvents against SDL's dummy video driver. The tests stand in for the
// user and the devices by feeding SDL directly: pushed events and virtual
// joysticks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "input/key_binding.h"
#include "platform/sdl/sdl_port.h"
#include "platform/window.h"
#include "scoped_environment.h"

namespace qm {
namespace {

// Opens a 640x480 window at (100, 100) on SDL's dummy driver for each test and gives helpers to
// feed SDL events and collect what the port posts.
class DummyWindowPort : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(port_.OpenWindow({100, 100, 640, 480}));
        // The first pump posts the activation message; draining it here keeps it out of each
        // test's message counts.
        Pump();  // the first pump reports the window active
    }

    // PumpEvents posts onto target_, and the loop drains everything posted, in order.
    std::vector<Message> Pump() {
        port_.PumpEvents(target_);
        std::vector<Message> messages;
        for (Message message; target_.TakePosted(message);) messages.push_back(message);
        return messages;
    }

    // Puts a key-down straight onto SDL's queue, with the modifier state and the repeat flag as a
    // real keyboard would report them.
    static void PushKey(SDL_Scancode scancode, Uint16 mods = KMOD_NONE, bool repeat = false) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mods;
        SDL_PushEvent(&event);
    }

    // The port's window, the only one: SDL numbers windows from 1.
    static Uint32 WindowId() {
        // Scans a bounded range of ids and gives 0 if no window is found.
        for (Uint32 id = 1; id < 100; ++id)
            if (SDL_GetWindowFromID(id)) return id;
        return 0;
    }

    static void PushWindowEvent(SDL_WindowEventID what, Sint32 data1 = 0, Sint32 data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = WindowId();
        event.window.event = what;
        event.window.data1 = data1;
        event.window.data2 = data2;
        SDL_PushEvent(&event);
    }

    // Declared before port_, so the driver choice is in place when the port is constructed and
    // restored only after the port is destroyed, since members are destroyed in reverse order.
    ScopedEnvironment environment_{{"SDL_VIDEODRIVER", "dummy"}};
    SdlPort port_;
    // The window procedure returns 0; the tests read only posted messages, never handled ones.
    Window target_{[](const Message&) -> intptr_t { return 0; }};
};

struct Posted {
    uint32_t id;
    uintptr_t wParam;
};

std::vector<Posted> IdsAndParams(const std::vector<Message>& messages) {
    std::vector<Posted> posted;
    for (const Message& m : messages) posted.push_back({m.id, m.wParam});
    return posted;
}

TEST_F(DummyWindowPort, KeyPressesBecomeKeyDownsAndShortcuts) {
    // The dummy display is 1024 x 768: 100 % fits, 200 % does not.
    PushKey(SDL_SCANCODE_ESCAPE);
    PushKey(SDL_SCANCODE_LEFT, KMOD_NONE, true);
    PushKey(SDL_SCANCODE_RSHIFT, KMOD_RSHIFT);
    PushKey(SDL_SCANCODE_1, KMOD_LALT);
    PushKey(SDL_SCANCODE_2, KMOD_LALT);
    PushKey(SDL_SCANCODE_X, KMOD_LALT);
    PushKey(SDL_SCANCODE_NONUSBACKSLASH);  // no virtual key
    const std::vector<Posted> posted = IdsAndParams(Pump());
    ASSERT_EQ(posted.size(), 4u);
    EXPECT_EQ(posted[0].id, WM_KEYDOWN);
    EXPECT_EQ(posted[0].wParam, 27u);
    EXPECT_EQ(posted[1].id, WM_KEYDOWN);
    EXPECT_EQ(posted[1].wParam, 37u);
    EXPECT_EQ(posted[2].id, WM_KEYDOWN);
    EXPECT_EQ(posted[2].wParam, 0x10u);
    EXPECT_EQ(posted[3].id, WM_SYSCOMMAND);
    EXPECT_EQ(posted[3].wParam, 1u);
}

TEST_F(DummyWindowPort, AltEnterSwitchesFullScreenBackAndForth) {
    PushKey(SDL_SCANCODE_RETURN, KMOD_LALT);
    // Alt+Enter posts no key-down, and afterwards the window fills the display.
    for (const Message& m : Pump()) EXPECT_NE(m.id, WM_KEYDOWN);
    EXPECT_EQ(port_.ClientArea().width, port_.DisplayBounds().width);

    // The second Alt+Enter brings back the windowed area from before, at (100, 100) and 640x480.
    PushKey(SDL_SCANCODE_RETURN, KMOD_LALT);
    Pump();
    Rect client = port_.ClientArea();
    EXPECT_EQ(client.x, 100);
    EXPECT_EQ(client.y, 100);
    EXPECT_EQ(client.width, 640);
    EXPECT_EQ(client.height, 480);

    // A client area set in full screen is where the window comes back to.
    port_.SetFullscreen(true);
    // An area set while full screen is remembered rather than applied, and becomes the windowed
    // area on return.
    port_.SetClientArea({10, 20, 800, 600});
    Pump();
    EXPECT_EQ(port_.ClientArea().width, port_.DisplayBounds().width);
    port_.SetFullscreen(false);
    Pump();
    client = port_.ClientArea();
    EXPECT_EQ(client.x, 10);
    EXPECT_EQ(client.width, 800);
    EXPECT_EQ(client.height, 600);
}

TEST_F(DummyWindowPort, CloseButtonAndQuitGiveOneCloseRequest) {
    // A window close and an SDL_QUIT together give a single WM_CLOSE, not two.
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    const std::vector<Posted> posted = IdsAndParams(Pump());
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].id, WM_CLOSE);
}

TEST_F(DummyWindowPort, MovesAndSizesArePackedAsSixteenBitHalves) {
    // The dummy driver reports sizes but leaves moves to a window manager.
    PushWindowEvent(SDL_WINDOWEVENT_MOVED, -20, 30);
    port_.SetClientArea({-20, 30, 1280, 960});
    bool moved = false, sized = false;
    for (const Message& m : Pump()) {
        // lParam holds x or width in the low 16 bits and y or height in the high 16 bits; reading
        // each half through int16_t keeps negatives, so -20 is packed as 0xFFEC and read back as
        // -20.
        const auto low = static_cast<int16_t>(m.lParam & 0xFFFF);
        const auto high = static_cast<int16_t>((m.lParam >> 16) & 0xFFFF);
        if (m.id == WM_MOVE) {
            moved = true;
            EXPECT_EQ(low, -20);
            EXPECT_EQ(high, 30);
        } else if (m.id == WM_SIZE) {
            sized = true;
            EXPECT_EQ(m.wParam, 0u);
            EXPECT_EQ(low, 1280);
            EXPECT_EQ(high, 960);
        }
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(sized);
}

TEST_F(DummyWindowPort, OnceFocusWasReportedLosingItMakesTheGameInactive) {
    // The dummy driver never gives the window focus, so a reported focus
    // gain is followed, as far as the port can tell, by the focus being gone.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The gain is followed by a check that finds no focus, so the one message posted is
    // WM_ACTIVATEAPP with wParam 0.
    const std::vector<Posted> posted = IdsAndParams(Pump());
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].id, WM_ACTIVATEAPP);
    EXPECT_EQ(posted[0].wParam, 0u);
}

class VirtualJoystick {
public:
    // Attaches a virtual joystick with the given axis, button and hat counts, and keeps its
    // instance id, which stays fixed while device indices shift as other devices come and go.
    VirtualJoystick(int axes, int buttons, int hats)
        : instanceId_(SDL_JoystickGetDeviceInstanceID(
              SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats))) {}
    ~VirtualJoystick() { Detach(); }

    // Finds the current device index from the instance id before detaching. When called from the
    // destructor after an explicit Detach, no index matches and nothing happens.
    void Detach() {
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
            if (SDL_JoystickGetDeviceInstanceID(index) == instanceId_) SDL_JoystickDetachVirtual(index);
    }
    // The device as the port opened it.
    SDL_Joystick* Opened() const { return SDL_JoystickFromInstanceID(instanceId_); }

private:
    SDL_JoystickID instanceId_;
};

TEST_F(DummyWindowPort, JoysticksAreReadAndKeepTheirIdsAcrossHotPlug) {
    JoyInfo info;
    // The first device gets id 0, with both axes at rest at 32768, and id 1 is still empty.
    VirtualJoystick stick(2, 10, 0);
    Pump();
    ASSERT_TRUE(port_.ReadJoystick(0, info));
    EXPECT_EQ(info.x, 32768u);
    EXPECT_EQ(info.y, 32768u);
    EXPECT_FALSE(port_.ReadJoystick(1, info));

    ASSERT_NE(stick.Opened(), nullptr);
    // Axis extremes read 0 and 65535, and buttons 0 and 9 become bits 0 and 9.
    SDL_JoystickSetVirtualAxis(stick.Opened(), 0, -32768);
    SDL_JoystickSetVirtualAxis(stick.Opened(), 1, 32767);
    SDL_JoystickSetVirtualButton(stick.Opened(), 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(stick.Opened(), 9, SDL_PRESSED);
    Pump();
    ASSERT_TRUE(port_.ReadJoystick(0, info));
    EXPECT_EQ(info.x, 0u);
    EXPECT_EQ(info.y, 65535u);
    EXPECT_EQ(info.buttons, 1u | 1u << 9);

    // A pad with no axes and one hat takes id 1, and its hat pointed left-up reads as x 0 and y 0.
    VirtualJoystick pad(0, 2, 1);
    Pump();
    ASSERT_NE(pad.Opened(), nullptr);
    SDL_JoystickSetVirtualHat(pad.Opened(), 0, SDL_HAT_LEFTUP);
    Pump();
    ASSERT_TRUE(port_.ReadJoystick(1, info));
    EXPECT_EQ(info.x, 0u);
    EXPECT_EQ(info.y, 0u);

    // Detaching the stick frees id 0 while the pad keeps id 1. The third device then takes the
    // lowest free id, which is 0 again.
    stick.Detach();
    Pump();
    EXPECT_FALSE(port_.ReadJoystick(0, info));
    EXPECT_TRUE(port_.ReadJoystick(1, info));

    VirtualJoystick third(2, 4, 0);
    Pump();
    EXPECT_TRUE(port_.ReadJoystick(0, info));
}

TEST_F(DummyWindowPort, APadPluggedInWhileABindingIsAwaitedIsCaught) {
    Pump();
    // The snapshot taken before the plug is the base the newly attached pad is compared against.
    const HeldInputs beforePlug = ReadHeldInputs(port_);
    VirtualJoystick pad(2, 4, 0);
    Pump();
    ASSERT_NE(pad.Opened(), nullptr);
    // Plugged in at rest: nothing new yet.
    const HeldInputs plugged = ReadHeldInputs(port_);
    // A pad that arrives with nothing pressed counts as no new input.
    EXPECT_EQ(NewlyPressedInput(beforePlug, plugged), std::nullopt);
    SDL_JoystickSetVirtualButton(pad.Opened(), 2, SDL_PRESSED);
    Pump();
    // Pressing button 2 is reported as KeyEntry{0, 1u << 2}, with bit 2 set for button index 2.
    EXPECT_EQ(NewlyPressedInput(plugged, ReadHeldInputs(port_)), (KeyEntry{0, 1u << 2}));
}

}  // namespace
}  // namespace qm
