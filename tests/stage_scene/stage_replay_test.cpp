// The stage's input from one place and its replays: a recorded attempt
// played back reads the same input, seed and game in progress on every
// pass, and F1/F2 ask for the save of the attempt they select.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "data/project_settings.h"
#include "engine/stage_observation.h"
#include "input/game_input.h"
#include "menus/dialog_requests.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"
#include "progress/progress.h"
#include "replay/recordings.h"
#include "report/recording_port.h"
#include "shell/game.h"
#include "stage_scene/stage_play_scene.h"
#include "stage_scene/hero_stage.h"

namespace qm {
namespace {

// The scene with its own input, seed and replay steps; drawing and sound
// are left out.
class ReplayStage final : public StagePlayScene {
public:
    ReplayStage(const cEdStage& model, const StagePlayRules& rules)
        : StagePlayScene(model, rules, std::make_unique<NoBehaviour>()) {}
    std::vector<int> sounds;
    void FadeIn() override { state = kPhaseReadyBanner; }
    void FadeOut() override {}

protected:
    void PrepareStageEntry(bool) override {}
    void DrawStage() override {}
    void DrawReadyBanner(ReadyBanner) override {}
    void PlaySystemSound(int index) override { sounds.push_back(index); }
};

struct FrameSeen {
    uint16_t directions, buttons;
    uint64_t hash;
    uint32_t seed;
    int32_t totalScore;
    bool operator==(const FrameSeen&) const = default;
};

class StageReplay : public ::testing::Test {
protected:
    void SetUp() override {
        settings_ = ProjectSettings();
        progress_ = Progress();
        ProjectSettings().RecordReplays = 1;
        Recordings().Empty();
        Game().previousScene = SCENE_TITLE;
        SetProcessClock(&clock_);
    }
    void TearDown() override {
        ProjectSettings() = settings_;
        Progress() = progress_;
        Recordings().Empty();
        Pad().directions = Pad().buttons = 0;
        SetActivePort(nullptr);
        SetMainWindow(nullptr);
        SetProcessClock(nullptr);
    }

    // Enters the scene with the pad as it is and goes straight to play.
    static void EnterPlay(ReplayStage& scene) {
        scene.Update();
        scene.state = kPhasePlay;
    }
    static FrameSeen Seen(const ReplayStage& scene) {
        return {scene.play.input.directions, scene.play.input.buttons, StateHash(scene.play), scene.play.randomSeed,
                scene.play.progress.TotalScore};
    }

    cEdStage model_ = test::HeroStage();
    ManualClock clock_{4321};

private:
    cProjectSettings settings_;
    cProgress progress_;
};

// The keys of frame `frame` of the recorded attempt: right, then left with
// the decide key, with the decide key held over from the menu at first.
void ScriptedKeys(int frame) {
    Pad().directions = frame < 12 ? kDirectionRight : kDirectionLeft;
    Pad().buttons = frame < 3 || (frame >= 6 && frame < 9) || frame >= 15 ? kButtonDecide : 0;
}

TEST_F(StageReplay, ARecordedAttemptPlaysBackFrameByFrameOnEveryPass) {
    constexpr int kFrames = 20;
    Progress().TotalScore = 50;
    std::vector<FrameSeen> recorded;
    {
        ScriptedKeys(0);
        ReplayStage scene(model_, {});
        EnterPlay(scene);
        for (int frame = 0; frame < kFrames; ++frame) {
            ScriptedKeys(frame);
            scene.Update();
            recorded.push_back(Seen(scene));
            Progress().TotalScore += 5;  // the game in progress moves on during play
        }
    }
    // The decide key held over from the menu reaches play only once released.
    EXPECT_EQ(recorded[0].buttons, 0);
    EXPECT_EQ(recorded[2].buttons, 0);
    EXPECT_EQ(recorded[6].buttons, kButtonDecide);
    EXPECT_EQ(Recordings().current.replay.Frames(), kFrames);
    EXPECT_EQ(Recordings().current.snapshot.TotalScore, 50);
    EXPECT_EQ(recorded[0].seed, 4321u);

    // Playback reads nothing of the pad, nor the clock.
    clock_.Advance(1000);
    Progress().TotalScore = 7;
    Pad().directions = kDirectionDown;
    Pad().buttons = 0xFF;
    ReplayStage replay(model_, {.replayPlayback = true});
    EnterPlay(replay);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first pass" : "after the restart");
        for (int frame = 0; frame < kFrames; ++frame) {
            replay.Update();
            ASSERT_EQ(Seen(replay), recorded[static_cast<size_t>(frame)]) << "frame " << frame;
            replay.play.progress.TotalScore += 5;
        }
        // The recording is used up: the stage starts over from the replay's
        // game in progress and seed, with its banner.
        replay.Update();
        EXPECT_EQ(replay.phase(), kPhaseReadyBanner);
        EXPECT_EQ(replay.play.progress.TotalScore, 50);
        replay.state = kPhasePlay;
    }
    EXPECT_EQ(Recordings().current.replay.Frames(), kFrames) << "playback records nothing";
}

// A press a wait used up reaches play again only after a release, and is
// recorded as play saw it.
TEST_F(StageReplay, APressUsedUpByAWaitIsHeldBackUntilReleased) {
    ReplayStage scene(model_, {});
    EnterPlay(scene);
    std::vector<uint16_t> seen;
    for (uint16_t held : {kButtonDecide, kButtonDecide, uint16_t{0}, kButtonDecide}) {
        Pad().buttons = held;
        scene.Update();
        seen.push_back(scene.play.input.buttons);
        if (seen.size() == 1) scene.HoldBackUntilReleased(kButtonDecide);
    }
    EXPECT_EQ(seen, (std::vector<uint16_t>{kButtonDecide, 0, 0, kButtonDecide}));
    EXPECT_EQ(Recordings().current.replay.buttonRuns, (std::vector<int32_t>{1, 2, 1}));
}

// A port whose function keys are held as the test says.
class FunctionKeyPort : public test::RecordingPort {
public:
    std::set<uint8_t> down;
    bool KeyDown(uint8_t key) const override { return down.count(key) != 0; }
};

TEST_F(StageReplay, F1SavesTheCurrentAttemptAndEndsTheFrameF2RefusesAnEmptyOne) {
    FunctionKeyPort port;
    SetActivePort(&port);
    std::vector<uintptr_t> saves;
    Window window([&saves](const Message& message) {
        if (message.id == MSG_REPLAY_SAVE) {
            saves.push_back(message.wParam);
            reinterpret_cast<ReplaySaveRequest*>(message.lParam)->saved = true;
        }
        return intptr_t{0};
    });
    SetMainWindow(&window);
    ReplayStage scene(model_, {});
    EnterPlay(scene);
    for (int frame = 0; frame < 5; ++frame) scene.Update();

    port.down = {vk::Function(2)};
    scene.Update();
    EXPECT_EQ(scene.sounds, std::vector<int>{kSoundRefuse}) << "the first attempt has none before it";
    EXPECT_EQ(scene.play.frameCount, 6) << "a refusal lets the frame play";

    port.down = {vk::Function(1)};
    scene.Update();
    EXPECT_EQ(scene.sounds, (std::vector<int>{kSoundRefuse, kSoundDecide}));
    EXPECT_EQ(saves, std::vector<uintptr_t>{0});
    EXPECT_EQ(scene.play.frameCount, 6) << "the frame of the save is not played";
    scene.Update();
    EXPECT_EQ(saves.size(), 1u) << "held, F1 saves nothing more";
    EXPECT_EQ(scene.play.frameCount, 7);

    // A retry begins a new attempt: the one before can be saved now.
    port.down.clear();
    scene.SetStage(true, false);
    scene.state = kPhasePlay;
    scene.Update();
    port.down = {vk::Function(2)};
    scene.Update();
    EXPECT_EQ(saves, (std::vector<uintptr_t>{0, 1}));
    EXPECT_EQ(Recordings().previous.replay.Frames(), 7);

    // Nothing is saved when the project records no replays.
    port.down.clear();
    scene.Update();
    ProjectSettings().RecordReplays = 0;
    port.down = {vk::Function(1)};
    scene.Update();
    EXPECT_EQ(saves.size(), 2u);
}

}  // namespace
}  // namespace qm
