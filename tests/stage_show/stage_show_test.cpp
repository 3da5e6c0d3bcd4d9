/*
 * Tests StageShow, the stage's messages, pictures, effect animations, game holds and screen
 * colour, along with the screen and character effects, against the drawing fixture's back buffer.
 * Every hold goes through ScriptedHold, which feeds scripted buttons to the frame callback and
 * records how many frames each hold ran, so a test can check both what was drawn and how long the
 * game stood still. Screen and character effects are built from a two-record table and started as
 * number 1. They are then drawn over patterned pictures and compared dot by dot, or across back
 * ends and depths by hashes of the presented frame.
 */
#include "stage_show/stage_show.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "stage_draw/stage_draw_fixture.h"
#include "stage_model/command.h"
#include "gfx/images/palette_variant.h"
#include "gfx/palette.h"
#include "gfx/pixel_format.h"
#include "stage_show/chara_effects.h"
#include "gfx/present.h"
#include "platform/frame_image.h"

namespace qm {
namespace {

// The held loop of a test: the buttons of each frame from a script (none
// after its end), the frames run and the holds started.
class ScriptedHold final : public HoldLoop {
public:
    // Runs one hold: the frame callback is called with the next scripted buttons until it returns
    // false, and the hold's frame count is then recorded.
    void Run(const std::function<bool(uint16_t buttons)>& frame) override {
        ++holds;
        int32_t ran = 0;
        for (;;) {
            // Once the script runs out, every later frame gets no buttons, while next keeps
            // counting.
            const uint16_t buttons = next < script.size() ? script[next] : 0;
            ++next;
            ++ran;
            // The frame that returns false is counted in ran, so a hold that draws N frames
            // records N + 1. The cap of 1000 stops a hold that never ends.
            if (!frame(buttons) || ran > 1000) break;
            // drawFrame runs only when the hold goes on, after the callback, so the frame that
            // ends a hold is never drawn.
            if (drawFrame) drawFrame();
        }
        framesPerHold.push_back(ran);
    }
    std::vector<uint16_t> script;
    // Draws each frame the hold goes on, as the stage's loop does.
    std::function<void()> drawFrame;
    // The script position carries over from hold to hold, so one script can cover several holds in
    // a row, each taking its presses from where the last one stopped.
    size_t next = 0;
    int32_t holds = 0;
    std::vector<int32_t> framesPerHold;
};

// Builds a type-19 command with 18 zeroed params. It defaults to params[6] = kForTime and
// params[7] = 10, which the timed-message test shows lasts 60 frames. The given index/value pairs
// are then written over these defaults.
cCmd MessageCommand(std::vector<std::pair<size_t, int32_t>> values, const std::string& text = "abc") {
    cCmd command;
    command.type = 19;
    command.text = text;
    command.params.assign(18, 0);
    command.params[6] = kForTime;
    command.params[7] = 10;
    for (const auto& [index, value] : values) command.params[index] = value;
    return command;
}

// Builds a type-32 command with 15 zeroed params, params[7] = 100 and params[8] = kUntilStageEnd.
// In the picture test, params[7] = 150 turns a 40x30 image into 60x45, so 100 keeps the size.
cCmd PictureCommand(std::vector<std::pair<size_t, int32_t>> values) {
    cCmd command;
    command.type = 32;
    command.params.assign(15, 0);
    command.params[7] = 100;
    command.params[8] = kUntilStageEnd;
    for (const auto& [index, value] : values) command.params[index] = value;
    return command;
}

class StageShowTest : public test::StageDrawTest {
protected:
    // The base SetUp runs first. Then a hero is placed at (5, 5) on a floor, and the one StageShow
    // is wired both into the stage and into the drawing state, with the scripted hold as its loop.
    void SetUp() override {
        StageDrawTest::SetUp();
        Hero(5, 5);
        Floor(6, 0, 39);
        stage.effects = &show;
        state.show = &show;
        show.holdLoop = &hold;
    }
    // Opens the screen and loads the screen-effect work surface, which the screen-effect tests
    // need to draw.
    void OpenWithWork() {
        Open();
        ASSERT_TRUE(LoadFixedSurfaces(std::vector<int>{fixed::kScreenEffectWork}));
    }
    Character& HeroOfStage() { return *stage.hero; }
    // Returns the serials in the order the messages are kept, so a test can check that an updated
    // entry keeps its place and the others keep theirs.
    std::vector<uint32_t> Serials() const {
        std::vector<uint32_t> serials;
        for (const StageMessage& entry : show.messages) serials.push_back(entry.serial);
        return serials;
    }

    StageShow show;
    ScriptedHold hold;
};

TEST_F(StageShowTest, AMessageFollowsItsAnchorAndIsKeptInsideTheScreen) {
    Open();
    Start();
    Character& hero = HeroOfStage();
    // The hero's cell on screen is its left and top minus the truncated scroll, truncated again,
    // less its box offset.
    const int32_t cellX = static_cast<int32_t>(std::trunc(hero.left - std::trunc(stage.scrollX.position))) -
                          hero.boxOffsetX;
    const int32_t cellY = static_cast<int32_t>(std::trunc(hero.top - std::trunc(stage.scrollY.position))) -
                          hero.boxOffsetY;
    ShowPlace above{kAboveHero};
    // Above the hero, a 50x18 message is centred on the cell (16 - 25) and sits its own height,
    // 18, above the cell.
    EXPECT_EQ(PlaceMessage(stage, above, hero.id, 50, 18, false), (ScreenPoint{cellX + 16 - 25, cellY - 18}));
    ShowPlace below{kBelowHero, 0, 0, 3, -2};
    // Below the hero, the message starts 33 rows under the cell's top, and the place's own offsets
    // of 3 and -2 are added.
    EXPECT_EQ(PlaceMessage(stage, below, hero.id, 50, 18, false), (ScreenPoint{cellX + 16 - 25 + 3, cellY + 33 - 2}));
    // At the top of the screen the status bar's 20 dots stay clear.
    hero.top = stage.scrollY.position + 4;
    // With the last argument true, a message that would rise above the screen is held at y 20.
    EXPECT_EQ(PlaceMessage(stage, above, hero.id, 50, 18, true)->y, 20);
    ShowPlace farRight{kAtScreenPosition, 19, 14, 30, 30, true};
    // A place at (19, 14) plus the 30, 30 offsets would fall outside the screen, so it is held at
    // 640 - 50 = 590 and 480 - 18 = 462.
    EXPECT_EQ(PlaceMessage(stage, farRight, hero.id, 50, 18, true), (ScreenPoint{590, 462}));
    // A character that has left leaves nothing to place by.
    EXPECT_FALSE(PlaceMessage(stage, above, 9999, 50, 18, false));
}

TEST_F(StageShowTest, AMessageOnTheScreenScrollsWithTheStageUnlessFixed) {
    Open();
    Start();
    ShowPlace centre{kAtScreenCentre};
    ShowPlace fixedCentre{kAtScreenCentre};
    fixedCentre.fixed = true;
    // Centred, a 40x20 message stands at ((640 - 40) / 2, (480 - 20) / 2) = (300, 230). After
    // scrolling 10 dots right it stands 10 dots further left, unless it is fixed.
    EXPECT_EQ(PlaceMessage(stage, centre, -1, 40, 20, false), (ScreenPoint{300, 230}));
    stage.scrollX.position += 10;
    EXPECT_EQ(PlaceMessage(stage, centre, -1, 40, 20, false), (ScreenPoint{290, 230}));
    EXPECT_EQ(PlaceMessage(stage, fixedCentre, -1, 40, 20, false), (ScreenPoint{300, 230}));
    // A fixed anchored entry stays where it first stood on the screen.
    ShowPlace onHero{kOnHero};
    onHero.fixed = true;
    // The first placing of a fixed entry is kept, so moving the hero 40 dots afterwards does not
    // move it.
    const ScreenPoint first = *PlaceMessage(stage, onHero, stage.hero->id, 16, 16, false);
    stage.hero->left += 40;
    EXPECT_EQ(*PlaceMessage(stage, onHero, stage.hero->id, 16, 16, false), first);
}

TEST_F(StageShowTest, ATimedMessageShowsForItsTimeAndOneFrameOnlyForOne) {
    Open();
    Start();
    struct Case {
        std::vector<std::pair<size_t, int32_t>> params;
        int32_t frames;
    };
    // The default time of 10 keeps the message for 60 draws, and params[17] = 1 cuts it to one. A
    // draw counts only if the message is still there after it, so the count is the number of
    // frames it showed.
    for (const Case& c : {Case{{{7, 10}}, 60}, Case{{{7, 10}, {17, 1}}, 1}}) {
        show.ShowMessage(stage, *stage.hero, MessageCommand(c.params), false);
        int32_t drawn = 0;
        while (!show.messages.empty() && drawn < 1000) {
            show.DrawMessages(stage, false);
            if (!show.messages.empty()) ++drawn;
        }
        EXPECT_EQ(drawn, c.frames);
    }
    // While the stage is drawn frozen the time stands still.
    show.ShowMessage(stage, *stage.hero, MessageCommand({{7, 1}}), false);
    for (int frame = 0; frame < 20; ++frame) show.DrawMessages(stage, true);
    EXPECT_EQ(show.messages.size(), 1u);
}

TEST_F(StageShowTest, AMessageWithAnIdIsUpdatedInItsPlaceOrClosed) {
    Open();
    Start();
    // Params 12 and 13 give the message ID 5. The second message has no ID, and ShownMessageIds
    // reports it as -1.
    show.ShowMessage(stage, *stage.hero, MessageCommand({{12, 1}, {13, 5}, {6, kUntilStageEnd}}), false);
    show.ShowMessage(stage, *stage.hero, MessageCommand({{6, kUntilStageEnd}}), false);
    const std::vector<uint32_t> before = Serials();
    // A new message under ID 5 replaces the first one's text at index 0 rather than adding a third
    // entry, and the entry without an ID keeps its serial.
    show.ShowMessage(stage, *stage.hero, MessageCommand({{12, 1}, {13, 5}, {6, kUntilStageEnd}}, "xyz"), false);
    ASSERT_EQ(show.messages.size(), 2u);
    EXPECT_EQ(show.messages[0].text, "xyz");
    EXPECT_EQ(show.messages[1].serial, before[1]);
    EXPECT_EQ(show.ShownMessageIds(), (std::vector<int32_t>{5, -1}));
    // Closing an ID nobody has does nothing; closing 5 takes that one away.
    show.ShowMessage(stage, *stage.hero, MessageCommand({{12, 1}, {13, 6}, {15, 1}}), false);
    EXPECT_EQ(show.messages.size(), 2u);
    show.ShowMessage(stage, *stage.hero, MessageCommand({{15, 1}}), false);
    EXPECT_EQ(show.messages.size(), 2u);
    show.ShowMessage(stage, *stage.hero, MessageCommand({{12, 1}, {13, 5}, {15, 1}}), false);
    EXPECT_EQ(show.ShownMessageIds(), (std::vector<int32_t>{-1}));
}

TEST_F(StageShowTest, HeldMessagesWaitForAFreshPressTheFirstAfterADelay) {
    Open();
    Start();
    // The message waits for a key (params[6] = kUntilKey) with params[8] = 1 as its delay.
    const cCmd held = MessageCommand({{6, kUntilKey}, {8, 1}});
    // A press in the delay is not taken; the first press after it is.
    hold.script = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    show.ShowMessage(stage, *stage.hero, held, false);
    // A chained message takes the very first press, and a key held down
    // from play counts only once it was let go.
    hold.script.insert(hold.script.end(), {1, 1, 0, 1});
    // The chained message takes the very first remaining press, a hold of one frame. The next one
    // starts with the decide button held from play, so from the script's 1, 0, 1 only the press
    // after the release ends it, a hold of 3 frames.
    show.ShowMessage(stage, *stage.hero, held, true);
    stage.input.buttons = 1;
    show.ShowMessage(stage, *stage.hero, held, true);
    EXPECT_EQ(hold.framesPerHold, (std::vector<int32_t>{13, 1, 3}));
    EXPECT_EQ(stage.sounds, (std::vector<int32_t>{11, 12, 12, 12}));
    // Every held message is gone once its hold ends, while the show's wait stays marked
    // kWaitMessage.
    EXPECT_TRUE(show.messages.empty());
    EXPECT_EQ(show.wait.kind, kWaitMessage);
}

TEST_F(StageShowTest, AGameWaitHoldsForItsFramesBehindAnInvisibleEntry) {
    Open();
    Start();
    // A hold of 12 frames draws 12 and ends on the 13th. It leaves no visible message and plays no
    // sound.
    show.HoldGame(stage, 12);
    EXPECT_EQ(hold.framesPerHold, (std::vector<int32_t>{13}));
    EXPECT_TRUE(show.messages.empty());
    EXPECT_TRUE(stage.sounds.empty());
    // A held message for the stage's end runs on the wait as it was left.
    show.ShowMessage(stage, *stage.hero, MessageCommand({{6, kUntilStageEnd}, {8, 1}}), false);
    EXPECT_EQ(hold.framesPerHold.back(), 1);
}

TEST_F(StageShowTest, TheExtraLifeIconRisesOneDotEveryFourFrames) {
    Open();
    Start();
    const int32_t heroId = stage.hero->id;
    ShowPlace above{kAboveHero};
    const ScreenPoint start = *PlaceMessage(stage, above, heroId, 16, 16, false);
    std::vector<int32_t> rises;
    // Each drawn frame of the hold clears the buffer, draws the messages frozen and looks for the
    // 16x16 icon from the accessory sheet at (0, 48), from 0 to 8 dots above the start place.
    hold.drawFrame = [&] {
        DDFill(Back(), 0);
        show.DrawMessages(stage, true);
        for (int32_t rise = 0; rise <= 8; ++rise)
            if (Shows(start.x, start.y - rise, 16, 16, fixed::kAccessoryImage, 0, 48)) rises.push_back(rise);
    };
    show.ShowExtraLife(stage);
    EXPECT_EQ(show.wait.kind, kWaitExtraLife);
    // Drawn frame k shows a rise of (k + 1) / 4: frames 0 to 2 show 0, frame 3 shows 1, frame 6
    // still 1, and frames 27 to 29 show 7.
    EXPECT_EQ(hold.framesPerHold, std::vector<int32_t>{31}) << "30 frames drawn, the 31st ends the hold";
    ASSERT_EQ(rises.size(), 30u);
    EXPECT_EQ(std::vector<int32_t>(rises.begin(), rises.begin() + 4), (std::vector<int32_t>{0, 0, 0, 1}));
    EXPECT_EQ(rises[6], 1);
    EXPECT_EQ(std::vector<int32_t>(rises.end() - 3, rises.end()), (std::vector<int32_t>{7, 7, 7}));
    EXPECT_TRUE(show.messages.empty()) << "the icon goes with its hold";
}

TEST_F(StageShowTest, IconsOfTheShotSheetsRangeDrawNothing) {
    Open();
    ASSERT_TRUE(LoadFixedSurfaces(std::vector<int>{fixed::kCharacterSheetCopy1}));
    DDFill(Back(), 0);
    // Index 120 of kCharaSheet and graphic 9 both leave the 16x16 corner black, while index 1 of
    // kCharaSheet does draw.
    DrawGraphicIcon(Back(), 0, 0, kCharaSheet, 120, 0, {});
    DrawGraphicIcon(Back(), 0, 0, 9, 1, 0, {});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(Pixel(x, y), 0);
    DrawGraphicIcon(Back(), 0, 0, kCharaSheet, 1, 2, {});
    EXPECT_NE(Pixel(0, 0), 0);
}

TEST_F(StageShowTest, APictureIsScaledAndKeptWhenShownAgainUnderItsId) {
    images["bmp\\pic.bmp"] = test::MakeIndexedImage(40, 30, test::TestColourTable(), test::PatternColour);
    std::vector<cDbPicture> entries(2);
    entries[1].file = "bmp\\pic.bmp";
    show.pictureEntries = entries;
    Open();
    Start();
    // Param 0 picks picture entry 1, params 12 and 13 give it ID 3, and a scale of 150 turns the
    // 40x30 image into 60x45.
    show.ShowPicture(stage, *stage.hero, PictureCommand({{0, 1}, {7, 150}, {12, 1}, {13, 3}}));
    ASSERT_EQ(show.pictures.size(), 1u);
    EXPECT_EQ(show.pictures[0].width, 60);
    EXPECT_EQ(show.pictures[0].height, 45);
    const DDSURFACEDATA* image = show.pictures[0].image.get();
    // Showing it again under the same ID keeps the one entry and the same image surface, and takes
    // the new layer from params[6].
    show.ShowPicture(stage, *stage.hero, PictureCommand({{0, 1}, {7, 100}, {12, 1}, {13, 3}, {6, 1}}));
    ASSERT_EQ(show.pictures.size(), 1u);
    EXPECT_EQ(show.pictures[0].image.get(), image);
    EXPECT_EQ(show.pictures[0].layer, 1);
    // Drawn in front of the stage, centred; the layer behind stays empty.
    DDFill(Back(), 0);
    show.DrawPictures(stage, 1, false);
    EXPECT_EQ(Pixel(300, 225), test::PatternColour(0, 0));
    EXPECT_EQ(Pixel(339, 254), test::PatternColour(39, 29));
    // Picture number 0 under the same ID removes the entry.
    show.ShowPicture(stage, *stage.hero, PictureCommand({{0, 0}, {12, 1}, {13, 3}}));
    EXPECT_TRUE(show.pictures.empty());
}

// Builds a type-29 command with the effect number in param 0, 100 in param 6 and the wait flag in
// param 7.
cCmd EffectCommand(int32_t number, bool wait) {
    cCmd command;
    command.type = 29;
    command.params = {number, 0, 0, 0, 0, 0, 100, wait ? 1 : 0};
    return command;
}

// Strip frame 2 for a tenth of a second, frame 0 for no time, frame 1 for
// a tenth: the player steps before each draw, reaches each frame when the
// one before has counted its duration, and the end code after the last
// finishes the effect without drawing it.
std::vector<cDbEffect> SteppedEffect() {
    std::vector<cDbEffect> entries(2);
    entries[1].frameWidth = entries[1].frameHeight = 8;
    entries[1].frames.resize(3);
    // strip holds each frame's image and tenths its duration, so one tenth is six draws at 60
    // frames a second.
    const int32_t strip[] = {2, 0, 1}, tenths[] = {1, 0, 1};
    for (size_t i = 0; i < 3; ++i) {
        entries[1].frames[i].image = strip[i];
        entries[1].frames[i].duration = tenths[i];
    }
    return entries;
}

TEST_F(StageShowTest, AnEffectAnimationStepsThroughItsFramesToTheEndCode) {
    const std::vector<cDbEffect> entries = SteppedEffect();
    show.UseEffectEntries(entries);
    Open();
    Start();
    show.PlayEffect(stage, *stage.hero, EffectCommand(1, false));
    ASSERT_EQ(show.animations.size(), 1u);
    // Frozen, the first frame shows and nothing moves on.
    show.DrawEffectAnimations(stage, true);
    EXPECT_EQ(show.animations[0].player.Current(), 2);
    std::vector<int32_t> shown;
    while (!show.animations.empty() && shown.size() < 40) {
        show.DrawEffectAnimations(stage, false);
        if (!show.animations.empty()) shown.push_back(show.animations[0].player.Current());
    }
    // Frame 2 makes up six draws with the frozen one, frame 0 of no time still shows on one draw,
    // and frame 1 shows on six. The draw after those reaches the end code and removes the
    // animation.
    const std::vector<int32_t> expected{2, 2, 2, 2, 2, 0, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(shown, expected);
}

TEST_F(StageShowTest, AWaitingEffectPlaysWhileItHoldsTheGameForItsFrames) {
    const std::vector<cDbEffect> entries = SteppedEffect();
    show.UseEffectEntries(entries);
    Open();
    Start();
    std::vector<int32_t> shown;
    // Each frame the hold goes on draws the animations frozen and records the frame shown, or -1
    // if there are none.
    hold.drawFrame = [&] {
        show.DrawEffectAnimations(stage, true);
        shown.push_back(show.animations.empty() ? -1 : show.animations[0].player.Current());
    };
    show.PlayEffect(stage, *stage.hero, EffectCommand(1, true));
    EXPECT_EQ(show.wait.kind, kWaitEffect);
    EXPECT_EQ(hold.framesPerHold, std::vector<int32_t>{13}) << "12 frames drawn, the 13th ends the hold";
    // While the game is held, the animation still passes through the same twelve frames as in
    // unfrozen play, and the hold ends on the 13th frame.
    EXPECT_EQ(shown, (std::vector<int32_t>{2, 2, 2, 2, 2, 0, 1, 1, 1, 1, 1, 1}));
    // The next frame of play reaches the end.
    show.DrawEffectAnimations(stage, false);
    EXPECT_TRUE(show.animations.empty());
}

// Builds a type-33 command from the given params, padded with zeros to 8.
cCmd ScreenColourCommand(std::vector<int32_t> params) {
    cCmd command;
    command.type = 33;
    command.params = std::move(params);
    command.params.resize(8, 0);
    return command;
}

// The 8-bit screen shows a tint by mixing it into every entry of the
// palette it shows: (colour x (256 - a) + entry x a) >> 8.
TEST_F(StageShowTest, TheScreenColourOnThe8BitScreenMixesTheLoadedPalette) {
    Open();
    Start();
    Palette loaded{};
    // Entry i of the loaded palette is (i, 255 - i, 40), so every entry can be told apart in the
    // mixed result.
    for (size_t i = 0; i < loaded.size(); ++i)
        loaded[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 40, 0};
    TheDisplay().loadedPalette = loaded;
    // Red-orange at 50 % over a tenth of a second (6 frames).
    show.ChangeScreenColour(stage, ScreenColourCommand({200, 100, 0, 50, 0, 1}));
    std::vector<int32_t> alphas;
    for (int frame = 0; frame < 8; ++frame) {
        Draw();
        alphas.push_back(show.screenColour.alpha);
        EXPECT_EQ(TheDisplay().displayPalette, TintedPalette(loaded, show.screenColour.alpha, 200, 100, 0));
    }
    // From 255 the alpha falls by 128 / 6 a frame and is truncated: 255 - 21.33 gives 233 and 255
    // - 42.67 gives 212. On the sixth frame it reaches 127 and then holds there.
    EXPECT_EQ(alphas, (std::vector<int32_t>{255, 233, 212, 191, 170, 148, 127, 127}));
    const PaletteEntry shown = TheDisplay().displayPalette[17];
    // Entry 17 is (17, 238, 40). With alpha 127 the colour is weighted by 256 - 127 = 129 and the
    // entry by 127, and the tint's blue of 0 leaves only 40 x 127 in blue.
    EXPECT_EQ(shown.red, (200 * 129 + 17 * 127) >> 8);
    EXPECT_EQ(shown.green, (100 * 129 + 238 * 127) >> 8);
    EXPECT_EQ(shown.blue, (40 * 127) >> 8);
    // A return of no time ends on the loaded palette itself, not on a mix
    // one step short of it.
    show.ChangeScreenColour(stage, ScreenColourCommand({0, 0, 0, 0, 1, 0}));
    Draw();
    EXPECT_FALSE(show.screenColour.active);
    EXPECT_EQ(TheDisplay().displayPalette, loaded);
}

TEST_F(StageShowTest, TheScreenColourEndsAtOnceOnDirectDrawAbove8Bits) {
    // On a 32-bit DirectDraw screen the tint is no longer active after one draw, and the display
    // palette stays as it was.
    Open({}, false, 32);
    Start();
    const Palette before = TheDisplay().displayPalette;
    show.ChangeScreenColour(stage, ScreenColourCommand({200, 100, 0, 50, 0, 1}));
    Draw();
    EXPECT_FALSE(show.screenColour.active);
    EXPECT_EQ(TheDisplay().displayPalette, before);
}

// The screen effects over a patterned picture: the back buffer before the
// effect is the pattern, and each test reads what the effect made of it.
class ScreenEffectTest : public StageShowTest {
protected:
    // Writes PatternColour(x, y) into every dot of the 640x480 back buffer, one dot at a time.
    void Pattern() {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) DDFillRect(Back(), x, y, 1, 1, static_cast<uint32_t>(test::PatternColour(x, y)));
    }
    bool Unchanged() {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (Pixel(x, y) != test::PatternColour(x, y)) return false;
        return true;
    }
    // Entry 0 is a default record and entry 1 the one under test. Both the records and the table
    // are fixture members, so the table passed later to DrawScreenEffect is the one the run was
    // started on.
    EffectRun Run(int32_t kind, std::array<int32_t, 5> params) {
        cDbScreenEffect record;
        record.kind = kind;
        record.params = params;
        records = {cDbScreenEffect(), record};
        table = PrepareScreenEffects(records);
        EffectRun run;
        StartEffect(run, table, 1, kRunNormal, false);
        return run;
    }
    std::vector<cDbScreenEffect> records;
    PreparedEffects table;
    ScreenEffectScene scene;
};

TEST_F(ScreenEffectTest, MosaicOfOneAndZoomOfTheScreenWidthLeaveThePicture) {
    OpenWithWork();
    for (int32_t kind : {kScreenMosaic, kScreenZoom}) {
        Pattern();
        // A mosaic of size 1 and a zoom to the full width of 640 both leave the pattern as it was.
        EffectRun run = Run(kind, {10, kind == kScreenMosaic ? 1 : 640, kind == kScreenMosaic ? 1 : 640, 0, 0});
        DrawScreenEffect(run, table, scene, true);
        EXPECT_TRUE(Unchanged()) << kind;
    }
}

TEST_F(ScreenEffectTest, AZoomToHalfShrinksThePictureIntoTheMiddle) {
    OpenWithWork();
    Pattern();
    EffectRun run = Run(kScreenZoom, {10, 320, 320, 0, 0});
    DrawScreenEffect(run, table, scene, true);
    // At half size the picture fills 160 to 479 across and 120 to 359 down, and the dots outside
    // that area are set to 16.
    EXPECT_EQ(Pixel(159, 119), 16);
    // Each dot shows the middle of the two it stands for.
    EXPECT_EQ(Pixel(160, 120), test::PatternColour(1, 1));
    EXPECT_EQ(Pixel(161, 121), test::PatternColour(3, 3));
    EXPECT_EQ(Pixel(480, 360), 16);
}

TEST_F(ScreenEffectTest, AMosaicFillsEachSquareWithItsCornerPixel) {
    OpenWithWork();
    Pattern();
    EffectRun run = Run(kScreenMosaic, {10, 8, 8, 0, 0});
    DrawScreenEffect(run, table, scene, true);
    // Each 8x8 square takes the colour of its top-left dot, so the last square, at (632, 472),
    // fills to (639, 479).
    EXPECT_EQ(Pixel(7, 7), test::PatternColour(0, 0));
    EXPECT_EQ(Pixel(8, 15), test::PatternColour(8, 8));
    EXPECT_EQ(Pixel(639, 479), test::PatternColour(632, 472));
}

TEST_F(ScreenEffectTest, AHorizontalShakeMovesByItsSpeedAndTurnsAtItsAmplitude) {
    OpenWithWork();
    // Amplitude 4, four shakes in a second: 64 / 60 dots a frame.
    EffectRun run = Run(kScreenShakeAcross, {10, 4, 4, 0, 0});
    Pattern();
    // An unfrozen draw shows the picture where it was before the run steps, so the first draw
    // leaves it unmoved while current is already 64 / 60.
    DrawScreenEffect(run, table, scene, false);
    EXPECT_TRUE(Unchanged());
    EXPECT_NEAR(run.current, 64.0 / 60, 1e-9);
    for (int frame = 0; frame < 3; ++frame) {
        Pattern();
        DrawScreenEffect(run, table, scene, false);
    }
    // Four steps of 64 / 60 would make 4.27, but the run stops at the amplitude of 4 and turns its
    // direction to -1.
    EXPECT_DOUBLE_EQ(run.current, 4);
    EXPECT_EQ(run.direction, -1);
    // Drawn 4 dots right: the strip it leaves on the left is cleared.
    Pattern();
    DrawScreenEffect(run, table, scene, true);
    // A frozen draw shows the picture moved 4 dots right: dot (4, 10) shows (0, 10), and the strip
    // it uncovered on the left is filled with 16.
    EXPECT_EQ(Pixel(3, 10), 16);
    EXPECT_EQ(Pixel(4, 10), test::PatternColour(0, 10));
}

TEST_F(ScreenEffectTest, ASplitShiftsAlternateBandsEachWay) {
    OpenWithWork();
    // Bands of ceil(480 / 15) = 32 rows, 10 dots apart after ten frames.
    EffectRun run = Run(kScreenSplitRows, {10, 0, 60, 15, 0});
    for (int frame = 0; frame < 10; ++frame) StepEffect(run, table);
    Pattern();
    DrawScreenEffect(run, table, scene, true);
    // After ten steps current is 10. The first band (rows 0 to 31) is shifted 10 dots right, and
    // the next band, which holds row 40, is shifted 10 dots left.
    EXPECT_EQ(Pixel(20, 5), test::PatternColour(10, 5));
    EXPECT_EQ(Pixel(20, 40), test::PatternColour(30, 40));
}

TEST_F(ScreenEffectTest, TheLensLeavesAFarEyeUnmovedAtItsCentre) {
    OpenWithWork();
    Pattern();
    scene.heroX = 320;
    scene.heroY = 240;
    // The hero's position is the lens centre. With an eye distance of 1500 the centre dot stays in
    // place, and at 100 the centre still shows itself but a dot 100 to its right shows some other
    // source dot.
    EffectRun run = Run(kScreenLens, {10, 1500, 1500, 0, 0});
    DrawScreenEffect(run, table, scene, true);
    EXPECT_EQ(Pixel(320, 240), test::PatternColour(320, 240));
    // Closer, the middle is magnified: a pixel off centre shows one nearer to it.
    Pattern();
    run = Run(kScreenLens, {10, 100, 100, 0, 0});
    DrawScreenEffect(run, table, scene, true);
    EXPECT_EQ(Pixel(320, 240), test::PatternColour(320, 240));
    EXPECT_NE(Pixel(420, 240), test::PatternColour(420, 240));
}

// Each screen effect with fixed parameters over a patterned picture, the
// presented frame hashed at two frames of its run on every back end.
TEST_F(ScreenEffectTest, EveryKindLooksTheSameOnEveryRunOnEveryBackEnd) {
    // Each run is hashed at frames 7 and 31, which kFrames lists in rising order for the pinned
    // index to walk through.
    constexpr std::array<int, 2> kFrames = {7, 31};
    const struct {
        int32_t kind;
        std::array<int32_t, 5> params;
    } effects[] = {
        {kScreenMove, {10, 0, 0, 100, 50}},     {kScreenShakeAcross, {10, 8, 4, 0, 0}},
        {kScreenShakeUpDown, {10, 8, 4, 0, 0}}, {kScreenSplitRows, {10, 0, 60, 15, 0}},
        {kScreenSplitColumns, {10, 0, 60, 20, 0}}, {kScreenWaveRows, {10, 0, 40, 16, 8}},
        {kScreenWaveColumns, {10, 0, 40, 16, 8}},  {kScreenBlink, {10, 8, 0, 0, 0}},
        {kScreenRotation, {10, 0, 90, 0, 0}},      {kScreenIris, {10, 400, 0, 8, 0}},
        {kScreenZoom, {10, 640, 320, 0, 0}},       {kScreenLens, {10, 1500, 100, 0, 0}},
        {kScreenMosaic, {10, 1, 24, 0, 0}},
    };
    using Hashes = std::array<std::array<uint64_t, 2>, 13>;
    // The 8-bit and the 32-bit screens of both back ends show the same
    // pixels; only the 16-bit ones differ, each in its own way.
    const Hashes sameAt8And32Bits = {{
        {0x93280ad489f9c76u, 0x4c30cb80a59a5fa2u}, {0xdec82bf67eb0fe5u, 0x63f54eec896bb25u},
        {0xaf505c467f127105u, 0xb19ddc2dd7ab86c5u}, {0x7e658c3e87124705u, 0xd34706f9d41de515u},
        {0x204b41ae5e709d45u, 0x64d01271864a14d5u}, {0xbf3a6e7fb27881a5u, 0x502074c4f1b2b525u},
        {0xb57e81a29910d605u, 0xa85ecd0b07c31da5u}, {0xb8e074cd3ed18155u, 0x8a57ae773711cc25u},
        {0x9a9636ab4579dd02u, 0x8dafd71ffab7b9d7u}, {0xc103075498f93c6du, 0x49238cf84f146965u},
        {0xd4bf2d6c3f695926u, 0xc85d0315e5d5bd0eu}, {0x3506e0dd1b735182u, 0xe5c8932b1f28d5efu},
        {0x9baed8441fd9b465u, 0x88e450e392bf8d25u},
    }};
    // Each back end is opened with its Direct3D flag and depth and compared against its own table
    // of expected hashes, one pair per effect.
    const struct {
        const char* name;
        bool direct3D;
        int bits;
        Hashes hashes;
    } backEnds[] = {
        {"DirectDraw 8", false, 8, sameAt8And32Bits},
        {"DirectDraw 16", false, 16,
         {{
          {0x531517abc5a7e111u, 0x4caf1ab8ba340a60u}, {0xaacea06113d358b5u, 0xcffc3c1ac5749e05u},
          {0xea8e762386798263u, 0xe8d03de80edb401eu}, {0xea972ab0ae0aa19au, 0xa7006cd94761d7f8u},
          {0x15fe44e2b8b9522u, 0x5c53864e085851ffu}, {0x2baa6aab1038da45u, 0x8c1fe13470103c1du},
          {0x6017a6c28f980cecu, 0xc3b7e7c7f0315d87u}, {0x175ad053bca05b48u, 0x3cf14cb043c39b75u},
          {0xaa806cf7ddbb1b9au, 0xdb9a0dd4d6a911f4u}, {0x5aaf4ed80265bd6cu, 0x781c7d66fa0dea88u},
          {0x568a2ed13bf7619eu, 0x3a9d6325601b9041u}, {0xb3a52b2ac57d652u, 0xbe749f0705464eebu},
          {0x7d622644cc528fddu, 0x9ec169c5b46a92a5u},
         }}},
        {"DirectDraw 32", false, 32, sameAt8And32Bits},
        {"Direct3D 16", true, 16,
         {{
          {0x3a5407bc346b6c65u, 0x386b2f66a30ba9a6u}, {0x9d084b2e875ba845u, 0x234123194c2dab5u},
          {0xeedaf4df8057f81bu, 0xfc112eef9a15aacau}, {0x9ba012af6c9c5cb2u, 0x3dbd8f8625a7d9e3u},
          {0x726929c3e26c3effu, 0x9da90d201a91482eu}, {0x2542cab408d0f4fdu, 0xa82f446bee1e9045u},
          {0xb4f1af2d92430007u, 0x7a2e8eb5dcd91424u}, {0x97710c4cc4fb2db6u, 0xe226576ac80996ddu},
          {0xbeadc12e2b1fb79fu, 0x32b4d6d80ae7eecau}, {0xfd9d64b632b74537u, 0x14cfacf39e1642c6u},
          {0x177d012d1aa7a640u, 0xd632af12ec6eb3e4u}, {0x2a635a2909423289u, 0x9b976e282481c448u},
          {0xd4f4b7a573836d75u, 0x295ee40beef881a5u},
         }}},
        {"Direct3D 32", true, 32, sameAt8And32Bits},
    };
    // The blink's hidden frames show the background layers: a band here.
    scene.drawBackgrounds = [] { DDFillRect(Back(), 0, 200, 640, 80, 200); };
    scene.heroX = 300;
    scene.heroY = 260;
    for (const auto& backEnd : backEnds) {
        SCOPED_TRACE(backEnd.name);
        // Every back end reopens the display and loads the work surface again, and is released
        // after its effects.
        Open({}, backEnd.direct3D, backEnd.bits);
        ASSERT_TRUE(LoadFixedSurfaces(std::vector<int>{fixed::kScreenEffectWork}));
        D().verticalSync = true;  // no pacing in the test
        DDSURFACEDATA* sheet = FixedSurfaceAt(fixed::kCharacterSheet1);
        for (size_t e = 0; e < std::size(effects); ++e) {
            EffectRun run = Run(effects[e].kind, effects[e].params);
            size_t pinned = 0;
            for (int frame = 1; frame <= kFrames.back(); ++frame) {
                // Each frame starts from the same picture: the 256-wide character sheet tiled
                // across the 640-dot back buffer.
                for (int x = 0; x < 640; x += 256) DDBlt(Back(), x, 0, std::min(256, 640 - x), 480, sheet, 0, 0, false);
                // Each unfrozen draw also steps the run, so by frame 31 the effect has moved on 31
                // times.
                DrawScreenEffect(run, table, scene, false);
                ASSERT_TRUE(DDPresent(60));
                // Only one frame is presented per loop, and the port's frames are cleared after
                // every loop, so frames.back() is always the frame just presented.
                if (frame == kFrames[pinned]) {
                    const uint64_t hash = FrameHash(port.frames.back());
                    EXPECT_EQ(hash, backEnd.hashes[e][pinned]) << "kind " << effects[e].kind << " frame " << frame
                                                               << std::hex << " 0x" << hash;
                    ++pinned;
                }
                port.frames.clear();
            }
        }
        DDRelease();
    }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

class CharaEffectTest : public StageShowTest {
protected:
    // Character cell 0 of graphic 1, drawn at (100, 100).
    CharaPicture Picture() { return {FixedSurfaceAt(fixed::kCharacterSheet1), 0, 32, 32, 100, 100, 32}; }
    // Like ScreenEffectTest::Run, but for character effects: the records and table stay as members
    // so that each later DrawCharaEffect gets the table the run was started on.
    CharaEffectState Started(int32_t kind, std::array<int32_t, 5> params) {
        cDbCharaEffect record;
        record.kind = kind;
        record.params = params;
        records = {cDbCharaEffect(), record};
        table = PrepareCharaEffects(records);
        CharaEffectState state;
        StartEffect(state.run, table, 1, kRunNormal, false);
        return state;
    }
    // True when the 32x32 block at (x, y) matches the sheet from (0, 32), where the cell's dots
    // lie.
    bool CellAt(int x, int y) { return Shows(x, y, 32, 32, fixed::kCharacterSheet1, 0, 32); }
    std::vector<cDbCharaEffect> records;
    PreparedEffects table;
};

TEST_F(CharaEffectTest, ABlinkHidesTheCharacterForItsIntervalAndOneFrameThenAlternates) {
    Open();
    // With an interval of 2 the cell is hidden for three frames, then shown for two and hidden for
    // two in turn.
    CharaEffectState state = Started(kCharaBlink, {10, 2, 0, 0, 0});
    std::vector<int> shown;
    for (int frame = 0; frame < 9; ++frame) {
        DDFill(Back(), 0);
        DrawCharaEffect(state, table, Picture(), Back(), false);
        shown.push_back(CellAt(100, 100) ? 1 : 0);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 1, 1, 0, 0, 1, 1}));
    // The counter and the flag are the character's: another blink goes on from them.
    const int32_t counter = state.counter;
    const bool visible = state.visible;
    // The counter and the visible flag live in the state, not in the run, so starting the run
    // again keeps both as they were.
    StartEffect(state.run, table, 1, kRunNormal, false);
    EXPECT_EQ(state.counter, counter);
    EXPECT_EQ(state.visible, visible);
}

TEST_F(CharaEffectTest, ABurstMovesTheQuartersOutwardsAndAnIrisOfNothingDrawsNothing) {
    Open();
    // Frozen, with params 6 and 6, the top-left 16x16 quarter is moved 6 dots up and left to (94,
    // 94), and the bottom-right quarter, from sheet (16, 48), is moved to (122, 122).
    CharaEffectState state = Started(kCharaBurst, {5, 6, 6, 0, 0});
    DDFill(Back(), 0);
    DrawCharaEffect(state, table, Picture(), Back(), true);
    EXPECT_TRUE(Shows(94, 94, 16, 16, fixed::kCharacterSheet1, 0, 32));
    EXPECT_TRUE(Shows(122, 122, 16, 16, fixed::kCharacterSheet1, 16, 48));
    // An iris with both sizes at 0 leaves every dot of the cell black.
    state = Started(kCharaIris, {5, 0, 0, 2, 0});
    DDFill(Back(), 0);
    DrawCharaEffect(state, table, Picture(), Back(), true);
    for (int y = 100; y < 132; ++y)
        for (int x = 100; x < 132; ++x) ASSERT_EQ(Pixel(x, y), 0);
}


using test::PatternColour;
using test::TestPaletteRgb;

// Each channel of the cell's dot against the sheet's pixel under it, for the
// unscaled cell of Picture().
uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

TEST_F(CharaEffectTest, AColourChangeMixesTowardsTheColourAndTruncates) {
    const uint32_t tint = TestPaletteRgb(16);
    for (const bool direct3D : {false, true}) {
        SCOPED_TRACE(direct3D ? "Direct3D" : "DirectDraw");
        Open({}, direct3D, 32);
        for (const int32_t strength : {1, 4}) {
            CharaEffectState state = Started(kCharaColourChange, {10, strength, strength, 16, 0});
            DDFill(Back(), 0);
            DrawCharaEffect(state, table, Picture(), Back(), true);
            // Strength 1 keeps 128 / 255 of the dot and strength 4 keeps 16. The rest, 255 - kept,
            // comes from palette colour 16.
            const uint32_t kept = strength == 1 ? 128 : 16;
            int roundingWouldDiffer = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const uint32_t dot = TestPaletteRgb(PatternColour(x, 32 + y));
                    const uint32_t shown = Argb(*Back(), 100 + x, 100 + y);
                    for (const int shift : {0, 8, 16}) {
                        const uint32_t sum = Channel(dot, shift) * kept + Channel(tint, shift) * (255 - kept);
                        ASSERT_EQ(Channel(shown, shift), sum / 255) << x << "," << y;
                        // The test counts the channels where rounding would give a different
                        // result from truncating, so the check would fail if the mix rounded.
                        if ((sum + 127) / 255 != sum / 255) ++roundingWouldDiffer;
                    }
                }
            EXPECT_GT(roundingWouldDiffer, 0);
        }
        DDRelease();
    }
}

TEST_F(CharaEffectTest, AColourChangeOnThe8BitScreenMixesThroughTheTableOncePerStep) {
    Open();
    BlendTable& mixing = TheBlendTable();
    const BlendTable kept = mixing;
    // The test puts in a known mixing table, index a x 256 + b giving (a + 3b) / 4, and puts the
    // real table back at the end.
    mixing.mix.assign(kBlendTableBytes, 0);
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) mixing.mix[size_t(a) * 256 + size_t(b)] = uint8_t((a + 3 * b) / 4);
    CharaEffectState state = Started(kCharaColourChange, {10, 2, 2, 200, 0});
    DrawCharaEffect(state, table, Picture(), Back(), true);
    for (int x = 0; x < 32; ++x) {
        // Strength 2 towards colour 200 mixes through the table twice. Dot p first becomes (p +
        // 600) / 4, and that result is mixed with 200 again.
        const int once = (PatternColour(x, 32) + 600) / 4;
        EXPECT_EQ(Pixel(100 + x, 100), (once + 600) / 4);
    }
    mixing = kept;
}

TEST_F(CharaEffectTest, TranslucencyAveragesWithWhatIsBelowOnEachBackEnd) {
    struct Case {
        bool direct3D;
        int bits;
    };
    const uint32_t below = TestPaletteRgb(50);
    for (const Case c : {Case{false, 32}, Case{true, 32}, Case{false, 8}}) {
        SCOPED_TRACE(testing::Message() << c.direct3D << " " << c.bits);
        Open({}, c.direct3D, c.bits);
        BlendTable& mixing = TheBlendTable();
        const BlendTable kept = mixing;
        // Every entry of the table becomes 7 except row 50, where s gives s / 2. A dot over index
        // 50 then shows its index halved.
        mixing.mix.assign(kBlendTableBytes, 7);
        for (int s = 0; s < 256; ++s) mixing.mix[50 * 256 + size_t(s)] = uint8_t(s / 2);
        CharaEffectState state = Started(kCharaTranslucent, {10, 9999, 0, 0, 0});
        DDFill(Back(), 50);
        // The background is 50, with a 16-row band of 0 across the lower half of the cell, rows
        // 116 to 131.
        DDFillRect(Back(), 100, 116, 32, 16, 0);
        DrawCharaEffect(state, table, Picture(), Back(), false);
        for (int y = 0; y < 32; y += 5)
            for (int x = 0; x < 32; x += 3) {
                const int index = PatternColour(x, 32 + y);
                if (c.bits == 8) {
                    // Over index 0 the dot shows whole.
                    ASSERT_EQ(Pixel(100 + x, 100 + y), y < 16 ? index / 2 : index);
                    continue;
                }
                if (y >= 16) continue;
                const uint32_t dot = TestPaletteRgb(index);
                const uint32_t shown = Argb(*Back(), 100 + x, 100 + y);
                for (const int shift : {0, 8, 16}) {
                    const uint32_t s = Channel(dot, shift), d = Channel(below, shift);
                    // Only the rows over 50 are checked at 32 bits. DirectDraw takes the plain
                    // average, truncated, while Direct3D weights 128 to 127 and rounds.
                    ASSERT_EQ(Channel(shown, shift), c.direct3D ? (s * 128 + d * 127 + 127) / 255 : (s + d) / 2);
                }
            }
        mixing = kept;
        DDRelease();
    }
}


// At 16 bits the dot effects work on each channel at its own depth (5 or
// 6 bits), none spilling into the next.
TEST_F(CharaEffectTest, TheDotEffectsMixEachChannelAtItsOwnDepthOn16Bits) {
    Open({}, false, 16);
    const PixelFormat format = TheDisplay().screenFormat;
    // The screen must be 5-6-5, with a 6-bit green mask, so that the per-channel checks below test
    // channels of different depths.
    ASSERT_EQ(LayoutOf(format).greenMask, 0x3Fu) << "the 5-6-5 screen";
    const ChannelLayout& l = LayoutOf(format);
    // Splits a packed 16-bit dot into its red, green and blue at their own depths, using the
    // layout's shifts and masks.
    auto channels = [&l](uint32_t packed) {
        return std::array<uint32_t, 3>{(packed >> l.redShift) & l.redMask, (packed >> l.greenShift) & l.greenMask,
                                       (packed >> l.blueShift) & l.blueMask};
    };
    const uint32_t below = PalNumToRGB(50), tint = PalNumToRGB(16);
    auto dot = [](int x, int y) { return Source(fixed::kCharacterSheet1, x, 32 + y); };
    struct Case {
        const char* what;
        int32_t kind;
        std::array<int32_t, 5> params;
        std::function<uint32_t(int x, int y, size_t channel)> expected;
    };
    // Each expected value is worked out on the packed channels at their own depth. Colour change
    // weights 128 to 127 and truncates. Translucency averages with background 50. A blur of 1
    // averages the dot with its left, upper and upper-left neighbours, so at the edges it averages
    // 1 or 2 dots instead of 4.
    const Case cases[] = {
        {"colour change", kCharaColourChange, {10, 1, 1, 16, 0},
         [&](int x, int y, size_t c) { return (channels(dot(x, y))[c] * 128 + channels(tint)[c] * 127) / 255; }},
        {"translucency", kCharaTranslucent, {10, 9999, 0, 0, 0},
         [&](int x, int y, size_t c) { return (channels(dot(x, y))[c] + channels(below)[c]) / 2; }},
        {"blur", kCharaBlur, {10, 1, 1, 0, 0},
         [&](int x, int y, size_t c) {
             uint32_t sum = 0, count = 0;
             for (int by = std::max(y - 1, 0); by <= y; ++by)
                 for (int bx = std::max(x - 1, 0); bx <= x; ++bx, ++count) sum += channels(dot(bx, by))[c];
             return sum / count;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharaEffectState state = Started(c.kind, c.params);
        DDFill(Back(), 50);
        DrawCharaEffect(state, table, Picture(), Back(), false);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const std::array<uint32_t, 3> shown = channels(static_cast<uint32_t>(Pixel(100 + x, 100 + y)));
                for (size_t channel = 0; channel < 3; ++channel)
                    ASSERT_EQ(shown[channel], c.expected(x, y, channel))
                        << x << "," << y << " channel " << channel << " dot " << std::hex << dot(x, y) << " tint "
                        << tint << " below " << below;
            }
    }
}

// A dot the sheet leaves transparent stays so through every effect that
// works dot by dot, on each back end and depth: what is below shows there.
TEST_F(CharaEffectTest, DotsTransparentOnTheSheetStayTransparentThroughTheDotEffects) {
    // Every dot where x + 2y is a multiple of 7 is index 0 on the character sheet, which the test
    // treats as transparent.
    auto hole = [](int x, int y) { return (x + 2 * y) % 7 == 0; };
    images["bmp\\Character1.bmp"] = test::MakeIndexedImage(256, 480, test::TestColourTable(), [&](int x, int y) {
        return hole(x, y) ? 0 : PatternColour(x, y);
    });
    struct Screen {
        bool direct3D;
        int bits;
    };
    struct Kind {
        const char* what;
        int32_t kind;
        std::array<int32_t, 5> params;
    };
    const Kind kinds[] = {
        {"colour change", kCharaColourChange, {10, 2, 2, 16, 0}},
        {"translucency", kCharaTranslucent, {10, 9999, 0, 0, 0}},
        {"mosaic", kCharaMosaic, {10, 3, 3, 0, 0}},
        {"blur", kCharaBlur, {10, 2, 2, 0, 0}},
        {"rotation", kCharaRotationA, {10, 0, 0, 0, 0}},
    };
    for (const Screen display : {Screen{false, 8}, Screen{false, 16}, Screen{false, 32}, Screen{true, 32}}) {
        Open({}, display.direct3D, display.bits);
        // On the 8-bit screen translucency and the colour change mix through the table.
        BlendTable& mixing = TheBlendTable();
        const BlendTable kept = mixing;
        // The table is filled with 7, so on the 8-bit screen a mixed visible dot comes out as 7
        // and differs from the background of 50.
        mixing.mix.assign(kBlendTableBytes, 7);
        for (const Kind& k : kinds) {
            SCOPED_TRACE(testing::Message() << k.what << " on " << (display.direct3D ? "Direct3D " : "DirectDraw ")
                                            << display.bits);
            CharaEffectState state = Started(k.kind, k.params);
            DDFill(Back(), 50);
            const int background = Pixel(0, 0);
            DrawCharaEffect(state, table, Picture(), Back(), false);
            int visibleDrawn = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    // The check uses the sheet row, 32 + y, since the cell is taken from there.
                    if (hole(x, 32 + y))
                        ASSERT_EQ(Pixel(100 + x, 100 + y), background) << x << "," << y;
                    else if (Pixel(100 + x, 100 + y) != background)
                        ++visibleDrawn;
                }
            // More than half of the cell's dots must differ from the background, so an effect that
            // draws nothing cannot pass.
            EXPECT_GT(visibleDrawn, 32 * 32 / 2) << "the visible dots were drawn";
        }
        mixing = kept;
        DDRelease();
    }
}

// An enlarged character turned by the first kind of rotation turns its
// sheet cell and then stretches it, so its dots come in whole squares of the
// size level; the second kind stretches first and turns the large cell,
// finer. Both fill the same square around the cell's centre.
TEST_F(CharaEffectTest, AnEnlargedCharacterTurnsCoarseByTheFirstRotationAndFineByTheSecond) {
    Open();
    CharaPicture doubled = Picture();
    doubled.size = 64;
    const int side = 90;  // trunc(sqrt(2) x 64)
    // The square is centred on the doubled cell's centre, 100 + 32 = 132, so it starts at 132 - 45
    // = 87.
    const int left = 100 + 32 - side / 2;
    for (const int32_t kind : {kCharaRotationA, kCharaRotationB}) {
        SCOPED_TRACE(kind == kCharaRotationA ? "first kind" : "second kind");
        CharaEffectState state = Started(kind, {10, 30, 30, 0, 0});
        DDFill(Back(), 0);
        DrawCharaEffect(state, table, doubled, Back(), true);
        int mixedSquares = 0;
        // The check walks the turned square in 2x2 blocks and counts the blocks whose four dots
        // are not all the same.
        for (int y = 0; y < side; y += 2)
            for (int x = 0; x < side; x += 2) {
                const int dot = Pixel(left + x, left + y);
                if (Pixel(left + x + 1, left + y) != dot || Pixel(left + x, left + y + 1) != dot ||
                    Pixel(left + x + 1, left + y + 1) != dot)
                    ++mixedSquares;
            }
        if (kind == kCharaRotationA)
            EXPECT_EQ(mixedSquares, 0);
        else
            EXPECT_GT(mixedSquares, 100);
        // Nothing outside the turned square; its centre shows the cell's.
        for (int i = 0; i < side; ++i) {
            // The column just left of the square and the one just right of it stay black on every
            // row.
            ASSERT_EQ(Pixel(left - 1, left + i), 0);
            ASSERT_EQ(Pixel(left + side, left + i), 0);
        }
        EXPECT_NE(Pixel(132, 132), 0);
    }
}

TEST_F(CharaEffectTest, AFlipNarrowsTheCellToItsMiddleAndComesBackMirrored) {
    Open();
    struct Case {
        int32_t position, left, width;
        bool mirrored;
    };
    // A cell 32 dots wide: in by one dot per step to a line of 2, then out
    // again mirrored, in and out once more, and unmirrored after a whole turn.
    for (const Case c : {Case{0, 0, 32, false}, Case{8, 8, 16, false}, Case{16, 15, 2, true},
                         Case{20, 11, 10, true}, Case{32, 0, 32, true}, Case{64, 0, 32, false}}) {
        SCOPED_TRACE(c.position);
        // The flip position is given as both the start and end parameter, so the frozen draw shows
        // that one position.
        CharaEffectState state = Started(kCharaFlip, {10, c.position, c.position, 0, 0});
        DDFill(Back(), 0);
        DrawCharaEffect(state, table, Picture(), Back(), true);
        // Row 110 of the screen is sheet row 42. The dots drawn must cover exactly from 100 + left
        // to 100 + left + width.
        for (int x = 96; x < 136; ++x) {
            const bool inside = x >= 100 + c.left && x < 100 + c.left + c.width;
            EXPECT_EQ(Pixel(x, 110) != 0, inside) << x;
        }
        if (c.width == 32) {
            for (int x = 0; x < 32; ++x)
                EXPECT_EQ(Pixel(100 + x, 110), Source(fixed::kCharacterSheet1, c.mirrored ? 31 - x : x, 42));
        }
        // The cell's left edge shows the left half of the image, or the
        // right half when mirrored (each dot of the row differs).
        int column = 0;
        while (column < 32 && Source(fixed::kCharacterSheet1, column, 42) != Pixel(100 + c.left, 110)) ++column;
        EXPECT_EQ(column >= 16, c.mirrored);
    }
}


TEST_F(CharaEffectTest, AWaveShiftsBandsAlongASineThatMovesWithTheCharactersCounter) {
    Open();
    // Amplitude 8, two waves over the 32 rows, bands of 2 rows: band k sits
    // at 2 x (k + 1) x 22.5 degrees, so band 0 moves trunc(8 sin 45) = 5,
    // band 1 a whole 8 and band 3 (at 180) none.
    CharaEffectState state = Started(kCharaWaveRows, {5, 8, 8, 2, 2});
    DDFill(Back(), 0);
    DrawCharaEffect(state, table, Picture(), Back(), false);
    EXPECT_TRUE(Shows(105, 100, 32, 2, fixed::kCharacterSheet1, 0, 32));
    EXPECT_TRUE(Shows(108, 102, 32, 2, fixed::kCharacterSheet1, 0, 34));
    EXPECT_TRUE(Shows(100, 106, 32, 2, fixed::kCharacterSheet1, 0, 38));
    // An unfrozen draw moves the character's counter from 0 to 1.
    EXPECT_EQ(state.counter, 1);
    // Columns alike; the phase goes on from the counter (band 3 now at 182
    // degrees: trunc(8 sin 182) = 0 still, band 2 at 137: 5).
    state = Started(kCharaWaveColumns, {5, 8, 8, 2, 2});
    // The counter is set by hand to the value the row wave left, and the frozen draw below does
    // not move it on.
    state.counter = 1;
    DDFill(Back(), 0);
    DrawCharaEffect(state, table, Picture(), Back(), true);
    EXPECT_TRUE(Shows(104, 105, 2, 32, fixed::kCharacterSheet1, 4, 32));
    EXPECT_TRUE(Shows(106, 100, 2, 32, fixed::kCharacterSheet1, 6, 32));
    EXPECT_EQ(state.counter, 1);
}


TEST_F(CharaEffectTest, AMosaicFillsEachSquareWithItsCornerDot) {
    Open();
    CharaEffectState state = Started(kCharaMosaic, {10, 5, 5, 0, 0});
    DrawCharaEffect(state, table, Picture(), Back(), true);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(Pixel(100 + x, 100 + y), Source(fixed::kCharacterSheet1, x - x % 5, 32 + y - y % 5));
}

TEST_F(CharaEffectTest, ABlurOfOneAveragesEachDotWithItsLeftUpperAndUpperLeftNeighbours) {
    Open({}, false, 32);
    // A colour slot that adds puts its colour on each average, kept to 255.
    const ColourBlend adding{0x00104080, TextureOp::Add};
    for (const ColourBlend* blend : {static_cast<const ColourBlend*>(nullptr), &adding}) {
        CharaEffectState state = Started(kCharaBlur, {10, 1, 1, 0, 0});
        CharaPicture picture = Picture();
        picture.blend = blend;
        DrawCharaEffect(state, table, picture, Back(), true);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                std::vector<uint32_t> box;
                for (int by = std::max(y - 1, 0); by <= y; ++by)
                    for (int bx = std::max(x - 1, 0); bx <= x; ++bx)
                        box.push_back(TestPaletteRgb(PatternColour(bx, 32 + by)));
                const uint32_t shown = Argb(*Back(), 100 + x, 100 + y);
                for (const int shift : {0, 8, 16}) {
                    uint32_t sum = 0;
                    for (const uint32_t dot : box) sum += Channel(dot, shift);
                    const uint32_t add = blend ? Channel(blend->argb, shift) : 0;
                    // The box is the dot with its left, upper and upper-left neighbours that lie
                    // inside the cell, so edge dots average fewer.
                    ASSERT_EQ(Channel(shown, shift), std::min<uint32_t>(sum / box.size() + add, 255)) << x << "," << y;
                }
            }
    }
    DDRelease();
    // On the 8-bit screen each dot is mixed with colour 31 once per step.
    Open();
    BlendTable& mixing = TheBlendTable();
    const BlendTable kept = mixing;
    mixing.mix.assign(kBlendTableBytes, 0);
    // Column 31 of the table halves a, so a blur of strength 2 mixes with colour 31 twice: p / 2 /
    // 2 = p / 4.
    for (int a = 0; a < 256; ++a) mixing.mix[size_t(a) * 256 + 31] = uint8_t(a / 2);
    CharaEffectState state = Started(kCharaBlur, {10, 2, 2, 0, 0});
    DrawCharaEffect(state, table, Picture(), Back(), true);
    for (int x = 0; x < 32; ++x) EXPECT_EQ(Pixel(100 + x, 100), PatternColour(x, 32) / 4);
    mixing = kept;
}


TEST_F(CharaEffectTest, ALensOfAFarEyeLeavesTheMiddleAndANearOneShowsOnlyTheCentreDot) {
    Open();
    // Radius trunc(sqrt 2 x 16) = 22 around the cell's centre (116, 116).
    CharaEffectState state = Started(kCharaLens, {10, 100, 100, 0, 0});
    DDFill(Back(), 0);
    DrawCharaEffect(state, table, Picture(), Back(), true);
    // Near the centre a far eye sees the dots in place on the positive side;
    // on the negative side each source offset rounds towards the centre.
    EXPECT_TRUE(Shows(116, 116, 11, 11, fixed::kCharacterSheet1, 16, 48));
    EXPECT_EQ(Pixel(106, 116), Source(fixed::kCharacterSheet1, 7, 48));
    EXPECT_EQ(Pixel(100, 100), 0);  // the cell's corner lies outside the circle
    // An eye distance of 0 shows the centre dot, from sheet (16, 48), on every dot inside the
    // radius of 22. (96, 116) lies 20 dots from the centre and (101, 101) about 21.2, but (94, 94)
    // is about 31 away and stays black.
    state = Started(kCharaLens, {10, 0, 0, 0, 0});
    DDFill(Back(), 0);
    DrawCharaEffect(state, table, Picture(), Back(), true);
    const int centre = Source(fixed::kCharacterSheet1, 16, 48);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{116, 116}, {96, 116}, {116, 135}, {101, 101}})
        EXPECT_EQ(Pixel(x, y), centre) << x << "," << y;
    EXPECT_EQ(Pixel(94, 94), 0);
}


TEST_F(CharaEffectTest, ARotationTurnsThePictureAboutItsCentre) {
    Open();
    struct Case {
        int32_t kind, degrees;
    };
    for (const Case c : {Case{kCharaRotationA, 0}, Case{kCharaRotationB, 90}, Case{kCharaRotationA, 180}}) {
        SCOPED_TRACE(c.degrees);
        CharaEffectState state = Started(c.kind, {10, c.degrees, c.degrees, 0, 0});
        DDFill(Back(), 0);
        DrawCharaEffect(state, table, Picture(), Back(), true);
        // The dot at (dx, dy) from the centre (116, 116) shows the one
        // turned back by the angle.
        for (int dy = -15; dy < 16; ++dy)
            for (int dx = -15; dx < 16; ++dx) {
                // The test turns (dx, dy) back by the angle: 90 degrees reads the source at (dy,
                // -dx), and 180 at (-dx, -dy).
                const int sx = c.degrees == 0 ? dx : c.degrees == 90 ? dy : -dx;
                const int sy = c.degrees == 0 ? dy : c.degrees == 90 ? -dx : -dy;
                ASSERT_EQ(Pixel(116 + dx, 116 + dy), Source(fixed::kCharacterSheet1, 16 + sx, 48 + sy)) << dx << "," << dy;
            }
        EXPECT_EQ(Pixel(95, 95), 0);
    }
    // Half turned, the corners reach out past the cell.
    CharaEffectState state = Started(kCharaRotationB, {10, 45, 45, 0, 0});
    DDFill(Back(), 0);
    DrawCharaEffect(state, table, Picture(), Back(), true);
    // At 45 degrees a corner reaches (116, 96), 20 dots above the centre, while the cell's own
    // corner at (100, 100) turns away and stays black.
    EXPECT_NE(Pixel(116, 96), 0);
    EXPECT_EQ(Pixel(100, 100), 0);
}


TEST_F(StageShowTest, TheFirstRotationAloneShowsAboveTheFrontLayers) {
    // A front layer that covers the right half of every 100 dots.
    model.Backgrounds.clear();
    cEdBackground layer;
    layer.ImageFile = "clear.bmp";
    layer.RateX = layer.RateY = 0;
    layer.FrontLayer = 1;
    model.Backgrounds.push_back(layer);
    Open({"bmp\\back\\clear.bmp"});
    Start();
    std::vector<cDbCharaEffect> records(3);
    records[1].kind = kCharaRotationA;
    records[2].kind = kCharaRotationB;
    for (cDbCharaEffect& record : records) record.params = {10, 0, 0, 0, 0};
    // Character effect 1 is the first kind of rotation and effect 2 the second, both with an angle
    // of 0.
    show.charaEffects = PrepareCharaEffects(records);
    for (const int32_t number : {1, 2}) {
        SCOPED_TRACE(number);
        show.StartCharaEffect(stage, *stage.hero, number, kRunNormal, false);
        Draw();
        const ScreenRect& box = stage.hero->screenBox;
        int covered = 0, shown = 0;
        for (int x = box.x; x < box.x + 32; ++x) {
            // Columns where x % 100 is below 50 are skipped. In the rest, the middle row of the
            // hero's box counts as shown when its dot is not 77.
            if (x % 100 < 50) continue;
            ++covered;
            if (Pixel(x, box.y + 16) != 77) ++shown;
        }
        ASSERT_GT(covered, 0);
        // Every covered column shows the hero under the first kind of rotation, and none does
        // under the second.
        EXPECT_EQ(shown, number == 1 ? covered : 0);
    }
}

}  // namespace
}  // namespace qm
