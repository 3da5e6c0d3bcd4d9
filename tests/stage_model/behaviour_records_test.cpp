// The movement, shot and condition records: their layouts by version,
// upgrades and repairs.
#include <gtest/gtest.h>

#include "stage_model/command.h"
#include "stage_model/condition.h"
#include "stage_model/database_sizes.h"
#include "stage_model/key_condition.h"
#include "stage_model/move.h"
#include "data/record_bytes.h"
#include "stage_model/shot.h"

namespace qm::test {
namespace {

// Default database sizes are loaded before each test, since some repairs check values against
// these sizes.
class BehaviourRecordTest : public ::testing::Test {
protected:
    void SetUp() override { LoadDatabasesOfSizes({}); }
};

// FixedFieldCount gives how many fixed fields a record holds when stored at a version; for
// example, a move has 33 at the current version, 32 at 766, 30 at 161 and 28 at 157.
TEST(BehaviourRecords, EachVersionStoresItsOwnFieldCount) {
    struct Case {
        const char* what;
        const cRecord& record;
        uint32_t version;
        uint32_t fixedFields;
    };
    const cEdMove move;
    const cEdShot shot;
    const cEdCond cond;
    const cCmd command;
    const cCondList conditions;
    const cEdKeyCond step;
    const Case cases[] = {
        {"move", move, CurrentVersion, 33}, {"move", move, 766, 32},  {"move", move, 161, 30},
        {"move", move, 157, 28},            {"shot", shot, CurrentVersion, 64}, {"shot", shot, 761, 60},
        {"shot", shot, 212, 55},            {"shot", shot, 157, 52},  {"condition", cond, CurrentVersion, 17},
        {"condition", cond, 109, 6},        {"condition", cond, 42, 5}, {"condition", cond, 41, 4},
        {"command", command, 100, 8},       {"condition list", conditions, 764, 2},
        {"key step", step, 100, 5},
    };
    // The version is printed with the name so a failing row can be told apart from other rows of
    // the same record.
    for (const Case& c : cases) EXPECT_EQ(FixedFieldCount(c.record, c.version), c.fixedFields) << c.what << " " << c.version;
}

// ThroughVersion gives the record as it reads back when stored at the given version, with every
// upgrade step for that version applied.
TEST_F(BehaviourRecordTest, AnOldMoveGetsTheValuesItsVersionBehavedBy) {
    cEdMove move;
    move.animeKind = 1;
    move.targetSlot = 2;
    EXPECT_EQ(ThroughVersion(move, 829).animeKind, 2);  // "standing" was inserted as 1
    EXPECT_EQ(ThroughVersion(move, 830).animeKind, 1);
    // Stored at 766, the target slot comes back as 0 whatever was set.
    EXPECT_EQ(ThroughVersion(move, 766).targetSlot, 0);

    // A move from 157 takes the values checked below in place of the current defaults.
    const cEdMove old = ThroughVersion(move, 157);
    EXPECT_EQ(old.mirrorAngle, 0);  // a new move mirrors
    EXPECT_EQ(old.distanceUnit, 0);
    EXPECT_EQ(old.animeKind, 0);
    EXPECT_EQ(old.useX, 1);
    EXPECT_EQ(old.brake, 1.0);
}

TEST_F(BehaviourRecordTest, AnOldShotCopiesTheSettingsItsNewerFieldsSplitOff) {
    cEdShot shot;
    shot.cancelOnHero = 1;
    shot.piercesCharacters = 1;
    shot.moveType = 5;
    shot.accelerate = 1;
    shot.reference = 2;
    // From 196, the hero cancel and piercing settings are copied into the newer character fields,
    // and accelerate and reference are reset to 0.
    const cEdShot old = ThroughVersion(shot, 196);
    EXPECT_EQ(old.cancelOnCharacter, 1);
    EXPECT_EQ(old.piercesBlockCharas, 1);
    EXPECT_EQ(old.syncAutoScroll, 1);  // a homing type
    EXPECT_EQ(old.accelerate, 0);
    EXPECT_EQ(old.reference, 0);

    // With move type 2, version 211 ignores the stored syncAutoScroll and 212 keeps it; reference
    // 2 survives at 671, unlike at 196.
    shot.moveType = 2;
    shot.syncAutoScroll = 1;
    EXPECT_EQ(ThroughVersion(shot, 211).syncAutoScroll, 0);  // stored, but decided by the type
    EXPECT_EQ(ThroughVersion(shot, 212).syncAutoScroll, 1);
    EXPECT_EQ(ThroughVersion(shot, 671).reference, 2);
}

TEST_F(BehaviourRecordTest, ShotValuesUsedAsIndicesAreBroughtIntoRange) {
    // With four effects, hit effect 4 is out of range and becomes 0; z 9 and faction 200 are both
    // brought down to 7.
    LoadDatabasesOfSizes({.effects = 4});
    cEdShot shot;
    shot.hitEffect = 4;
    shot.z = 9;
    shot.faction = 200;
    const cEdShot loaded = ThroughVersion(shot, CurrentVersion);
    // sizeLevel, never set here, comes back as 1.
    EXPECT_EQ(loaded.sizeLevel, 1);
    EXPECT_EQ(loaded.hitEffect, 0);
    EXPECT_EQ(loaded.z, 7);
    EXPECT_EQ(loaded.faction, 7);

    // Values in range pass unchanged, so 7 is the largest z that is kept.
    shot.hitEffect = 3;
    shot.sizeLevel = 4;
    shot.z = 7;
    EXPECT_EQ(ThroughVersion(shot, CurrentVersion).hitEffect, 3);
    EXPECT_EQ(ThroughVersion(shot, CurrentVersion).sizeLevel, 4);
    EXPECT_EQ(ThroughVersion(shot, CurrentVersion).z, 7);
}

TEST_F(BehaviourRecordTest, OldConditionsAreRenumberedStepByStep) {
    struct Case {
        const char* what;
        uint32_t version;
        cEdCond stored;
        cEdCond loaded;
    };
    // cond and withSource build the stored and expected conditions field by field; withSource sets
    // the three source fields.
    auto cond = [](uint8_t kind, uint8_t subject, uint8_t statusIndex, uint8_t comparison = 0) {
        cEdCond c;
        c.kind = kind;
        c.subject = subject;
        c.statusIndex = statusIndex;
        c.comparison = comparison;
        return c;
    };
    auto withSource = [](cEdCond c, uint8_t valueSource, uint8_t sourceSubject, uint8_t sourceStatus) {
        c.valueSource = valueSource;
        c.sourceSubject = sourceSubject;
        c.sourceStatus = sourceStatus;
        return c;
    };
    const Case cases[] = {
        {"the distance kind moved up by two", 159, cond(5, 0, 0), withSource(cond(7, 0, 0), 1, 1, 0)},
        {"status 3, index 2: equality flipped", 160, cond(6, 0, 2, 1), cond(6, 0, 2, 0)},
        {"status 3, other comparisons stay", 160, cond(6, 0, 2, 5), cond(6, 0, 2, 5)},
        {"status inserted at 10, then at 5", 167, cond(4, 1, 10), cond(4, 1, 12)},
        {"a status of the old system subject stays", 167, cond(4, 2, 10), cond(4, 5, 10)},
        {"a status source moves too", 202, withSource(cond(4, 0, 0), 2, 0, 7), withSource(cond(4, 0, 0), 2, 0, 8)},
        {"status 2 inserted at 6", 209, cond(5, 0, 6), cond(5, 0, 7)},
        {"targets inserted before the system", 766, withSource(cond(5, 2, 0), 2, 3, 0),
         withSource(cond(5, 5, 0), 2, 6, 0)},
        {"distance conditions of 656 measured from self", 656, cond(7, 3, 0),
         withSource(cond(7, 0, 0), 1, 1, 0)},
    };
    // Trace of the 167 row: status index 10 of subject 1 becomes 12, one step for the status
    // inserted at 10 and one for the status inserted at 5.
    for (const Case& c : cases) {
        const cEdCond loaded = ThroughVersion(c.stored, c.version);
        // Both sides are written at the current version and compared as bytes, so every field must
        // match, including those a row does not name.
        EXPECT_EQ(WriteAt(loaded, CurrentVersion), WriteAt(c.loaded, CurrentVersion)) << c.what;
    }
}

TEST_F(BehaviourRecordTest, ConditionsOf42To109HoldADroppedWordAndNoneBefore110TheRest) {
    cEdCond cond;
    cond.kind = 2;
    cond.value = -5;
    cond.varNumber = 7;
    cond.percent = 1;
    cond.distanceMode = 3;
    // At 109 the record takes 4+1+4+1+1+1+2+4, that is 18 bytes.
    const Bytes old = WriteAt(cond, 109);
    EXPECT_EQ(old.size(), 4 + 1 + 4 + 1 + 1 + 1 + 2 + 4u);
    const cEdCond loaded = ReadAt<cEdCond>(old, 109);
    EXPECT_EQ(loaded.value, -5);
    // varNumber does not survive the 109 layout and reads back as 0, while value, percent and
    // distanceMode do.
    EXPECT_EQ(loaded.varNumber, 0);
    EXPECT_EQ(loaded.percent, 1);
    EXPECT_EQ(loaded.distanceMode, 3);
}

}  // namespace
}  // namespace qm::test
