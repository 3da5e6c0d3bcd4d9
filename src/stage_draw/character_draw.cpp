/*
 * Draws a character's cell or running effect, its mark, its floating gauges, its carried item's
 * icon and, for the hero, its hit boxes onto the back buffer. DrawCharacter refreshes the
 * character's screen box. DrawGauges, DrawCarriedItem, DrawHeroHitBoxes and RedrawTurning then
 * place their pictures by that box, so they depend on DrawCharacter having run first in the frame.
 * Several functions advance counters as they draw: gauge timers, the carried-icon frame count and
 * dying frames on the character, and the hit-box colour cycle in StageDrawState. Calling one of
 * them twice in a frame runs its counter twice as fast.
 */
#include "stage_draw/character_draw.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/project_settings.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/images/fixed_surfaces.h"
#include "gfx/images/palette_animation.h"
#include "stage_draw/graphic_lookup.h"
#include "stage_show/chara_effects.h"

namespace qm {

namespace {
constexpr int32_t kGaugeWidth = 50;
// The floating gauges' rows in the accessory image, 2 dots each: the
// background, the filling, the filling when low and the part that slides
// away; hit points from x 0, skill points from x 64.
constexpr int32_t kFloatingGaugeTop = 208;
constexpr int32_t kFloatingGaugeRow = 2;
constexpr int32_t kSkillGaugeX = 64;
// The change slides away while the display has this many frames left.
constexpr int32_t kGaugeSlideFrames = 60;
// The carried item's icon shows for the last 32 of every 96 frames.
constexpr int32_t kCarriedIconPeriod = 96;
constexpr int32_t kCarriedIconFirstFrame = 64;
constexpr int32_t kIconDots = 16;
// The hero's hit boxes cycle through four colours, 8 frames each.
constexpr int32_t kHitBoxCycle = 32;
constexpr int32_t kFirstBoxColour = 208;
constexpr int32_t kBoxColourCount = 8;

// The character is a square of 32 dots per size level, so level 2 gives a 64-dot square.
int32_t CellSize(const Character& c) { return kCellDots * c.sizeLevel; }

// The base column: the definition's image plus the anime set's offsets for
// the states the character is in.
int32_t BaseColumn(const RunningStage& stage, const Character& c) {
    int32_t column = c.definition.graphicImage;
    const size_t set = c.definition.baseAnimeSet;
    // An anime set index outside the stage's list leaves the definition's image column without
    // offsets.
    if (set >= stage.animeSets.size()) return column;
    const cDbAnimeSet& offsets = stage.animeSets[set];
    if (c.flying) column += offsets.offsetFlying;
    if (c.isBlockCharacter) column += offsets.offsetBlockChara;
    if (c.invincible != 0) column += offsets.offsetInvincible;
    return column;
}

// Facing right selects the mirrored sheet or image, at the same cell coordinates.
GraphicRequest CharacterGraphic(const RunningStage& stage, const Character& c, int32_t cell) {
    return {c.definition.graphicKind, c.definition.graphicNumber, BaseColumn(stage, c) + cell,
            c.facing == kFacingRight, false};
}

// The colour slot an invincible character is drawn with, when the project
// cycles characters' colours.
const ColourBlend* Tint(const RunningStage& stage, const Character& c) {
    const int32_t slot = c.definition.colourIndex;
    // A null result means an untinted copy. The slot must lie in 1..kColourSlots, and the
    // character must be invincible with colour cycling on.
    if (c.invincible == 0 || stage.settings.CharaColourCycling == 0 || slot < 1 || slot > kColourSlots)
        return nullptr;
    return &PaletteAnimation().Slot(slot);
}

void RefreshScreenBox(const RunningStage& stage, Character& c) {
    const int32_t size = CellSize(c);
    // An axis with a fixed screen position overrides the scrolled one and keeps the box's size on
    // that axis.
    c.screenBox = ScreenBox({c.left, c.top, c.boxOffsetX, c.boxOffsetY, size, size}, stage.scrollX, stage.scrollY);
    if (c.fixedScreenX) {
        c.screenBox.x = c.fixedScreenPosX;
        c.screenBox.right = c.screenBox.x + size - 1;
    }
    if (c.fixedScreenY) {
        c.screenBox.y = c.fixedScreenPosY;
        c.screenBox.bottom = c.screenBox.y + size - 1;
    }
}

// timer and change are references, so drawing a gauge counts down and shrinks the character's own
// values.
struct GaugeView {
    int32_t value, maximum;
    int32_t& timer;
    double& change;
    double shrink;
    const cStatusItem& item;
    int32_t x, y;      // on the screen
    int32_t sourceX;  // in the accessory image
};

void DrawGauge(const GaugeView& g) {
    DDSURFACEDATA* back = BackBuffer();
    DDSURFACEDATA* accessory = FixedSurfaceAt(fixed::kAccessoryImage);
    auto row = [&](int32_t index, int32_t x, int32_t width) {
        DDBlt(back, x, g.y, width, kFloatingGaugeRow, accessory, g.sourceX + (x - g.x),
              kFloatingGaugeTop + kFloatingGaugeRow * index, true);
    };
    // The filling is the value's share of 50 dots. For example, 30 of 60 fills 25 dots.
    const int32_t fill = GaugeFill(g.value, g.maximum);
    const bool low = GaugeLow(g.value, g.maximum, g.item.WarningThreshold, g.item.ThresholdInPercent != 0);
    row(0, g.x, kGaugeWidth);
    row(low ? 2 : 1, g.x, fill);
    // What was lost shows beyond the filling, what was gained inside it.
    const int32_t change = static_cast<int32_t>(std::abs(g.change));
    if (g.change < 0)
        row(3, g.x + fill, std::min(change, kGaugeWidth - fill));
    else if (g.change > 0)
        row(3, g.x + fill - std::min(change, fill), std::min(change, fill));
    // After the timer's decrement, the change is reduced by shrink each frame while at least 60
    // frames remain, and is cleared once fewer do.
    --g.timer;
    if (g.timer >= kGaugeSlideFrames)
        g.change -= g.shrink;
    else
        g.change = 0;
}
}  // namespace

int32_t GaugeFill(int64_t value, int64_t maximum) {
    if (maximum <= 0) return 0;
    // The product is taken in 64 bits before dividing, and the clamp keeps values above the
    // maximum or below zero inside 0..50. For example, 120 of 100 gives 60, which is clamped to
    // 50.
    return static_cast<int32_t>(std::clamp<int64_t>(value * kGaugeWidth / maximum, 0, kGaugeWidth));
}

bool GaugeLow(int64_t value, int64_t maximum, int32_t threshold, bool percent) {
    if (!percent) return value <= threshold;
    if (maximum == 0) return false;
    // In percent mode, threshold 25 with value 20 of 100 gives 20 percent, which is at most 25, so
    // the gauge is low. A zero maximum never counts as low in this mode, while the absolute mode
    // ignores the maximum.
    return threshold >= static_cast<double>(value) * 100 / static_cast<double>(maximum);
}

void DrawCharacter(RunningStage& stage, StageDrawState& state, Character& c, bool frozen) {
    // The cell is taken before the transparent check, so it is fetched even for a transparent
    // character. A transparent character returns before its screen box is refreshed, so the box
    // keeps its earlier values.
    const int32_t cell = CurrentCell(c, frozen);
    if (c.definition.transparent != 0) return;
    RefreshScreenBox(stage, c);
    const int32_t size = CellSize(c);
    DDSURFACEDATA* back = BackBuffer();
    if (auto source = LookUpGraphic(CharacterGraphic(stage, c, cell), state.dedicatedImages)) {
        // Only a running effect (non-zero number) takes over the drawing. The effect gets the
        // source cell, destination, size and tint, and decides how to draw them.
        CharaEffectState* effect = state.show ? state.show->CharaEffectOf(c.id) : nullptr;
        if (effect && effect->run.number != 0) {
            const CharaPicture picture{source->sheet, source->x,    source->y, source->size,
                                       c.screenBox.x, c.screenBox.y, size,      Tint(stage, c)};
            DrawCharaEffect(*effect, state.show->charaEffects, picture, back, frozen);
        } else {
            CopyCell(back, c.screenBox.x, c.screenBox.y, size, size, *source, source->size, source->size,
                     Tint(stage, c));
        }
    }
    // The mark is drawn even when the character's graphic was not found.
    if (c.definition.markDisplay == 1) DrawMark(back, c.screenBox.x, c.screenBox.y, size, c.definition.mark);
}

void RedrawTurning(RunningStage& stage, StageDrawState& state, Character& c) {
    // The redraw relies on the screen box DrawCharacter set this frame, and it passes frozen as
    // true so the effect is not moved on a second time.
    if (!state.show || c.dead || c.removed || c.definition.transparent != 0) return;
    CharaEffectState* effect = state.show->CharaEffectOf(c.id);
    if (!effect || effect->run.number == 0 || effect->run.record.kind != kCharaRotationA) return;
    auto source = LookUpGraphic(CharacterGraphic(stage, c, CurrentCell(c, true)), state.dedicatedImages);
    if (!source) return;
    const CharaPicture picture{source->sheet, source->x,    source->y,   source->size,
                               c.screenBox.x, c.screenBox.y, CellSize(c), Tint(stage, c)};
    DrawCharaEffect(*effect, state.show->charaEffects, picture, BackBuffer(), true);
}

bool DrawDying(RunningStage& stage, Character& c, bool frozen) {
    // A defeat effect shows the death; none runs, so it is over at once.
    if (c.definition.defeatEffect != 0) return true;
    // Without one nothing is shown for about a second.
    if (!frozen) ++c.dyingFrames;
    // Dying frames count only unfrozen calls. At 60 frames a second, the death ends on the 61st
    // such call.
    return c.dyingFrames > stage.clock.framesPerSecond;
}

void DrawGauges(RunningStage& stage, Character& c) {
    if (c.dead) return;
    const std::vector<cStatusItem>& items = stage.settings.StatusItems;
    // The 50-dot gauges are centred on the character. A 32-dot character at box x puts them at x +
    // 16 - 25, that is x - 9.
    const int32_t x = c.screenBox.x + CellSize(c) / 2 - kGaugeWidth / 2;
    // Each gauge shows only while its timer is positive: hit points 7 dots above the box, skill
    // points 3 dots above. StatusItems must hold entries at both status indices.
    if (c.damageTimer > 0)
        DrawGauge({c.hitPoints, c.maxHitPoints, c.damageTimer, c.damageChange, c.damageShrink,
                   items[kStatusHitPoints], x, c.screenBox.y - 7, 0});
    if (c.skillGaugeTimer > 0)
        DrawGauge({c.skillPoints, c.maxSkillPoints, c.skillGaugeTimer, c.skillGaugeChange, c.skillGaugeShrink,
                   items[kStatusSkillPoints], x, c.screenBox.y - 3, kSkillGaugeX});
}

void DrawCarriedItem(RunningStage& stage, StageDrawState& state, Character& c) {
    const int32_t index = c.definition.carriedItem;
    // carriedItem indexes the stage's placed items, and any index outside them draws nothing.
    if (index < 0 || static_cast<size_t>(index) >= stage.stage.PlacedItems.size()) return;
    const cEdItem& item = stage.stage.PlacedItems[static_cast<size_t>(index)];
    if (item.invisible != 0 || !c.onScreen || c.definition.transparent != 0) return;
    const int32_t frame = c.carriedIconFrames;
    // The counter advances only for a visible item on a visible character, so the icon shows on
    // frames 64..95 of each 96 it is counted.
    c.carriedIconFrames = (frame + 1) % kCarriedIconPeriod;
    if (frame < kCarriedIconFirstFrame) return;
    const GraphicRequest request{item.graphicKind, item.graphicNumber, item.graphicImage, false, false};
    if (auto source = LookUpGraphic(request, state.dedicatedImages))
        CopyCell(BackBuffer(), c.screenBox.x + CellSize(c) / 2 - kIconDots / 2, c.screenBox.y - kIconDots, kIconDots,
                 kIconDots, *source, source->size, source->size);
}

void DrawHeroHitBoxes(RunningStage& stage, StageDrawState& state, const Character& hero) {
    const HeroRangeList& ranges = stage.stage.HeroHitRanges;
    // hitBoxFrames runs 0..31, and cycle / 8 picks one of the 4 entries in a colour's group.
    const int32_t cycle = state.hitBoxFrames;
    state.hitBoxFrames = (cycle + 1) % kHitBoxCycle;
    const Display& display = TheDisplay();
    // The 8-bit palette animation cycles the entries itself.
    const bool paletteCycles =
        !display.IsDirect3D() && display.bitsPerPixel == 8 && stage.settings.PaletteAnimation != 0;
    const int32_t x = hero.screenBox.x + hero.boxOffsetX;
    const int32_t y = hero.screenBox.y + hero.boxOffsetY;
    struct Box {
        HitBox rect;
        size_t display, colour;
    };
    // In the order that breaks ties between equal areas.
    std::array<Box, 4> boxes = {{
        {{0, 0, hero.w, hero.h}, kHeroCollisionDisplay, kHeroCollisionColour},
        {hero.itemOffset, kHeroItemDisplay, kHeroItemColour},
        {hero.bodyOffset, kHeroBodyDisplay, kHeroBodyColour},
        {hero.shotOffset, kHeroShotDisplay, kHeroShotColour},
    }};
    std::stable_sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
        return int64_t{a.rect.width} * a.rect.height > int64_t{b.rect.width} * b.rect.height;
    });
    DDSURFACEDATA* back = BackBuffer();
    for (const Box& box : boxes) {
        const int32_t mode = ranges[box.display];
        const int32_t colour = ranges[box.colour];
        // Mode 1 fills the box, mode 2 frames it 1 dot wide, and any other mode or a colour
        // outside 0..7 draws nothing for that box.
        if ((mode != 1 && mode != 2) || colour < 0 || colour >= kBoxColourCount) continue;
        // For example, colour 3 at cycle 17 gives entry 208 + 12 + 2 = 222.
        const uint32_t entry = static_cast<uint32_t>(kFirstBoxColour + 4 * colour + (paletteCycles ? 0 : cycle / 8));
        if (mode == 1)
            DDFillRect(back, x + box.rect.x, y + box.rect.y, box.rect.width, box.rect.height, entry);
        else
            DDFrameRect(back, x + box.rect.x, y + box.rect.y, box.rect.width, box.rect.height, 1, entry);
    }
}

}  // namespace qm
