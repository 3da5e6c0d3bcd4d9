/*
 * Checks cGame's scene switching and frame stepping with ProbeScene, whose three handlers mirror a
 * menu scene: fade in, wait for leaveTo, fade out. The fixture resets the game to the title scene
 * and initialises the display at 640 x 480 with colour 16 set. It routes createScene to a factory
 * that counts creations and can throw. Frame runs only the scene part of a frame. The Step tests
 * add a HeadlessPort and a ManualClock to run whole frames. There a failure or a reached frame
 * limit posts WM_CLOSE to the window.
 */
#include <gtest/gtest.h>

#include "gfx/display.h"
#include "gfx/surface.h"
#include "platform/headless/headless_port.h"
#include "platform/headless/input_script.h"
#include "report/report_log_fixture.h"
#include "shell/app_state.h"
#include "shell/game.h"

namespace qm {
namespace {

// A scene with the shape of the menu scenes: fade-in, one own state that
// leaves when told to, fade-out.
class ProbeScene final : public cScene {
public:
    ProbeScene(int index, int* enters, int* destroyed) : cScene(index), enters_(enters), destroyed_(destroyed) {
        // The handlers are chosen by the scene's state: state 0 fades in, state 1 waits, and state
        // 2 fades out once Leave is called.
        handlers = {
            [this] { FadeIn(); },
            [this] {
                // A negative leaveTo keeps the scene waiting in state 1.
                if (leaveTo >= 0) Leave(leaveTo);
            },
            [this] { FadeOut(); },
        };
    }
    ~ProbeScene() override { ++*destroyed_; }
    void Enter() override {
        ++*enters_;
        // The throw comes after the count, so the test sees that Enter was attempted.
        if (throwOnEnter) throw ThrownText{"scene set-up failed"};
    }
    // Records nextScene at the moment of leaving, so the test can check that the hand-over target
    // was set first.
    void Leaving() override { leftWithNext = Game().nextScene; }

    int leaveTo = -1;
    bool throwOnEnter = false;
    int leftWithNext = -1;

private:
    int* enters_;
    int* destroyed_;
};

class SceneManagerTest : public test::ReportLogTest {
protected:
    void SetUp() override {
        ReportLogTest::SetUp();
        SetMainWindow(&window_);
        cGame& game = Game();
        // Game() keeps its state across tests, so scenes and indices are reset here.
        game.DestroyScenes();
        game.currentScene = game.nextScene = game.previousScene = SCENE_TITLE;
        ASSERT_TRUE(DDInit(false, nullptr, 640, 480, 32, false, true, 1, 60, false, nullptr, nullptr, 0));
        // Colour 16 gets a recognisable value so the back buffer cleared after a hand-over can be
        // checked.
        TheDisplay().palette[16] = {0x10, 0x20, 0x30, 0};
        game.createScene = [this](int index) {
            ++created;
            if (throwOnCreate) throw ThrownText{"no such scene"};
            auto scene = std::make_unique<ProbeScene>(index, &enters, &destroyed);
            scene->throwOnEnter = throwOnEnter;
            return scene;
        };
    }
    // Scenes are destroyed and the factory dropped before the display is released.
    void TearDown() override {
        Game().DestroyScenes();
        Game().createScene = nullptr;
        DDRelease();
        ReportLogTest::TearDown();
    }

    // The cast holds only because the factory makes nothing but ProbeScene.
    ProbeScene* Scene(int index) { return static_cast<ProbeScene*>(Game().scenes[index].get()); }
    // The scene part of a frame: switch, then update.
    void Frame() {
        cGame& game = Game();
        // Switching to the current index creates the scene on its first frame and, after a
        // fade-out, destroys the old one.
        game.SwitchScene(game.currentScene);
        game.scenes[game.currentScene]->Update();
    }

    // The window procedure ignores messages; posted ones are read back with TakeAllPosted.
    Window window_{[](const Message&) { return 0; }};
    int created = 0, enters = 0, destroyed = 0;
    bool throwOnCreate = false, throwOnEnter = false;
};

TEST_F(SceneManagerTest, SwitchingToTheSameIndexKeepsTheObject) {
    Game().SwitchScene(SCENE_WORLDMAP);
    cScene* first = Game().scenes[SCENE_WORLDMAP].get();
    Game().SwitchScene(SCENE_WORLDMAP);
    EXPECT_EQ(Game().scenes[SCENE_WORLDMAP].get(), first);
    EXPECT_EQ(created, 1);
    Game().SwitchScene(SCENE_OPTION);
    // Switching to another index destroys the previous scene before creating the new one.
    EXPECT_EQ(Game().scenes[SCENE_WORLDMAP], nullptr);
    EXPECT_EQ(destroyed, 1);
    // An index beyond the six only destroys.
    Game().SwitchScene(6);
    EXPECT_EQ(Game().scenes[SCENE_OPTION], nullptr);
    EXPECT_EQ(created, 2);
}

TEST_F(SceneManagerTest, HandOverFadesOutThenTheNextFrameStartsTheNewSceneFromEnter) {
    // Fade-in takes ten calls. This frame makes the first, eight more follow, and the tenth moves
    // the state to 1.
    Frame();  // Enter, then the first fade-in step
    EXPECT_EQ(enters, 1);
    for (int i = 0; i < 8; ++i) Frame();
    EXPECT_EQ(Scene(SCENE_TITLE)->state, 0);
    Frame();  // the tenth fade-in call completes it
    EXPECT_EQ(Scene(SCENE_TITLE)->state, 1);

    Scene(SCENE_TITLE)->leaveTo = SCENE_OPTION;
    Frame();
    EXPECT_EQ(Scene(SCENE_TITLE)->state, 2);
    for (int i = 0; i < 9; ++i) Frame();
    EXPECT_EQ(Game().currentScene, SCENE_TITLE);
    Frame();  // the tenth fade-out step completes the hand-over
    EXPECT_EQ(Scene(SCENE_TITLE)->leftWithNext, SCENE_OPTION);
    EXPECT_EQ(Game().currentScene, SCENE_OPTION);
    EXPECT_EQ(Game().previousScene, SCENE_TITLE);
    // 0x102030 is palette colour 16 packed as red, green, blue.
    EXPECT_EQ(TheDisplay().backBuffer.lpDDS->pixels.Get(320, 240), 0x102030u);  // cleared to colour 16

    Frame();
    // The old scene is destroyed only on the frame after the hand-over, when the new one enters.
    EXPECT_EQ(Game().scenes[SCENE_TITLE], nullptr);
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(Scene(SCENE_OPTION)->state, 0);
}

TEST_F(SceneManagerTest, AThrowInEnterIsLoggedClosesAndTheSceneGoesOn) {
    throwOnEnter = true;
    Frame();
    // The scene is left in place at state 0, and WM_CLOSE asks the window to close.
    EXPECT_EQ(Scene(SCENE_TITLE)->state, 0);
    EXPECT_EQ(test::TakeAllPosted(window_), (std::vector<uint32_t>{WM_CLOSE}));
    auto lines = ReportLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "scene set-up failed"), lines.end());
}

TEST_F(SceneManagerTest, StepCatchesAThrowFromTheSwitchAndStillPresents) {
    HeadlessPort port({}, {});
    SetActivePort(&port);
    ManualClock clock;
    SetProcessClock(&clock);
    throwOnCreate = true;
    uint32_t before = g_frameCounter;
    // Step still reports true after the factory throws: the frame counts, it is presented, and
    // WM_CLOSE is posted.
    EXPECT_TRUE(Game().Step());
    EXPECT_EQ(g_frameCounter, before + 1);
    EXPECT_EQ(port.PresentedFrames(), 1u);
    EXPECT_EQ(test::TakeAllPosted(window_), (std::vector<uint32_t>{WM_CLOSE}));
    SetProcessClock(nullptr);
}

// Tab held runs four game frames for each one shown, each reading its own
// input, and never passes a --frames limit.
TEST_F(SceneManagerTest, HoldingTabRunsFourFramesForEachOneShown) {
    std::string error;
    // Tab is held for script frames 1 to 5. The first two Steps each run four game frames, and the
    // third, past the held range, runs one.
    std::optional<InputScript> script = InputScript::Parse("1-5 Tab\n", error);
    ASSERT_TRUE(script) << error;
    HeadlessPort port(*script, {});
    SetActivePort(&port);
    ManualClock clock;
    SetProcessClock(&clock);
    const uint32_t start = g_frameCounter;
    const struct {
        uint32_t frames;  // game frames stepped so far
        uint32_t shown;
    } steps[] = {{4, 1}, {8, 2}, {9, 3}};
    for (const auto& step : steps) {
        EXPECT_TRUE(Game().Step());
        EXPECT_EQ(g_frameCounter - start, step.frames);
        EXPECT_EQ(port.PresentedFrames(), step.shown);
    }
    SetProcessClock(nullptr);
    SetActivePort(nullptr);

    // A new port replays the script from its start.
    HeadlessPort limited(*script, {});
    SetActivePort(&limited);
    SetProcessClock(&clock);
    // A limit two frames ahead cuts the four-frame Tab Step short at exactly the limit and posts
    // WM_CLOSE.
    App().frameLimit = g_frameCounter + 2;
    EXPECT_TRUE(Game().Step());
    EXPECT_EQ(g_frameCounter, App().frameLimit.load());
    const std::vector<uint32_t> posted = test::TakeAllPosted(window_);
    EXPECT_NE(std::find(posted.begin(), posted.end(), WM_CLOSE), posted.end());
    // frameLimit and holdingAtFrameLimit belong to global app state, so they are cleared for later
    // tests.
    App().frameLimit = 0;
    App().holdingAtFrameLimit = false;
    SetProcessClock(nullptr);
    SetActivePort(nullptr);
}

}  // namespace
}  // namespace qm
