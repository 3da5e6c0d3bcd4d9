#include "stage_draw/stage_draw.h"

#include <algorithm>
#include <cmath>

#include "data/project_settings.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/images/fixed_surfaces.h"
#include "gfx/images/palette_animation.h"
#include "gfx/images/shot_cells.h"
#include "gfx/palette.h"
#include "gfx/surface_access.h"
#include "stage_draw/backgrounds.h"
#include "stage_draw/block_draw.h"
#include "stage_draw/character_draw.h"
#include "stage_draw/object_draw.h"
#include "stage_draw/status_draw.h"
#include "stage_draw/view_mask.h"

namespace qm {

namespace {
constexpr int32_t kPasses = 8;
constexpr int kPaletteEntries = 256;

// The hero's sight as the mask is built for it.
int32_t SightOf(const Character& hero) { return std::clamp<int32_t>(hero.definition.sight, 0, kMostSight); }

// The mask is remade only when the sight changed or its surface was lost.
void RefreshViewMask(const RunningStage& stage, StageDrawState& state) {
    if (!stage.hero || stage.hero->definition.sightShape == 0) return;
    const int32_t shape = stage.hero->definition.sightShape;
    const int32_t sight = SightOf(*stage.hero);
    const DDSURFACEDATA* mask = FixedSurfaceAt(fixed::kViewMask);
    if (!mask) return;
    if (shape == state.maskShape && sight == state.maskSight && !mask->bLost) return;
    if (!BuildViewMask(shape, sight)) return;
    state.maskShape = shape;
    state.maskSight = sight;
}

bool HitBoxesShown(const RunningStage& stage) {
    const HeroRangeList& ranges = stage.stage.HeroHitRanges;
    return ranges[kHeroCollisionDisplay] != 0 || ranges[kHeroBodyDisplay] != 0 || ranges[kHeroShotDisplay] != 0 ||
           ranges[kHeroItemDisplay] != 0;
}

// With Direct3D each pass is one batch of copies, drawn in the order
// recorded; the project may ask for its characters to be drawn one by one.
class PassBatch {
public:
    explicit PassBatch(bool on) : on_(on) { Begin(); }
    ~PassBatch() { End(); }
    PassBatch(const PassBatch&) = delete;
    PassBatch& operator=(const PassBatch&) = delete;
    // Draws what was recorded, so that fills land above it.
    void Flush() {
        End();
        Begin();
    }

private:
    void Begin() {
        if (on_) DDBeginBatch(false);
    }
    void End() {
        if (on_) DDEndBatch();
    }
    bool on_;
};

// A Z from the file beyond the passes is drawn in the last one.
int32_t PassOfZ(int32_t z) { return std::clamp<int32_t>(z, 0, kPasses - 1); }
int32_t PassOf(const Character& c) { return PassOfZ(c.definition.z); }

void DrawHero(RunningStage& stage, StageDrawState& state, PassBatch& batch, bool frozen) {
    Character& hero = *stage.hero;
    if (hero.dead) {
        if (DrawDying(stage, hero, frozen)) state.heroDeathShown = true;
        return;
    }
    DrawCharacter(stage, state, hero, frozen);
    if (HitBoxesShown(stage)) {
        batch.Flush();
        DrawHeroHitBoxes(stage, state, hero);
    }
    DrawGauges(stage, hero);
    DrawCarriedItem(stage, state, hero);
}

// The characters of one pass in list order; one whose death has been shown
// leaves the stage.
void DrawCharacters(RunningStage& stage, StageDrawState& state, bool zOrder, int32_t pass, bool frozen) {
    for (size_t index = 0; index < stage.characters.Size(); ++index) {
        Character& c = stage.characters.At(index);
        if (c.removed || (zOrder && PassOf(c) != pass)) continue;
        if (c.dead) {
            if (DrawDying(stage, c, frozen)) stage.RemoveCharacter(c);
            continue;
        }
        if (!c.present) continue;
        DrawCharacter(stage, state, c, frozen);
        DrawGauges(stage, c);
        DrawCarriedItem(stage, state, c);
    }
}

// Items and shots show two pictures in turn, each for this many frames.
constexpr int32_t kObjectPictureFrames = 8;

int32_t ObjectPictureFrame(int32_t frames) { return (frames / kObjectPictureFrames) % 2; }

ObjectPlace PlaceOf(const RunningStage& stage, const CellPlacement& cell, int32_t sizeLevel) {
    const ScreenRect box = ScreenBox(cell, stage.scrollX, stage.scrollY);
    return {box.x, box.y, cell.cellWidth, cell.cellHeight, sizeLevel};
}

void DrawItems(RunningStage& stage, const StageDrawState& state, bool zOrder, int32_t pass, bool frozen) {
    for (size_t index = 0; index < stage.items.Size(); ++index) {
        StageItem& item = stage.items.At(index);
        if (item.removed || !item.present || !item.onScreen) continue;
        if (zOrder && PassOfZ(item.definition->z) != pass) continue;
        if (!frozen) item.pictureFrames = (item.pictureFrames + 1) % (2 * kObjectPictureFrames);
        const int32_t cellDots = 32 * item.sizeLevel;
        const CellPlacement cell{item.cellLeft, item.cellTop, 0, 0, cellDots, cellDots};
        DrawItemPicture(*item.definition, ObjectPictureFrame(item.pictureFrames), PlaceOf(stage, cell, item.sizeLevel),
                        state.dedicatedImages, StretchSource{state.videoStretch});
    }
}

void DrawShots(const RunningStage& stage, const StageDrawState& state, bool zOrder, int32_t pass) {
    const StretchSource stretch{state.videoStretch};
    for (size_t index = 0; index < stage.shots.Size(); ++index) {
        const Shot& shot = stage.shots.At(index);
        if (shot.removed || !shot.record) continue;
        if (zOrder && PassOfZ(shot.record->z) != pass) continue;
        const bool facingRight = shot.facing == kFacingRight;
        if (shot.isSword) {
            if (shot.swordType < 0 || static_cast<size_t>(shot.swordType) >= stage.swordTypes.size()) continue;
            const std::vector<cDbSwordFrame>& frames = stage.swordTypes[static_cast<size_t>(shot.swordType)].frames;
            if (shot.swordFrame < 0 || static_cast<size_t>(shot.swordFrame) >= frames.size()) continue;
            const CellPlacement box{shot.left, shot.top, 0, 0, shot.w, shot.h};
            DrawSwordPicture(shot.swordType, frames[static_cast<size_t>(shot.swordFrame)], facingRight,
                             PlaceOf(stage, box, shot.sizeLevel), stretch);
            continue;
        }
        if (shot.record->invisible != 0) continue;
        const CellPlacement cell{shot.left, shot.top, shot.cellOffsetX, shot.cellOffsetY, shot.cellW, shot.cellH};
        DrawShotPicture(shot.record->graphicNumber, ObjectPictureFrame(shot.frames), facingRight,
                        PlaceOf(stage, cell, shot.sizeLevel), stretch);
    }
}

// The screen effect over the picture so far; once it has ended the effect
// is cleared.
void DrawScreenEffectStep(RunningStage& stage, StageShow& show, bool frozen) {
    if (show.screenEffect.number == 0) return;
    DDUseVirtualBackBuffer(false);
    ScreenEffectScene scene;
    if (stage.hero) {
        const Character& hero = *stage.hero;
        scene.heroX = static_cast<int32_t>(std::trunc(hero.left - std::trunc(stage.scrollX.position))) + hero.w / 2;
        scene.heroY = static_cast<int32_t>(std::trunc(hero.top - std::trunc(stage.scrollY.position))) + hero.h / 2;
    }
    scene.drawBackgrounds = [&stage] {
        DrawBackgrounds(stage, false);
        DrawBackgrounds(stage, true);
    };
    if (DrawScreenEffect(show.screenEffect, show.screenEffects, scene, frozen)) show.screenEffect = EffectRun();
}

// The tint over everything: Direct3D lays it over the picture, the 8-bit
// screen mixes it into the palette it shows; DirectDraw at 16 or 32 bits
// cannot, and the change ends at once.
void DrawScreenColourStep(StageShow& show, bool frozen) {
    ScreenColour& colour = show.screenColour;
    if (!colour.active) return;
    const Display& display = TheDisplay();
    if (!display.IsDirect3D()) {
        if (display.bitsPerPixel != 8) {
            colour.active = false;
            return;
        }
        const int32_t alpha = colour.Step(frozen);
        if (alpha < 0) return;
        DDSetPaletteEntries(
            TintedPalette(display.loadedPalette, alpha, colour.drawnRed, colour.drawnGreen, colour.drawnBlue), 0,
            kPaletteEntries);
        return;
    }
    const int32_t alpha = colour.Step(frozen);
    if (alpha < 0 || alpha >= 255) return;
    DDChangeColor(BackBuffer(), 0, 0, kScreenWidth, kScreenHeight, alpha, static_cast<uint8_t>(colour.drawnRed),
                  static_cast<uint8_t>(colour.drawnGreen), static_cast<uint8_t>(colour.drawnBlue));
}

void DrawObjects(RunningStage& stage, StageDrawState& state, bool frozen) {
    const bool zOrder = stage.stage.ZOrderDrawing != 0;
    for (int32_t pass = 0; pass < (zOrder ? kPasses : 1); ++pass) {
        PassBatch batch(stage.settings.DrawCharactersUnbatched == 0);
        if (stage.hero && (!zOrder || PassOf(*stage.hero) == pass)) DrawHero(stage, state, batch, frozen);
        DrawItems(stage, state, zOrder, pass, frozen);
        DrawCharacters(stage, state, zOrder, pass, frozen);
        DrawShots(stage, state, zOrder, pass);
    }
    stage.characters.DropRemoved();
}

// Characters turning by the first kind of rotation show above the front
// blocks and backgrounds too.
void RedrawTurningCharacters(RunningStage& stage, StageDrawState& state) {
    if (stage.hero) RedrawTurning(stage, state, *stage.hero);
    for (size_t index = 0; index < stage.characters.Size(); ++index) {
        Character& c = stage.characters.At(index);
        if (c.present) RedrawTurning(stage, state, c);
    }
}
}  // namespace

void StageDrawState::Reset() {
    appearedBlocks.clear();
    hitBoxFrames = 0;
    maskShape = maskSight = -1;
    heroDeathShown = false;
}

void PrepareStagePicture(RunningStage& stage, StageDrawState& state) {
    state.Reset();
    for (cEdBackground& layer : stage.stage.Backgrounds) layer.OffsetX = layer.OffsetY = 0;
    BuildShotCells();
    RefreshViewMask(stage, state);
}

void DrawStage(RunningStage& stage, StageDrawState& state, const StageDrawFlags& flags) {
    if (ShotCellsLost()) BuildShotCells();
    StageShow* show = state.show;
    if (show && show->screenEffect.number != 0) DDUseVirtualBackBuffer(true);
    if (!flags.paused) AdvanceBackgrounds(stage);
    DrawBackgrounds(stage, false);
    if (flags.paused && !flags.playing && stage.settings.HideStageWhilePaused != 0) {
        // Nothing of the stage shows under the pause menu.
        DrawBackgrounds(stage, true);
    } else {
        if (show) show->DrawPictures(stage, 0, flags.frozen);
        DrawBlocks(stage, state, false);
        DrawObjects(stage, state, flags.frozen);
        DrawBlocks(stage, state, true);
        DrawBackgrounds(stage, true);
        RedrawTurningCharacters(stage, state);
        if (stage.hero && stage.hero->definition.sightShape != 0) {
            RefreshViewMask(stage, state);
            DrawViewMask(*stage.hero, stage.hero->definition.sightShape, SightOf(*stage.hero));
        }
        if (show) {
            show->DrawPictures(stage, 1, flags.frozen);
            show->DrawEffectAnimations(stage, flags.frozen);
            // Texts come after the screen effect, on the real back buffer,
            // so that the effect neither hides nor distorts them.
            DrawScreenEffectStep(stage, *show, flags.frozen);
            show->DrawMessages(stage, flags.frozen);
        }
    }
    DDUseVirtualBackBuffer(false);
    DrawStatusBar(stage);
    DrawRemainingTime(stage, flags.inPlay);
    if (flags.showNotice) DrawNotice(state.notice);
    AnimatePalette();
    if (show) DrawScreenColourStep(*show, flags.frozen);
}

}  // namespace qm
