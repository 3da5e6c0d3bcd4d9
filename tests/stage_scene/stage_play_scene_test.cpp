/*
 * Tests the stage play scene's phase machine, its set-up of the running stage and its music
 * requests by driving StagePlayScene through Update. ScriptedStage overrides the steps that belong
 * to menus, clear, game over and input with fields the tests set, and counts sounds, draws and
 * stage set-ups (each ChooseSeed call). Started builds a scene and runs one Update so it is
 * entered and faded in, then zeroes the counters, so a test sees only what its own frames do.
 * Tests then write `state` directly, script the scene, call Update and compare phase, sounds,
 * set-ups and the next scene.
 */
#include "stage_scene/stage_play_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/stage_fixture.h"
#include "input/game_input.h"
#include "platform/window.h"
#include "progress/progress.h"
#include "shell/game.h"

namespace qm {
namespace {

// A stage of `width` x `height` blocks with its hero placed at (column, row).
cEdStage SmallStage(int32_t width, int32_t height, uint16_t column, uint16_t row) {
    cEdStage stage;
    stage.Width = width;
    stage.Height = height;
    cEdChara hero;
    hero.graphicNumber = 1;
    hero.isComputer = 0;
    hero.flying = 1;  // no floor to stand on
    hero.posX = column;
    hero.posY = row;
    stage.PlacedCharas.push_back(hero);
    // The hit level sets the sub-steps per frame: SetHitLevel(3) below gives three and
    // SetHitLevel(4) gives four.
    stage.SetHitLevel(2);
    return stage;
}

// The scene with the steps of later parts scripted and its sounds, stage
// set-ups and drawings counted.
class ScriptedStage final : public StagePlayScene {
public:
    // A RecordingBehaviour is installed so the characters' steps and triggers can be read back and
    // scripted through Behaviour().
    ScriptedStage(const cEdStage& model, const StagePlayRules& rules)
        : StagePlayScene(model, rules, std::make_unique<test::RecordingBehaviour>()) {}

    // The static_cast holds only because the constructor always installs a RecordingBehaviour;
    // replacing `behaviour` with another type would make this cast undefined.
    test::RecordingBehaviour& Behaviour() { return static_cast<test::RecordingBehaviour&>(*behaviour); }

    // Each flag and choice below is the answer the matching override gives on the next Update, so
    // a test sets them before calling it.
    bool pauseKey = false;
    bool animationEnded = false;
    bool lifeLeft = true;
    bool inputGoesOn = true;
    bool liveInput = false;  // the scene's own reading of the live input
    // kNone keeps the menu open; any other choice is acted on within the same Update.
    MenuChoice pauseChoice = MenuChoice::kNone;
    MenuChoice missChoice = MenuChoice::kNone;
    bool clearDone = false;
    // Written to nextScene on every clear step, but it only matters once clearDone lets the scene
    // leave.
    int clearNext = SCENE_WORLDMAP;
    bool gameOverDone = false;

    // Counters the tests read after each Update; Started and some tests reset them by hand.
    std::vector<int> sounds;
    int setStages = 0;
    int draws = 0;

    // Entering skips the fade and lands on the ready banner; FadeOut does nothing, so a leaving
    // scene stays in kPhaseFadeOut where it can be checked.
    void FadeIn() override { state = kPhaseReadyBanner; }
    void FadeOut() override {}

protected:
    void PrepareStageEntry(bool) override {}
    // Counts stage set-ups; the fixed seed is what SetStageBuildsTheRunningStageFromTheModel
    // expects in randomSeed.
    uint32_t ChooseSeed() override {
        ++setStages;
        return 1234;
    }
    void DrawStage() override { ++draws; }
    bool PauseKeyPressed() override { return pauseKey; }
    void PlaySystemSound(int index) override { sounds.push_back(index); }
    // With liveInput off, returning false simulates input running out, which the cases treat as
    // the end of a replay and restart the stage.
    bool ReadInput() override { return liveInput ? StagePlayScene::ReadInput() : inputGoesOn; }
    bool HeroDeathAnimationEnded() override { return animationEnded; }
    // True means a life remained; false leads to game over unless a replay is playing.
    bool LoseLife() override { return lifeLeft; }
    MenuChoice PauseMenuStep() override { return pauseChoice; }
    bool StageClearStep(int& nextScene) override {
        nextScene = clearNext;
        return clearDone;
    }
    MenuChoice MissMenuStep() override { return missChoice; }
    bool GameOverStep() override { return gameOverDone; }
};

// A scene past its first frame: entered, with the stage built once.
struct Started {
    // The model is declared before the scene, so it is built first and the scene's constructor can
    // take it.
    cEdStage model = SmallStage(40, 20, 5, 5);
    ScriptedStage scene;
    explicit Started(StagePlayRules rules = {}) : scene(model, rules) {
        Game().previousScene = SCENE_TITLE;
        scene.Update();       // Enter, then the fade-in
        // Entry already set the stage up once and may have drawn; zeroing here makes setStages and
        // draws count only later frames.
        scene.setStages = 0;
        scene.draws = 0;
    }
};

TEST(StagePlayScene, PhaseTransitions) {
    struct Case {
        const char* name;
        int from;
        void (*script)(ScriptedStage&);
        StagePlayRules rules;
        int to;
        std::vector<int> sounds;
        int setStages;
        int nextScene = -1;  // checked when the scene leaves
    };
    // The expected sound indices are those the scene plays: 4 on pausing, 14 on a clear, 8 on a
    // miss.
    const Case cases[] = {
        {"play goes on", kPhasePlay, [](ScriptedStage&) {}, {}, kPhasePlay, {}, 0},
        {"space pauses", kPhasePlay, [](ScriptedStage& s) { s.pauseKey = true; }, {.pauseAllowed = true},
         kPhasePauseMenu, {4}, 0},
        {"space without pausing allowed", kPhasePlay, [](ScriptedStage& s) { s.pauseKey = true; }, {}, kPhasePlay,
         {}, 0},
        {"clear requested", kPhasePlay, [](ScriptedStage& s) { s.play.RequestClear(); }, {}, kPhaseStageClear,
         {14}, 0},
        {"miss requested: the hero is lost, play goes on", kPhasePlay,
         [](ScriptedStage& s) { s.play.RequestMiss(); }, {}, kPhasePlay, {8}, 0},
        {"a miss whose death processing clears", kPhasePlay,
         [](ScriptedStage& s) {
             // The miss runs the hero's kTriggerDied through the behaviour; a clear requested
             // there is honoured in the same Update, so both sounds, 8 then 14, are heard.
             s.play.RequestMiss();
             s.Behaviour().onTrigger = [](RunningStage& stage, Character&, Trigger trigger) {
                 if (trigger == kTriggerDied) stage.RequestClear();
             };
         },
         {}, kPhaseStageClear, {8, 14}, 0},
        {"death animation over, lives left", kPhasePlay,
         [](ScriptedStage& s) {
             // Setting heroLost directly skips the miss, so no sound plays; with the animation
             // over and a life left, the stage is set up once and the banner shows again.
             s.play.heroLost = true;
             s.animationEnded = true;
         },
         {}, kPhaseReadyBanner, {}, 1},
        {"death animation still playing", kPhasePlay, [](ScriptedStage& s) { s.play.heroLost = true; }, {}, kPhasePlay,
         {}, 0},
        {"no lives left", kPhasePlay,
         [](ScriptedStage& s) {
             s.play.heroLost = true;
             s.animationEnded = true;
             // Out of lives, the scene goes to game over instead of restarting.
             s.lifeLeft = false;
         },
         {}, kPhaseGameOver, {}, 0},
        {"story mode with the miss menu", kPhasePlay,
         [](ScriptedStage& s) {
             // The miss menu needs both missMenu and storyMode; with missMenu alone, the next case
             // restarts as usual.
             s.play.heroLost = true;
             s.animationEnded = true;
         },
         {.missMenu = true, .storyMode = true}, kPhaseMissMenu, {}, 0},
        {"the miss menu only in story mode", kPhasePlay,
         [](ScriptedStage& s) {
             s.play.heroLost = true;
             s.animationEnded = true;
         },
         {.missMenu = true}, kPhaseReadyBanner, {}, 1},
        {"a replay starts over", kPhasePlay,
         [](ScriptedStage& s) {
             s.play.heroLost = true;
             s.animationEnded = true;
             // During replay playback, even running out of lives restarts the stage rather than
             // ending the game.
             s.lifeLeft = false;
         },
         {.replayPlayback = true}, kPhaseReadyBanner, {}, 1},
        {"the end of a replay starts it over", kPhasePlay, [](ScriptedStage& s) { s.inputGoesOn = false; }, {},
         kPhaseReadyBanner, {}, 1},
        {"pause menu open", kPhasePauseMenu, [](ScriptedStage&) {}, {}, kPhasePauseMenu, {}, 0},
        {"pause menu retry", kPhasePauseMenu, [](ScriptedStage& s) { s.pauseChoice = MenuChoice::kRetry; }, {},
         kPhaseReadyBanner, {}, 1},
        {"pause menu to the title", kPhasePauseMenu, [](ScriptedStage& s) { s.pauseChoice = MenuChoice::kToTitle; },
         {}, kPhaseFadeOut, {}, 0, SCENE_TITLE},
        {"pause menu to the map", kPhasePauseMenu, [](ScriptedStage& s) { s.pauseChoice = MenuChoice::kToMap; }, {},
         kPhaseFadeOut, {}, 0, SCENE_WORLDMAP},
        {"clear phase running", kPhaseStageClear, [](ScriptedStage&) {}, {}, kPhaseStageClear, {}, 0},
        {"clear phase done", kPhaseStageClear,
         [](ScriptedStage& s) {
             s.clearDone = true;
             s.clearNext = SCENE_CHALLENGE;
         },
         {}, kPhaseFadeOut, {}, 0, SCENE_CHALLENGE},
        {"miss menu retry", kPhaseMissMenu, [](ScriptedStage& s) { s.missChoice = MenuChoice::kRetry; }, {},
         kPhaseReadyBanner, {}, 1},
        {"miss menu to the map", kPhaseMissMenu, [](ScriptedStage& s) { s.missChoice = MenuChoice::kToMap; }, {},
         kPhaseFadeOut, {}, 0, SCENE_WORLDMAP},
        {"game over waits", kPhaseGameOver, [](ScriptedStage&) {}, {}, kPhaseGameOver, {}, 0},
        {"game over done", kPhaseGameOver, [](ScriptedStage& s) { s.gameOverDone = true; }, {}, kPhaseFadeOut, {},
         0, SCENE_TITLE},
        {"fade-in done", kPhaseFadeIn, [](ScriptedStage&) {}, {}, kPhaseReadyBanner, {}, 0},
        {"the banner shows", kPhaseReadyBanner, [](ScriptedStage&) {}, {}, kPhaseReadyBanner, {}, 0},
        {"the banner's last frame", kPhaseReadyBanner,
         [](ScriptedStage& s) { s.bannerFrames = kReadyBannerFrames - 1; }, {}, kPhasePlay, {}, 0},
    };
    // Each case gets a fresh Started scene, so no scripting or counter carries over from the case
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Started started(c.rules);
        ScriptedStage& scene = started.scene;
        // Reset to -1 so a leave in this Update shows up as a changed nextScene.
        Game().nextScene = -1;
        scene.state = c.from;
        c.script(scene);
        scene.Update();
        EXPECT_EQ(scene.phase(), c.to);
        EXPECT_EQ(scene.sounds, c.sounds);
        EXPECT_EQ(scene.setStages, c.setStages);
        // A case leaves nextScene at its default -1 when the scene is not expected to leave.
        if (c.nextScene >= 0) {
            EXPECT_EQ(Game().nextScene, c.nextScene);
        }
    }
}

// Play reads the keys as they were polled: a held button stays held for
// the key conditions, though the menus' one-shot rule lets it pass once.
TEST(StagePlayScene, PlayReadsTheKeysAsPolled) {
    Started started;
    ScriptedStage& scene = started.scene;
    // The base ReadInput is used here, so the pad's held keys reach play's key events.
    scene.liveInput = true;
    scene.state = kPhasePlay;
    for (int frame = 0; frame < 3; ++frame) {
        Pad().directions = kDirectionRight;
        Pad().buttons = kButtonDecide;
        scene.Update();
    }
    const KeyEvents& events = scene.play.input.events;
    // Three frames with decide held form one run of three held frames for button 1, and likewise
    // for direction 2 (right).
    EXPECT_EQ(events.buttons[1].front(), (EventRun{true, 3}));
    EXPECT_EQ(events.directions[2].front(), (EventRun{true, 3}));
    EXPECT_EQ(Pad().buttons, 0) << "the menus' rule still applies to the pad";
    // The pad is shared by every test, so it is cleared before the next one runs.
    Pad().directions = Pad().buttons = 0;
}

TEST(StagePlayScene, PauseReturnsToWherePlayStopped) {
    Started started({.pauseAllowed = true});
    ScriptedStage& scene = started.scene;
    scene.state = kPhasePlay;
    // A sub-phase saved at the pause must come back when the menu is continued, though the menu
    // reuses subPhase for its own steps.
    scene.subPhase = 3;
    scene.pauseKey = true;
    scene.Update();
    ASSERT_EQ(scene.phase(), kPhasePauseMenu);
    scene.subPhase = 0;  // the menu's own steps
    scene.pauseKey = false;
    scene.pauseChoice = MenuChoice::kContinue;
    scene.Update();
    EXPECT_EQ(scene.phase(), kPhasePlay);
    EXPECT_EQ(scene.subPhase, 3);
}

// A frame runs the block characters, then the hero, then the other
// characters in every sub-step.
TEST(StagePlayScene, AFrameStepsBlockCharactersThenTheHeroThenTheOthers) {
    cEdStage model = SmallStage(40, 20, 5, 5);
    cEdChara chara;
    chara.graphicNumber = 1;
    chara.isComputer = 1;
    chara.activeRange = 3;
    chara.posX = 8;
    chara.posY = 5;
    model.PlacedCharas.push_back(chara);
    // The same character is pushed twice, the second copy as a block character, so ids 1 and 2
    // follow the hero in placement order.
    chara.isBlockCharacter = 1;
    model.PlacedCharas.push_back(chara);
    model.SetHitLevel(3);
    ScriptedStage scene(model, {});
    // The stage is set up directly, without Update's entry, so the step order is checked from a
    // clean start.
    scene.SetStage(true, false);
    scene.state = kPhasePlay;
    // Steps recorded while the stage was set up are dropped, so only this frame's order is
    // compared.
    scene.Behaviour().stepped.clear();
    scene.Update();
    const int32_t hero = scene.play.hero->id, other = 1, block = 2;
    EXPECT_EQ(scene.Behaviour().stepped,
              (std::vector<int32_t>{block, hero, other, block, hero, other, block, hero, other}));
    // Three sub-steps at hit level 3, each running block, hero, other; after one frame the index
    // and the running total both stand at 3.
    EXPECT_EQ(scene.play.subStepIndex, 3);
    EXPECT_EQ(scene.play.subStepTotal, 3);
    EXPECT_EQ(scene.play.frameCount, 1);
    EXPECT_EQ(scene.draws, 1);

    // A restart counts afresh.
    scene.SetStage(false, false);
    EXPECT_EQ(scene.play.subStepTotal, 0);
    EXPECT_EQ(scene.play.frameCount, 0);
}

TEST(StagePlayScene, WithTheHeroLostNoCharacterMovesAndTheFrameIsDrawn) {
    Started started;
    ScriptedStage& scene = started.scene;
    scene.state = kPhasePlay;
    // A lost hero stops every character, yet the frame is still drawn so the death animation
    // shows.
    scene.play.heroLost = true;
    scene.Behaviour().stepped.clear();
    scene.Update();
    EXPECT_TRUE(scene.Behaviour().stepped.empty());
    EXPECT_EQ(scene.draws, 1) << "the frame is drawn while the death animation plays";
}

TEST(StagePlayScene, AMissEndsTheFrameUndrawn) {
    Started started;
    ScriptedStage& scene = started.scene;
    scene.state = kPhasePlay;
    scene.play.RequestMiss();  // on the very first frame
    scene.Update();
    EXPECT_TRUE(scene.play.heroLost);
    EXPECT_EQ(scene.sounds, std::vector<int>{8});
    // The miss is handled in the first sub-step and the rest of the frame is skipped, so it is
    // neither stepped further nor drawn.
    EXPECT_EQ(scene.play.subStepIndex, 1) << "no sub-step after the miss";
    EXPECT_EQ(scene.draws, 0);
}

TEST(StagePlayScene, RunningOutOfTimeLosesTheHeroOnce) {
    StagePlayRules rules;
    cEdStage model = SmallStage(40, 20, 5, 5);
    model.TimeLimitOn = 1;
    // With a limit of 1, time runs out on the 60th Update here: 59 frames pass drawn and the hero
    // is still alive.
    model.TimeLimit = 1;
    ScriptedStage scene(model, rules);
    scene.SetStage(true, false);
    scene.state = kPhasePlay;
    // Keeping the death animation unfinished leaves the hero lost without a restart, so the 120
    // later frames show the miss sound is not repeated.
    scene.animationEnded = false;
    for (int frame = 1; frame < 60; ++frame) scene.Update();
    EXPECT_FALSE(scene.play.heroLost);
    EXPECT_EQ(scene.draws, 59);
    scene.Update();
    EXPECT_TRUE(scene.play.heroLost);
    EXPECT_EQ(scene.sounds, std::vector<int>{8});
    EXPECT_EQ(scene.draws, 59) << "the frame in which time ran out is not drawn";
    for (int frame = 0; frame < 120; ++frame) scene.Update();
    EXPECT_EQ(scene.sounds, std::vector<int>{8});
    EXPECT_EQ(scene.play.clock.remainingTime, 0);
}

TEST(StagePlayScene, SetStageBuildsTheRunningStageFromTheModel) {
    cEdStage model = SmallStage(60, 30, 30, 2);
    model.LimitLeft = 1;
    model.LimitLeftPos = 4;
    model.AutoScrollY = 1;
    model.AutoScrollSpeedY = 12;
    model.SetHitLevel(4);
    model.BlockCharaHitLevel = 1;
    model.TimeLimitOn = 1;
    model.TimeLimit = 90;
    model.EraseRanges[kEraseItems].CheckBottom = 1;
    ScriptedStage scene(model, {});
    // A miss still pending from before must be cleared by SetStage, as clearRequest and heroLost
    // are checked below.
    scene.play.RequestMiss();
    scene.play.heroLost = true;
    scene.SetStage(true, true);

    EXPECT_EQ(scene.play.stage.Width, 60);
    EXPECT_EQ(scene.play.SubStepsPerFrame, 4);
    EXPECT_DOUBLE_EQ(scene.play.SubStepDivisor, 4);
    EXPECT_DOUBLE_EQ(scene.play.GravityPerSubStep, model.GravityPerSubStep);
    // The left limit is half a screen, 320, plus LimitLeftPos blocks: 320 + 4 * 32 = 448.
    EXPECT_EQ(scene.play.scrollX.minLimit, 320 + 4 * 32);
    EXPECT_EQ(scene.play.scrollX.maxLimit, 70 * 32);
    EXPECT_EQ(scene.play.scrollY.autoScroll, 1);
    // An auto-scroll speed of 12 is stored as 0.3 per frame.
    EXPECT_DOUBLE_EQ(scene.play.scrollY.autoSpeed, 0.3);
    // Centred on the hero's block at column 30, row 2, then clamped.
    EXPECT_DOUBLE_EQ(scene.play.scrollX.position, 40 * 32 - 320 + 16);
    EXPECT_DOUBLE_EQ(scene.play.scrollY.position, 320);
    EXPECT_EQ(scene.play.scrollY.atLimit, 1);
    // With a block-character hit level of 1 over four sub-steps, block characters are hit-checked
    // only in the first sub-step.
    EXPECT_EQ(scene.play.hitCheckSubStepTable, (std::vector<uint8_t>{1, 0, 0, 0}));
    EXPECT_FALSE(scene.play.clock.noTimeLimit);
    EXPECT_EQ(scene.play.clock.remainingTime, 90);
    // Only the items' erase range has a checked side, so only items are erased when off screen.
    EXPECT_FALSE(scene.play.eraseOffscreenCharacters);
    EXPECT_FALSE(scene.play.eraseOffscreenBlockCharacters);
    EXPECT_TRUE(scene.play.eraseOffscreenItems);
    EXPECT_EQ(scene.play.clearRequest, kNoRequest);
    EXPECT_FALSE(scene.play.heroLost);
    EXPECT_EQ(scene.play.randomSeed, 1234u);
    EXPECT_EQ(scene.play.frameCount, 0);
}

TEST(StagePlayScene, SetStageBringsAStoredLevelIntoRange) {
    cEdStage model = SmallStage(20, 15, 1, 1);
    // Zeroed sub-step values and an out-of-range block hit level must be rebuilt from the level,
    // not copied from the file.
    model.HitLevel = 0;  // as a damaged file may hold it, with stale derived values
    model.SubStepsPerFrame = 0;
    model.SubStepDivisor = 0;
    model.BlockCharaHitLevel = 7;
    ScriptedStage scene(model, {});
    scene.SetStage(true, false);
    // A hit level of 0 is raised to one sub-step per frame, and the block-character table shrinks
    // to that one sub-step.
    EXPECT_EQ(scene.play.SubStepsPerFrame, 1);
    EXPECT_DOUBLE_EQ(scene.play.SubStepDivisor, 1);
    EXPECT_EQ(scene.play.hitCheckSubStepTable, std::vector<uint8_t>{1});
    // A stage exactly one screen wide and high cannot scroll.
    EXPECT_DOUBLE_EQ(scene.play.scrollX.position, 320);
    EXPECT_DOUBLE_EQ(scene.play.scrollY.position, 320);
}

// The stage asks the window thread for its music (kind 4), which remembers
// the number as the progress record's MusicNumber.
TEST(StagePlayScene, TheStageKeepsOrRestartsItsMusicAcrossEntriesAndRetries) {
    std::vector<intptr_t> asked;
    // The handler plays the window thread's part: it records each music request of kind 4 and
    // stores its number as the progress' MusicNumber, as the real reply would.
    Window window([&asked](const Message& message) {
        if (message.id == MSG_MUSIC && message.wParam == 4) {
            asked.push_back(message.lParam);
            Progress().MusicNumber = static_cast<int32_t>(message.lParam);
        }
        return intptr_t{0};
    });
    SetMainWindow(&window);
    // Progress is global, so it is saved here and restored at the end.
    const cProgress saved = Progress();
    Progress().MusicNumber = 0;
    // A last music of 2 is set to show that entering the stage resets its number to 0.
    Game().lastMusic = {2, 1};

    cEdStage model = SmallStage(20, 15, 1, 1);
    model.Bgm = 2;
    model.BgmLoop = 1;
    ScriptedStage scene(model, {});
    scene.SetStage(false, true);  // entering: from the beginning
    EXPECT_EQ(asked, (std::vector<intptr_t>{2}));
    EXPECT_EQ(Progress().MusicLoop, 1);
    EXPECT_EQ(Game().lastMusic.number, 0);  // the next scene's music starts afresh
    scene.SetStage(true, false);  // a retry: the music runs on
    EXPECT_EQ(asked.size(), 1u);
    Progress().MusicNumber = 5;  // a flow changed the music
    scene.SetStage(true, false);
    // Once a flow has changed the music, a retry asks for the stage's music, number 2, again.
    EXPECT_EQ(asked, (std::vector<intptr_t>{2, 2}));

    model.BgmKeep = 1;
    ScriptedStage keeping(model, {});
    // With BgmKeep set, entering sends no request.
    keeping.SetStage(false, true);  // the same music goes on from the stage before
    EXPECT_EQ(asked.size(), 2u);
    model.Bgm = 0;
    Progress().MusicNumber = 0;
    ScriptedStage silent(model, {});
    silent.SetStage(false, true);  // silence is asked for all the same
    EXPECT_EQ(asked, (std::vector<intptr_t>{2, 2, 0}));

    Progress() = saved;
    // The window goes out of scope with the test, so it is detached here.
    SetMainWindow(nullptr);
}

TEST(ChooseReadyBanner, PicksOneBannerOrNone) {
    cEdStage stage;
    stage.ShowStageNumber = 1;
    stage.ShowStartBanner = 1;
    // A replay shows the replay banner whatever the stage asks for; the stage number takes
    // precedence over the start banner.
    EXPECT_EQ(ChooseReadyBanner({.replayPlayback = true}, stage), ReadyBanner::kReplay);
    EXPECT_EQ(ChooseReadyBanner({}, stage), ReadyBanner::kStageNumber);
    // A scene started by the editor shows no banner, even with both banners on.
    EXPECT_EQ(ChooseReadyBanner({.startedByEditor = true}, stage), ReadyBanner::kNone);
    stage.ShowStageNumber = 0;
    EXPECT_EQ(ChooseReadyBanner({}, stage), ReadyBanner::kReady);
    stage.ShowStartBanner = 0;
    EXPECT_EQ(ChooseReadyBanner({}, stage), ReadyBanner::kNone);
}

// The scene's own drawing: the hero's death shown for about a second ends
// the miss, and the hero's animation starts afresh after the banner.
class DrawnStage final : public StagePlayScene {
public:
    using StagePlayScene::StagePlayScene;
    // Unlike ScriptedStage, this scene keeps the base drawing, menus and input, so the death
    // animation's real timing decides when the miss ends.
    void FadeIn() override { state = kPhaseReadyBanner; }

protected:
    void PrepareStageEntry(bool) override {}
    uint32_t ChooseSeed() override { return 1; }
};

TEST(StagePlayScene, TheHerosDeathShownToItsEndStartsTheStageAgain) {
    cEdStage model = SmallStage(40, 20, 5, 5);
    // At 3 frames per second, the death is shown for three Updates and the fourth restarts the
    // stage.
    model.FramesPerSecond = 3;
    DrawnStage scene(model, {.testPlay = true}, std::make_unique<test::RecordingBehaviour>());
    // One anime set with all fixed slots, so the hero has animations to draw.
    std::vector<cDbAnimeSet> sets(1);
    sets[0].animes.resize(kAnimeSetFixedSlots);
    scene.play.animeSets = sets;
    Game().previousScene = SCENE_TITLE;
    // Enters the scene; FadeIn leaves it on the ready banner until the play phase is set by hand.
    scene.Update();
    scene.state = kPhasePlay;
    scene.play.RequestMiss();
    scene.Update();
    ASSERT_TRUE(scene.play.hero->dead);
    for (int frame = 1; frame <= 3; ++frame) {
        scene.Update();
        EXPECT_EQ(scene.phase(), kPhasePlay) << frame;
    }
    scene.Update();
    EXPECT_EQ(scene.phase(), kPhaseReadyBanner);
    EXPECT_FALSE(scene.play.hero->dead);
    EXPECT_FALSE(scene.picture.heroDeathShown);

    scene.play.hero->basePlayer.anime = kAnimeWalk;
    // One frame before the banner ends, so the next Update enters play and resets the hero's
    // animation.
    scene.bannerFrames = kReadyBannerFrames - 1;
    scene.Update();
    EXPECT_EQ(scene.phase(), kPhasePlay);
    EXPECT_EQ(scene.play.hero->basePlayer.anime, kAnimeFlyStill);  // the small stage's hero flies
}

}  // namespace
}  // namespace qm
