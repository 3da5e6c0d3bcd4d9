#include "stage_draw/stage_draw.h"

#include <algorithm>

#include "data/project_settings.h"
#include "gfx/draw.h"
#include "gfx/images/fixed_surfaces.h"
#include "gfx/images/palette_animation.h"
#include "gfx/images/shot_cells.h"
#include "gfx/surface_access.h"
#include "stage_draw/backgrounds.h"
#include "stage_draw/block_draw.h"
#include "stage_draw/character_draw.h"
#include "stage_draw/status_draw.h"
#include "stage_draw/view_mask.h"

namespace qm {

namespace {
constexpr int32_t kPasses = 8;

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

int32_t PassOf(const Character& c) { return std::min<int32_t>(c.definition.z, kPasses - 1); }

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

void DrawObjects(RunningStage& stage, StageDrawState& state, bool frozen) {
    const bool zOrder = stage.stage.ZOrderDrawing != 0;
    for (int32_t pass = 0; pass < (zOrder ? kPasses : 1); ++pass) {
        PassBatch batch(stage.settings.DrawCharactersUnbatched == 0);
        if (stage.hero && (!zOrder || PassOf(*stage.hero) == pass)) DrawHero(stage, state, batch, frozen);
        DrawCharacters(stage, state, zOrder, pass, frozen);
    }
    stage.characters.DropRemoved();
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
    if (!flags.paused) AdvanceBackgrounds(stage);
    DrawBackgrounds(stage, false);
    if (flags.paused && !flags.playing && stage.settings.HideStageWhilePaused != 0) {
        // Nothing of the stage shows under the pause menu.
        DrawBackgrounds(stage, true);
    } else {
        DrawBlocks(stage, state, false);
        DrawObjects(stage, state, flags.frozen);
        DrawBlocks(stage, state, true);
        DrawBackgrounds(stage, true);
        if (stage.hero && stage.hero->definition.sightShape != 0) {
            RefreshViewMask(stage, state);
            DrawViewMask(*stage.hero, stage.hero->definition.sightShape, SightOf(*stage.hero));
        }
    }
    DrawStatusBar(stage);
    DrawRemainingTime(stage, flags.inPlay);
    if (flags.showNotice) DrawNotice(state.notice);
    AnimatePalette();
}

}  // namespace qm
