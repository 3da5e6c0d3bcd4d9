/*
 * Checks how commands are typed, sized and upgraded when read at a stored version. KindOf maps an
 * item context and type onto a CommandKind, and ParamCount gives that kind's parameter count.
 * ThroughVersion brings a command's type, parameters and attached move, shot and condition records
 * up to date. It also repairs database references against the sizes the fixture loads. The last
 * test shows that copies of a flow share those records until EditMove, EditShot or EditConditions
 * is called on one copy.
 */
#include "stage_model/command.h"

#include <gtest/gtest.h>

#include <memory>

#include "stage_model/condition.h"
#include "stage_model/database_sizes.h"
#include "stage_model/flow.h"
#include "stage_model/move.h"
#include "data/record_bytes.h"
#include "stage_model/shot.h"

namespace qm::test {
namespace {

using K = CommandKind;
using Params = std::vector<int32_t>;

class CommandTest : public ::testing::Test {
protected:
    // Each test starts from default database sizes; tests that check references load their own.
    void SetUp() override { LoadDatabasesOfSizes({}); }

    // Builds a command from a type and parameters; item context 0 selects the flow table and 1 the
    // item table, as the kind tests show.
    static cCmd Command(uint8_t type, Params params, uint8_t itemContext = 0) {
        cCmd command;
        command.itemContext = itemContext;
        command.type = type;
        command.params = std::move(params);
        return command;
    }
};

TEST(CommandKinds, ParamCountsFollowTheFlowTableAndItemTypesMapOntoFlowTypes) {
    // The flow table's counts, types 0 to 39.
    const size_t flowCounts[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 5,  0, 0, 0, 0, 0, 4, 9, 1, 18,
                                 0, 16, 18, 5, 3, 2, 3, 1, 1, 8, 3, 3, 15, 8, 2, 1, 2, 0, 5, 2};
    for (uint8_t type = 0; type < kFlowCommandTypeCount; ++type) {
        // In context 0 the kind is the type's own number.
        EXPECT_EQ(KindOf(0, type), static_cast<K>(type));
        EXPECT_EQ(ParamCount(KindOf(0, type)), flowCounts[type]) << int(type);
    }
    EXPECT_EQ(KindOf(1, 0), K::None);
    EXPECT_EQ(KindOf(1, 1), K::FlowChange);
    EXPECT_EQ(ParamCount(K::FlowChange), 2u);
    // From type 2 on, an item type maps to the flow kind 15 higher, so item type 2 is kind 17,
    // StageClear.
    for (uint8_t type = 2; type < kItemCommandTypeCount; ++type)
        EXPECT_EQ(KindOf(1, type), static_cast<K>(type + 15)) << int(type);
    EXPECT_EQ(KindOf(1, 2), K::StageClear);

    // Outside the tables: nothing, with no parameters.
    for (auto [context, type] : {std::pair<uint8_t, uint8_t>{0, 40}, {0, 255}, {1, 25}, {2, 3}})
        EXPECT_EQ(KindOf(context, type), K::None) << int(context) << "/" << int(type);
}

TEST_F(CommandTest, ParamsGetExactlyTheCountOfTheType) {
    // Type 10 takes five parameters: three stored values are padded with zeros, and seven are cut
    // to the first five.
    EXPECT_EQ(ThroughVersion(Command(10, {1, 2, 3}), CurrentVersion).params, (Params{1, 2, 3, 0, 0}));
    EXPECT_EQ(ThroughVersion(Command(10, {1, 2, 3, 4, 5, 6, 7}), CurrentVersion).params, (Params{1, 2, 3, 4, 5}));

    // A type outside its table is kept as stored but does nothing.
    const cCmd unknown = ThroughVersion(Command(77, {1, 2}), CurrentVersion);
    // Type 77 keeps its stored number, but with kind None it gets no parameters.
    EXPECT_EQ(unknown.type, 77);
    EXPECT_EQ(unknown.Kind(), K::None);
    EXPECT_TRUE(unknown.params.empty());
}

TEST_F(CommandTest, DatabaseReferencesOutsideTheDatabasesMeanNothing) {
    LoadDatabasesOfSizes({.animes = 3, .effects = 4, .charaEffects = 2, .screenEffects = 5, .pictures = 3,
                          .sounds = 6, .bgms = 2});
    struct Case {
        K kind;
        int32_t stored, loaded;
    };
    // For anime, effect, character effect, screen effect and sound kinds, a value outside 0 to
    // size minus one becomes 0. ShowPicture and PlayMusic clamp instead, so picture 7 of 3 becomes
    // 2 and music 9 of 2 becomes 1.
    const Case cases[] = {
        {K::PlayAnime, 2, 2},        {K::PlayAnime, 3, 0},        {K::PlayEffect, 4, 0},
        {K::PlayCharaEffect, 1, 1},  {K::PlayCharaEffect, 2, 0},  {K::PlayScreenEffect, 5, 0},
        {K::PlaySound, 5, 5},        {K::PlaySound, -1, 0},       {K::PlaySound, 6, 0},
        {K::ShowPicture, 7, 2},      {K::ShowPicture, -4, 0},     {K::PlayMusic, 9, 1},
        {K::StageClear, 1000, 1000},  // not a reference
    };
    for (const Case& c : cases) {
        cCmd command = Command(static_cast<uint8_t>(c.kind), {c.stored});
        EXPECT_EQ(ThroughVersion(command, CurrentVersion).params[0], c.loaded)
            << static_cast<int>(c.kind) << " " << c.stored;
    }

    // The command's own anime and sound fields are repaired too: anime 3 of 3 becomes 0, and sound
    // 5 of 6 is kept.
    cCmd command = Command(1, {});
    command.anime = 3;
    command.sound = 5;
    cCmd loaded = ThroughVersion(command, CurrentVersion);
    EXPECT_EQ(loaded.anime, 0);
    EXPECT_EQ(loaded.sound, 5);
}

// One upgrade row: the stored context, type, version and parameters, then the type and parameters
// expected after reading.
struct UpgradeCase {
    const char* what;
    uint8_t itemContext;
    uint8_t storedType;
    uint32_t version;
    Params stored;
    uint8_t type;
    Params loaded;
};

TEST_F(CommandTest, OlderParameterListsAreBroughtUpToDate) {
    // For versions up to 733, flow types from 24 and item types from 9 come out one higher. Music
    // stored as 35 at 165 therefore loads as 36, while stage clear at 17 keeps its number.
    const UpgradeCase cases[] = {
        {"stage clear: 9 entries, then a result inserted at 2", 0, 17, 144, {2}, 17, {3, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"stage clear of an item", 1, 2, 144, {5, 1}, 2, {6, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"music loops by default", 0, 35, 165, {1}, 36, {1, 1}},
        {"music of an item", 1, 20, 165, {1}, 21, {1, 1}},
        {"target setting: two insertions and new defaults", 0, 21, 188, {1, 2, 3}, 21,
         {0, 1, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"picture: an entry inserted at 6 and later defaults", 0, 31, 193, {2, 3, 4, 5, 6, 7, 8}, 32,
         {2, 3, 4, 5, 6, 7, 1, 8, 0, 0, 0, 0, 0, 0, 0}},
        {"character effect: an entry inserted at 1", 0, 29, 194, {3, 5}, 30, {3, 0, 5}},
        {"screen effect: an entry inserted at 1", 0, 30, 194, {3, 5, 9}, 31, {3, 0, 5}},
        {"status operation: statuses inserted after 9 and after 4", 0, 22, 167,
         {0, 0, 0, 0, 10, 0, 2, 0, 0, 0, 0, 0, 0, 6}, 22, {0, 0, 0, 0, 12, 0, 2, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0}},
        {"status operation: source subjects past the targets", 0, 22, 766, {0, 0, 0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 3},
         22, {0, 0, 0, 5, 0, 0, 2, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}},
        {"status operation 2: status inserted after 5", 0, 23, 209, {0, 6}, 23, {0, 7, 0, 0, 0}},
        {"status operation 2: a short list reads as zeros", 0, 23, 209, {}, 23, {0, 0, 0, 0, 0}},
        {"status operation 2: targets inserted", 0, 23, 766, {3, 0}, 23, {6, 0, 0, 0, 0}},
        {"graphic change: a shot cell moves up", 0, 25, 218, {3, 17, 4}, 26, {3, 18, 4}},
        {"graphic change: at most 119", 0, 25, 218, {3, 119, 4}, 26, {3, 119, 4}},
        {"graphic change: a missing cell reads as 0", 0, 25, 218, {3}, 26, {3, 1, 0}},
        {"message: window defaults of 545 to 723", 0, 19, 544, {7}, 19,
         {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0}},
        {"message: only kinds 0 and 7 wait", 0, 19, 545, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 19,
         {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0}},
        {"arrange: shots, with inserted items passed", 0, 37, 725, {5, 14}, 38, {11, 21, 0, 0, 0}},
        {"arrange: arranged types renumbered", 0, 37, 733, {24, 2}, 38, {25, 2, 0, 0, 0}},
        {"turn: directions inserted", 0, 9, 766, {4}, 9, {10}},
        {"turn: the first four stay", 0, 9, 766, {3}, 9, {3}},
        {"flow operation: 4 entries, the last new", 0, 16, 202, {1, 2, 3, 4, 5}, 16, {1, 2, 3, 0}},
        {"types from Vanish on were one lower", 0, 24, 733, {1, 2}, 25, {1, 2}},
        {"the type before them keeps its number", 0, 23, 733, {0, 0, 0, 0, 0}, 23, {0, 0, 0, 0, 0}},
        {"an item type from 9 on was one lower", 1, 9, 733, {}, 10, {0, 0}},
        {"a type past the old table stays past the new one", 0, 39, 733, {1}, 40, {}},
        {"a type of 255 stays", 0, 255, 100, {1}, 255, {}},
    };
    // Trace of the missing cell row: {3} reads its cell as 0, which moves up to 1, and the third
    // parameter pads as 0; a cell of 119 is not moved past 119.
    for (const UpgradeCase& c : cases) {
        // At 766, subjects from 2 up move by three for the inserted targets, so 2 becomes 5 and 3
        // becomes 6, as in the condition rows.
        const cCmd loaded = ThroughVersion(Command(c.storedType, c.stored, c.itemContext), c.version);
        EXPECT_EQ(loaded.type, c.type) << c.what;
        EXPECT_EQ(loaded.params, c.loaded) << c.what;
    }
}

TEST_F(CommandTest, OlderMovementShotAndConditionRecordsAreBroughtUpToDate) {
    // A shot record stored at 219 gets its graphic number raised by one; at 220 it is kept.
    cCmd shot = Command(static_cast<uint8_t>(K::Shot), {});
    auto shotRecord = std::make_shared<cEdShot>();
    shotRecord->graphicNumber = 40;
    shot.shot = shotRecord;
    EXPECT_EQ(ThroughVersion(shot, 219).shot->graphicNumber, 41);
    EXPECT_EQ(ThroughVersion(shot, 220).shot->graphicNumber, 40);

    cCmd charge = Command(static_cast<uint8_t>(K::ChargeMove), {});
    auto move = std::make_shared<cEdMove>();
    move->angle = 45;
    move->anglePerClone = 5;
    charge.move = move;
    // A charge move read from 513 loses its angle and angle per clone and is set to mirror.
    const cCmd upgraded = ThroughVersion(charge, 513);
    EXPECT_EQ(upgraded.move->angle, 0);
    EXPECT_EQ(upgraded.move->anglePerClone, 0);
    EXPECT_EQ(upgraded.move->mirrorAngle, 1);

    cCmd warp = Command(static_cast<uint8_t>(K::Warp), {});
    move = std::make_shared<cEdMove>();
    move->moveMode = 2;
    warp.move = move;
    // A warp's move mode 2 becomes 5 at 766, the same shift of three as the subjects.
    EXPECT_EQ(ThroughVersion(warp, 766).move->moveMode, 5);

    // A step for a record the command does not have changes nothing.
    EXPECT_FALSE(ThroughVersion(Command(static_cast<uint8_t>(K::ChargeMove), {}), 513).move);

    // Flow operations got a condition list of their own in 764.
    const cCmd operation = ThroughVersion(Command(static_cast<uint8_t>(K::FlowOperation), {}), 763);
    // Reading a flow operation at 763 gives it a new empty list with combination 0.
    ASSERT_TRUE(operation.conditions);
    EXPECT_EQ(operation.conditions->combination, 0);
    EXPECT_TRUE(operation.conditions->conditions.empty());
}

TEST_F(CommandTest, TheConditionListIsStoredFrom764AndItsConditionsFrom766) {
    cCmd command = Command(static_cast<uint8_t>(K::Wait), {});
    auto conditions = std::make_shared<cCondList>();
    conditions->combination = 1;
    conditions->conditions.resize(2);
    command.conditions = conditions;

    // At 763 a Wait command's list is dropped; at 764 only its combination is stored, so the two
    // conditions are lost; at 766 both are kept.
    EXPECT_FALSE(ThroughVersion(command, 763).conditions);
    const cCmd at764 = ThroughVersion(command, 764);
    ASSERT_TRUE(at764.conditions);
    EXPECT_EQ(at764.conditions->combination, 1);
    EXPECT_TRUE(at764.conditions->conditions.empty());
    EXPECT_EQ(ThroughVersion(command, 766).conditions->conditions.size(), 2u);

    // A command without a shot record has none after reading.
    EXPECT_FALSE(ThroughVersion(command, CurrentVersion).shot);
}

TEST_F(CommandTest, CopiesShareTheirRecordsAndAChangeToOneCopyReachesNoOther) {
    cEdFlow stored;
    stored.commands.push_back(Command(static_cast<uint8_t>(K::LinearMove), {}));
    stored.commands[0].move = std::make_shared<cEdMove>();
    stored.commands[0].shot = std::make_shared<cEdShot>();
    stored.commands[0].conditions = std::make_shared<cCondList>();
    // The flow is read once; running and other are plain copies of it, and the first expectation
    // shows the copy shares the same move record.
    const cEdFlow loaded = ThroughVersion(stored, CurrentVersion);

    cEdFlow running = loaded;
    const cEdFlow other = loaded;
    cCmd& command = running.commands[0];
    EXPECT_EQ(command.move, loaded.commands[0].move);

    // The Edit calls give running its own records before writing, so loaded and other keep speed
    // 10, power 0 and combination 0, and other still shares loaded's move.
    command.EditMove()->speed = 99;
    command.EditShot()->power = 7;
    command.EditConditions()->combination = 1;
    EXPECT_EQ(command.move->speed, 99);
    for (const cEdFlow* untouched : {&loaded, &other}) {
        EXPECT_EQ(untouched->commands[0].move->speed, 10);
        EXPECT_EQ(untouched->commands[0].shot->power, 0);
        EXPECT_EQ(untouched->commands[0].conditions->combination, 0);
    }
    EXPECT_EQ(other.commands[0].move, loaded.commands[0].move);
    // A command with no move record returns nullptr from EditMove rather than making one.
    EXPECT_EQ(cCmd().EditMove(), nullptr);
}

}  // namespace
}  // namespace qm::test
