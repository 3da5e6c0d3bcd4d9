#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "engine/block_collision.h"
#include "engine/character_combat.h"
#include "engine/character_motion.h"
#include "engine/stage_effects.h"
#include "engine/stage_fixture.h"

namespace qm::test {
namespace {

using CharacterTest = StageTest;

// Notes the hit effects play asks for; every other request does nothing.
class HitEffects final : public StageEffects {
public:
    struct Shown {
        int32_t number, level;
        DotRect victim, attacker;
    };
    void ShowMessage(RunningStage&, Character&, const cCmd&, bool) override {}
    void ShowPicture(RunningStage&, Character&, const cCmd&) override {}
    void HoldGame(RunningStage&, int32_t) override {}
    void PlayEffect(RunningStage&, Character&, const cCmd&) override {}
    void StartCharaEffect(RunningStage&, Character&, int32_t, int32_t, bool) override {}
    void StartScreenEffect(RunningStage&, int32_t, int32_t, bool) override {}
    void ChangeScreenColour(RunningStage&, const cCmd&) override {}
    void ShowItemNotice(RunningStage&, const cEdItem&) override {}
    void ShowHitEffect(RunningStage&, int32_t number, const DotRect& victim, const DotRect& attacker,
                       int32_t level) override {
        shown.push_back({number, level, victim, attacker});
    }
    std::vector<Shown> shown;
};

// The jump speed takes a walker up by the height it is asked for, whatever
// the collision level.
TEST_F(CharacterTest, AJumpTopsOutAtItsHeight) {
    for (int32_t level : {1, 4, 10}) {
        for (double height : {2.0, 5.0, 12.0}) {
            Make(20, 15, level);
            Start();
            double vy = JumpSpeed(stage, height, false), risen = 0;
            const double subSteps = SubStepsToTop(stage, vy);
            int steps = 0;
            // Gravity acts before each move.
            for (vy += stage.GravityPerSubStep; vy < 0; vy += stage.GravityPerSubStep) {
                risen -= vy;
                ++steps;
            }
            EXPECT_NEAR(risen, 16 * height, 16 * height * 0.02 + 0.5) << level << " " << height;
            EXPECT_NEAR(steps, subSteps, level + 1.0);
        }
    }
    // Without gravity nothing would bring a jump down: it does not start.
    Make(20, 15);
    model.Gravity = 0;
    model.SetHitLevel(1);
    Start();
    EXPECT_EQ(JumpSpeed(stage, 3, false), 0);
    EXPECT_EQ(SubStepsToTop(stage, 0), 1);
}

// A knock-back of strength 1 at N = 1 starts at (sqrt(129) - 1) / 2 dots a
// frame and carries the victim about 16 dots while it decays.
TEST_F(CharacterTest, AKnockBackTravelsSixteenDotsPerStrength) {
    // Levels 11 and 14 split frames in 1 and 4 without lowering the speed limit.
    for (int32_t level : {11, 14})
    for (int32_t strength : {1, 3}) {
        Make(200, 15, level);
        Chara(50, 5).flying = 1;
        Start();
        Character& victim = Nth(0);
        ApplyImpact(stage, victim, strength, 1.0, 0.0);
        const double n = stage.SubStepDivisor;
        EXPECT_NEAR(victim.impactX, (std::sqrt(1 + 128.0 * n * strength) - 1) / (2 * n), 1e-12);
        EXPECT_TRUE(victim.knockedBack);
        const double start = victim.left;
        for (int step = 0; step < 1000 && victim.impactX != 0; ++step) {
            MoveHorizontal(stage, victim);
            DecayImpact(stage, victim);
        }
        EXPECT_NEAR(victim.left - start, 16.0 * strength, 1.5) << level << " " << strength;
        EXPECT_FALSE(victim.knockedBack);
    }
}

TEST_F(CharacterTest, ResistanceWeakensOrStopsAnImpact) {
    Make(20, 15);
    Chara(5, 5).impactResistance = 3;
    Start();
    Character& victim = Nth(0);
    ApplyImpact(stage, victim, 2, 1, 0);
    EXPECT_EQ(victim.impactX, 0) << "resisted whole";
    ApplyImpact(stage, victim, -5, 1, 0);
    EXPECT_LT(victim.impactX, 0);
    victim.inertiaX = 3;
    ApplyImpact(stage, victim, 5, -1, 0);
    EXPECT_EQ(victim.inertiaX, 0) << "an inertia against the impact stops";
}

TEST_F(CharacterTest, HitPointsStayBetweenZeroAndTheMaximum) {
    Make(20, 15);
    cEdChara& chara = Chara(5, 5);
    chara.maxHitPoints = 10;
    Start();
    Character& c = Nth(0);
    c.hitPoints = 8;
    EXPECT_FALSE(ChangeHitPoints(stage, c, 5, false, true));
    EXPECT_EQ(c.hitPoints, 10) << "healing stops at the maximum";
    EXPECT_EQ(c.damageTimer, 120);
    c.invincible = 1;
    EXPECT_FALSE(ChangeHitPoints(stage, c, -4, false, false));
    EXPECT_EQ(c.hitPoints, 10) << "an invincible character ignores damage";
    EXPECT_TRUE(ChangeHitPoints(stage, c, -2147483647, true, false));
    EXPECT_EQ(c.hitPoints, 0);
    c.maxHitPoints = 0;
    c.damageTimer = 0;
    ChangeHitPoints(stage, c, -1, true, true);
    EXPECT_EQ(c.damageTimer, 0) << "no gauge without a maximum";
}

// Two factions that touch hit each other once, then not again while the
// hit list protects them.
TEST_F(CharacterTest, TouchingFactionsHitOnceAWhile) {
    Make(40, 15);
    settings.BodyHitInvincibility = 1;
    model.ComputerHitListFrames = 5;
    cEdChara& a = Chara(5, 5);
    a.flying = 1;
    a.faction = 1;
    a.attackPower = 1;
    a.maxHitPoints = 100;
    cEdChara& b = Chara(5, 5);
    b.flying = 1;
    b.faction = 2;
    b.attackPower = 2;
    b.maxHitPoints = 100;
    cEdChara& third = Chara(5, 5);  // the same faction as the first: never touches it
    third.flying = 1;
    third.maxHitPoints = 100;
    Start();
    std::vector<int32_t> hitsOnB;
    for (int frame = 1; frame <= 12; ++frame) {
        int32_t before = Nth(1).hitPoints;
        Frames(1);
        if (Nth(1).hitPoints != before) hitsOnB.push_back(frame);
    }
    EXPECT_EQ(hitsOnB, (std::vector<int32_t>{1, 6, 11}));
    EXPECT_EQ(Nth(0).hitPoints, 100 - 3 * 2);
    EXPECT_EQ(Nth(2).hitPoints, 100 - 3 * 2) << "b hits both of faction 1";
    EXPECT_EQ(behaviour.Count(Nth(0).id, kTriggerHitChara), 3);
    EXPECT_EQ(behaviour.Count(Nth(0).id, kTriggerDamaged), 3);
}

// A body hit shows the attacker's hit effect between the two body boxes,
// at the attacker's size level; an attacker without one shows nothing.
TEST_F(CharacterTest, ABodyHitShowsTheAttackersHitEffect) {
    Make(40, 15);
    cEdChara& a = Chara(5, 5);
    a.flying = 1;
    a.faction = 1;
    a.attackPower = 1;
    a.maxHitPoints = 100;
    cEdChara& b = Chara(5, 5);
    b.flying = 1;
    b.faction = 2;
    b.attackPower = 2;
    b.hitEffect = 3;
    b.sizeLevel = 2;
    b.maxHitPoints = 100;
    Start();
    HitEffects effects;
    stage.effects = &effects;
    Frames(1);
    ASSERT_EQ(effects.shown.size(), 1u) << "only b has a hit effect";
    const HitEffects::Shown& shown = effects.shown[0];
    EXPECT_EQ(shown.number, 3);
    EXPECT_EQ(shown.level, 2);
    const DotRect victim = Nth(0).bodyBox, attacker = Nth(1).bodyBox;
    EXPECT_EQ(std::tie(shown.victim.left, shown.victim.top, shown.victim.right, shown.victim.bottom),
              std::tie(victim.left, victim.top, victim.right, victim.bottom));
    EXPECT_EQ(std::tie(shown.attacker.left, shown.attacker.top, shown.attacker.right, shown.attacker.bottom),
              std::tie(attacker.left, attacker.top, attacker.right, attacker.bottom));
}

// A body hit that empties a character's hit points defeats it: removed at
// once, or shown dying with sound 9, as the project says.
TEST_F(CharacterTest, ADefeatedCharacterIsRemovedOrShownDying) {
    for (int32_t showDeath : {0, 1}) {
        Make(40, 15);
        settings.ShowDefeatDeath = showDeath;
        Hero(5, 5).attackPower = 5;
        cEdChara& enemy = Chara(5, 5);
        enemy.maxHitPoints = 1;
        enemy.scoreOnDefeat = 30;
        Start();
        stage.hero->flying = true;
        Nth(0).flying = true;
        const int32_t enemyId = Nth(0).id;
        Frames(1);
        EXPECT_EQ(progress.StageScore, 30);
        EXPECT_EQ(behaviour.Count(enemyId, kTriggerDied), 1);
        if (showDeath) {
            ASSERT_EQ(stage.characters.Size(), 1u);
            EXPECT_TRUE(Nth(0).dead);
        } else {
            EXPECT_EQ(stage.characters.Size(), 0u);
        }
    }
}

// A character that wakes with activity rule 1 stays awake out of range.
TEST_F(CharacterTest, ActivityRuleOneLatchesOnceInRange) {
    for (uint8_t rule : {0, 1}) {
        Make(100, 15);
        Hero(2, 5);
        cEdChara& chara = Chara(8, 5);
        chara.activeRange = 1;  // x on screen
        chara.activeRule = rule;
        chara.flying = 1;
        Start();
        Frames(1);
        EXPECT_TRUE(Nth(0).active);
        stage.scrollX.position += 2000;  // the view leaves it behind
        Frames(1);
        EXPECT_EQ(Nth(0).active, rule == 1) << int(rule);
    }
}

// A flyer out of range is asleep; a walker that was awake stays awake while
// it falls.
TEST_F(CharacterTest, AnAwakeWalkerStaysAwakeInTheAir) {
    Make(100, 40);
    Hero(2, 5);
    cEdChara& walker = Chara(8, 5);
    walker.activeRange = 0;
    Start();
    Frames(1);
    ASSERT_TRUE(Nth(0).active);
    Nth(0).airborne = true;
    stage.scrollY.position += 2000;
    Frames(1);
    EXPECT_TRUE(Nth(0).active);
}

// Characters whose lives run out in the same sub-step all go; none is
// skipped or stepped twice.
TEST_F(CharacterTest, RemovalsWhileWalkingTheListSkipNobody) {
    Make(40, 15);
    for (int i = 0; i < 6; ++i) Chara(5 + i, 5).flying = 1;
    Start();
    for (size_t i = 0; i < 6; ++i) Nth(i).lifeSubSteps = i % 2 == 0 ? 0 : 5;
    behaviour.stepped.clear();
    Frames(1);
    ASSERT_EQ(stage.characters.Size(), 3u);
    EXPECT_EQ(behaviour.stepped, (std::vector<int32_t>{1, 3, 5})) << "each survivor stepped once";
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Nth(i).id, static_cast<int32_t>(2 * i + 1));
}

// A removed target is forgotten: no link outlives its character.
TEST_F(CharacterTest, RemovingACharacterUnlinksItsTargets) {
    Make(40, 15);
    Chara(5, 5);
    Chara(6, 5);
    Start();
    Nth(0).targetIds = {Nth(1).id, kNoCharacter, Nth(1).id, kNoCharacter};
    const int32_t goneId = Nth(1).id;
    stage.RemoveCharacter(Nth(1));
    EXPECT_EQ(Nth(0).targetIds[0], kNoCharacter);
    EXPECT_EQ(Nth(0).targetIds[2], kNoCharacter);
    EXPECT_EQ(stage.FindCharacter(goneId), nullptr);
}

// Leaving the map sideways removes a walker; falling below the stage kills
// it; a flyer leaving the map vertically is removed.
TEST_F(CharacterTest, LeavingTheMapRemovesAndFallingBelowTheStageKills) {
    Make(20, 15);
    Chara(0, 5);
    Chara(5, 14);
    Chara(8, 0).flying = 1;
    Start();
    Character& side = Nth(0);
    side.left = 1;
    side.vx = -5;
    side.impactX = -5;
    EXPECT_EQ(MoveHorizontal(stage, side), MoveResult::kRemove);
    Character& faller = Nth(1);
    faller.top = stage.scrollY.stageEnd - 1;
    faller.vy = 2;
    EXPECT_EQ(MoveVertical(stage, faller), MoveResult::kDied);
    Character& flyer = Nth(2);
    flyer.top = 2;
    flyer.impactY = -5;
    EXPECT_EQ(MoveVertical(stage, flyer), MoveResult::kRemove);
}

// The hero rides a block character: it goes where the block character
// goes, up and down as well.
TEST_F(CharacterTest, TheHeroRidesABlockCharacter) {
    Make(40, 20, 2);
    Hero(10, 9);
    cEdChara& lift = Chara(10, 10);
    lift.isBlockCharacter = 1;
    lift.flying = 2;
    Start();
    Character& block = Nth(0);
    Character& hero = *stage.hero;
    // Drop the hero onto the lift.
    for (int frame = 0; frame < 30; ++frame) Frames(1);
    ASSERT_TRUE(hero.ridingBlockCharacter);
    EXPECT_EQ(hero.riddenId, block.id);
    EXPECT_DOUBLE_EQ(hero.bottom, block.top - 1);
    // The lift moves up and right by itself; the hero moves with it.
    for (int frame = 0; frame < 20; ++frame) {
        block.left += 1.5;
        block.top -= 1.0;
        block.RecomputeRight();
        block.RecomputeBottom();
        Frames(1);
        EXPECT_NEAR(hero.bottom, block.top - 1, 1e-9) << frame;
    }
    EXPECT_GT(behaviour.Count(block.id, kTriggerRiddenByHero), 0);
}

// A hero squeezed between a block character and a wall is crushed.
TEST_F(CharacterTest, AHeroCrushedBetweenAWallAndABlockCharacterIsLost) {
    Make(40, 20);
    Floor(10, 0, 39);
    Block(12, 9);
    Hero(11, 9);
    cEdChara& press = Chara(10, 9);
    press.isBlockCharacter = 1;
    press.flying = 2;
    Start();
    Character& block = Nth(0);
    FrameEnd end = FrameEnd::kPlayed;
    for (int frame = 0; frame < 40 && end == FrameEnd::kPlayed; ++frame) {
        block.left += 1;
        block.RecomputeRight();
        end = Frames(1);
    }
    EXPECT_EQ(end, FrameEnd::kHeroLost);
    EXPECT_EQ(stage.sounds.back(), kSoundMiss);
}

// A hero placed in a deadly block is lost on the first frame.
TEST_F(CharacterTest, AHeroInADeadlyBlockIsLostAtOnce) {
    Make(20, 15);
    Floor(10, 0, 19);
    Block(4, 9, 2);
    Hero(4, 9);
    Start();
    EXPECT_EQ(Frames(1), FrameEnd::kHeroLost);
    EXPECT_TRUE(stage.heroLost);
    EXPECT_TRUE(stage.hero->dead);
}

}  // namespace
}  // namespace qm::test
