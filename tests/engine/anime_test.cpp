/*
 * Exercises cAnimePlayer, which steps through a cDbAnime's frames and treats some negative cells
 * as control codes. It also tests the Character functions that choose between the base player and
 * flow animations. Helpers build animations from cell, duration and lock values and record the
 * cell shown at each step. Table tests check loops, holds, switches, locking and the logging of
 * unknown animations. The last tests use a stage fixture to check the animation a character starts
 * with, the switching done by ActionStep, and what the trace line reports.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/anime_player.h"
#include "engine/character.h"
#include "engine/character_anime.h"
#include "engine/character_motion.h"
#include "engine/stage_fixture.h"
#include "engine/stage_observation.h"
#include "report/report_log_fixture.h"

namespace qm {
namespace {

// One frame to build: a cell or control code, the steps it lasts, and a lock that makes unforced
// SetAnime and ChangeAnime calls fail while it shows.
struct FrameSpec {
    int32_t cell, duration, locked = 0;
};

cDbAnime Anime(std::vector<FrameSpec> frames) {
    cDbAnime anime;
    for (const FrameSpec& f : frames) {
        cDbAnimeFrame frame;
        frame.cell = f.cell;
        frame.duration = f.duration;
        frame.locked = f.locked;
        anime.frames.push_back(frame);
    }
    return anime;
}

// The cells shown: the one before any step, then one per step.
std::vector<int32_t> Shown(cAnimePlayer& player, int steps) {
    // The result holds steps + 1 cells, which is why each expected list in the tables is one
    // longer than its step count.
    std::vector<int32_t> cells{player.Current()};
    for (int i = 0; i < steps; ++i) cells.push_back(player.Step());
    return cells;
}

// Expands runs in order, so {{10, 2}, {11, 7}} gives two 10s, then seven 11s.
std::vector<int32_t> Repeat(std::vector<std::pair<int32_t, int>> runs) {
    std::vector<int32_t> cells;
    for (auto [cell, count] : runs) cells.insert(cells.end(), static_cast<size_t>(count), cell);
    return cells;
}

// In the first case, cell 10 shows for 5 entries counting the starting one, then 11 for 5. The -2
// code then sends play back to frame 0, giving 16 cells for 15 steps. A -3 frame's duration names
// the animation to start: 1 in the switch case, and 7, which is absent, in the last case.
TEST(AnimePlayer, FollowsTheControlCodesOfTheFramesItReaches) {
    const struct {
        const char* name;
        std::vector<cDbAnime> table;
        int steps;
        std::vector<int32_t> shown;
    } cases[] = {
        {"a loop shows each frame for its duration",
         {Anime({{10, 5}, {11, 5}, {-2, 0}})},
         15,
         Repeat({{10, 5}, {11, 5}, {10, 5}, {11, 1}})},
        {"a hold freezes on the last real frame", {Anime({{10, 2}, {11, 2}, {-1, 0}})}, 8, Repeat({{10, 2}, {11, 7}})},
        {"a switch starts the other animation at its frame 0",
         {Anime({{10, 2}, {-3, 1}}), Anime({{20, 3}, {21, 3}, {-2, 0}})},
         8,
         Repeat({{10, 2}, {20, 3}, {21, 3}, {20, 1}})},
        {"durations of 0 or less advance on every step",
         {Anime({{10, 0}, {11, -5}, {12, 1}, {-2, 0}})},
         5,
         {10, 11, 12, 10, 11, 12}},
        {"leaving the list holds the last frame", {Anime({{10, 1}, {11, 1}})}, 4, {10, 11, 11, 11, 11}},
        {"the end code is an ordinary value to a base player", {Anime({{10, 1}, {-4, 1}})}, 3, {10, -4, -4, -4}},
        {"an empty animation shows cell 0", {Anime({})}, 2, {0, 0, 0}},
        {"an empty table shows cell 0", {}, 2, {0, 0, 0}},
        {"a switch to an animation that is not there holds the frame before it",
         {Anime({{10, 1}, {-3, 7}})},
         3,
         {10, 10, 10, 10}},
    };
    for (const auto& c : cases) {
        cAnimePlayer player(c.table);
        // Forcing the start gives every case frame 0 of animation 0, even when the table is empty.
        player.SetAnime(0, true);
        EXPECT_EQ(Shown(player, c.steps), c.shown) << c.name;
    }
}

TEST(AnimePlayer, ALockedFrameRefusesAChangeUnlessForced) {
    const std::vector<cDbAnime> table = {Anime({{10, 4, 1}, {11, 4}, {-2, 0}}), Anime({{20, 4}})};
    cAnimePlayer player(table);
    player.SetAnime(0, true);
    // Frame 0 of animation 0 is locked, so both unforced requests fail and animation 0 keeps
    // playing.
    EXPECT_FALSE(player.SetAnime(1, false));
    EXPECT_FALSE(player.ChangeAnime(1, false));
    EXPECT_EQ(player.anime, 0);
    EXPECT_TRUE(player.ChangeAnime(1, true));
    EXPECT_EQ(player.Current(), 20);
    // The animation already playing goes on undisturbed.
    player.Step();
    // Changing to the animation already playing succeeds and keeps the counter at 1 from the step
    // above. SetAnime restarts it instead and resets the counter to 0.
    EXPECT_TRUE(player.ChangeAnime(1, false));
    EXPECT_EQ(player.counter, 1);
    EXPECT_TRUE(player.SetAnime(1, false));
    EXPECT_EQ(player.counter, 0);
}

class AnimeLogTest : public test::ReportLogTest {};

TEST_F(AnimeLogTest, AnUnknownAnimationIsRefusedAndLoggedOnce) {
    const std::vector<cDbAnime> table = {Anime({{10, 4}})};
    cAnimePlayer player(table);
    player.SetAnime(0, true);
    // Three refused requests for a missing animation 4 must leave one report line naming it, not
    // one line per request.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(player.ChangeAnime(4, true));
    EXPECT_EQ(player.anime, 0);
    int logged = 0;
    for (const std::string& line : ReportLines()) logged += line.find("Anime 4") != std::string::npos;
    EXPECT_EQ(logged, 1);
}

FlowAnimation Flow(bool priority, int32_t remaining, int32_t cell, bool paused = false) {
    // A deque keeps earlier elements at fixed addresses when more are pushed, and each player
    // holds only a span over its element.
    static std::deque<cDbAnime> animes;  // the players keep views of these
    animes.push_back(Anime({{cell, 100}}));
    FlowAnimation a;
    a.player = cAnimePlayer(std::span<const cDbAnime>(&animes.back(), 1));
    a.player.SetAnime(0, true);
    // The number equals the cell, so a table's expected cell also names the flow animation chosen.
    a.number = cell;
    a.priority = priority;
    a.remaining = remaining;
    a.paused = paused;
    return a;
}

TEST(CharacterAnime, TheFlowAnimationShownFollowsPriorityAndRemainingTime) {
    const struct {
        const char* name;
        std::vector<FlowAnimation> flows;
        int32_t shown;
    } cases[] = {
        {"none: the base animation", {}, 1},
        {"the first one without priority", {Flow(false, 0, 2), Flow(false, 0, 3)}, 2},
        {"paused ones are passed over", {Flow(false, 0, 2, true), Flow(false, 0, 3)}, 3},
        {"a prioritised one beats one without", {Flow(false, 0, 2), Flow(true, 5, 3)}, 3},
        {"among running prioritised ones the least time left", {Flow(true, 9, 2), Flow(true, 4, 3), Flow(true, 6, 4)}, 3},
        {"a prioritised one whose time is up wins", {Flow(true, 4, 2), Flow(true, -3, 3), Flow(true, 1, 4)}, 3},
        {"of those whose time is up, the one closest to 0", {Flow(true, -5, 2), Flow(true, 0, 3), Flow(true, -1, 4)}, 3},
        {"one without priority never replaces a choice", {Flow(true, 2, 2), Flow(false, 0, 3)}, 2},
    };
    // The base animation shows cell 1, so an expected 1 means no flow animation was chosen, and
    // ShownAnimation then reports index 0.
    const std::vector<cDbAnime> base = {Anime({{1, 100}})};
    for (const auto& c : cases) {
        Character character;
        character.basePlayer = cAnimePlayer(base);
        character.basePlayer.SetAnime(0, true);
        character.flowAnimations = c.flows;
        EXPECT_EQ(CurrentCell(character, true), c.shown) << c.name;
        EXPECT_EQ(ShownAnimation(character).anime, c.shown == 1 ? 0 : c.shown) << c.name;
    }
}

TEST(CharacterAnime, AFlowAnimationThatEndsGivesWayToTheBaseInTheSameFrame) {
    const std::vector<cDbAnime> base = {Anime({{1, 100}})};
    const std::vector<cDbAnime> animes = {Anime({}), Anime({{7, 2}, {-4, 0}})};
    Character character;
    character.basePlayer = cAnimePlayer(base);
    character.basePlayer.SetAnime(0, true);
    ASSERT_TRUE(StartFlowAnimation(character, animes, 1, 3));
    // The table has entries 0 and 1 only, so starting index 2 fails.
    EXPECT_FALSE(StartFlowAnimation(character, animes, 2, 3));
    EXPECT_EQ(CurrentCell(character, false), 7);
    EXPECT_EQ(character.flowAnimations[0].remaining, -1);
    // The ended flow animation is removed within this same draw, so the base cell 1 shows without
    // a blank frame in between.
    EXPECT_EQ(CurrentCell(character, false), 1);
    EXPECT_TRUE(character.flowAnimations.empty());
}

TEST(CharacterAnime, AFrozenCharacterKeepsItsCell) {
    const std::vector<cDbAnime> base = {Anime({{1, 1}, {2, 1}, {-2, 0}})};
    const std::vector<cDbAnime> animes = {Anime({{7, 1}, {8, 1}, {-2, 0}})};
    Character character;
    character.basePlayer = cAnimePlayer(base);
    character.basePlayer.SetAnime(0, true);
    StartFlowAnimation(character, animes, 0, -1);
    character.flowAnimations[0].paused = true;
    // Frozen draws keep base cell 1 each time. The paused flow animation is passed over in
    // choosing what shows.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(CurrentCell(character, true), 1);
    EXPECT_EQ(character.flowAnimations[0].remaining, 0);
    // One unfrozen draw steps the base loop on to its second frame, cell 2.
    EXPECT_EQ(CurrentCell(character, false), 2);
    // A paused animation neither steps nor counts down.
    EXPECT_EQ(character.flowAnimations[0].player.frame, 0);
    EXPECT_EQ(character.flowAnimations[0].remaining, 0);
}

// Set 0 is left empty and set 1 holds four loops of one 4-step cell each, so the base cell shown
// tells which animation plays. Row 12 is floor from column 0 to 19.
class CharacterAnimeStage : public test::StageTest {
protected:
    // Anime set 1: stand 10, walk 11, fly still 12, fly moving 13.
    void SetUp() override {
        cDbAnimeSet set;
        for (int32_t cell : {10, 11, 12, 13}) set.animes.push_back(Anime({{cell, 4}, {-2, 0}}));
        sets = {cDbAnimeSet(), set};
        stage.animeSets = sets;
        Make(20, 15);
        Floor(12, 0, 19);
    }
    std::vector<cDbAnimeSet> sets;
};

TEST_F(CharacterAnimeStage, CharactersStartStandingOrFlyingAndTheActionStepSwitches) {
    Chara(5, 11).baseAnimeSet = 1;
    cEdChara& flyer = Chara(8, 5);
    flyer.baseAnimeSet = 1;
    flyer.flying = 1;
    Chara(10, 11).baseAnimeSet = 9;  // not a set: no animation at all
    Hero(2, 11);
    Start();
    // The walker starts standing on 10, the flyer on fly still 12, and the character without a set
    // shows 0.
    EXPECT_EQ(Nth(0).basePlayer.Current(), 10);
    EXPECT_EQ(Nth(1).basePlayer.Current(), 12);
    EXPECT_EQ(Nth(2).basePlayer.Current(), 0);

    // A command's request switches; without one, standing comes back once
    // the inertia is spent.
    Character& walker = Nth(0);
    // The step hook asks for walk, so this ActionStep switches the base player to kAnimeWalk.
    behaviour.onStep = [](RunningStage&, Character& c) {
        c.animeRequested = true;
        c.requestedAnime = kAnimeWalk;
    };
    ActionStep(stage, walker, false);
    EXPECT_EQ(walker.basePlayer.anime, kAnimeWalk);
    behaviour.onStep = nullptr;
    // With no request, leftover inertiaX keeps walk. Once it is 0, the next step returns to stand.
    walker.inertiaX = 1;
    ActionStep(stage, walker, false);
    EXPECT_EQ(walker.basePlayer.anime, kAnimeWalk);
    walker.inertiaX = 0;
    ActionStep(stage, walker, false);
    EXPECT_EQ(walker.basePlayer.anime, kAnimeStand);
}

TEST_F(CharacterAnimeStage, TheTraceShowsTheAnimationAndFrameShown) {
    Chara(5, 11).baseAnimeSet = 1;
    Hero(2, 11);
    Start();
    Character& c = Nth(0);
    // Five draws step the base loop, whose single frame lasts 4, so it is back on frame 0 when the
    // trace is taken.
    for (int i = 0; i < 5; ++i) CurrentCell(c, false);
    const std::string line = TraceLine(stage, 2);
    EXPECT_NE(line.find("\"anime\":0,\"animeFrame\":0"), std::string::npos) << line;
    const std::vector<cDbAnime> animes = {Anime({{7, 9}, {8, 9}})};
    StartFlowAnimation(c, animes, 0, -1);
    // Nine draws spend the nine steps of cell 7, so the trace must show the flow animation at
    // frame 1 rather than the base player's frame.
    for (int i = 0; i < 9; ++i) CurrentCell(c, false);
    const std::string flowLine = TraceLine(stage, 2);
    EXPECT_NE(flowLine.find("\"kind\":\"chara\",\"id\":1"), std::string::npos);
    EXPECT_NE(flowLine.find("\"anime\":0,\"animeFrame\":1"), std::string::npos) << flowLine;
}

}  // namespace
}  // namespace qm
