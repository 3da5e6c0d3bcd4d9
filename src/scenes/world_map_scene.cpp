/*
 * Runs the world-map scene as four handlers, listed in the order of the State values: fade in,
 * walking, entry and fade out. Enter restores the hero from the progress record, builds the map
 * surface and auto-saves after a stage. Walking applies Walk's step and shows stage data on stage
 * points. Entry loads the stage, then either hands over to the stage scene or goes back to
 * walking. PlaceHero keeps heroX_, heroY_, the view origin and place_ in step, so every move goes
 * through it. BuildMap redraws the cached map surface only when the origin changed or the surface
 * was lost.
 */
#include "scenes/world_map_scene.h"

#include <algorithm>
#include <string>

#include "data/cp932_text.h"
#include "data/project_settings.h"
#include "gfx/draw.h"
#include "gfx/images/fixed_surfaces.h"
#include "input/game_input.h"
#include "menus/menu_drawing.h"
#include "menus/progress_views.h"
#include "platform/text_encoding.h"
#include "progress/progress_files.h"
#include "progress/progress_rules.h"
#include "report/boxes.h"
#include "report/guarded.h"
#include "scenes/story_saves.h"
#include "shell/app_state.h"
#include "shell/game.h"
#include "sound/sound_effects.h"
#include "sound/sound_requests.h"
#include "stage_load/stage_load.h"
#include "stage_model/world_map_load.h"

namespace qm {

namespace {
// Cells are 32 dots square, so 20 by 15 of them fill the 640 by 480 area that the map surface is
// copied over.
constexpr int kCell = 32;
constexpr int kVisibleColumns = 20;
constexpr int kVisibleRows = 15;
// The hero stands at this screen position; the view's top-left cell is the
// hero's less these.
constexpr int kHeroScreenX = 288;
constexpr int kHeroScreenY = 224;
// 9 * 32 = 288 and 7 * 32 = 224, so the hero's cell lands exactly at kHeroScreenX, kHeroScreenY.
constexpr int kHeroColumn = 9;
constexpr int kHeroRow = 7;
// DrawHero shows the second picture in the latter half of this cycle, so the hero alternates every
// 40 frames.
constexpr int kAnimationFrames = 80;
constexpr int kRankingX = 367;
constexpr int kRankingY = 64;
constexpr int kEntryBoxCentreX = 304;
constexpr int kEntryBoxCentreY = 260;
// Spare lives equal to kUnlimitedLives are drawn as a single ∞ sign instead of digits.
constexpr int32_t kUnlimitedShownAsOneDigit = kUnlimitedLives;
// Bits of the taken presses: 4 toggles the ranking and 8 steps to the next ranking category.
constexpr uint16_t kButtonRankingShown = 4;
constexpr uint16_t kButtonRankingCategory = 8;

enum MenuSound : int { kSoundDecide = 1, kSoundCancel = 2, kSoundMenu = 4, kSoundSwitch = 6 };
enum Text : int { kHighScoreText = 2, kEnterText = 10, kDoNotEnterText = 11 };

// The hero's picture in the accessory image by facing: down, up, left,
// right.
constexpr AccessoryCell kHeroCells[] = {{0, 64, 32, 32}, {64, 64, 32, 32}, {64, 96, 32, 32}, {0, 96, 32, 32}};

// Row 0 of the entry box is the enter line and row 1 the refusal; Entry enters only on row 0.
std::vector<std::string> EntryTexts() {
    const cProjectSettings& settings = ProjectSettings();
    return {GuardedAt(settings.MessageTexts, kEnterText), GuardedAt(settings.MessageTexts, kDoNotEnterText)};
}

// Counts the characters of the decimal text, a minus sign included; DrawLives passes only values
// of 0 or more, so 123 gives 3.
int DigitCount(int32_t value) { return static_cast<int>(std::to_string(value).size()); }
}  // namespace

cWorldMapScene::cWorldMapScene() : cScene(SCENE_WORLDMAP) {
    handlers = {
        [this] { FadeIn(); },
        [this] { Walking(); },
        [this] { Entry(); },
        [this] { FadeOut(); },
    };
}

// Leaves early when the scene images fail to load. RecomputeBestTotal runs before PlaceHero and
// BuildMap, which both pick active variants from the progress record.
void cWorldMapScene::Enter() {
    RequestMusicOfKind(kMusicWorldMap);
    const cEdWorldMap& map = WorldMap();
    UseWorldMapBackground(FixedSurfaces().definitions, map.BackPictureFile);
    if (!LoadSceneImages(fixed_loads::kWorldMap)) return;
    MenuCursor().Reset();
    cProgress& progress = Progress();
    RecomputeBestTotal(progress);
    // A stored facing outside 0..3 is pulled to the nearest end, so -1 faces down and 7 faces
    // right.
    facing_ = std::clamp(progress.MapFacing, 0, 3);
    PlaceHero(progress.MapX, progress.MapY);
    // The remembered cell starts as the hero's own, so an entry cancelled before any step leaves
    // the hero where it is.
    rememberedX_ = heroX_;
    rememberedY_ = heroY_;
    BuildMap();
    if (place_.IsStage()) ShowStageData();
    // Saves only on return from the stage scene and only with a slot chosen; coming back from the
    // map menu does not save.
    if (progress.AutoSave != 0 && progress.SaveSlot >= 0 && Game().previousScene == SCENE_STAGE) {
        SlotList slots;
        SaveToSlot(progress, progress.SaveSlot, slots);
    }
    // Stage data stays hidden while the record marks the last stage as left unfinished; FadeIn
    // deals with that case.
    Draw(progress.LeftUnfinished == 0);
}

// The hero on (x, y), kept on the map, with the view around it and what
// stands on the cell.
void cWorldMapScene::PlaceHero(int32_t x, int32_t y) {
    const cEdWorldMap& map = WorldMap();
    cProgress& progress = Progress();
    // With a width of 0 the upper bound would be -1, and std::max keeps it at 0 so the clamp stays
    // valid; x = 25 on a 20-wide map becomes 19.
    heroX_ = std::clamp(x, 0, std::max(0, map.Width - 1));
    heroY_ = std::clamp(y, 0, std::max(0, map.Height - 1));
    // The record is updated on every placement, so a save or a scene change sees the hero's
    // current cell.
    progress.MapX = heroX_;
    progress.MapY = heroY_;
    // The origin goes negative near the top-left: a hero at (3, 2) gives an origin of (-6, -5),
    // and BuildMap skips the cells off the map.
    originX_ = heroX_ - kHeroColumn;
    originY_ = heroY_ - kHeroRow;
    place_ = PlaceAt(map, progress, heroX_, heroY_);
}

void cWorldMapScene::FadeIn() {
    cProgress& progress = Progress();
    Draw(progress.LeftUnfinished == 0);
    cScene::FadeIn();
    // After the base fade, acts only while walking on a stage point; a point with nothing active
    // never reaches the variant dereferences below.
    if (state != kWalking || !place_.IsStage()) return;
    if (progress.LeftUnfinished != 0) {
        // Back from a stage left unfinished: in front of the point again.
        progress.LeftUnfinished = 0;
        // Only an uncleared point sends the hero back to PrevMapX, PrevMapY. The new cell may be
        // another stage point, or none, hence the second IsStage check.
        if (!IsCleared(*place_.variant, progress)) PlaceHero(progress.PrevMapX, progress.PrevMapY);
        if (place_.IsStage()) ShowStageData();
        BuildMap();
        Draw(true);
    } else if (Game().previousScene != SCENE_MAPMENU && !IsPassable(*place_.variant, progress)) {
        // A game starting or continuing on an uncleared point enters it.
        rememberedX_ = heroX_;
        rememberedY_ = heroY_;
        // A stage that cannot be loaded ends the scene through RequestClose instead of entering
        // it.
        if (!LoadStage()) return RequestClose();
        EnterStage();
        Leave(SCENE_STAGE);
    }
}

void cWorldMapScene::FadeOut() {
    Draw(true);
    cScene::FadeOut();
}

// Needs place_.variant set; callers check IsStage first. The best score is found by RecordKey: the
// last matching record wins, and 0 stays when none matches. The ranking is loaded only while
// rankingEnabled is non-zero.
void cWorldMapScene::ShowStageData() {
    cProgress& progress = Progress();
    const cEdWorldVariant& variant = *place_.variant;
    SetCurrentStage(progress, variant.StageFile, variant.SetVariableOnEntry, variant.EntryVariable, variant.EntryValue);
    highScore_ = 0;
    for (const cStageRecord& record : progress.StageRecords)
        if (record.RecordKey == progress.RecordKey) highScore_ = record.BestScore;
    if (Game().rankingEnabled == 0) return;
    LoadRanking(ranking_, kModeStory, progress);
    // Called with a step of 0 here and with 1 from RankingKeys.
    NextCategory(progress, kModeStory, 0);
}

void cWorldMapScene::Walking() {
    cPad& pad = Pad();
    cProgress& progress = Progress();
    cMenuCursor& cursor = MenuCursor();
    // The cell and the cursor frame are remembered before any direction is applied, so CancelEntry
    // can undo a step onto an impassable point.
    if (pad.directions & kAllDirections) {
        rememberedX_ = heroX_;
        rememberedY_ = heroY_;
        rememberedFrame_ = cursor.Current();
    }
    // Walk may turn the hero without moving it; the facing reaches the record only when the hero
    // moved.
    const WalkStep step = Walk(WorldMap(), progress, heroX_, heroY_, facing_, pad.directions);
    facing_ = step.facing;
    if (step.moved) {
        PlaceHero(step.x, step.y);
        progress.MapFacing = facing_;
        BuildMap();
    }
    PlayCursorClick(pad, kCursorHorizontal | kCursorVertical);
    const uint16_t pressed = presses_.Take(pad.buttons);
    if (place_.IsStage()) {
        // Stage data is refreshed only on the frame the hero arrives on the point.
        if (step.moved) ShowStageData();
        const cEdWorldVariant& variant = *place_.variant;
        // Nobody walks past a stage that was not cleared.
        if (!IsPassable(variant, progress)) return OpenEntry();
        // A cleared stage can be entered again only when its variant is marked Reenterable.
        const bool enterable = !IsCleared(variant, progress) || variant.Reenterable != 0;
        if ((pad.buttons & kButtonDecide) && enterable) return OpenEntry();
        RankingKeys(pressed);
    }
    // The cell is written back to the record before leaving for the map menu.
    if (pad.buttons & kButtonCancel) {
        PlaySystemSound(kSoundMenu);
        progress.MapX = heroX_;
        progress.MapY = heroY_;
        Leave(SCENE_MAPMENU);
        return;
    }
    Draw(true);
}

// kept means the story mode's ranking setting is enabled. The toggle button flips RankingShown
// only when kept and otherwise forces it to 0. The category button acts only when kept and with at
// least two categories. When both buttons are pressed, the toggle wins.
void cWorldMapScene::RankingKeys(uint16_t pressed) {
    cProgress& progress = Progress();
    const bool kept = GuardedAt(ProjectSettings().RankingSettings, kModeStory).Enabled != 0;
    if (pressed & kButtonRankingShown) {
        if (kept) {
            PlaySystemSound(kSoundSwitch);
            progress.RankingShown = progress.RankingShown != 0 ? 0 : 1;
        } else {
            progress.RankingShown = 0;
        }
    } else if ((pressed & kButtonRankingCategory) && kept && KeptCategoryCount(kModeStory) >= 2) {
        PlaySystemSound(kSoundSwitch);
        NextCategory(progress, kModeStory, 1);
    }
}

// A cleared entryOpen_ makes the first Entry call load the stage and set the cursor; Entry also
// runs at once, so the box shows on this frame.
void cWorldMapScene::OpenEntry() {
    state = kEntry;
    entryOpen_ = false;
    Entry();
}

// An empty result from NewestStageFile shows an error box naming the variant's StageFile and
// returns false.
bool cWorldMapScene::LoadStage() {
    const cEdWorldVariant& variant = *place_.variant;
    const std::optional<std::string> file = variant.NewestStageFile();
    if (!file) {
        ErrorBoxf(Utf8ToCp932("ステージファイル %s が読み込めません！").c_str(), variant.StageFile.c_str());
        return false;
    }
    // A file that is there but cannot be read is reported by the loader.
    return LoadStageFile(*file, false, PathSource::DataFile, KeepTestPlayFlows(), nullptr,
                         nullptr);
}

void cWorldMapScene::Entry() {
    cPad& pad = Pad();
    cMenuCursor& cursor = MenuCursor();
    const std::vector<std::string> texts = EntryTexts();
    // The box is centred on kEntryBoxCentreX, with its top one menu row above kEntryBoxCentreY.
    const int boxX = kEntryBoxCentreX - TextBoxWidth(texts) / 2;
    const int boxY = kEntryBoxCentreY - kMenuRow;
    // Runs on the first frame of the entry only. The stage is loaded once, and the cursor starts
    // on row 1, the refusal.
    if (!entryOpen_) {
        entryOpen_ = true;
        PlaySystemSound(kSoundDecide);
        stageLoaded_ = LoadStage();
        cursor.Current().row = 1;
    }
    // One column and two rows, kMenuRow apart; moving past either row wraps to the other.
    cursor.MoveGrid(pad, boxX, boxY, 0, kMenuRow, 1, 2);
    PlayCursorClick(pad, kCursorVertical);
    RankingKeys(presses_.Take(pad.buttons));
    if (pad.buttons & kButtonDecide) {
        PlaySystemSound(kSoundDecide);
        // Entering needs row 0 and a loaded stage. Row 0 after a failed load cancels, like row 1.
        if (cursor.Current().row == 0 && stageLoaded_) {
            Progress().MapFacing = facing_;
            EnterStage();
            Leave(SCENE_STAGE);
        } else {
            CancelEntry();
        }
        return;
    }
    if (pad.buttons & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        CancelEntry();
        return;
    }
    // The map is drawn first so that the box and the cursor sit on top of it.
    Draw(true);
    DDSURFACEDATA* back = BackBuffer();
    DrawTextBox(back, boxX, boxY, texts);
    DrawAccessory(back, cursor.Current().x, cursor.Current().y, accessory::kListCursor);
}

// Back to walking: on a point that may be walked over the hero stays,
// otherwise it goes back to the cell it came from; the cursor is as it was
// before the step.
void cWorldMapScene::CancelEntry() {
    MenuCursor().Current() = rememberedFrame_;
    // The map is rebuilt after stepping back because the origin follows the hero.
    if (!IsPassable(*place_.variant, Progress())) {
        PlaceHero(rememberedX_, rememberedY_);
        BuildMap();
    }
    state = kWalking;
}

// The record receives the point, the variant and the cell from before the entry, for the stage
// scene and for FadeIn's return. WorldNumber takes the variant's clear flag, and the stage number
// restarts at 1.
void cWorldMapScene::EnterStage() {
    cProgress& progress = Progress();
    const cEdWorldVariant& variant = *place_.variant;
    progress.CurrentPoint = place_.pointIndex;
    progress.currentVariant = place_.variantIndex;
    SetCurrentStage(progress, CurrentStageFile(), variant.SetVariableOnEntry, variant.EntryVariable,
                    variant.EntryValue);
    progress.WorldNumber = variant.ClearFlag;
    progress.StageNumber = 1;
    progress.PrevMapX = rememberedX_;
    progress.PrevMapY = rememberedY_;
    SetLivesForMapEntry(progress);
}

// The visible cells and points into the map surface, when the view moved.
void cWorldMapScene::BuildMap() {
    // Without the work surface nothing is built, and mapBuilt_ keeps its value.
    DDSURFACEDATA* surface = FixedSurfaceAt(fixed::kScreenEffectWork);
    if (!surface) return;
    // A lost surface forces a full rebuild even at an unchanged origin.
    if (mapBuilt_ && !surface->bLost && builtOriginX_ == originX_ && builtOriginY_ == originY_) return;
    const cEdWorldMap& map = WorldMap();
    const cProgress& progress = Progress();
    DDFill(surface, static_cast<uint32_t>(map.BackColour));
    DDSURFACEDATA* back = FixedSurfaceAt(fixed::kWorldBackImage);
    if (map.ShowBackPicture != 0 && back) {
        // A view reaching past the map's top-left moves the picture instead.
        const int shiftX = originX_ * kCell, shiftY = originY_ * kCell;
        DDBlt(surface, std::max(0, -shiftX), std::max(0, -shiftY), 640, 480, back, std::max(0, shiftX),
              std::max(0, shiftY), false);
    }
    if (DDSURFACEDATA* chips = FixedSurfaceAt(fixed::kWorldMapChipImage)) {
        for (int row = 0; row < kVisibleRows; ++row) {
            for (int column = 0; column < kVisibleColumns; ++column) {
                const int x = originX_ + column, y = originY_ + row;
                // Off-map cells keep the back colour or the back picture.
                if (x < 0 || y < 0 || x >= map.Width || y >= map.Height) continue;
                const int32_t chip = map.Cells[map.CellIndex(x, y)];
                // A chip number outside Chips, negative ones included through the size_t cast,
                // draws picture 0.
                const int32_t picture = static_cast<size_t>(chip) < map.Chips.size() ? map.Chips[static_cast<size_t>(chip)].PictureNumber : 0;
                // The chip image holds 5 pictures per row: picture 7 sits in column 2, row 1,
                // which is source (64, 32).
                DDBlt(surface, column * kCell, row * kCell, kCell, kCell, chips, picture % 5 * kCell,
                      picture / 5 * kCell, true);
            }
        }
    }
    if (DDSURFACEDATA* icons = FixedSurfaceAt(fixed::kWorldEventImage)) {
        for (const cEdWorldPoint& point : map.Points) {
            // Points are not filtered by the view; they are only shifted by the origin. A cleared
            // point takes the second icon column and an uncleared one the first, and the variant's
            // IconRow picks the row.
            const cEdWorldVariant* variant = ActiveVariant(point, progress);
            if (!variant) continue;
            DDBlt(surface, (point.X - originX_) * kCell, (point.Y - originY_) * kCell, kCell, kCell, icons,
                  IsCleared(*variant, progress) ? kCell : 0, variant->IconRow * kCell, true);
        }
    }
    // The surface is marked built for this origin, so later calls skip the work until the view
    // moves.
    surface->bLost = false;
    mapBuilt_ = true;
    builtOriginX_ = originX_;
    builtOriginY_ = originY_;
}

void cWorldMapScene::Draw(bool withStageData) {
    BuildMap();
    DDSURFACEDATA* back = BackBuffer();
    // The cached map goes to the back buffer first; the hero, the lives and the stage data are
    // drawn over it.
    if (DDSURFACEDATA* surface = FixedSurfaceAt(fixed::kScreenEffectWork)) DDBlt(back, 0, 0, 640, 480, surface, 0, 0, false);
    DrawHero();
    if (ProjectSettings().ShowLivesOnMap != 0) DrawLives();
    if (withStageData && place_.IsStage()) DrawStageData();
}

void cWorldMapScene::DrawHero() {
    // Clamping the facing keeps the index within the four hero cells.
    AccessoryCell cell = kHeroCells[std::clamp(facing_, 0, 3)];
    animation_ = (animation_ + 1) % kAnimationFrames;
    // In the second half of the cycle, the picture one cell to the right is used.
    if (animation_ >= kAnimationFrames / 2) cell.x += kCell;
    DrawAccessory(BackBuffer(), kHeroScreenX, kHeroScreenY, cell);
}

void cWorldMapScene::DrawLives() {
    DDSURFACEDATA* back = BackBuffer();
    // Negative lives show as 0.
    const int32_t lives = std::max(0, Progress().SpareLives);
    const bool unlimited = lives == kUnlimitedShownAsOneDigit;
    const int digits = unlimited ? 1 : DigitCount(lives);
    // The box grows leftwards from x 605 by one menu row per digit. For 12 lives it starts at 605
    // - 2 * kMenuRow and is three rows wide: the icon plus two digits.
    const int left = 605 - kMenuRow * digits;
    DrawFramedBox(back, left, 17, kMenuRow * (digits + 1), 20);
    DrawAccessory(back, left, 19, accessory::kLifeIcon);
    DrawMenuText(back, left + kMenuRow, 19, unlimited ? Utf8ToCp932("∞") : std::to_string(lives));
}

void cWorldMapScene::DrawStageData() {
    const cProjectSettings& settings = ProjectSettings();
    const cProgress& progress = Progress();
    DDSURFACEDATA* back = BackBuffer();
    if (progress.RankingShown != 0)
        DrawRanking(back, kRankingX, kRankingY, progress.RankingCategory, ranking_, -1,
                    KeptCategoryCount(kModeStory) >= 2, App().english);
    // With the high score shown, the title moves up from y 204 to 184, and the score line goes 20
    // dots below it.
    const bool showHighScore = settings.ShowHighScoreOnMap != 0 && highScore_ > 0;
    const int y = showHighScore ? 184 : 204;
    const std::string& title = place_.variant->StageTitle;
    if (!title.empty()) {
        const int length = static_cast<int>(CharacterCount(title));
        // The title window is centred on kEntryBoxCentreX at 8 dots per character.
        DrawMenuTextWindow(back, kEntryBoxCentreX - 8 * length, y, kMenuRow * length, kMenuRow, title);
    }
    if (showHighScore) {
        // The score line is the configured high-score text followed by the number.
        const std::string line = GuardedAt(settings.MessageTexts, kHighScoreText) + std::to_string(highScore_);
        const int width = kMenuRow * static_cast<int>(CharacterCount(line));
        DrawMenuTextWindow(back, kEntryBoxCentreX - width / 2, y + 20, width, kMenuRow, line);
    }
}

}  // namespace qm
