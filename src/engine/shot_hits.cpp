/*
 * Settles shot contacts for one sub-step. First, touching shots of different groups cancel each
 * other. Then each remaining shot is tested against the characters that can be hit, and every hit
 * is applied. Both passes use HitGrid to find boxes near each shot instead of testing every pair.
 * A hit raises triggers for the victim and for the owner, applies damage and impact, then spends
 * the shot or remembers the victim. It then defeats the victim or makes it invincible, and may
 * give an item. Any result other than kGoOn stops the pass at once and is returned.
 */
#include "engine/shot_hits.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/project_settings.h"
#include "engine/character_combat.h"
#include "engine/items.h"

namespace qm {

namespace {
bool Overlap(const DotRect& a, const DotRect& b) {
    // Edges are inclusive, so rectangles that share one dot overlap.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Rectangles sorted into square cells of the map, so that a box meets only
// the rectangles of the cells it covers: crowded stages test a shot against
// its neighbours, not against everybody. What a query finds comes back in
// the order the rectangles were given, each once.
class HitGrid {
public:
    HitGrid(const BlockMapSize& map, const std::vector<DotRect>& rects) {
        // Columns and rows round up to whole 64-dot cells, and at least one of each. A map 200
        // dots wide has 4 columns.
        columns_ = std::max(1, (map.widthDots + kCell - 1) / kCell);
        rows_ = std::max(1, (map.heightDots + kCell - 1) / kCell);
        starts_.assign(static_cast<size_t>(columns_) * rows_ + 1, 0);
        // Each rectangle is counted once in every cell it covers; the count goes one slot ahead to
        // prepare the running sum.
        for (const DotRect& r : rects) ForCells(r, [this](size_t cell) { ++starts_[cell + 1]; });
        // After the running sum, starts_[cell] is where a cell's entries begin and starts_[cell +
        // 1] where they end.
        for (size_t cell = 1; cell < starts_.size(); ++cell) starts_[cell] += starts_[cell - 1];
        entries_.resize(starts_.back());
        // fill starts as each cell's first free slot and moves along as indices are written.
        std::vector<uint32_t> fill(starts_.begin(), starts_.end() - 1);
        for (uint32_t index = 0; index < rects.size(); ++index)
            ForCells(rects[index], [&](size_t cell) { entries_[fill[cell]++] = index; });
    }

    void Query(const DotRect& box, std::vector<uint32_t>& found) const {
        found.clear();
        ForCells(box, [&](size_t cell) {
            // A rectangle covering several cells is gathered more than once.
            found.insert(found.end(), entries_.begin() + starts_[cell], entries_.begin() + starts_[cell + 1]);
        });
        // Sorting and removing duplicates return each index once, in the order the rectangles were
        // given.
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
    }

private:
    static constexpr int32_t kCell = 64;

    int32_t CellOf(double value, int32_t count) const {
        // Negative or NaN coordinates fall into the first cell, and coordinates past the map into
        // the last. For example, 130 falls in column 2.
        if (!(value >= 0)) return 0;
        return std::min(static_cast<int32_t>(value) / kCell, count - 1);
    }
    template <class Visit>
    void ForCells(const DotRect& r, Visit&& visit) const {
        const int32_t firstColumn = CellOf(r.left, columns_), lastColumn = CellOf(r.right, columns_);
        const int32_t firstRow = CellOf(r.top, rows_), lastRow = CellOf(r.bottom, rows_);
        for (int32_t row = firstRow; row <= lastRow; ++row)
            for (int32_t column = firstColumn; column <= lastColumn; ++column)
                visit(static_cast<size_t>(row) * columns_ + column);
    }

    int32_t columns_ = 1, rows_ = 1;
    std::vector<uint32_t> starts_;
    std::vector<uint32_t> entries_;
};

// Two shots of different groups that touch, one of them at least
// cancelling: a lone canceller goes, of two the lower priority, both when
// they are equal.
void CancelShots(RunningStage& stage) {
    std::vector<Shot*> shots;
    std::vector<DotRect> rects;
    bool anyCancels = false;
    for (size_t index = 0; index < stage.shots.Size(); ++index) {
        Shot& shot = stage.shots.At(index);
        if (shot.removed) continue;
        shots.push_back(&shot);
        rects.push_back(shot.Rect());
        // The grid is built only when some shot cancels others.
        anyCancels = anyCancels || shot.record->cancelsShots != 0;
    }
    if (!anyCancels) return;
    const HitGrid grid(stage.blocks.Size(), rects);
    std::vector<uint32_t> near;
    for (uint32_t i = 0; i < shots.size(); ++i) {
        Shot& a = *shots[i];
        if (a.removed) continue;
        grid.Query(rects[i], near);
        for (uint32_t j : near) {
            // Each pair is judged once, from its earlier shot.
            if (j <= i) continue;
            Shot& b = *shots[j];
            const bool aCancels = a.record->cancelsShots != 0, bCancels = b.record->cancelsShots != 0;
            if (b.removed || a.faction == b.faction || !(aCancels || bCancels) || !Overlap(rects[i], rects[j]))
                continue;
            const int32_t aPriority = a.record->cancelPriority, bPriority = b.record->cancelPriority;
            // A lone canceller goes and the other shot stays. Of two cancellers, the lower
            // priority goes, both when equal: priority 3 against 5 removes only the shot with 3.
            const bool aGoes = aCancels && (!bCancels || aPriority <= bPriority);
            const bool bGoes = bCancels && (!aCancels || bPriority <= aPriority);
            if (bGoes) stage.shots.Remove(b);
            if (aGoes) {
                stage.shots.Remove(a);
                // Once a is removed it is tested no further.
                break;
            }
        }
    }
}

bool Harmful(const RunningStage& stage, const cEdShot& r) {
    // A shot that gives an item counts as harmful even with no power or impact.
    return r.power != 0 || r.impact != 0 || PaletteItem(stage, r.itemKind, r.itemNumber);
}

bool InHitList(const Shot& shot, int32_t id) {
    return std::find(shot.hitList.begin(), shot.hitList.end(), id) != shot.hitList.end();
}

// One hit of a shot or sword on a character.
StepResult Hit(RunningStage& stage, Shot& shot, Character& victim, bool harmful) {
    const cEdShot& r = *shot.record;
    Character* owner = stage.FindCharacter(shot.ownerId);
    // The owner's attack triggers fire only while the owner is still found and the record asks for
    // them.
    const bool counts = owner && r.hitsForParent != 0;
    stage.behaviour.RaiseTrigger(stage, victim, kTriggerHitShot, owner, 0);
    if (counts) stage.behaviour.RaiseTrigger(stage, *owner, kTriggerAttackHit, &victim, r.parentFlowId);
    // A sword pushes the way it faces, a shot the way it flies.
    const double dirX = shot.isSword ? (shot.facing == kFacingRight ? 1 : -1) : shot.vx;
    const double dirY = shot.isSword ? 0 : shot.vy;
    const HitTaken hit = TakeHit(stage, victim, r.power, static_cast<int8_t>(r.impact), dirX, dirY);
    if (r.hitEffect != 0)
        stage.effects->ShowHitEffect(stage, r.hitEffect, victim.shotBox, shot.Rect(), shot.sizeLevel);
    if (hit.damaged) {
        stage.behaviour.RaiseTrigger(stage, victim, kTriggerDamaged, owner, 0);
        if (counts) stage.behaviour.RaiseTrigger(stage, *owner, kTriggerAttackDamaged, &victim, r.parentFlowId);
    }
    if (hit.impacted) {
        stage.behaviour.RaiseTrigger(stage, victim, kTriggerImpacted, owner, 0);
        if (counts) stage.behaviour.RaiseTrigger(stage, *owner, kTriggerAttackImpacted, &victim, r.parentFlowId);
    }
    const bool pierces = victim.isBlockCharacter ? r.piercesBlockCharas != 0 : r.piercesCharacters != 0;
    // Swords and piercing shots remember the victim, so they hit each character once; any other
    // shot is spent on its first hit.
    if (shot.isSword || pierces) {
        shot.hitList.push_back(victim.id);
    } else {
        shot.spent = true;
        stage.shots.Remove(shot);
    }
    if (hit.died || victim.hitPoints <= 0) {
        // A hero brought down by the hit ends the step with kMiss before any item is given.
        if (victim.IsHero()) return StepResult::kMiss;
        if (StepResult result = stage.DefeatCharacter(victim); result != StepResult::kGoOn) return result;
    } else {
        stage.PlaySound(kSoundContact);
        // Harmless shots make the victim invincible only when the setting lets harmless shots hit.
        if (harmful || stage.settings.HarmlessShotsHit != 0) StartInvincibility(stage, victim);
    }
    // The item goes to the hero whoever the victim was, and only while the hero lives.
    if (const cEdItem* item = PaletteItem(stage, r.itemKind, r.itemNumber); item && stage.hero && stage.hero->Alive())
        return GiveItem(stage, *item, *stage.hero);
    return StepResult::kGoOn;
}

bool CanBeHit(const RunningStage& stage, const Character& c) {
    if (!c.Alive() || !c.present || c.invincible == 2) return false;
    return stage.stage.ContactsOnlyOnScreen == 0 || c.onScreen;
}
}  // namespace

StepResult ResolveShotHits(RunningStage& stage) {
    if (stage.shots.Size() == 0) return StepResult::kGoOn;
    CancelShots(stage);
    std::vector<Character*> candidates;
    std::vector<DotRect> boxes;
    stage.ForEachCharacter([&](Character& c) {
        if (!CanBeHit(stage, c)) return;
        candidates.push_back(&c);
        boxes.push_back(c.shotBox);
    });
    // With no one to hit, there is nothing to test.
    if (candidates.empty()) return StepResult::kGoOn;
    const HitGrid grid(stage.blocks.Size(), boxes);
    const bool onScreenOnly = stage.stage.ContactsOnlyOnScreen != 0;
    std::vector<uint32_t> near;
    // Shots fired by the hits themselves wait for the next sub-step.
    const size_t count = stage.shots.Size();
    for (size_t index = 0; index < count; ++index) {
        Shot& shot = stage.shots.At(index);
        if (shot.removed || shot.spent) continue;
        if (onScreenOnly && !IsOnScreen(shot.Rect(), stage.scrollX, stage.scrollY)) continue;
        const bool harmful = Harmful(stage, *shot.record);
        // Harmless shots are skipped unless the setting lets them hit.
        if (!harmful && stage.settings.HarmlessShotsHit == 0) continue;
        grid.Query(shot.Rect(), near);
        for (uint32_t k : near) {
            Character& victim = *candidates[k];
            // CanBeHit is tested again, because an earlier hit in this pass may have killed or
            // removed the character.
            if (victim.faction == shot.faction || !CanBeHit(stage, victim) || InHitList(shot, victim.id)) continue;
            if (!Overlap(shot.Rect(), victim.shotBox)) continue;
            // A victim that is still invincible blocks harmful shots only; harmless ones still
            // touch it.
            if (harmful && victim.invincibilityTimer > 0) continue;
            if (StepResult result = Hit(stage, shot, victim, harmful); result != StepResult::kGoOn) return result;
            // A spent shot stops looking for more victims.
            if (shot.removed) break;
        }
    }
    return StepResult::kGoOn;
}

}  // namespace qm
