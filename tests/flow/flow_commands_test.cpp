// The flow commands from type 16 on: loops written out, arrangements,
// status operations, flow operations, items taken by commands, the stage
// clear, warps, vanishing, sounds and music, and the requests handed on to
// messages, pictures and effects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/items.h"
#include "flow/arrangements.h"
#include "flow/flow_fixture.h"
#include "flow/flow_lists.h"
#include "flow/status_operation.h"
#include "flow/vanish.h"
#include "stage_model/shot.h"

namespace qm::test {
namespace {

constexpr uint8_t kAlways = 0, kByFlowOperation = 22;
constexpr uint8_t kJump = 10, kLinear = 2, kFlowOperation = 16, kStageClear = 17, kGameWait = 18, kWarp = 20,
                  kSetTarget = 21, kStatus = 22, kVanish = 24, kItemGet = 25, kPlaySound = 35, kPlayMusic = 36,
                  kArrange = 38, kLoop = 39;
constexpr uint8_t kItemFlowChange = 1, kItemStageClear = 2, kItemStatus = 7, kItemArrange = 23;

cCmd WithParams(uint8_t type, std::vector<int32_t> params, bool parallel = false, uint8_t itemContext = 0) {
    cCmd command;
    command.itemContext = itemContext;
    command.type = type;
    command.parallel = parallel ? 1 : 0;
    command.params = std::move(params);
    command.params.resize(ParamCount(command.Kind()), 0);
    return command;
}

cCmd Loop(int32_t count, int32_t body) { return WithParams(kLoop, {count, body}); }

// The texts of a list of code commands, loops as "L".
std::string Texts(const std::vector<cCmd>& commands) {
    std::string texts;
    for (const cCmd& command : commands) texts += command.Kind() == CommandKind::Loop ? "L" : command.text;
    return texts;
}

// A status operation's eighteen parameters, by name.
struct StatusParams {
    int32_t what = 0, scope = 0, number = 0, subject = 0, status = 0, op = 0, source = 0, constant = 0;
    int32_t percent = 0, gaugePercent = 0;
    std::vector<int32_t> Params() const {
        std::vector<int32_t> p(18, 0);
        p[0] = what, p[1] = scope, p[2] = number, p[3] = subject, p[4] = status, p[5] = op, p[6] = source;
        p[7] = constant, p[14] = percent, p[15] = gaugePercent;
        return p;
    }
};

// Records what play asks of messages, pictures and effects.
class RecordedEffects final : public StageEffects {
public:
    std::vector<std::string> requests;
    void ShowMessage(RunningStage&, Character&, const cCmd& c, bool chained) override {
        requests.push_back("message " + c.text + (chained ? " chained" : ""));
    }
    void ShowPicture(RunningStage&, Character&, const cCmd& c) override {
        requests.push_back("picture scale " + std::to_string(c.params[7]));
    }
    void HoldGame(RunningStage&, int32_t frames) override { requests.push_back("hold " + std::to_string(frames)); }
    void PlayEffect(RunningStage&, Character&, const cCmd& c) override {
        requests.push_back("effect scale " + std::to_string(c.params[6]));
    }
    void StartCharaEffect(RunningStage&, Character&, int32_t n, int32_t, bool) override {
        requests.push_back("chara effect " + std::to_string(n));
    }
    void StartScreenEffect(RunningStage&, int32_t n, int32_t, bool) override {
        requests.push_back("screen effect " + std::to_string(n));
    }
    void ChangeScreenColour(RunningStage&, const cCmd&) override { requests.push_back("colour"); }
    void ShowItemNotice(RunningStage&, const cEdItem& item) override { requests.push_back("notice " + item.name); }
    void ShowHitEffect(RunningStage&, int32_t n, const DotRect&, const DotRect&, int32_t) override {
        requests.push_back("hit effect " + std::to_string(n));
    }
};

class FlowCommandTest : public FlowTest {
protected:
    // The hero on a floor and one character with these flows beside it.
    Character& Actor(std::vector<cEdFlow> flows, bool flying = false) {
        Make(40, 20);
        Floor(18, 0, 39);
        Hero(3, 17);
        cEdChara& chara = Chara(10, flying ? 8 : 17);
        chara.flows = std::move(flows);
        chara.flying = flying ? 1 : 0;
        chara.maxHitPoints = 30;
        Start();
        stage.effects = &effects;
        return Nth(0);
    }
    // A common palette of its own with these items after the "none" entry.
    void CommonItems(std::vector<cEdItem> items) {
        palette = {cEdItem()};
        for (cEdItem& item : items) palette.push_back(std::move(item));
        stage.commonPalette.items = &palette;
    }

    RecordedEffects effects;
    std::vector<cEdItem> palette;
};

// Loops are written out outermost first: the body follows the loop as
// often as its count says, a body reaching past the list repeats the rest,
// a count below 1 leaves one occurrence, a negative body none, and a list
// stops at its limit.
TEST(ExpandLoopsTest, LoopsAreWrittenOutInOrder) {
    struct Case {
        std::vector<cCmd> list;
        std::string expanded;
    };
    const Case cases[] = {
        {{Loop(3, 2), Code("p"), Code("q"), Code("r")}, "pqpqpqr"},
        {{Code("p"), Loop(2, 5), Code("q"), Code("r")}, "pqrqr"},
        {{Loop(2, 3), Code("a"), Loop(2, 1), Code("b"), Code("c")}, "abbabbc"},
        {{Loop(0, 1), Code("p"), Code("q")}, "pq"},
        {{Loop(3, -1), Code("p")}, "p"},
        {{Code("p"), Loop(4, 0)}, "p"},
    };
    for (const Case& c : cases) {
        std::vector<cCmd> list = c.list;
        ExpandLoops(list);
        EXPECT_EQ(Texts(list), c.expanded);
    }
    std::vector<cCmd> huge{Loop(100000, 1), Code("x"), Loop(2, 1), Code("y")};
    ExpandLoops(huge);
    EXPECT_EQ(huge.size(), kMostExpandedCommands);
    EXPECT_EQ(Texts(huge).find('L'), std::string::npos);
}

// The arrangeable items: a parameter or a record's field changed by the
// operator within its range (a formation's own values by the formation),
// products that overflow 32 bits held at the bound they passed, entries
// for another type or reading variable 0 skipped; the list is emptied.
TEST_F(FlowCommandTest, ArrangementsChangeTheNextCommandWithinItsRanges) {
    Character& c = Actor({});
    C(3) = 7;
    struct Case {
        uint8_t type;
        uint8_t formation;
        ArrangeEntry entry;
        int64_t before;
        int64_t after;
    };
    const Case cases[] = {
        {kLinear, 0, {2, 1, 1, 99, 5}, 0, 5},
        {14, 0, {14, 0, 3, 99, 300000}, 9999, 9999},
        {14, 0, {14, 0, 3, 99, -300000}, 9999, 1},
        {14, 0, {14, 0, 0, 0, 0}, 9999, 9999},       // common variable 0
        {14, 0, {14, 0, 1, 0, 3}, 20, 27},           // common variable 3
        {11, 3, {11, 2, 0, 99, 100}, 0, 40},         // "落雷" spacing
        {11, 4, {11, 2, 0, 99, 100}, 5, 0},          // "爆発" has none
        {11, 0, {11, 24, 6, 99, 150}, 10, 15},       // lifetime x 150 %
        {11, 0, {11, 28, 2, 99, 30}, 5, -20},        // impact down to its bound
        {11, 0, {12, 2, 0, 99, 1}, 7, 7},            // an entry for swords
        {11, 0, {11, 99, 0, 99, 1}, 7, 7},           // no such item
    };
    for (const Case& k : cases) {
        cCmd command = WithParams(k.type, {});
        cEdMove move;
        cEdShot shot;
        shot.formation = k.formation;
        if (k.type == kLinear) {
            move.targetXDots = static_cast<int16_t>(k.before);
            command.move = std::make_shared<const cEdMove>(move);
        } else {
            shot.range = static_cast<uint16_t>(k.before);
            shot.formationParams[0] = static_cast<int16_t>(k.before);
            shot.lifetime = static_cast<uint16_t>(k.before);
            shot.impact = static_cast<uint8_t>(k.before);
            shot.power = static_cast<int32_t>(k.before);
            command.shot = std::make_shared<const cEdShot>(shot);
        }
        const std::shared_ptr<const cEdShot> shared = command.shot;
        std::vector<ArrangeEntry> entries{k.entry};
        ApplyArrangements(stage, c, entries, command);
        EXPECT_TRUE(entries.empty());
        int64_t after = 0;
        if (k.type == kLinear) after = command.move->targetXDots;
        else if (k.type == 14) after = command.shot->range;
        else if (k.entry.item == 2) after = command.shot->formationParams[0];
        else if (k.entry.item == 24) after = command.shot->lifetime;
        else if (k.entry.item == 28) after = static_cast<int8_t>(command.shot->impact);
        else after = command.shot->power;
        EXPECT_EQ(after, k.after) << int(k.type) << " item " << k.entry.item << " op " << k.entry.op;
        // The change reaches only this command's own record.
        if (shared && after != k.before) {
            EXPECT_NE(command.shot, shared);
        }
    }
    // An item command counts its type 15 higher.
    cCmd clear = WithParams(kItemStageClear, {0, 3}, false, 1);
    std::vector<ArrangeEntry> entries{{17, 0, 1, 99, 4}};
    ApplyArrangements(stage, c, entries, clear);
    EXPECT_EQ(clear.params[1], 7);
}

// An arrangement waits for the next command of its flow only: a jump
// between it and the move it names empties it.
TEST_F(FlowCommandTest, AnArrangementIsForTheNextCommandOnly) {
    cEdMove move;
    move.moveMode = 1;
    const cCmd arrange = WithParams(kArrange, {2, 1, 1, 99, 5});
    Character& direct = Actor({Flow(kAlways, {arrange, MoveCommand(kLinear, move, 1)})}, true);
    Frames(3);
    EXPECT_EQ(direct.flows.instances[0].definition.commands[1].move->targetXDots, 5);
    Character& late = Actor({Flow(kAlways, {arrange, WithParams(kJump, {0, 0, 1}), MoveCommand(kLinear, move, 1)})});
    Frames(60);
    EXPECT_EQ(late.flows.instances[0].definition.commands[2].move->targetXDots, 0);
}

// Status operations: operators on statuses and variables, percentages of
// the current value or of the hit points' maximum, exact products held to
// the range, division by 0 leaving the value, a lowered maximum taking the
// hit points with it, and a target emptied of hit points reported.
TEST_F(FlowCommandTest, StatusOperationsComputeWithinTheirRanges) {
    enum : int32_t { kSet, kAdd, kSub, kMul, kDiv, kRem, kPercent };
    struct Case {
        StatusParams p;
        int32_t hp;
        int32_t expectedHp, expectedMaxHp, expectedC5, expectedScore;
    };
    const Case cases[] = {
        {{.what = 1, .number = 5, .op = kPercent, .constant = 150}, 20, 20, 30, 15, 0},
        {{.what = 1, .number = 5, .op = kAdd, .constant = 50, .percent = 1}, 20, 20, 30, 15, 0},
        {{.what = 1, .number = 5, .op = kRem, .constant = 4}, 20, 20, 30, 2, 0},
        {{.what = 1, .number = 5, .op = kDiv, .constant = 0}, 20, 20, 30, 10, 0},
        {{.status = 1, .op = kSub, .constant = 10, .gaugePercent = 1}, 20, 17, 30, 10, 0},
        {{.status = 1, .op = kSub, .constant = 50, .gaugePercent = 2}, 20, 10, 30, 10, 0},
        {{.status = 1, .op = kAdd, .constant = 100}, 20, 30, 30, 10, 0},
        {{.status = 3, .op = kSet, .constant = 12}, 20, 12, 12, 10, 0},
        {{.subject = 5, .status = 3, .op = kMul, .constant = 1000000}, 20, 20, 30, 10, 999999},
    };
    for (const Case& k : cases) {
        Character& c = Actor({});
        c.hitPoints = k.hp;
        C(5) = 10;
        progress.StageScore = 500000;
        OperateStatus(stage, c, k.p.Params());
        EXPECT_EQ(c.hitPoints, k.expectedHp) << k.p.status << " op " << k.p.op;
        EXPECT_EQ(c.maxHitPoints, k.expectedMaxHp) << k.p.status << " op " << k.p.op;
        EXPECT_EQ(C(5), k.expectedC5) << k.p.op;
        EXPECT_EQ(progress.StageScore, k.p.subject == 5 ? k.expectedScore : 500000);
        EXPECT_FALSE(stage.killPending);
    }
    // "－" 10 on a target with 5 hit points reports a kill.
    Character& c = Actor({});
    Character& hero = *stage.hero;
    hero.hitPoints = 5;
    c.targetIds[0] = hero.id;
    OperateStatus(stage, c, StatusParams{.subject = 1, .status = 1, .op = kSub, .constant = 10}.Params());
    EXPECT_EQ(hero.hitPoints, 0);
    EXPECT_TRUE(stage.killPending);
}

// A flow that pauses itself stops after the pause; another flow's resume
// lets it go on at the command after it.
TEST_F(FlowCommandTest, APausedFlowGoesOnAfterItsResume) {
    cEdFlow paused = Flow(kAlways, {Code("C1 = C1 + 1"), WithParams(kFlowOperation, {2, 0}), Code("C2 = C2 + 1")});
    paused.flowId = 1;
    cEdFlow resumer = Flow(kAlways, {WithParams(kFlowOperation, {3, 2, 1})});
    resumer.conditions = {Condition(1, 3, 0, 1)};
    Actor({paused, resumer});
    Frames(5);
    EXPECT_EQ(C(1), 1);
    EXPECT_EQ(C(2), 0);
    C(3) = 1;
    Frames(2);
    EXPECT_EQ(C(2), 1);
}

// Deleting flows by ID through a target slot that holds the acting
// character only marks them while they run; they go at the end of its step.
TEST_F(FlowCommandTest, DeletingOwnFlowsThroughATargetMarksThem) {
    cEdFlow flow = Flow(kAlways, {WithParams(kSetTarget, {0, 1}, true), WithParams(kFlowOperation, {4, 2, 2, 1}, true),
                                  Code("C1 = 1")});
    flow.flowId = 2;
    Character& c = Actor({flow, Flow(kAlways, {Code("C2 = C2 + 1")})});
    Frames(1);
    ASSERT_EQ(c.flows.instances.size(), 1u);
    EXPECT_EQ(C(1), 0);
    EXPECT_EQ(C(2), 1);
}

// A flow started by an operation runs from its first command; an end
// stops it; a permanent stop keeps it from ever starting again.
TEST_F(FlowCommandTest, FlowsStartEndAndStopByOperation) {
    cEdFlow counted = Flow(kByFlowOperation, {Code("C1 = C1 + 1"), Command(1, 10), Code("C9 = 1")});
    counted.flowId = 4;
    cEdFlow starter = Flow(kAlways, {WithParams(kFlowOperation, {0, 2, 4}), Command(1, 100)});
    Character& c = Actor({counted, starter});
    Frames(3);
    EXPECT_EQ(C(1), 1);
    EXPECT_TRUE(c.flows.instances[0].running);
    c.flows.instances[1].definition.commands[0].params[0] = 5;  // the next run stops it for good
    c.flows.instances[1].commands[0].remaining = 0;
    c.flows.instances[1].commands[0].done = false;
    c.flows.instances[1].currentCommand = 0;
    Frames(1);
    EXPECT_TRUE(c.flows.instances[0].stoppedForGood);
    EXPECT_FALSE(c.flows.instances[0].running);
    EXPECT_EQ(C(9), 0);
}

// An item's commands run on the hero at once: an arrangement changes its
// next command (not the stored item); a stage clear ends the frame
// cleared, hit points gone make the pick-up a miss.
TEST_F(FlowCommandTest, ItemCommandsRunOnTheHeroAtOnce) {
    struct Case {
        std::vector<cCmd> commands;
        StepResult result;
        int32_t hp;
    };
    const StatusParams hurt{.status = 1, .op = 2, .constant = 1};
    const Case cases[] = {
        {{WithParams(kItemStatus, hurt.Params(), false, 1)}, StepResult::kGoOn, 2},
        {{WithParams(kItemStatus, {0, 0, 0, 0, 1, 0, 0, 0}, false, 1)}, StepResult::kMiss, 0},
        {{WithParams(kItemStageClear, {0}, false, 1), WithParams(kItemStatus, hurt.Params(), false, 1)},
         StepResult::kClear, 3},
    };
    for (const Case& k : cases) {
        Actor({});
        cEdItem item;
        item.commands = k.commands;
        EXPECT_EQ(GiveItem(stage, item, *stage.hero), k.result);
        EXPECT_EQ(stage.hero->hitPoints, k.hp);
    }
}

// An item's arrangement changes the copy of its next command that runs,
// never the item's stored list.
TEST_F(FlowCommandTest, ItemArrangementsChangeOnlyTheCopyRun) {
    Actor({});
    const StatusParams random{.status = 1, .op = 2, .source = 1};
    std::vector<int32_t> params = random.Params();
    params[8] = params[9] = 1;  // hurt by a random 1 to 1
    cEdItem item;
    item.commands = {WithParams(kItemArrange, {22, 0, 0, 99, 2}, false, 1),
                     WithParams(kItemArrange, {22, 1, 0, 99, 2}, false, 1), WithParams(kItemStatus, params, false, 1)};
    EXPECT_EQ(GiveItem(stage, item, *stage.hero), StepResult::kGoOn);
    EXPECT_EQ(stage.hero->hitPoints, 1);
    EXPECT_EQ(item.commands[2].params[8], 1);
    EXPECT_TRUE(stage.hero->flows.itemArrangements.empty());
}

// "アイテムの取得": the hero takes a palette item; a clear asked for
// before stays asked for when the item clears nothing.
TEST_F(FlowCommandTest, TakingAnItemKeepsAClearAskedFor) {
    Actor({Flow(kAlways, {WithParams(kStageClear, {1, 3}, true), WithParams(kItemGet, {0, 1}, true)})});
    cEdItem plain;
    plain.graphicNumber = 1;
    plain.sound = 2;
    CommonItems({plain});
    EXPECT_EQ(Frames(3), FrameEnd::kClear);
    EXPECT_EQ(stage.clearOrder.nextStageNumber, 3);
    EXPECT_EQ(stage.sounds.back(), 18);
}

// Where a clear leads: the next number, a number, a file inside the game
// folder (or, for a missing or outside name, the number played), the end
// of the world; the hero's start in the next stage when given.
TEST_F(FlowCommandTest, AStageClearSaysWhereItLeads) {
    struct Case {
        std::vector<int32_t> params;
        std::string text;
        int32_t number;
        std::string path;
        bool world;
    };
    const Case cases[] = {
        {{0}, "", 5, "", false},
        {{1, 9}, "", 9, "", false},
        {{2}, "data\\stg4\\s02.stg4", 4, "data\\stg4\\s02", false},
        {{2}, "", 4, "", false},
        {{2}, "..\\elsewhere.stg4", 4, "", false},
        {{3}, "", 0, "", true},
    };
    for (const Case& k : cases) {
        cCmd clear = WithParams(kStageClear, k.params, true);
        clear.text = k.text;
        Actor({Flow(kAlways, {clear})});
        progress.StageNumber = 4;
        EXPECT_EQ(Frames(3), FrameEnd::kClear);
        EXPECT_EQ(stage.clearOrder.nextStageNumber, k.number) << k.text;
        EXPECT_EQ(stage.clearOrder.nextStagePath, k.path);
        EXPECT_EQ(stage.clearOrder.worldClear, k.world);
    }
    Actor({Flow(kAlways, {WithParams(kStageClear, {0, 0, 0, 0, 0, 1, 7, 8, 2}, true)})});
    stage.hero->facing = kFacingRight;
    Frames(2);
    EXPECT_EQ(progress.HeroStartSet, 1);
    EXPECT_EQ(progress.HeroStartX, 7);
    EXPECT_EQ(progress.HeroStartFacing, kFacingRight);
}

// A warp moves by its distance, and not into a wall.
TEST_F(FlowCommandTest, WarpsMoveByTheirDistanceButNotIntoBlocks) {
    for (bool wall : {false, true}) {
        cEdMove move;
        move.direction = 3;
        move.distance = 4;
        cCmd warp = MoveCommand(kWarp, move, 0);
        Make(40, 20);
        Floor(18, 0, 39);
        Hero(3, 17);
        if (wall) Block(12, 17);
        Chara(10, 17).flows = {Flow(kAlways, {warp, Command(1, 100)})};
        Start();
        const double left = Nth(0).left;
        Frames(1);
        EXPECT_DOUBLE_EQ(Nth(0).left - left, wall ? 0 : 64);
    }
}

// "消滅": its own shots, or its summons and theirs, depth first.
TEST_F(FlowCommandTest, VanishingTakesShotsAndSummons) {
    Character& c = Actor({});
    cEdChara child;
    child.graphicNumber = 1;
    child.isComputer = 1;
    child.sizeLevel = 1;
    for (int i = 0; i < 3; ++i) {
        auto made = std::make_unique<Character>();
        made->definition = child;
        made->parentId = i == 2 ? stage.characters.At(1).id : c.id;
        stage.AddCharacter(std::move(made));
    }
    auto shot = std::make_unique<Shot>();
    shot->ownerId = c.id;
    shot->record = std::make_shared<const cEdShot>();
    stage.AddShot(std::move(shot));
    Vanish(stage, c, {3});
    EXPECT_TRUE(stage.shots.At(0).removed);
    Vanish(stage, c, {2});
    for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(Nth(i).removeRequest);
    EXPECT_FALSE(c.removeRequest);
    EXPECT_TRUE(stage.killPending);
}

// Sounds and music are asked of the scene; number 0 plays nothing, nor
// does a sound for the screen while its character is off it. A wait and
// effects are handed on, their scales and times held to their ranges.
TEST_F(FlowCommandTest, SoundsMusicAndEffectsAreHandedOn) {
    cCmd offScreen = WithParams(kPlaySound, {3}, true);
    offScreen.soundOnlyOnScreen = 1;
    Actor({Flow(kAlways, {WithParams(kPlaySound, {0}, true), WithParams(kPlaySound, {2}, true), offScreen,
                          WithParams(kPlayMusic, {4, 1}, true), WithParams(kGameWait, {-3}, true),
                          WithParams(29, {1, 0, 0, 0, 0, 0, 5000}, true), WithParams(32, {1}, true),
                          Command(1, 100)})});
    Nth(0).definition.activeRange = 3;
    stage.scrollX.position = 5000;
    Frames(1);
    EXPECT_EQ(stage.sounds, (std::vector<int32_t>{18}));
    ASSERT_EQ(stage.music.size(), 1u);
    EXPECT_EQ(stage.music[0].number, 4);
    EXPECT_EQ(stage.music[0].loop, 1);
    EXPECT_EQ(effects.requests, (std::vector<std::string>{"hold 0", "effect scale 1000", "picture scale 1"}));
}

// An item's "フローの変更" adds flows to the hero, or replaces those with
// an ID, their loops written out.
TEST_F(FlowCommandTest, ItemsChangeTheHerosFlows) {
    Actor({});
    cEdFlow given = Flow(kAlways, {Loop(2, 1), Code("C1 = C1 + 1")});
    given.flowId = 6;
    cCmd add = WithParams(kItemFlowChange, {0, 0}, false, 1);
    add.flows = {given};
    cEdItem item;
    item.commands = {add};
    const size_t before = stage.hero->flows.instances.size();
    GiveItem(stage, item, *stage.hero);
    ASSERT_EQ(stage.hero->flows.instances.size(), before + 1);
    EXPECT_EQ(stage.hero->flows.instances.back().definition.commands.size(), 2u);
    Frames(2);
    EXPECT_EQ(C(1), 2);
    item.commands[0].params = {1, 6};
    item.commands[0].flows = {Flow(kAlways, {Code("C2 = 1")})};
    GiveItem(stage, item, *stage.hero);
    EXPECT_EQ(stage.hero->flows.instances.size(), before + 1);
    Frames(1);
    EXPECT_EQ(C(2), 1);
}


cCmd Said(const std::string& text, int32_t displayMode, bool closes = false, bool parallel = false) {
    cCmd command = Command(19, 0, parallel);
    command.text = text;
    command.params[6] = displayMode;
    command.params[15] = closes ? 1 : 0;
    return command;
}

// A message that waits for the key follows on at once after another one;
// any other sequential command starting, a timed message or a closing one
// among them, breaks the chain, and every start of the flow begins without it.
TEST_F(FlowCommandTest, MessagesChainAfterOnesThatWaitForTheKey) {
    Actor({Flow(kTriggerAlways, {Said("a", 0), Said("b", 0), Said("c", 2), Said("d", 0), Code("x"),
                                 Said("e", 0), Said("f", 0, true), Said("g", 0)})});
    Frames(10);
    std::vector<std::string> said;
    for (const std::string& request : effects.requests)
        if (request.rfind("message", 0) == 0) said.push_back(request);
    ASSERT_GE(said.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(said.begin(), said.begin() + 9),
              (std::vector<std::string>{"message a", "message b chained", "message c", "message d", "message e",
                                        "message f", "message g", "message a", "message b chained"}));
}


}  // namespace
}  // namespace qm::test
