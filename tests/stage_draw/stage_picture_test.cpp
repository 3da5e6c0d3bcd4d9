#include <gtest/gtest.h>

#include <cmath>

#include "stage_draw/backgrounds.h"
#include "stage_draw/banners.h"
#include "stage_draw/object_draw.h"
#include "stage_draw/stage_draw_fixture.h"
#include "stage_draw/status_draw.h"
#include "stage_draw/view_mask.h"

namespace qm::test {
namespace {

class StagePictureTest : public StageDrawTest {
protected:
    cEdBackground& Layer(const char* image) {
        cEdBackground layer;
        layer.ImageFile = image;
        layer.RateX = layer.RateY = 0;
        model.Backgrounds.push_back(layer);
        return model.Backgrounds.back();
    }
    void OpenWithLayers() { Open({"bmp\\back\\wide.bmp", "bmp\\back\\clear.bmp"}); }
    const int kLayer = fixed::kFirstBackgroundLayer;
};

TEST_F(StagePictureTest, WithoutALayerShownTheStageStandsOnColour16) {
    model.Backgrounds.clear();
    Hero(2, 5);
    Open();
    Start();
    DDFill(Back(), 5);
    Draw();
    EXPECT_EQ(Pixel(0, 0), 16);
    EXPECT_EQ(Pixel(639, 479), 16);
    // A layer whose picture did not load is skipped like a hidden one.
    Layer("missing.bmp");
    Start();
    Draw();
    EXPECT_EQ(Pixel(320, 240), 16);
}

TEST_F(StagePictureTest, LayersTileFromTheirScrolledOriginTheFirstWholeAndTheRestKeyed) {
    model.Backgrounds.clear();
    cEdBackground& wide = Layer("wide.bmp");
    wide.RateX = 0.5;
    cEdBackground& keyed = Layer("clear.bmp");
    keyed.FrontLayer = 1;
    Hero(30, 5);
    OpenWithLayers();
    Start();
    Draw();
    // The origin is (trunc(view x + 0.5) - 320) x the rate.
    const int originX = static_cast<int>((std::trunc(stage.scrollX.position + 0.5) - 320) * 0.5);
    const int v = originX % 100;
    ASSERT_GT(v, 0);
    // Where the front layer is clear (the left half of each of its tiles)
    // the back layer shows, tiled from (v, 0); elsewhere the front layer.
    for (int y : {0, 59, 60, 130, 479}) {
        for (int x : {0, 20, 49, 100, 130, 540, 549}) {
            EXPECT_EQ(Pixel(x, y), Source(kLayer, (v + x) % 100, y % 60)) << x << ", " << y;
            EXPECT_EQ(Pixel(x + 50, y), 77) << x + 50 << ", " << y;
        }
    }
}

TEST_F(StagePictureTest, ASelfScrollingLayerWrapsAtItsWidthAndAFixedOneStays) {
    model.Backgrounds.clear();
    cEdBackground& moving = Layer("wide.bmp");
    moving.AutoX = 1;
    moving.AutoSpeedX = 1;
    Hero(2, 5);
    OpenWithLayers();
    Start();
    stage.stage.Backgrounds[0].OffsetX = 7;  // set up afresh by the stage's preparation
    PrepareStagePicture(stage, state);
    EXPECT_EQ(stage.stage.Backgrounds[0].OffsetX, 0);
    Draw();
    EXPECT_EQ(stage.stage.Backgrounds[0].OffsetX, 99);
    EXPECT_TRUE(Shows(0, 0, 1, 60, kLayer, 99, 0));
    for (int i = 0; i < 99; ++i) Draw();
    EXPECT_EQ(stage.stage.Backgrounds[0].OffsetX, 0);
    // Paused: the layer holds still.
    StageDrawFlags paused;
    paused.paused = true;
    DrawStage(stage, state, paused);
    EXPECT_EQ(stage.stage.Backgrounds[0].OffsetX, 0);
}

// Offsets and rates come from files: a far origin or a speed beyond the
// picture's width still lands inside it, and the offset never drifts out.
TEST_F(StagePictureTest, FarOriginsAndFastLayersWrapWithThePicture) {
    model.Backgrounds.clear();
    cEdBackground& layer = Layer("wide.bmp");
    layer.AutoX = 1;
    layer.AutoSpeedX = 1e12 + 30;
    layer.RateX = 1e15;
    layer.AutoY = 1;
    layer.AutoSpeedY = -250;
    Hero(30, 5);
    OpenWithLayers();
    Start();
    for (int i = 0; i < 3; ++i) Draw();
    const cEdBackground& after = stage.stage.Backgrounds[0];
    EXPECT_GE(after.OffsetX, 0);
    EXPECT_LT(after.OffsetX, 100);
    EXPECT_GE(after.OffsetY, 0);
    EXPECT_LT(after.OffsetY, 60);
    EXPECT_EQ(after.OffsetY, 30);  // 3 x 250 wraps to 750 mod 60
}

TEST_F(StagePictureTest, BlocksUnderTheViewByLayerVisibilityAndAppearance) {
    Hero(2, 5).flying = 1;
    cEdBlock& back = Block(3, 8);
    back.graphicNumber = 16;  // column 1, row 1 of the block sheet
    cEdBlock& front = Block(4, 8);
    front.graphicNumber = 2;
    front.drawInFront = 1;
    Block(5, 8).invisible = 1;
    cEdBlock& latched = Block(6, 8);
    latched.appearConditions.resize(1);
    latched.appearLatch = 1;
    cEdBlock& conditional = Block(7, 8);
    conditional.appearConditions.resize(1);
    Open();
    Start();
    const int x = (3 + 10) * 32 - static_cast<int>(stage.scrollX.position);
    const int y = (8 + 10) * 32 - static_cast<int>(stage.scrollY.position);
    Draw();
    EXPECT_TRUE(Shows(x, y, 32, 32, fixed::kBlockSheet, 32, 32));
    EXPECT_TRUE(Shows(x + 32, y, 32, 32, fixed::kBlockSheet, 0, 64));
    EXPECT_EQ(Pixel(x + 64 + 5, y + 5), 16);
    EXPECT_TRUE(Shows(x + 96, y, 32, 32, fixed::kBlockSheet, 0, 32));
    behaviour.conditionsHold = false;
    Draw();
    EXPECT_TRUE(Shows(x + 96, y, 32, 32, fixed::kBlockSheet, 0, 32));  // appeared once: stays
    EXPECT_EQ(Pixel(x + 128 + 5, y + 5), 16);
}

TEST_F(StagePictureTest, TheStatusBarSpreadsItsItemsWithEqualGaps) {
    std::vector<cStatusItem> items(kStatusItemCount);
    items[kStatusLives].Shown = 1;
    items[kStatusLives].ShowIcon = 1;
    items[kStatusLives].DigitColumns = 2;
    // Lives alone: an icon and two columns, 48 dots, in the middle.
    std::vector<StatusPlace> places = LayOutStatusBar(items);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].x, (638 - 48) / 2);
    // A label of 4 bytes is 64 dots; the gauges add 50, numbers their columns.
    items[kStatusTotalScore].Shown = 1;
    items[kStatusTotalScore].Label = "Tot:";
    items[kStatusTotalScore].DigitColumns = 6;
    items[kStatusHitPoints].Shown = 1;
    items[kStatusHitPoints].ShowIcon = 1;
    places = LayOutStatusBar(items);
    ASSERT_EQ(places.size(), 3u);
    const int gap = (638 - (64 + 96) - (16 + 50) - 48) / 4;
    EXPECT_EQ(places[0].x, gap);
    EXPECT_EQ(places[0].width, 160);
    EXPECT_EQ(places[1].x, gap + 160 + gap);
    EXPECT_EQ(places[1].width, 66);
    EXPECT_EQ(places[2].x, gap + 160 + gap + 66 + gap);
}

TEST_F(StagePictureTest, TheStatusBarDrawsItsIconsAndGaugesWhereTheyBelong) {
    model.ShowStatusBar = 1;
    settings.StatusItems[kStatusTotalScore].Shown = 0;
    settings.StatusItems[kStatusHitPoints].Shown = 1;
    settings.StatusItems[kStatusHitPoints].ShowIcon = 1;
    settings.StatusItems[kStatusHitPoints].WarningThreshold = 40;
    settings.StatusItems[kStatusHitPoints].ThresholdInPercent = 1;
    Hero(2, 5).maxHitPoints = 10;
    Open();
    Start();
    stage.hero->hitPoints = 4;
    Draw();
    // One item, 66 dots wide: at (638 - 66) / 2 = 286.
    EXPECT_TRUE(Shows(0, 19, 640, 1, fixed::kStatusWindowImage, 0, 19));
    EXPECT_TRUE(Shows(286, 3, 16, 16, fixed::kAccessoryImage, 32, 32));
    // 40 % is low: the filling from row 160, 20 dots over the frame.
    EXPECT_TRUE(Shows(302, 3, 20, 16, fixed::kAccessoryImage, 0, 160));
    EXPECT_TRUE(Shows(322, 3, 30, 16, fixed::kAccessoryImage, 20, 128));
    stage.hero->hitPoints = 5;
    Draw();
    EXPECT_TRUE(Shows(302, 3, 25, 16, fixed::kAccessoryImage, 0, 144));
}

TEST_F(StagePictureTest, TheRemainingTimeSitsCentredAndWarnsOnceASecondDownToOne) {
    model.TimeLimitOn = 1;
    model.TimeLimit = 3;
    model.TimeWarning = 2;
    model.FramesPerSecond = 2;
    Hero(2, 5).flying = 1;
    Open();
    Start();
    Draw(true);
    // One digit of three columns: centred one column in, at (304, 24).
    EXPECT_TRUE(Shows(304, 24, 32, 32, fixed::kWordImage, 96, 160));
    std::vector<int32_t> warnings;
    for (int frame = 1; frame <= 6; ++frame) {
        stage.sounds.clear();
        stage.PlayFrame();
        Draw();
        if (!stage.sounds.empty() && stage.sounds.back() == kSoundTimeWarning) warnings.push_back(frame);
    }
    // Seconds left 2 at frame 2, 1 at frame 4, 0 at frame 6 (the miss).
    EXPECT_EQ(warnings, (std::vector<int32_t>{2, 4}));
}

TEST_F(StagePictureTest, BannersLandWhereTheWordImagePutsThem) {
    Open();
    DrawReadyBanner(ReadyBanner::kStageNumber, 12);
    EXPECT_TRUE(Shows(256, 224, 96, 32, fixed::kWordImage, 0, 0));  // the tens digit covers its end
    // Right-aligned: the last digit's cell at x = 384.
    EXPECT_TRUE(Shows(384, 224, 32, 32, fixed::kWordImage, 64, 128));
    EXPECT_TRUE(Shows(352, 224, 32, 32, fixed::kWordImage, 32, 128));
    DrawReadyBanner(ReadyBanner::kReady, 0);
    EXPECT_TRUE(Shows(280, 224, 80, 32, fixed::kWordImage, 160, 0));
    DrawReadyBanner(ReadyBanner::kReplay, 0);
    EXPECT_TRUE(Shows(256, 224, 128, 32, fixed::kWordImage, 0, 32));
    DrawGameOverBanner();
    EXPECT_TRUE(Shows(248, 224, 144, 32, fixed::kWordImage, 0, 96));
    DDFill(Back(), 5);
    DrawClearBanner(92);  // bands 4 dots apart by 96 - 92
    EXPECT_TRUE(Shows(260, 192, 128, 4, fixed::kWordImage, 0, 64));
    EXPECT_TRUE(Shows(252, 196, 128, 4, fixed::kWordImage, 0, 68));
    DrawClearBanner(96);
    EXPECT_TRUE(Shows(256, 192, 128, 32, fixed::kWordImage, 0, 64));
}

TEST_F(StagePictureTest, TheViewMaskLeavesAHoleOfTheSightAroundTheHero) {
    model.Backgrounds.clear();
    model.Backgrounds.emplace_back().FillColour = 1;
    model.Backgrounds.back().FillColourIndex = 50;
    cEdChara& hero = Hero(10, 8);
    hero.flying = 1;
    hero.sightShape = 1;
    hero.sight = 2;  // 32 dots
    Open();
    Start();
    Draw();
    const ScreenRect& p = stage.hero->screenBox;
    const int cx = p.x + 16, cy = p.y + 16;
    EXPECT_NE(Pixel(cx + 30, cy), 16);
    EXPECT_EQ(Pixel(cx + 40, cy), 16);
    EXPECT_EQ(Pixel(cx + 25, cy + 25), 16);  // a circle: its square's corner stays dark
    EXPECT_EQ(Pixel(0, 0), 16);
    // Square and ahead: the hole's corner is open, and it moves forward.
    stage.hero->definition.sightShape = 4;
    stage.hero->facing = kFacingRight;
    Draw();
    EXPECT_NE(Pixel(cx + 16 + 25, cy + 25), 16);
    EXPECT_EQ(Pixel(cx - 20, cy), 16);
    // No sight: nothing of the stage shows.
    stage.hero->definition.sight = 0;
    Draw();
    EXPECT_EQ(Pixel(cx, cy), 16);
}

// Sight is a byte in the file: 255 hbl would ask for a mask of hundreds of
// megabytes; it is built as for the most sight there is.
TEST_F(StagePictureTest, SightBeyondItsRangeBuildsTheLargestMask) {
    Open();
    ASSERT_TRUE(BuildViewMask(1, 255));
    const DDSURFACEDATA* mask = FixedSurfaceAt(fixed::kViewMask);
    EXPECT_EQ(mask->width, 1280 + 2 * 640);
    EXPECT_EQ(mask->height, 960 + 2 * 640);
    EXPECT_EQ(SightRadius(-3), 0);
}

TEST_F(StagePictureTest, ItemShotAndSwordPicturesComeFromTheirCells) {
    Open();
    cEdItem item;
    item.graphicKind = kItemSheet;
    item.graphicNumber = 17;  // column 1, row 2: frames at x 64 and 96
    DrawItemPicture(item, 1, {100, 100, 32, 32, 1}, {}, {});
    EXPECT_TRUE(Shows(100, 100, 32, 32, fixed::kItemSheet, 96, 64));
    // Above level 1 the unscaled cell is stretched, from the sheet's copy.
    DrawItemPicture(item, 0, {200, 100, 64, 64, 2}, {}, {});
    EXPECT_EQ(Pixel(200 + 63, 100 + 10), Source(fixed::kItemSheetCopy, 64 + 31, 64 + 5));
    item.invisible = 1;
    DDFill(Back(), 5);
    DrawItemPicture(item, 0, {100, 100, 32, 32, 1}, {}, {});
    EXPECT_EQ(Pixel(110, 110), 5);
    // Shot 31: column 1, row 1; frame 1 is 16 dots further; facing right
    // takes the mirrored sheet.
    DrawShotPicture(31, 1, false, {300, 300, 16, 16, 1}, {});
    EXPECT_TRUE(Shows(300, 300, 16, 16, fixed::kShotSheet, 48, 16));
    DrawShotPicture(31, 1, true, {300, 300, 16, 16, 1}, {});
    EXPECT_TRUE(Shows(300, 300, 16, 16, fixed::kShotSheetMirrored, 48, 16));
    // A sword type that is not there draws nothing.
    DDFill(Back(), 5);
    DrawSwordPicture(0, cDbSwordFrame(), false, {10, 10, 16, 16, 1}, {});
    EXPECT_EQ(Pixel(12, 12), 5);
}

TEST_F(StagePictureTest, HidingTheStageWhilePausedLeavesTheBackgroundsAndTheBar) {
    settings.HideStageWhilePaused = 1;
    model.Backgrounds.clear();
    Layer("clear.bmp").FrontLayer = 1;
    cEdChara& hero = Hero(2, 5);
    hero.flying = 1;
    Open({"bmp\\back\\clear.bmp"});
    Start();
    StageDrawFlags paused;
    paused.paused = true;
    DDFill(Back(), 5);
    DrawStage(stage, state, paused);
    const ScreenRect& p = stage.hero->screenBox;
    // The hero is not drawn; the front layer is, over colour 16.
    const int x = p.x + 16;
    EXPECT_EQ(Pixel(x, p.y + 16), x % 100 < 50 ? 16 : 77);
    EXPECT_EQ(Pixel(60, 10), 77);
}

}  // namespace
}  // namespace qm::test
