// The stage scene's own menus and clear, driven through the pad: the pause
// menu's entries and its way back, the extra lives of a clear, the clear
// without a banner, and the registration in the rankings by mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/options.h"
#include "data/project_settings.h"
#include "input/game_input.h"
#include "progress/progress.h"
#include "progress/progress_files.h"
#include "progress/progress_fixture.h"
#include "progress/progress_rules.h"
#include "report/recording_port.h"
#include "report/report_log_fixture.h"
#include "shell/game.h"
#include "shell/menu_cursor.h"
#include "stage_scene/stage_menus.h"
#include "stage_scene/stage_play_scene.h"
#include "stage_scene/hero_stage.h"

namespace qm {
namespace {

// Every ranking category is kept, so a clear can register.
cEdStage RankedHeroStage() {
    cEdStage stage = test::HeroStage();
    stage.RankingCategories = {1, 1, 1, 1, 1};
    return stage;
}

// The scene with its own menus and clear; only the stage picture, the
// keys read straight from the keyboard, the name dialog and the sounds are
// scripted.
class MenuStage final : public StagePlayScene {
public:
    MenuStage(const cEdStage& model, const StagePlayRules& rules) : StagePlayScene(model, rules, std::make_unique<NoBehaviour>()) {}

    bool space = false;
    bool f3 = false;
    std::string nameAnswer;
    std::vector<std::string> namesAsked;
    std::vector<int> sounds;

    void FadeIn() override { state = kPhaseReadyBanner; }
    void FadeOut() override {}

protected:
    void PrepareStageEntry(bool) override {}
    uint32_t ChooseSeed() override { return 1; }
    void DrawStage() override {}
    bool PauseKeyPressed() override { return space; }
    bool RankingKeyPressed() override { return f3; }
    void AskRegistrationName(std::string& name) override {
        namesAsked.push_back(name);
        name = nameAnswer;
    }
    void PlaySystemSound(int index) override { sounds.push_back(index); }
    // A held game runs its frames at once, each noting the message entries
    // it shows.
    void RunHeldFrames(const std::function<bool(uint16_t buttons)>& frame) override {
        while (frame(Pad().buttons)) {
            std::vector<int32_t> kinds;
            for (const StageMessage& entry : show.messages) kinds.push_back(entry.kind);
            heldFrames.push_back(kinds);
        }
    }

public:
    std::vector<std::vector<int32_t>> heldFrames;
};

class StageMenus : public test::ReportLogTest {
protected:
    void SetUp() override {
        ReportLogTest::SetUp();
        test::FreshGame();
        SetActivePort(&port);
        std::filesystem::create_directories("user_data/story");
        ResetProgress(Progress());
        Options() = cOption();
        MenuCursor().Reset();
        Game().nextScene = -1;
        Pad().buttons = 0;
        Pad().directions = 0;
    }
    void TearDown() override {
        Pad().buttons = 0;
        ReportLogTest::TearDown();
    }

    // A scene in play, entered once.
    std::unique_ptr<MenuStage> Playing(StagePlayRules rules) {
        auto scene = std::make_unique<MenuStage>(model, rules);
        Game().previousScene = SCENE_TITLE;
        scene->Update();
        scene->state = kPhasePlay;
        return scene;
    }
    // One frame with these buttons held.
    static void Frame(MenuStage& scene, uint16_t buttons) {
        Pad().buttons = buttons;
        scene.Update();
    }

    test::RecordingPort port;
    cEdStage model = RankedHeroStage();
};

TEST(PauseMenu, OffersRetryAndTheMapByTheModesRules) {
    struct Case {
        const char* what;
        size_t modeGroup;
        bool storyRetry, storyMap, challengeRetry;
        bool cleared;
        std::vector<int> enabled;  // per code
    };
    const Case cases[] = {
        {"a story stage never cleared", kModeStory, true, true, false, false, {1, 1, 0, 0}},
        {"a story stage cleared before", kModeStory, true, true, false, true, {1, 1, 1, 1}},
        {"cleared, but the story offers only the map", kModeStory, false, true, false, true, {1, 1, 0, 1}},
        {"a challenge cleared before", kModeChallenge, true, true, true, true, {1, 1, 1, 0}},
        {"a challenge never cleared", kModeChallenge, false, false, true, false, {1, 1, 0, 0}},
        {"free play", kModeFree, false, false, false, false, {1, 1, 1, 0}},
        {"a replay", kModeReplay, false, false, false, false, {1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cProjectSettings settings;
        settings.StoryRetryWhenCleared = c.storyRetry;
        settings.StoryMapWhenCleared = c.storyMap;
        settings.ChallengeRetryWhenCleared = c.challengeRetry;
        cProgress progress;
        progress.Flags.assign(kGlobalFlagCount, 0);
        progress.WorldNumber = 2;
        progress.Flags[2] = c.cleared;
        progress.ChallengeRecords.resize(3);
        progress.ChallengeRecords[1].Cleared = c.cleared;
        std::vector<int> enabled;
        for (const cMenuText& entry : PauseMenuEntries(settings, progress, c.modeGroup)) enabled.push_back(entry.Enabled);
        EXPECT_EQ(enabled, c.enabled);
    }
}

// Space pauses play, the clear and game over alike; cancel goes back to
// exactly that phase, and the decide key that closed a menu is not read by
// play until it is released.
TEST_F(StageMenus, ThePauseMenuReturnsToThePhaseItInterrupted) {
    for (int interrupted : {int{kPhasePlay}, int{kPhaseStageClear}, int{kPhaseGameOver}}) {
        SCOPED_TRACE(interrupted);
        auto scene = Playing({.pauseAllowed = true});
        scene->state = interrupted;
        scene->space = true;
        Frame(*scene, 0);
        scene->space = false;
        ASSERT_EQ(scene->phase(), kPhasePauseMenu);
        Frame(*scene, 0);
        EXPECT_EQ(MenuCursor().Current().row, 1) << "the cursor starts on continue";
        Frame(*scene, kButtonCancel);
        EXPECT_EQ(scene->phase(), interrupted);
        EXPECT_EQ(scene->sounds, (std::vector<int>{4, 2}));
    }
    auto scene = Playing({.pauseAllowed = true});
    scene->space = true;
    Frame(*scene, 0);
    scene->space = false;
    Frame(*scene, 0);
    Frame(*scene, kButtonDecide);  // continue
    ASSERT_EQ(scene->phase(), kPhasePlay);
    Frame(*scene, kButtonDecide);
    Frame(*scene, 0);
    Frame(*scene, kButtonDecide);
    const KeyEvents& events = scene->play.input.events;
    EXPECT_EQ(events.buttons[1].front(), (EventRun{true, 1})) << "only the fresh press is played";
}

TEST_F(StageMenus, LeavingForTheMapKeepsTheStagesStartAndMarksItUnfinished) {
    ProjectSettings().StoryRetryWhenCleared = 1;
    ProjectSettings().StoryMapWhenCleared = 1;
    cProgress& progress = Progress();
    progress.WorldNumber = 3;
    progress.Flags[3] = 1;
    progress.TotalScore = 500;
    auto scene = Playing({.pauseAllowed = true, .storyMode = true, .modeGroup = kModeStory});
    progress.TotalScore = 800;  // earned since the stage began
    scene->space = true;
    Frame(*scene, 0);
    scene->space = false;
    Frame(*scene, 0);
    for (int step = 0; step < 2; ++step) {
        Pad().directions = kDirectionDown;
        Frame(*scene, 0);
        Pad().directions = 0;
        Frame(*scene, 0);
    }
    ASSERT_EQ(MenuCursor().Current().row, 3);
    Frame(*scene, kButtonDecide);
    EXPECT_EQ(scene->phase(), kPhaseFadeOut);
    EXPECT_EQ(Game().nextScene, SCENE_WORLDMAP);
    EXPECT_EQ(progress.LeftUnfinished, 1);
    EXPECT_EQ(progress.TotalScore, 500);
}

struct ExtraLifeCase {
    const char* what;
    int32_t oldTotal, stageScore, step, spareLives;
    int lives;  // extra lives shown
    int32_t spareAfter;
};

// Each extra life holds the game 30 frames with its sound and its icon, a
// message entry, before the banner starts; the spare lives stop at 99 and
// unlimited ones get none.
TEST_F(StageMenus, TheClearShowsEachExtraLifeBeforeTheBanner) {
    const ExtraLifeCase cases[] = {
        {"950 to 1250 by 100", 950, 300, 100, 3, 3, 6},
        {"no step passed", 1010, 50, 100, 3, 0, 3},
        {"at most 99 spare lives", 0, 200, 100, 98, 2, 99},
        {"unlimited lives", 950, 300, 100, kUnlimitedLives, 0, kUnlimitedLives},
    };
    for (const ExtraLifeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectSettings().ExtraLifeByScore = 1;
        ProjectSettings().ExtraLifeScoreStep = c.step;
        model.ShowClearBanner = 1;
        auto scene = Playing({});
        cProgress& progress = Progress();
        progress.TotalScore = c.oldTotal;
        progress.StageScore = c.stageScore;
        progress.SpareLives = c.spareLives;
        scene->sounds.clear();
        scene->play.RequestClear();
        Frame(*scene, 0);
        ASSERT_EQ(scene->phase(), kPhaseStageClear);
        std::vector<int> sounds{kSoundClear};
        sounds.insert(sounds.end(), static_cast<size_t>(c.lives), 15);
        EXPECT_EQ(scene->sounds, sounds);
        EXPECT_EQ(progress.SpareLives, c.spareAfter);
        const std::vector<int32_t> iconOnly{kMessageExtraLife};
        EXPECT_EQ(scene->heldFrames, std::vector<std::vector<int32_t>>(static_cast<size_t>(c.lives) * 30, iconOnly));
        EXPECT_TRUE(scene->show.messages.empty()) << "each icon goes with its hold";
        EXPECT_EQ(scene->clear.bannerCounter, 0) << "the banner has not begun";
        Frame(*scene, 0);
        EXPECT_EQ(scene->clear.bannerCounter, 4);
    }
}

TEST_F(StageMenus, TheDecideKeyClosesTheClearOnceTheBannerIsDone) {
    for (bool banner : {true, false}) {
        SCOPED_TRACE(banner ? "with the banner" : "without a banner");
        model.ShowClearBanner = banner;
        auto scene = Playing({.modeGroup = kModeFree, .playMode = 3});
        scene->play.RequestClear();
        Frame(*scene, 0);
        Frame(*scene, 0);
        Frame(*scene, kButtonDecide);
        EXPECT_EQ(scene->phase(), banner ? kPhaseStageClear : kPhaseFadeOut);
        if (!banner) continue;
        for (int frame = 0; frame < 60; ++frame) Frame(*scene, 0);
        Frame(*scene, kButtonDecide);
        EXPECT_EQ(scene->phase(), kPhaseFadeOut);
        EXPECT_EQ(Game().nextScene, SCENE_STAGE) << "free play plays the stage again";
    }
}

struct RegistrationCase {
    const char* what;
    int32_t mode;
    bool f3;              // registered with F3 (manual) or the decide key (automatic)
    bool asked;           // the name dialog was shown
    const char* name;     // the name registered
    std::vector<int> sounds;
};

// Manual modes register with F3 and stay in the clear; automatic ones
// when the decide key closes it, leaving once the ranking shown is
// closed by a fresh press. The name is asked for (and kept as the
// player's) or the fixed one.
TEST_F(StageMenus, ARegistrationFollowsTheOptionsMode) {
    const RegistrationCase cases[] = {
        {"manual, asking", kRankingManualAsk, true, true, "Bob", {16, 1, 1}},
        {"manual, fixed name", kRankingManualFixed, true, false, "Fix", {16, 1, 1}},
        {"automatic, asking", kRankingAutomaticAsk, false, true, "Bob", {16, 1}},
        {"automatic, fixed name", kRankingAutomaticFixed, false, false, "Fix", {16, 1}},
    };
    for (const RegistrationCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("user_data/story");
        std::filesystem::create_directories("user_data/story");
        ResetProgress(Progress());
        cProgress& progress = Progress();
        SetCurrentStage(progress, "data\\stg4\\s07.stg4", 0, 0, 0);
        progress.PlayerName = "old";
        Options().RankingMode = c.mode;
        Options().FixedName = "Fix";
        ProjectSettings().RankingSettings[kModeStory].Enabled = 1;
        ProjectSettings().RankingSettings[kModeStory].Categories = {1, 0, 1, 0, 0};
        model.ShowClearBanner = 0;
        auto scene = Playing({.storyMode = true, .modeGroup = kModeStory, .playMode = 0, .rankingEnabled = true});
        scene->nameAnswer = "Bob";
        progress.StageScore = 1200;
        scene->play.RequestClear();
        Frame(*scene, 0);
        ASSERT_TRUE(scene->clear.rankAvailable);
        scene->sounds.clear();
        if (c.f3) {
            scene->f3 = true;
            Frame(*scene, 0);
            scene->f3 = false;
            Frame(*scene, kButtonDecide);  // closes the ranking shown
            EXPECT_EQ(scene->phase(), kPhaseStageClear);
            Frame(*scene, 0);
            Frame(*scene, kButtonDecide);  // closes the clear
        } else {
            Frame(*scene, kButtonDecide);
            Frame(*scene, kButtonDecide);  // still held: not a press
            EXPECT_EQ(scene->phase(), kPhaseStageClear);
            Frame(*scene, 0);
            Frame(*scene, kButtonDecide);
        }
        EXPECT_EQ(scene->phase(), kPhaseFadeOut);
        EXPECT_EQ(scene->sounds, c.sounds);
        EXPECT_EQ(scene->namesAsked, c.asked ? std::vector<std::string>{"old"} : std::vector<std::string>{});
        EXPECT_EQ(progress.PlayerName, c.asked ? "Bob" : "old");
        cRanking saved;
        LoadRanking(saved, kModeStory, progress);
        EXPECT_EQ(saved.Categories[0].Entries[0].Name, c.name);
        EXPECT_EQ(saved.Categories[0].Entries[0].Value, 1200);
        EXPECT_EQ(saved.Categories[2].Entries[0].Used, 1) << "the clear time is kept too";
        EXPECT_EQ(saved.Categories[1].Entries[0].Used, 0) << "the story does not keep the remaining time";
    }
}

TEST_F(StageMenus, WithoutRegistrationTheClearLeavesTheRankingsAlone) {
    ProjectSettings().RankingSettings[kModeStory].Enabled = 1;
    ProjectSettings().RankingSettings[kModeStory].Categories = {1, 0, 0, 0, 0};
    SetCurrentStage(Progress(), "data\\stg4\\s07.stg4", 0, 0, 0);
    model.ShowClearBanner = 0;
    auto scene = Playing({.storyMode = true, .modeGroup = kModeStory, .rankingEnabled = true});
    Progress().StageScore = 10;
    scene->play.RequestClear();
    Frame(*scene, 0);
    ASSERT_TRUE(scene->clear.rankAvailable);
    scene->sounds.clear();
    Frame(*scene, kButtonDecide);
    EXPECT_EQ(scene->phase(), kPhaseFadeOut);
    EXPECT_EQ(scene->sounds, (std::vector<int>{1}));
    EXPECT_FALSE(std::filesystem::exists("user_data/story/s07.rkg"));
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The miss menu has no cancel; game over waits for the decide key alone.
TEST_F(StageMenus, TheMissMenuAndGameOverTakeOnlyTheDecideKey) {
    struct Case {
        const char* what;
        int phase;
        bool down;  // the cursor on the second row
        uint16_t buttons;
        int to;
        int nextScene;  // when it leaves
        int32_t leftUnfinished;
    };
    const Case cases[] = {
        {"miss menu: retry", kPhaseMissMenu, false, kButtonDecide, kPhaseReadyBanner, -1, 0},
        {"miss menu: back to the map", kPhaseMissMenu, true, kButtonDecide, kPhaseFadeOut, SCENE_WORLDMAP, 1},
        {"miss menu: no cancel", kPhaseMissMenu, false, kButtonCancel, kPhaseMissMenu, -1, 0},
        {"game over: to the title", kPhaseGameOver, false, kButtonDecide, kPhaseFadeOut, SCENE_TITLE, 0},
        {"game over: no cancel", kPhaseGameOver, false, kButtonCancel, kPhaseGameOver, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProgress(Progress());
        Game().nextScene = -1;
        auto scene = Playing({.storyMode = true});
        scene->state = c.phase;
        scene->subPhase = 0;
        Frame(*scene, 0);
        if (c.down) {
            Pad().directions = kDirectionDown;
            Frame(*scene, 0);
            Pad().directions = 0;
        }
        Frame(*scene, c.buttons);
        EXPECT_EQ(scene->phase(), c.to);
        EXPECT_EQ(Game().nextScene, c.nextScene);
        EXPECT_EQ(Progress().LeftUnfinished, c.leftUnfinished);
    }
}

// A challenge file that cannot be written is reported, with the refusal
// sound, and the challenge list follows all the same.
TEST_F(StageMenus, AChallengeClearThatCannotBeSavedIsReported) {
    ProjectSettings().ChallengeCount = 2;
    std::filesystem::create_directories("user_data/challenge/Challenge.dat");  // a folder where the file goes
    cProgress& progress = Progress();
    progress.WorldNumber = 1;
    progress.ChallengeRecords.resize(2);
    model.ShowClearBanner = 0;
    auto scene = Playing({.modeGroup = kModeChallenge, .playMode = 2});
    scene->play.RequestClear();
    Frame(*scene, 0);
    scene->sounds.clear();
    Frame(*scene, kButtonDecide);
    EXPECT_EQ(Game().nextScene, SCENE_CHALLENGE);
    EXPECT_EQ(scene->sounds, (std::vector<int>{1, 3}));
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_NE(port.boxes[0].textUtf8.find("Challenge.dat"), std::string::npos);
    EXPECT_EQ(progress.ChallengeRecords[0].Cleared, 1);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The ranking shown after a registration starts on a kept category and
// button 4 steps through the kept ones, once per press.
TEST_F(StageMenus, TheRankingShownStepsThroughTheKeptCategories) {
    ProjectSettings().RankingSettings[kModeStory].Enabled = 1;
    ProjectSettings().RankingSettings[kModeStory].Categories = {1, 0, 1, 0, 0};
    Options().RankingMode = kRankingManualFixed;
    cProgress& progress = Progress();
    SetCurrentStage(progress, "data\\stg4\\s07.stg4", 0, 0, 0);
    progress.RankingCategory = 1;
    model.ShowClearBanner = 0;
    auto scene = Playing({.storyMode = true, .modeGroup = kModeStory, .rankingEnabled = true});
    scene->play.RequestClear();
    Frame(*scene, 0);
    scene->f3 = true;
    Frame(*scene, 0);
    ASSERT_TRUE(scene->clear.showingRanking);
    EXPECT_EQ(progress.RankingCategory, 2);
    scene->sounds.clear();
    constexpr uint16_t kButton4 = 8;
    Frame(*scene, kButton4);
    Frame(*scene, kButton4);  // held: one press
    EXPECT_EQ(progress.RankingCategory, 0);
    Frame(*scene, 0);
    Frame(*scene, kButton4);
    EXPECT_EQ(progress.RankingCategory, 2);
    EXPECT_EQ(scene->sounds, (std::vector<int>{6, 6}));
}

}  // namespace
}  // namespace qm
