// Shots: the formations' places and headings, the shot's life and range,
// blocks, cancelling, hits on characters, and the summons that share the
// formations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/shot_flight.h"
#include "engine/shot_hits.h"
#include "engine/stage_fixture.h"
#include "engine/volley.h"
#include "stage_model/command_kind.h"

namespace qm::test {
namespace {

// Command types of volleys and summons.
constexpr uint8_t kShotType = 11, kSummonBlockType = 13, kSummonCharaType = 14;

cCmd VolleyCommand(const cEdShot& shot, uint8_t type = kShotType) {
    cCmd command;
    command.type = type;
    command.params.resize(ParamCount(command.Kind()), 0);
    command.shot = std::make_shared<const cEdShot>(shot);
    return command;
}

// A plain shot: one, ahead, flying at `speed` tenths of a dot a frame.
cEdShot Straight(int16_t speed = 40) {
    cEdShot shot;
    shot.count = 1;
    shot.direction = 2;  // left
    shot.sizeLevel = 1;
    shot.speed = speed;
    shot.faction = 1;
    shot.cancelPriority = 1;
    return shot;
}

// The heading of a velocity in degrees, 0 left and 90 up, in 0..360.
double Heading(double vx, double vy) {
    double degrees = std::atan2(-vy, -vx) * 180 / std::numbers::pi;
    if (degrees < -1e-9) degrees += 360;
    return degrees;
}

class ShotTest : public StageTest {
protected:
    // A flying shooter of faction 1 in the middle of an empty stage with
    // the hero far off, shot hit boxes of 16 x 16.
    Character& Shooter(int32_t subSteps = 1) {
        Make(30, 20, subSteps);
        model.HeroShotHitWidth = model.HeroShotHitHeight = 16;
        model.ComputerShotHitWidth = model.ComputerShotHitHeight = 16;
        Hero(1, 1).flying = 1;
        cEdChara& shooter = Chara(15, 10);
        shooter.flying = 1;
        Start();
        return Nth(0);
    }
    Shot& NthShot(size_t index) { return stage.shots.At(index); }
    size_t LiveShots() {
        size_t live = 0;
        for (size_t i = 0; i < stage.shots.Size(); ++i) live += stage.shots.At(i).removed ? 0 : 1;
        return live;
    }
};

// "拡散" fans its shots around the base angle; "爆発" turns a full circle
// from it.
TEST_F(ShotTest, FansAndBurstsHeadWhereTheirAnglesSay) {
    struct Case {
        uint8_t formation;
        uint8_t count;
        int16_t step;
        uint8_t direction;
        std::vector<double> headings;
    };
    const Case cases[] = {
        {kFormationSpread, 2, 30, 2, {345, 15}},
        {kFormationSpread, 3, 30, 2, {330, 0, 30}},
        {kFormationSpread, 4, 20, 3, {150, 170, 190, 210}},
        {kFormationSpread, 1, 45, 6, {90}},
        {kFormationBurst, 8, 0, 3, {180, 225, 270, 315, 0, 45, 90, 135}},
        {kFormationBurst, 3, 0, 2, {0, 120, 240}},
    };
    for (const Case& c : cases) {
        Character& shooter = Shooter();
        cEdShot shot = Straight(10);
        shot.formation = c.formation;
        shot.count = c.count;
        shot.formationParams[0] = c.step;
        shot.direction = c.direction;
        FireVolley(stage, shooter, VolleyCommand(shot), 0);
        ASSERT_EQ(stage.shots.Size(), c.headings.size());
        for (size_t i = 0; i < c.headings.size(); ++i) {
            const Shot& s = NthShot(i);
            EXPECT_NEAR(Heading(s.ownX, s.ownY), c.headings[i], 1e-9) << int(c.formation) << " shot " << i;
            // Each flies at the record's speed, from the shooter's centre.
            EXPECT_NEAR(std::hypot(s.ownX, s.ownY), 1.0, 1e-12);
            EXPECT_DOUBLE_EQ(s.CentreX(), shooter.CentreX());
        }
    }
}

// "直進A" stands its shots side by side just outside the shooter, a gap
// of the interval between them; copies add their offsets.
TEST_F(ShotTest, StraightShotsLineUpBesideTheShooter) {
    Character& shooter = Shooter();
    cEdShot shot = Straight();
    shot.count = 3;
    shot.formationParams[0] = 1;  // one hbl between shots
    shot.copies = 1;
    shot.offsetYPerClone = 100;
    FireVolley(stage, shooter, VolleyCommand(shot), 0);
    ASSERT_EQ(stage.shots.Size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(NthShot(i).right, shooter.left);
        EXPECT_DOUBLE_EQ(NthShot(i).top - shooter.CentreY(), -40 + 32.0 * i);
        EXPECT_DOUBLE_EQ(NthShot(i + 3).top - NthShot(i).top, 100);
        EXPECT_DOUBLE_EQ(NthShot(i).ownX, -4);
        EXPECT_DOUBLE_EQ(NthShot(i).ownY, 0);
    }
}

// Sizes from a file are held to the editor's: no shots for a count of 0,
// 127 at most per copy and 21 copies at most; random spread draws once a
// shot, and nothing without a spread.
TEST_F(ShotTest, VolleySizesAndSpreadDrawsAreBounded) {
    struct Case {
        uint8_t count, copies;
        int16_t spread;
        size_t shots;
        int draws;
    };
    for (const Case& c : {Case{0, 5, 10, 0, 0}, Case{200, 0, 0, 127, 0}, Case{1, 30, 5, 21, 21},
                          Case{4, 1, 15, 8, 8}}) {
        Character& shooter = Shooter();
        cEdShot shot = Straight();
        shot.formation = kFormationBurst;
        shot.count = c.count;
        shot.copies = c.copies;
        shot.spread = c.spread;
        Random expected = stage.random;
        for (int i = 0; i < c.draws; ++i) expected.Next();
        FireVolley(stage, shooter, VolleyCommand(shot), 0);
        EXPECT_EQ(stage.shots.Size(), c.shots) << int(c.count) << " x " << int(c.copies);
        EXPECT_EQ(stage.random.State(), expected.State()) << int(c.count) << " x " << int(c.copies);
    }
}

// A lifetime of L tenths lasts 6 L frames and ends in the next; a range
// of r hbl carries the shot r x 16 dots less its width and ends on the
// next sub-step (or stops there); a range within the shot's own width,
// or a shot without speed, flies a single frame.
TEST_F(ShotTest, LifetimeAndRangeEndTheFlight) {
    struct Case {
        int32_t subSteps;
        bool lifetime;
        uint16_t tenthsOrHbl;
        int16_t speed;
        bool stop;
        int framesAlive;
        double travelled;
    };
    const Case cases[] = {
        {1, true, 1, 40, false, 6, 24},      {3, true, 2, 30, false, 12, 36},
        {1, false, 4, 40, false, 12, 48},    {2, false, 4, 40, false, 12, 48},
        {1, false, 1, 40, false, 1, 0},      {3, false, 1, 40, false, 1, 0},
        {1, false, 3, 0, false, 1, 0},       {1, false, 4, 40, true, 1000, 48},
    };
    for (const Case& c : cases) {
        Character& shooter = Shooter(c.subSteps);
        cEdShot shot = Straight(c.speed);
        shot.passBlocks = 1;
        if (c.lifetime) {
            shot.lifetimeOn = 1;
            shot.lifetime = c.tenthsOrHbl;
        } else {
            shot.rangeOn = 1;
            shot.range = c.tenthsOrHbl;
            shot.stopAtRange = c.stop ? 1 : 0;
        }
        FireVolley(stage, shooter, VolleyCommand(shot), 0);
        const double start = NthShot(0).left;
        const int frames = std::min(c.framesAlive, 20);
        Frames(frames);
        ASSERT_EQ(LiveShots(), 1u) << c.framesAlive;
        if (c.framesAlive > 20) continue;
        if (c.travelled > 0) {
            EXPECT_DOUBLE_EQ(start - NthShot(0).left, c.travelled) << c.framesAlive;
        }
        Frames(1);
        EXPECT_EQ(LiveShots(), 0u) << c.framesAlive;
    }
    // A stopped shot rests where its range ended.
    const Case stop = cases[7];
    Character& shooter = Shooter(stop.subSteps);
    cEdShot shot = Straight(stop.speed);
    shot.rangeOn = shot.stopAtRange = 1;
    shot.range = stop.tenthsOrHbl;
    shot.passBlocks = 1;
    FireVolley(stage, shooter, VolleyCommand(shot), 0);
    const double start = NthShot(0).left;
    Frames(20);
    EXPECT_DOUBLE_EQ(start - NthShot(0).left, 48);
}

// A shot ends in a block unless it passes through blocks.
TEST_F(ShotTest, BlocksStopShotsThatDoNotPassThem) {
    for (uint8_t pass : {0, 1}) {
        Make(30, 20);
        Hero(1, 1).flying = 1;
        Chara(15, 10).flying = 1;
        Block(12, 10);
        Start();
        cEdShot shot = Straight();
        shot.passBlocks = pass;
        FireVolley(stage, Nth(0), VolleyCommand(shot), 0);
        Frames(20);
        EXPECT_EQ(LiveShots(), pass == 0 ? 0u : 1u);
    }
}

// Of two touching shots of different groups, a lone canceller goes, of
// two cancellers the lower priority, both when equal; shots of one group
// and shots that do not cancel pass each other.
TEST_F(ShotTest, CancellingFollowsThePriorities) {
    struct Case {
        uint8_t aCancels, bCancels, aPriority, bPriority, bFaction;
        bool aStays, bStays;
    };
    const Case cases[] = {
        {1, 1, 3, 5, 2, false, true}, {1, 1, 5, 3, 2, true, false}, {1, 1, 4, 4, 2, false, false},
        {1, 0, 9, 1, 2, false, true}, {0, 1, 1, 9, 2, true, false}, {0, 0, 1, 1, 2, true, true},
        {1, 1, 1, 1, 1, true, true},
    };
    for (const Case& c : cases) {
        Character& shooter = Shooter();
        settings.HarmlessShotsHit = 0;
        cEdShot a = Straight(0);
        a.cancelsShots = c.aCancels;
        a.cancelPriority = c.aPriority;
        cEdShot b = Straight(0);
        b.cancelsShots = c.bCancels;
        b.cancelPriority = c.bPriority;
        b.faction = c.bFaction;
        FireVolley(stage, shooter, VolleyCommand(a), 0);
        FireVolley(stage, shooter, VolleyCommand(b), 0);
        ResolveShotHits(stage);
        EXPECT_EQ(!NthShot(0).removed, c.aStays) << int(c.aPriority) << " against " << int(c.bPriority);
        EXPECT_EQ(!NthShot(1).removed, c.bStays) << int(c.aPriority) << " against " << int(c.bPriority);
    }
}

// A shot hurts a character of another faction by its power less the
// defence, with the triggers of a hit; it ends there unless it pierces,
// and a piercing shot hits each character once.
TEST_F(ShotTest, HitsHurtOnceAndEndOrPierce) {
    for (uint8_t pierce : {0, 1}) {
        Make(30, 20);
        model.ComputerShotHitWidth = model.ComputerShotHitHeight = 16;
        Hero(1, 1).flying = 1;
        cEdChara& shooter = Chara(15, 10);
        shooter.flying = 1;
        cEdChara& victim = Chara(12, 10, false);
        victim.flying = 1;
        victim.faction = 2;
        victim.maxHitPoints = 10;
        victim.defence = 1;
        model.ComputerInvincibleFrames = 0;
        Start();
        cEdShot shot = Straight();
        shot.power = 4;
        shot.piercesCharacters = pierce;
        FireVolley(stage, Nth(0), VolleyCommand(shot), 0);
        Frames(40);
        Character& hit = Nth(1);
        EXPECT_EQ(hit.hitPoints, 7) << int(pierce);
        EXPECT_EQ(behaviour.Count(hit.id, kTriggerHitShot), 1);
        EXPECT_EQ(behaviour.Count(hit.id, kTriggerDamaged), 1);
        EXPECT_EQ(LiveShots(), pierce == 0 ? 0u : 1u);
    }
}

// A shot whose item number lies past its palette carries no item: with
// no power or impact either it is harmless, and a project that does not
// count harmless shots lets it pass.
TEST_F(ShotTest, AnItemNumberPastThePaletteCarriesNothing) {
    Make(30, 20);
    Hero(12, 10).flying = 1;
    Chara(15, 10).flying = 1;
    settings.HarmlessShotsHit = 0;
    model.PaletteItems.resize(2);
    Start();
    cEdShot shot = Straight();
    shot.itemKind = 2;
    shot.itemNumber = 7;
    FireVolley(stage, Nth(0), VolleyCommand(shot), 0);
    EXPECT_EQ(Frames(30), FrameEnd::kPlayed);
    EXPECT_EQ(behaviour.Count(stage.hero->id, kTriggerHitShot), 0);
}

// A character summon makes the palette's character at each place, the
// summoner its parent, its faction as the record says; a place off the
// map makes nothing.
TEST_F(ShotTest, SummonedCharactersJoinTheStage) {
    Character& summoner = Shooter();
    cEdChara summoned;
    summoned.graphicNumber = 1;
    summoned.isComputer = 1;
    summoned.faction = 5;
    summoned.sizeLevel = 1;
    summoned.flying = 1;
    summoned.carriedItem = 0;
    stage.stage.PaletteCharas = {cEdChara(), summoned};
    cEdShot shot = Straight();
    shot.formation = kFormationBurst;
    shot.count = 2;
    shot.summonPalette = 1;
    shot.summonIndex = 1;
    shot.summonFaction = 1;
    shot.rangeOn = 1;
    shot.range = 10;
    SummonVolley(stage, summoner, VolleyCommand(shot, kSummonCharaType), 0);
    ASSERT_EQ(stage.characters.Size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(Nth(i).parentId, summoner.id);
        EXPECT_EQ(Nth(i).faction, summoner.faction);
        EXPECT_EQ(Nth(i).lifeSubSteps, 60);
        EXPECT_EQ(Nth(i).definition.carriedItem, -1);
    }
    shot.offsetX = -10000;
    SummonVolley(stage, summoner, VolleyCommand(shot, kSummonCharaType), 0);
    EXPECT_EQ(stage.characters.Size(), 3u);
}

// A block summon fills the cell under each place; one that would bury the
// hero is undone when the record says so, and otherwise gives the hero a
// moment to get out.
TEST_F(ShotTest, SummonedBlocksGiveWayToTheHeroWhenAsked) {
    for (uint8_t cancel : {0, 1}) {
        Make(30, 20);
        model.HeroShotHitWidth = model.HeroShotHitHeight = 16;
        model.ComputerShotHitWidth = model.ComputerShotHitHeight = 16;
        Hero(14, 10).flying = 2;
        Chara(15, 10).flying = 1;
        cEdBlock wall;
        wall.graphicNumber = 1;
        wall.collision = 1;
        wall.passFaction = kNoPassFaction;
        model.PaletteBlocks = {cEdBlock(), wall};
        Start();
        cEdShot shot = Straight();
        shot.count = 2;
        shot.formation = kFormationBurst;  // the places around the summoner's centre and left
        shot.summonPalette = 1;
        shot.summonIndex = 1;
        shot.cancelOnHero = cancel;
        shot.offsetX = -32;
        SummonVolley(stage, Nth(0), VolleyCommand(shot, kSummonBlockType), 0);
        const int32_t cell = stage.blocks.CellAtDot(stage.hero->CentreX(), stage.hero->CentreY());
        EXPECT_EQ(stage.blocks.BlockIn(cell) != nullptr, cancel == 0);
        EXPECT_EQ(stage.hero->crushGrace, 2);
    }
}

// A character that leaves the stage takes its swords with it; its shots
// fly on without an owner.
TEST_F(ShotTest, ShotsForgetAnOwnerThatLeaves) {
    Character& shooter = Shooter();
    FireVolley(stage, shooter, VolleyCommand(Straight()), 0);
    stage.RemoveCharacter(shooter);
    EXPECT_EQ(NthShot(0).ownerId, kNoCharacter);
    EXPECT_FALSE(NthShot(0).removed);
}

}  // namespace
}  // namespace qm::test
