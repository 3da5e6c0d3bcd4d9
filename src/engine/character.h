// A character of a running stage: the hero, a placed or summoned computer
// character, or a block character (one that others stand on and are pushed
// by). It owns a copy of its definition and carries everything the stage's
// physics, contacts and flows change from sub-step to sub-step.
//
// Positions are stage dots in doubles (the block map's 10-block border
// included, so stage dot 0 is map dot 320); speeds are dots per sub-step.
// Links to other characters are held by id and looked up in the stage, so
// none can dangle after a removal.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/block_map.h"
#include "engine/character_anime.h"
#include "engine/flow_state.h"
#include "engine/view_tests.h"
#include "stage_model/chara.h"
#include "stage_model/hit_ranges.h"

namespace qm {

// A character id that names no character.
constexpr int32_t kNoCharacter = -1;
// A life that never runs out.
constexpr int32_t kUnlimitedLife = INT32_MAX;
constexpr int32_t kTargetSlots = 4;
constexpr int32_t kCharacterVariables = 8;

enum Facing : uint8_t { kFacingLeft = 0, kFacingRight = 1 };

// How a flying character meets blocks: passes through, is stopped, or dies.
enum FlyingBlockMode : uint8_t { kFlyThroughBlocks = 0, kFlyHitsBlocks = 1, kFlyDiesOnBlocks = 2 };

// The base animations a step may ask for.
enum BaseAnimation : int32_t { kAnimeStand = 0, kAnimeWalk = 1, kAnimeFlyStill = 2, kAnimeFlyMove = 3 };

// What a horizontal or vertical move reports.
enum class MoveResult { kGoOn, kRemove, kDied };

// An attacker the character is protected from for a while.
struct HitListEntry {
    int32_t attackerId = kNoCharacter;
    int32_t subStepsLeft = 0;
    bool operator==(const HitListEntry&) const = default;
};

// A block effect under the hero that lasts N sub-steps (speed change and
// conveyors).
struct RunningBlockEffect {
    uint8_t kind = 0;  // 0 none, 3 speed change, 4 conveyor left, 5 conveyor right
    int32_t value = 0;
    int32_t subStepsLeft = 0;
};

// Where a side probe started: the map's version, the probed column or row,
// the clamped start (and end of a row) in dots, the points' spacing and
// count, and the faction judged. Equal keys on a map without conditional
// blocks give equal answers.
struct ProbeKey {
    uint64_t mapVersion = 0;  // 0: nothing kept
    int32_t line = 0;
    int32_t from = 0, to = 0;
    int32_t spacing = 0, count = 0, faction = 0;
    bool operator==(const ProbeKey&) const = default;
};
// A side probe's answer kept for the next probe of that side.
struct ProbeMemo {
    ProbeKey key;
    int32_t cell = 0;
};
enum ProbeSide : uint8_t { kProbeLeft, kProbeRight, kProbeTop, kProbeBottom, kProbeSides };

// The size the hero had before its last resize, brought back once when a
// crush is survived during its crush grace.
struct SavedSize {
    bool held = false;
    int32_t sizeLevel = 1;
    double left = 0, top = 0;
};

class Character {
public:
    // ---- identity and links
    int32_t id = kNoCharacter;
    uint16_t cloneValue = 0;  // copy index of a placement or summon
    uint8_t faction = 0;      // 0..7
    bool isComputer = true;   // false only for the hero
    bool isBlockCharacter = false;
    int32_t parentId = kNoCharacter;  // the character that summoned it
    bool attacksCountForParent = false;
    int32_t parentKey = 0;
    std::array<int32_t, kTargetSlots> targetIds{kNoCharacter, kNoCharacter, kNoCharacter, kNoCharacter};
    bool mirrored = false;  // runs its commands mirrored left-right
    cEdChara definition;
    // The placement position, a cell centre: the reference of a move's
    // coordinate mode 0.
    double placeX = 0, placeY = 0;

    // ---- geometry: the collision rectangle (right = left + w - 1)
    double left = 0, top = 0, right = 0, bottom = 0;
    int32_t w = 0, h = 0;
    int32_t sizeLevel = 1;  // 1..10: cells of 32 x level dots
    int32_t unitW = 1, unitH = 1;  // the collision size of one size unit: the probe spacing
    int32_t probeCount = 2;        // sizeLevel + 1
    // The unscaled boxes inside a 32-dot cell, from the stage's hit ranges.
    CharaBoxes unitBoxes;
    // The collision box's place inside the graphic cell, scaled.
    int32_t boxOffsetX = 0, boxOffsetY = 0;
    // The body and shot boxes relative to the collision box, scaled, and
    // their stage rectangles as last moved with the character.
    HitBox bodyOffset, shotOffset, itemOffset;
    DotRect bodyBox, shotBox;
    ScreenRect screenBox;
    // Map columns under the left and right ends, rows under the top and bottom.
    int32_t leftColumn = 0, rightColumn = 0, topRow = 0, bottomRow = 0;
    DotRect previous;  // the rectangle at the start of the sub-step
    // The last answer of each side's probe; a character probes its sides
    // twice a sub-step, mostly from the same dots as before.
    mutable std::array<ProbeMemo, kProbeSides> probeMemos{};

    // ---- kinematics (dots per sub-step)
    double vx = 0, vy = 0;
    double inertiaX = 0, inertiaY = 0;
    double inertiaDecay = 0;  // how much the inertia speeds lose a sub-step
    bool decayInertiaX = true, decayInertiaY = true;
    double impactX = 0, impactY = 0;
    double lastImpactY = 0;  // the vertical impact last applied to vy
    bool knockedBack = false;
    bool movementDisabled = false;

    // ---- ground and jumping
    int32_t standingCell = kNoCell;
    int32_t lastStandingCell = kNoCell;
    int32_t previousStandingCell = kNoCell;  // the hero's, at the start of the sub-step
    bool airborne = true;
    int32_t airborneSubSteps = 0;
    bool leftGround = false;  // the hero's left-the-ground mark
    bool jumping = false, jumpRising = false, headHit = false;
    int32_t jumpTimer = 0;  // the hero's key-held jump
    bool jumpAllowed = true;
    bool jumpForbidden = false;  // standing on a no-jump block
    bool jumpedThisStep = false;
    bool jumpCut = false;     // the rise of a key-held jump was cut short
    int32_t airJumps = 0;
    int32_t springSubSteps = 0;  // a spring's jump: sub-steps to its top

    // ---- contacts
    bool contactLeft = false, contactRight = false, contactTop = false, contactBottom = false;
    int32_t lastWallSide = -1;  // -1 none, 0 left, 1 right
    bool stoppedByBlockCharacter = false;
    int32_t stoppedById = kNoCharacter;
    double stoppedAtLeft = 0;  // the block character's left edge at the contact
    bool ridingBlockCharacter = false;
    int32_t riddenId = kNoCharacter;
    double riddenLastLeft = 0, riddenLastTop = 0;

    // ---- status
    int32_t hitPoints = 0, maxHitPoints = 0;
    int32_t skillPoints = 0, maxSkillPoints = 0;
    int32_t attackPower = 0;
    int32_t impactPower = 0;  // -20..20
    int32_t hitEffect = 0;
    int32_t defence = 0;
    int32_t impactResistance = 0;
    int32_t scoreOnDefeat = 0;
    uint8_t invincible = 0;  // 0 off, 1 shots hit, 2 shots pass
    bool flying = false;
    uint8_t flyingBlockMode = kFlyThroughBlocks;
    bool syncAutoScroll = false;
    bool directionFixed = false;
    uint8_t facing = kFacingLeft;
    uint8_t previousFacing = kFacingLeft;  // the hero's, at the start of the sub-step
    std::array<int32_t, kCharacterVariables> variables{};  // 1-8 as 0-7

    // ---- life
    int32_t lifeSubSteps = kUnlimitedLife;
    bool present = false, onScreen = false, appeared = false;
    bool dead = false;
    bool removeRequest = false;
    bool removed = false;  // taken off the stage; skipped until the list drops it
    int32_t invincibilityTimer = 0;  // sub-steps
    std::vector<HitListEntry> hitList;
    int32_t crushGrace = 0;  // the hero survives crushing while it runs
    SavedSize savedSize;
    // The damage display: frames left and the bar's values. The change
    // (in gauge dots, negative for a loss) slides away by its shrink step.
    int32_t damageTimer = 0;
    int32_t damageBar = 0;
    double damageChange = 0, damageShrink = 0;
    // The skill-point gauge, shown the same way after a change by code.
    int32_t skillGaugeTimer = 0;
    int32_t skillGaugeBar = 0;
    double skillGaugeChange = 0, skillGaugeShrink = 0;

    // ---- its flows, as they run
    FlowState flows;

    // ---- activity
    bool inRange = false;
    bool active = false;
    bool wasActive = false;
    bool rangeTestOff = false;  // activity rule 1 latched: always in range

    // ---- the hero's block effects and item floors
    RunningBlockEffect blockEffect;
    int32_t itemFloorCooldown = 0;
    // The take-every-touch items the hero touches: taken again only after
    // it has left them.
    std::vector<int32_t> touchingItems;

    // ---- this sub-step's animation request and fixed screen positions
    bool animeRequested = false;
    int32_t requestedAnime = kAnimeStand;
    int32_t animePriority = 0;
    int32_t baseAnime = kAnimeStand;
    bool fixedScreenX = false, fixedScreenY = false;
    int32_t fixedScreenPosX = 0, fixedScreenPosY = 0;

    // ---- the animation shown, stepped as the character is drawn
    cAnimePlayer basePlayer;
    std::vector<FlowAnimation> flowAnimations;
    int32_t dyingFrames = 0;        // frames of the death shown without an effect
    int32_t carriedIconFrames = 0;  // 0..95: the carried item's icon shows from 64

    bool IsHero() const { return !isComputer; }
    bool Alive() const { return !dead && !removed; }
    DotRect Rect() const { return {left, top, right, bottom}; }
    double CentreX() const { return left + w / 2.0; }
    double CentreY() const { return top + h / 2.0; }
    // The edges that follow the width and height.
    void RecomputeRight() { right = left + w - 1; }
    void RecomputeBottom() { bottom = top + h - 1; }
    // The body and shot boxes follow the collision rectangle.
    void MoveHitBoxesX();
    void MoveHitBoxesY();
    // The map columns (rows) under the rectangle's ends.
    void RecomputeColumns();
    void RecomputeRows();

    // Every field that the stage's course depends on, in a fixed order, for
    // the state hash: `visit(name, value)` for each.
    template <class Visit>
    void VisitState(Visit&& visit) const;
};

template <class Visit>
void Character::VisitState(Visit&& visit) const {
    visit("id", id);
    visit("cloneValue", cloneValue);
    visit("faction", faction);
    visit("isComputer", isComputer);
    visit("isBlockCharacter", isBlockCharacter);
    visit("parentId", parentId);
    visit("attacksCountForParent", attacksCountForParent);
    visit("parentKey", parentKey);
    for (int32_t target : targetIds) visit("target", target);
    visit("mirrored", mirrored);
    visit("placeX", placeX);
    visit("placeY", placeY);
    visit("left", left);
    visit("top", top);
    visit("right", right);
    visit("bottom", bottom);
    visit("w", w);
    visit("h", h);
    visit("sizeLevel", sizeLevel);
    visit("boxOffsetX", boxOffsetX);
    visit("boxOffsetY", boxOffsetY);
    for (const DotRect* box : {&bodyBox, &shotBox, &previous}) {
        visit("boxLeft", box->left);
        visit("boxTop", box->top);
        visit("boxRight", box->right);
        visit("boxBottom", box->bottom);
    }
    visit("screenX", screenBox.x);
    visit("screenY", screenBox.y);
    visit("vx", vx);
    visit("vy", vy);
    visit("inertiaX", inertiaX);
    visit("inertiaY", inertiaY);
    visit("impactX", impactX);
    visit("impactY", impactY);
    visit("lastImpactY", lastImpactY);
    visit("knockedBack", knockedBack);
    visit("standingCell", standingCell);
    visit("lastStandingCell", lastStandingCell);
    visit("airborne", airborne);
    visit("airborneSubSteps", airborneSubSteps);
    visit("leftGround", leftGround);
    visit("jumping", jumping);
    visit("jumpRising", jumpRising);
    visit("headHit", headHit);
    visit("jumpTimer", jumpTimer);
    visit("jumpAllowed", jumpAllowed);
    visit("jumpForbidden", jumpForbidden);
    visit("jumpCut", jumpCut);
    visit("airJumps", airJumps);
    visit("contactLeft", contactLeft);
    visit("contactRight", contactRight);
    visit("contactTop", contactTop);
    visit("contactBottom", contactBottom);
    visit("lastWallSide", lastWallSide);
    visit("stoppedByBlockCharacter", stoppedByBlockCharacter);
    visit("stoppedById", stoppedById);
    visit("stoppedAtLeft", stoppedAtLeft);
    visit("ridingBlockCharacter", ridingBlockCharacter);
    visit("riddenId", riddenId);
    visit("riddenLastLeft", riddenLastLeft);
    visit("riddenLastTop", riddenLastTop);
    visit("hitPoints", hitPoints);
    visit("maxHitPoints", maxHitPoints);
    visit("skillPoints", skillPoints);
    visit("maxSkillPoints", maxSkillPoints);
    visit("attackPower", attackPower);
    visit("impactPower", impactPower);
    visit("defence", defence);
    visit("impactResistance", impactResistance);
    visit("scoreOnDefeat", scoreOnDefeat);
    visit("hitEffect", hitEffect);
    // The statuses that flows may change on the character's own definition.
    visit("charaId", definition.charaId);
    visit("z", definition.z);
    visit("mark", definition.mark);
    visit("sight", definition.sight);
    visit("stopping", definition.stopping);
    visit("transparent", definition.transparent);
    visit("inertiaDecay", inertiaDecay);
    visit("invincible", invincible);
    visit("flying", flying);
    visit("flyingBlockMode", flyingBlockMode);
    visit("facing", facing);
    visit("directionFixed", directionFixed);
    visit("syncAutoScroll", syncAutoScroll);
    for (int32_t variable : variables) visit("variable", variable);
    visit("lifeSubSteps", lifeSubSteps);
    visit("present", present);
    visit("onScreen", onScreen);
    visit("appeared", appeared);
    visit("dead", dead);
    visit("removeRequest", removeRequest);
    visit("removed", removed);
    visit("invincibilityTimer", invincibilityTimer);
    for (const HitListEntry& entry : hitList) {
        visit("hitListAttacker", entry.attackerId);
        visit("hitListLeft", entry.subStepsLeft);
    }
    visit("crushGrace", crushGrace);
    visit("damageTimer", damageTimer);
    visit("inRange", inRange);
    visit("active", active);
    visit("wasActive", wasActive);
    visit("rangeTestOff", rangeTestOff);
    visit("blockEffectKind", blockEffect.kind);
    visit("blockEffectLeft", blockEffect.subStepsLeft);
    visit("itemFloorCooldown", itemFloorCooldown);
    for (int32_t item : touchingItems) visit("touchingItem", item);
    visit("baseAnime", baseAnime);
    visit("anime", basePlayer.anime);
    visit("animeFrame", basePlayer.frame);
    visit("animeCounter", basePlayer.counter);
    for (const FlowAnimation& animation : flowAnimations) {
        visit("flowAnime", animation.number);
        visit("flowAnimeFrame", animation.player.frame);
        visit("flowAnimeCounter", animation.player.counter);
        visit("flowAnimeKey", animation.flowKey);
        visit("flowAnimePaused", animation.paused);
        visit("flowAnimePriority", animation.priority);
        visit("flowAnimeRemaining", animation.remaining);
    }
    visit("dyingFrames", dyingFrames);
    visit("skillGaugeTimer", skillGaugeTimer);
    flows.VisitState(visit);
}

}  // namespace qm
