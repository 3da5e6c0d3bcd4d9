#include <gtest/gtest.h>

#include "stage_draw/character_draw.h"
#include "stage_draw/graphic_lookup.h"
#include "stage_draw/stage_draw_fixture.h"

namespace qm::test {
namespace {

cDbAnime Still(int32_t cell) {
    cDbAnime anime;
    cDbAnimeFrame frame;
    frame.cell = cell;
    frame.duration = 100;
    anime.frames.push_back(frame);
    return anime;
}

class CharacterDrawTest : public StageDrawTest {
protected:
    void SetUp() override {
        StageDrawTest::SetUp();
        // Set 1 stands on cell 2; flying adds 3 to the column.
        cDbAnimeSet set;
        set.offsetFlying = 3;
        for (int i = 0; i < 4; ++i) set.animes.push_back(Still(2));
        sets = {cDbAnimeSet(), set};
        stage.animeSets = sets;
        Hero(2, 5).flying = 1;
    }
    std::vector<cDbAnimeSet> sets;
};

TEST_F(CharacterDrawTest, ACharacterShowsItsCellFacingItsWayAtItsSize) {
    const int sheet = fixed::kCharacterSheet1;
    cEdChara& left = Chara(10, 5);
    left.graphicNumber = 17;  // row 2 of the second sheet: not loaded, so only its place is kept
    cEdChara& plain = Chara(8, 5);
    plain.graphicNumber = 3;
    plain.baseAnimeSet = 1;
    plain.graphicImage = 1;
    plain.flying = 1;
    cEdChara& right = Chara(11, 5);
    right.graphicNumber = 4;
    right.facing = 1;
    cEdChara& giant = Chara(4, 1);
    giant.graphicNumber = 5;
    giant.sizeLevel = 2;
    giant.flying = 1;
    Open();
    Start();
    Draw();
    // Row 3, column: image 1 + flying 3 + animation cell 2.
    const ScreenRect& p = Nth(1).screenBox;
    EXPECT_TRUE(Shows(p.x, p.y, 32, 32, sheet, 32 * 6, 32 * 3));
    // Facing right: the mirrored copy at the same cell.
    const ScreenRect& r = Nth(2).screenBox;
    EXPECT_TRUE(Shows(r.x, r.y, 32, 32, sheet + 1, 0, 32 * 4));
    EXPECT_FALSE(Shows(r.x, r.y, 32, 32, sheet, 0, 32 * 4));
    // Size level 2: the cell stretched to 64 x 64, each source pixel twice.
    const ScreenRect& g = Nth(3).screenBox;
    EXPECT_EQ(g.right - g.x, 63);
    for (int i : {0, 1, 30, 63})
        EXPECT_EQ(Pixel(g.x + i, g.y + 40), Source(sheet, i / 2, 32 * 5 + 20)) << i;
}

// Numbers from files and flows that name no picture draw nothing: graphic
// number 120 would read past the eighth character sheet into the shot
// sheet, and a dedicated image must have been built for the stage. A
// dedicated image's cell of 0 blocks counts as one block.
TEST_F(CharacterDrawTest, GraphicsThatAreNotThereDrawNothing) {
    Chara(8, 5).graphicNumber = 120;
    cEdChara& dedicated = Chara(12, 5);
    dedicated.graphicKind = kDedicatedBitmap;
    dedicated.graphicNumber = 1;
    Open();
    Start();
    std::vector<cDbBitmap> images(2);
    state.dedicatedImages = images;
    Draw();
    for (size_t i : {0u, 1u}) {
        const ScreenRect& p = Nth(i).screenBox;
        EXPECT_EQ(Pixel(p.x + 16, p.y + 16), 16) << i;  // the empty background, nothing over it
    }
    images[1].customCellSize = 1;
    images[1].cellBlocks = 0;
    EXPECT_EQ(DedicatedCellBlocks(images[1]), 1);
}

TEST_F(CharacterDrawTest, MarksTransparencyAndFixedScreenPositions) {
    cEdChara& marked = Chara(8, 5);
    marked.markDisplay = 1;
    marked.mark = 17;  // column 1, row 2 of the mark sheet
    cEdChara& hidden = Chara(12, 5);
    hidden.transparent = 1;
    Open();
    Start();
    Nth(1).fixedScreenX = true;
    Nth(1).fixedScreenPosX = 500;
    Draw();
    const ScreenRect& m = Nth(0).screenBox;
    EXPECT_TRUE(Shows(m.x, m.y, 32, 32, fixed::kMarkSheet, 32, 64));
    // Hidden: its place is not even refreshed.
    EXPECT_NE(Nth(1).screenBox.x, 500);
    Nth(1).definition.transparent = 0;
    Draw();
    EXPECT_EQ(Nth(1).screenBox.x, 500);
    EXPECT_EQ(Nth(1).screenBox.right, 531);
    EXPECT_TRUE(Shows(500, Nth(1).screenBox.y, 32, 32, fixed::kCharacterSheet1, 0, 32));
}

TEST_F(CharacterDrawTest, PassesByZDrawTheHigherAboveWithTheHeroUnderItsOwnPass) {
    model.ZOrderDrawing = 1;
    model.PlacedCharas.clear();
    cEdChara& hero = Hero(8, 5);
    hero.flying = 1;
    hero.z = 3;
    cEdChara& high = Chara(8, 5);
    high.graphicNumber = 2;
    high.z = 7;
    high.flying = 1;
    cEdChara& low = Chara(8, 5);
    low.graphicNumber = 3;
    low.z = 3;
    low.flying = 1;
    Open();
    Start();
    Draw();
    const ScreenRect& p = Nth(0).screenBox;
    EXPECT_TRUE(Shows(p.x, p.y, 32, 32, fixed::kCharacterSheet1, 0, 64));
    // In one pass: the hero first, then the list.
    Nth(0).definition.z = 3;
    Draw();
    EXPECT_TRUE(Shows(p.x, p.y, 32, 32, fixed::kCharacterSheet1, 0, 96));
    // A Z beyond the passes (a byte in the file) is drawn in the last one.
    Nth(0).definition.z = 200;
    Draw();
    EXPECT_TRUE(Shows(p.x, p.y, 32, 32, fixed::kCharacterSheet1, 0, 64));
}

TEST_F(CharacterDrawTest, ADeathWithoutAnEffectShowsNothingForASecondThenTheCharacterGoes) {
    model.FramesPerSecond = 5;
    Chara(8, 5).flying = 1;
    cEdChara& withEffect = Chara(12, 5);
    withEffect.flying = 1;
    withEffect.defeatEffect = 2;
    Open();
    Start();
    Nth(0).dead = Nth(1).dead = true;
    const int32_t first = Nth(0).id;
    // Frozen frames do not count.
    Draw(true);
    EXPECT_EQ(stage.characters.Size(), 1u);  // the one with an effect went at once
    for (int frame = 1; frame <= 5; ++frame) {
        Draw();
        ASSERT_NE(stage.FindCharacter(first), nullptr) << frame;
    }
    Draw();
    EXPECT_EQ(stage.FindCharacter(first), nullptr);
    EXPECT_EQ(stage.characters.Size(), 0u);
}

TEST_F(CharacterDrawTest, TheHerosDeathIsShownToItsEnd) {
    model.FramesPerSecond = 2;
    Open();
    Start();
    stage.hero->dead = true;
    for (int frame = 0; frame < 2; ++frame) {
        Draw();
        EXPECT_FALSE(state.heroDeathShown);
    }
    Draw();
    EXPECT_TRUE(state.heroDeathShown);
    EXPECT_NE(stage.hero, nullptr);
}

TEST_F(CharacterDrawTest, GaugesFillWithinTheirWidthAndShowTheirLowColour) {
    const struct {
        int64_t value, maximum;
        int32_t fill;
    } fills[] = {{5, 10, 25}, {10, 10, 50}, {15, 10, 50}, {-3, 10, 0}, {5, 0, 0}, {1, 3, 16}};
    for (const auto& f : fills) EXPECT_EQ(GaugeFill(f.value, f.maximum), f.fill) << f.value << "/" << f.maximum;
    // 33 % of 100 is exactly the threshold: low.
    EXPECT_TRUE(GaugeLow(33, 100, 33, true));
    EXPECT_FALSE(GaugeLow(34, 100, 33, true));
    EXPECT_TRUE(GaugeLow(1, 3, 34, true));
    EXPECT_TRUE(GaugeLow(33, 100, 33, false));
    EXPECT_FALSE(GaugeLow(34, 100, 33, false));
    EXPECT_FALSE(GaugeLow(0, 0, 33, true));
}

TEST_F(CharacterDrawTest, AFloatingGaugeShowsTheLossSlidingAwayThenStops) {
    Chara(8, 5).flying = 1;
    Open();
    Start();
    Character& c = Nth(0);
    c.maxHitPoints = 10;
    c.hitPoints = 6;
    c.damageTimer = 120;
    c.damageChange = -20;
    c.damageShrink = -20 / 60.0;
    Draw();
    const int32_t x = c.screenBox.x + 16 - 25;
    const int32_t y = c.screenBox.y - 7;
    // Filling 30 dots from row 210, the lost 20 beside it from row 214.
    EXPECT_TRUE(Shows(x, y, 30, 2, fixed::kAccessoryImage, 0, 210));
    EXPECT_TRUE(Shows(x + 30, y, 20, 2, fixed::kAccessoryImage, 30, 214));
    EXPECT_EQ(c.damageTimer, 119);
    EXPECT_NEAR(c.damageChange, -20 + 20 / 60.0, 1e-9);
    for (int i = 0; i < 59; ++i) Draw();
    EXPECT_EQ(c.damageTimer, 60);
    EXPECT_NEAR(c.damageChange, 0, 1e-9);
    c.damageChange = -5;
    Draw();
    EXPECT_EQ(c.damageChange, 0);  // below 60 frames left nothing slides
    for (int i = 0; i < 59; ++i) Draw();
    EXPECT_EQ(c.damageTimer, 0);
}

TEST_F(CharacterDrawTest, TheHerosBoxesShowLargestFirstInTheirCyclingColours) {
    HeroRangeList& r = model.HeroHitRanges;
    r[kHeroCollisionDisplay] = 1;  // 16 x 24 filled
    r[kHeroShotDisplay] = 2;       // 12 x 8 outlined
    r[kHeroCollisionColour] = 1;
    r[kHeroShotColour] = 2;
    model.PlacedCharas.clear();
    Hero(5, 5).flying = 0;
    Floor(6, 0, 10);
    Open();
    Start();
    Draw();
    const Character& hero = *stage.hero;
    const int32_t x = hero.screenBox.x + hero.boxOffsetX, y = hero.screenBox.y + hero.boxOffsetY;
    EXPECT_EQ(Pixel(x, y), 212);
    const HitBox& shot = hero.shotOffset;
    EXPECT_EQ(Pixel(x + shot.x, y + shot.y), 216);
    EXPECT_EQ(Pixel(x + shot.x + 2, y + shot.y + 2), 212);  // the outline's inside
    for (int i = 0; i < 8; ++i) Draw();
    EXPECT_EQ(Pixel(x, y), 213);
}

}  // namespace
}  // namespace qm::test
