/*
 * Builds running characters from their definitions and keeps their geometry in step with their
 * size level. MakeCharacter copies the definition and takes its status through TakeStatus. It then
 * places the collision rectangle inside the graphic cell and has ResizeCharacter derive the edges,
 * map columns, rows and hit boxes. ChangeSizeLevel rescales a living character around its feet or
 * centre and then reports both axes through OnXChanged and OnYChanged. SetUpBoxes has to run
 * before any placement, because left and top are computed from the offsets and the w and h it
 * sets.
 */
#include "engine/character_setup.h"

#include <algorithm>

#include "data/project_settings.h"
#include "engine/character_motion.h"
#include "engine/running_stage.h"

namespace qm {

namespace {
// Upper bound of the size level, shared by the clamps in TakeStatus and ChangeSizeLevel.
constexpr int32_t kMostSizeLevel = 10;
// Side of the graphic cell at size level 1; at level n the cell is kCellDots * n dots across.
constexpr int32_t kCellDots = 32;

// Every field is multiplied, so a box {2, 4, 10, 12} at level 3 becomes {6, 12, 30, 36}.
HitBox Scaled(const HitBox& box, int32_t level) {
    return {box.x * level, box.y * level, box.width * level, box.height * level};
}

// Hit and skill points start full, and only a computer character can be a block character.
void TakeStatus(const RunningStage& stage, Character& c, const cEdChara& d) {
    c.isComputer = d.isComputer != 0;
    c.isBlockCharacter = c.isComputer && d.isBlockCharacter != 0;
    // A faction past the last one is folded onto the last.
    c.faction = std::min<uint8_t>(d.faction, kFactionCount - 1);
    c.sizeLevel = std::clamp<int32_t>(d.sizeLevel, 1, kMostSizeLevel);
    c.maxHitPoints = d.maxHitPoints;
    c.hitPoints = d.maxHitPoints;
    c.maxSkillPoints = d.maxSkillPoints;
    c.skillPoints = d.maxSkillPoints;
    c.attackPower = d.attackPower;
    c.impactPower = d.impactPower;
    c.hitEffect = d.hitEffect;
    c.defence = d.defence;
    c.impactResistance = d.impactResistance;
    c.scoreOnDefeat = d.scoreOnDefeat;
    c.invincible = d.invincible;
    // 0 walks; 1 flies through blocks, 2 is stopped by them, 3 dies on them.
    const uint8_t flying = std::min<uint8_t>(d.flying, 3);
    c.flying = flying != 0;
    // For a flyer the stored mode is the flying value minus one, so 3 gives mode 2; a walker keeps
    // kFlyThroughBlocks.
    c.flyingBlockMode = flying == 0 ? uint8_t{kFlyThroughBlocks} : static_cast<uint8_t>(flying - 1);
    c.syncAutoScroll = d.syncAutoScroll != 0;
    c.directionFixed = d.directionFixed != 0;
    c.facing = d.facing != 0 ? kFacingRight : kFacingLeft;
    // The ease of stopping is a hundredth of a dot per frame per frame.
    c.inertiaDecay = d.stopping * 0.01 / (stage.SubStepDivisor * stage.SubStepDivisor);
}
}  // namespace

void SetUpBoxes(const RunningStage& stage, Character& c) {
    const cEdStage& s = stage.stage;
    // The choice depends on flying, hit range mode and block-character state, so a change to any
    // of them needs this called again.
    const BoxChoice choice{c.flying, c.definition.hitRangeMode, c.isBlockCharacter};
    c.unitBoxes = c.isComputer ? ComputerBoxes(s.ComputerHitRanges, s.ComputerShotHitWidth, s.ComputerShotHitHeight, choice)
                               : HeroBoxes(s.HeroHitRanges, s.HeroShotHitWidth, s.HeroShotHitHeight, choice);
    // A collision size below 2 would leave no room between the probes of
    // an edge: it counts from 1 to a whole cell.
    c.unitW = std::clamp(c.unitBoxes.collision.width, 1, kCellDots);
    c.unitH = std::clamp(c.unitBoxes.collision.height, 1, kCellDots);
    // One probe more than the size level: level 1 probes both ends of an edge, level 3 four points
    // along it.
    c.probeCount = c.sizeLevel + 1;
    // Example: a unit width of 20 at level 2 gives w = 40.
    c.w = c.unitW * c.sizeLevel;
    c.h = c.unitH * c.sizeLevel;
    c.boxOffsetX = c.unitBoxes.collision.x * c.sizeLevel;
    c.boxOffsetY = c.unitBoxes.collision.y * c.sizeLevel;
    c.bodyOffset = Scaled(c.unitBoxes.body, c.sizeLevel);
    c.shotOffset = Scaled(c.unitBoxes.shot, c.sizeLevel);
    c.itemOffset = Scaled(c.unitBoxes.item, c.sizeLevel);
}

// The order matters: right and bottom come from w and h, columns and rows from the edges, and hit
// boxes from the offsets.
void ResizeCharacter(const RunningStage& stage, Character& c) {
    SetUpBoxes(stage, c);
    c.RecomputeRight();
    c.RecomputeBottom();
    c.RecomputeColumns();
    c.RecomputeRows();
    c.MoveHitBoxesX();
    c.MoveHitBoxesY();
}

void ChangeSizeLevel(RunningStage& stage, Character& c, int32_t level) {
    level = std::clamp(level, 1, kMostSizeLevel);
    if (level == c.sizeLevel) return;
    if (c.IsHero()) {
        // The old level and corner are kept with a grace of 2, so the old size can be given back
        // if the new one crushes the hero.
        c.savedSize = {true, c.sizeLevel, c.left, c.top};
        c.crushGrace = 2;
    }
    // Taken before SetUpBoxes, because the centre and bottom derive from the old w and h.
    const double centreX = c.CentreX(), centreY = c.CentreY(), bottom = c.bottom;
    c.sizeLevel = level;
    SetUpBoxes(stage, c);
    // Without a project rule (0) the feet are always kept; with one, ResizeKeepsFeet decides.
    const bool keepFeet = stage.settings.ResizeRuleFromProject == 0 || stage.settings.ResizeKeepsFeet != 0;
    c.left = centreX - c.w / 2.0;
    // Bottom is inclusive: with bottom 100 and a new h of 64, top is 37 and bottom stays 37 + 64 -
    // 1 = 100.
    c.top = keepFeet ? bottom - c.h + 1 : centreY - c.h / 2.0;
    ResizeCharacter(stage, c);
    // The floor under it is looked for again.
    if (stage.settings.ResizeRuleFromProject == 0) c.airborne = true;
    // Run after ResizeCharacter so the bounds and the view see the final rectangle.
    OnXChanged(stage, c);
    OnYChanged(stage, c);
}

std::unique_ptr<Character> MakeCharacter(const RunningStage& stage, const cEdChara& definition, const CharacterPlace& place) {
    auto c = std::make_unique<Character>();
    c->definition = definition;
    c->cloneValue = place.cloneValue;
    TakeStatus(stage, *c, definition);
    SetUpBoxes(stage, *c);  // the offsets place it
    const double halfCell = kCellDots * c->sizeLevel / 2.0;
    // The cell's left is centreX minus half a cell and the box offset is added: a level-1
    // character at centre 48 with offset 4 gets left 36.
    c->left = place.centreX - halfCell + c->boxOffsetX;
    c->top = place.centreY - halfCell + c->boxOffsetY;
    ResizeCharacter(stage, *c);
    // previous matches the current rectangle, so the first step sees no movement.
    c->previous = c->Rect();
    c->placeX = place.centreX;
    c->placeY = place.centreY;
    // Made in the air, so the first steps look for a floor.
    c->airborne = true;
    StartBaseAnimation(*c, stage.animeSets);
    return c;
}

}  // namespace qm
