/*
 * Applies damage, healing and knock-back, counts down protection, resolves body contacts between
 * factions and processes death. ResolveBodyContacts collects each faction's touchable characters
 * and tests every cross-faction pair for overlapping body boxes. Each overlap goes to Contact,
 * which raises the contact triggers and lets each side take the other's body hit through TakeHit
 * and ApplyImpact. AfterHit then turns each hit into a death or into protection against that
 * partner. Invincibility and the per-attacker hit list are counted in sub-steps and expire only
 * through CountDownProtection. The first StepResult other than kGoOn stops the resolution and is
 * passed up.
 */
#include "engine/character_combat.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/project_settings.h"
#include "engine/character_motion.h"
#include "engine/items.h"
#include "progress/progress.h"

namespace qm {

namespace {
// Caps for the stage score and for the damage or healing of a single hit.
constexpr int32_t kMostScore = 999999;
constexpr int32_t kMostDamage = 999999;
// The number of frames a gauge keeps showing a change; kGaugeWidth is the gauge's length in dots
// at full points.
constexpr int32_t kDamageFrames = 120;
constexpr int32_t kGaugeWidth = 50;

// Edges are inclusive, so boxes that only share a border row or column count as overlapping.
bool Overlap(const DotRect& a, const DotRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The partner a touched character sees: the attacker, or its parent when
// the attacker's attacks count for the parent.
Character* Counted(RunningStage& stage, Character& attacker) {
    // Null when the attacker's attacks don't count for its parent or FindCharacter finds no
    // parent; callers then use the attacker itself.
    return attacker.attacksCountForParent ? stage.FindCharacter(attacker.parentId) : nullptr;
}

void RaiseContact(RunningStage& stage, Character& touched, Character& toucher) {
    if (Character* parent = Counted(stage, toucher)) {
        // The parent also learns, through the attacker's parentKey, whom its attacker touched.
        stage.behaviour.RaiseTrigger(stage, touched, kTriggerHitChara, parent, 0);
        stage.behaviour.RaiseTrigger(stage, *parent, kTriggerAttackHit, &touched, toucher.parentKey);
    } else {
        stage.behaviour.RaiseTrigger(stage, touched, kTriggerHitChara, &toucher, 0);
    }
}

// The victim's triggers after a hit, and the attacker's parent's when the
// attacker's attacks count for it.
void RaiseHitTriggers(RunningStage& stage, Character& victim, Character& attacker, bool damaged, bool impacted) {
    Character* parent = Counted(stage, attacker);
    Character* partner = parent ? parent : &attacker;
    if (damaged) {
        stage.behaviour.RaiseTrigger(stage, victim, kTriggerDamaged, partner, 0);
        if (parent) stage.behaviour.RaiseTrigger(stage, *parent, kTriggerAttackDamaged, &victim, attacker.parentKey);
    }
    if (impacted) {
        stage.behaviour.RaiseTrigger(stage, victim, kTriggerImpacted, partner, 0);
        if (parent) stage.behaviour.RaiseTrigger(stage, *parent, kTriggerAttackImpacted, &victim, attacker.parentKey);
    }
}

// One side of a body contact: the victim takes the attacker's power and
// impact. True when it took the hit; `died` when that emptied its hit points.
bool TakeBodyHit(RunningStage& stage, Character& victim, Character& attacker, bool& died) {
    // An attacker with neither power nor impact deals no body hit, so no effect, no triggers and
    // no invincibility follow.
    if (attacker.attackPower == 0 && attacker.impactPower == 0) return false;
    // A walking attacker's fall does not push its victim.
    double dirY = attacker.vy;
    // A walker keeps a vertical push only at a vy of at least FloorGraceSubSteps gravity steps;
    // slower or upward speeds push straight sideways. With a grace of 4 and gravity 0.1, vy 0.3
    // gives dirY 0 and vy 0.5 keeps its push.
    if (!attacker.flying && attacker.vy < stage.stage.FloorGraceSubSteps * stage.GravityPerSubStep) dirY = 0;
    const HitTaken hit = TakeHit(stage, victim, attacker.attackPower, attacker.impactPower, attacker.vx, dirY);
    // The effect shows whenever the hit is taken, even if defence cancelled the damage and
    // resistance cancelled the impact.
    if (attacker.hitEffect != 0)
        stage.effects->ShowHitEffect(stage, attacker.hitEffect, victim.bodyBox, attacker.bodyBox, attacker.sizeLevel);
    died = hit.died;
    RaiseHitTriggers(stage, victim, attacker, hit.damaged, hit.impacted);
    return true;
}

// What follows a victim's hit: death, or protection from the attacker.
StepResult AfterHit(RunningStage& stage, Character& victim, Character& attacker, bool died) {
    // The hero dies once, on the miss path.
    if (died) return victim.IsHero() ? StepResult::kMiss : stage.DefeatCharacter(victim);
    if (stage.settings.BodyHitInvincibility != 0) StartInvincibilityAgainst(stage, victim, attacker.id);
    return StepResult::kGoOn;
}

bool CanTouch(const RunningStage& stage, const Character& c) {
    // Block characters and absent or dead characters never take part in contacts; with
    // ContactsOnlyOnScreen set, off-screen characters don't take part either.
    if (!c.Alive() || !c.present || c.isBlockCharacter) return false;
    return stage.stage.ContactsOnlyOnScreen == 0 || c.onScreen;
}

StepResult Contact(RunningStage& stage, Character& a, Character& b) {
    const bool protectedA = IsProtectedFrom(a, b.id);
    const bool protectedB = IsProtectedFrom(b, a.id);
    if (!protectedA) RaiseContact(stage, a, b);
    if (!protectedB) RaiseContact(stage, b, a);
    bool diedA = false, diedB = false;
    // Both sides' triggers are raised and both hits taken before either AfterHit, so neither
    // side's new invincibility or death stops the other's blow.
    const bool hitA = !protectedA && TakeBodyHit(stage, a, b, diedA);
    const bool hitB = !protectedB && TakeBodyHit(stage, b, a, diedB);
    if (!hitA && !hitB) return StepResult::kGoOn;
    stage.PlaySound(kSoundContact);
    if (hitA) {
        // When a's follow-up ends the step, b's follow-up is not run, though b's hit points and
        // knock-back have already changed.
        if (StepResult result = AfterHit(stage, a, b, diedA); result != StepResult::kGoOn) return result;
    }
    if (hitB) return AfterHit(stage, b, a, diedB);
    return StepResult::kGoOn;
}

// The placed item a placed character carries, given to the hero when it is defeated.
const cEdItem* DefeatItem(const RunningStage& stage, const Character& c) {
    const int32_t index = c.definition.carriedItem;
    const std::vector<cEdItem>& placed = stage.stage.PlacedItems;
    // A negative or out-of-range carriedItem carries nothing, and the hero never carries an item.
    if (c.IsHero() || index < 0 || static_cast<size_t>(index) >= placed.size()) return nullptr;
    return &placed[static_cast<size_t>(index)];
}

// The characters of each faction that can touch another now, the hero
// first, the others in list order.
std::array<std::vector<Character*>, kFactionCount> TouchingMembers(RunningStage& stage) {
    std::array<std::vector<Character*>, kFactionCount> members;
    stage.ForEachCharacter([&](Character& c) {
        // A character whose faction is not below kFactionCount takes part in no contact.
        if (CanTouch(stage, c) && c.faction < kFactionCount) members[c.faction].push_back(&c);
    });
    return members;
}
}  // namespace

// Positive power deals power minus defence, floored at 0 and capped at kMostDamage; zero or
// negative power heals by its size. Power 30 against defence 10 gives -20, power 5 against defence
// 10 gives 0, and power -15 heals 15.
HitTaken TakeHit(RunningStage& stage, Character& victim, int32_t power, int32_t impact, double dirX, double dirY) {
    // A negative power heals, whatever the victim's defence.
    const int64_t change = power > 0 ? -std::clamp<int64_t>(int64_t{power} - victim.defence, 0, kMostDamage)
                                     : -int64_t{power};
    HitTaken hit;
    // died is also true for a victim already at 0 whose loss ChangeHitPoints skipped for
    // invincibility.
    hit.died = ChangeHitPoints(stage, victim,
                               static_cast<int32_t>(std::clamp<int64_t>(change, -kMostDamage, kMostDamage)), false,
                               true) ||
               victim.hitPoints <= 0;
    // damaged follows the computed change, so it is true even when invincibility kept the points
    // unchanged; the impact is applied either way.
    hit.damaged = change != 0;
    hit.impacted = impact != 0;
    ApplyImpact(stage, victim, impact, dirX, dirY);
    return hit;
}

bool ChangeHitPoints(RunningStage&, Character& c, int32_t change, bool ignoreInvincible, bool showDamage) {
    // On an invincible character a loss, or a change of 0, changes nothing and reports false.
    if (change <= 0 && c.invincible != 0 && !ignoreInvincible) return false;
    int64_t applied = change;
    // A heal is cut to the room below the maximum: max 100, hp 90 and +25 apply 10. A loss is
    // applied whole and then clamped at 0, so hp 10 and -30 leave 0 while the gauge shows -30.
    if (applied > 0) applied = std::min<int64_t>(applied, std::max<int64_t>(int64_t{c.maxHitPoints} - c.hitPoints, 0));
    c.hitPoints = static_cast<int32_t>(std::clamp<int64_t>(int64_t{c.hitPoints} + applied, 0, std::max(c.maxHitPoints, 0)));
    if (showDamage) ShowHitPointChange(c, static_cast<int32_t>(applied));
    return c.hitPoints <= 0;
}

void ShowHitPointChange(Character& c, int32_t change) {
    // With no maximum there is no gauge to show the change on.
    if (change == 0 || c.maxHitPoints <= 0) return;
    c.damageTimer = kDamageFrames;
    // Both values are scaled to the gauge: max 100, 40 points left and a change of -30 give a bar
    // of 20 dots and a change of -15.
    c.damageBar = static_cast<int32_t>(int64_t{c.hitPoints} * kGaugeWidth / c.maxHitPoints);
    c.damageChange = static_cast<int32_t>(int64_t{change} * kGaugeWidth / c.maxHitPoints);
    // The change slides away over the first 60 frames of the display.
    c.damageShrink = c.damageChange / 60;
}

void ShowSkillPointChange(Character& c, int32_t change) {
    if (change == 0 || c.maxSkillPoints <= 0) return;
    c.skillGaugeTimer = kDamageFrames;
    c.skillGaugeBar = static_cast<int32_t>(int64_t{c.skillPoints} * kGaugeWidth / c.maxSkillPoints);
    c.skillGaugeChange = static_cast<int32_t>(int64_t{change} * kGaugeWidth / c.maxSkillPoints);
    c.skillGaugeShrink = c.skillGaugeChange / 60;
}

void ApplyImpact(RunningStage& stage, Character& victim, int32_t strength, double dirX, double dirY) {
    const int32_t resistance = victim.impactResistance;
    int32_t s = 0;
    if (strength > 0) {
        // Resistance weakens the knock-back towards 0, and resistance beyond the strength cancels
        // it; what is left is capped at 20.
        if (strength - resistance < 0) return;
        s = std::min(strength - resistance, 20);
    } else if (strength < 0) {
        if (strength + resistance > 0) return;
        s = std::max(strength + resistance, -20);
    }
    // The direction is split by the sum of its absolute parts, so s 10 along (3, -1) gives 7.5 and
    // -2.5. A zero direction or strength leaves any current knock-back alone.
    const double d = std::abs(dirX) + std::abs(dirY);
    if (s == 0 || d == 0) return;
    const double n = stage.SubStepDivisor;
    // The knock-back travels 16 x |k| dots while it decays by 1/N a sub-step.
    auto speed = [n](double k) {
        if (k == 0) return 0.0;
        // This solves n v² + v = 32|k|, because a start speed v that loses 1/n each sub-step
        // covers v(vn + 1)/2 dots. With n 4 and k 7.5, v is about 7.62, which covers about 120
        // dots.
        return std::copysign((std::sqrt(1 + 128 * n * std::abs(k)) - 1) / (2 * n), k);
    };
    victim.impactX = speed(dirX * s / d);
    victim.impactY = speed(dirY * s / d);
    // Inertia and speed opposing the new knock-back are cancelled; any in the same direction are
    // kept.
    if (victim.inertiaX * victim.impactX < 0) victim.inertiaX = 0;
    if (victim.inertiaY * victim.impactY < 0) victim.inertiaY = 0;
    if (victim.vy * victim.impactY < 0) victim.vy = 0;
    victim.knockedBack = true;
}

void StartInvincibility(RunningStage& stage, Character& c) {
    const int32_t frames = c.IsHero() ? stage.stage.HeroInvincibleFrames : stage.stage.ComputerInvincibleFrames;
    // Frames become sub-steps, the unit CountDownProtection counts in: 60 frames at 4 sub-steps a
    // frame give 240. A negative setting gives none.
    c.invincibilityTimer = std::max(frames, 0) * stage.SubStepsPerFrame;
}

void StartInvincibilityAgainst(RunningStage& stage, Character& c, int32_t attackerId) {
    StartInvincibility(stage, c);
    const int32_t frames = c.IsHero() ? stage.stage.HeroHitListFrames : stage.stage.ComputerHitListFrames;
    const int32_t subSteps = std::max(frames, 0) * stage.SubStepsPerFrame;
    // Each attacker keeps at most one entry; a repeat hit restarts that entry's count.
    for (HitListEntry& entry : c.hitList) {
        if (entry.attackerId == attackerId) {
            entry.subStepsLeft = subSteps;
            return;
        }
    }
    c.hitList.push_back({attackerId, subSteps});
}

bool IsProtectedFrom(const Character& c, int32_t attackerId) {
    // An entry set up with 0 frames still protects until the next countdown drops it.
    if (c.invincibilityTimer > 0) return true;
    return std::any_of(c.hitList.begin(), c.hitList.end(),
                       [attackerId](const HitListEntry& entry) { return entry.attackerId == attackerId; });
}

void CountDownProtection(Character& c) {
    if (c.invincibilityTimer > 0) --c.invincibilityTimer;
    for (HitListEntry& entry : c.hitList) --entry.subStepsLeft;
    std::erase_if(c.hitList, [](const HitListEntry& entry) { return entry.subStepsLeft <= 0; });
}

StepResult ResolveBodyContacts(RunningStage& stage) {
    // CanTouch is checked again for each pair because earlier contacts in the same pass change hit
    // points and other state it reads.
    const std::array<std::vector<Character*>, kFactionCount> members = TouchingMembers(stage);
    for (int32_t i = 0; i < kFactionCount; ++i) {
        const std::vector<Character*>& first = members[static_cast<size_t>(i)];
        if (first.empty()) continue;
        // Each pair of factions is tested once, with i below j; characters of the same faction
        // never touch.
        for (int32_t j = i + 1; j < kFactionCount; ++j) {
            const std::vector<Character*>& second = members[static_cast<size_t>(j)];
            for (Character* a : first) {
                for (Character* b : second) {
                    if (!CanTouch(stage, *a) || !CanTouch(stage, *b) || !Overlap(a->bodyBox, b->bodyBox)) continue;
                    if (StepResult result = Contact(stage, *a, *b); result != StepResult::kGoOn) return result;
                }
            }
        }
    }
    return StepResult::kGoOn;
}

StepResult Die(RunningStage& stage, Character& c) {
    stage.behaviour.RaiseTrigger(stage, c, kTriggerDied, nullptr, 0);
    // With dying set, the flows run once more after Died without the Always trigger, and a death
    // result is not reported.
    ActionStep(stage, c, true);
    const int64_t score = int64_t{stage.progress.StageScore} + c.scoreOnDefeat;
    // A negative scoreOnDefeat can lower the score, but never below 0.
    stage.progress.StageScore = static_cast<int32_t>(std::clamp<int64_t>(score, 0, kMostScore));
    if (const cEdItem* item = DefeatItem(stage, c); item && stage.hero && stage.hero->Alive()) {
        const StepResult given = GiveItem(stage, *item, *stage.hero);
        // A clear from the item returns at once, leaving the character linked and not dead; a miss
        // is requested only when no request is pending.
        if (given == StepResult::kClear) return StepResult::kClear;
        if (given == StepResult::kMiss && stage.clearRequest == kNoRequest) stage.RequestMiss();
    }
    if (stage.clearRequest == kClearRequested) return StepResult::kClear;
    Unlink(stage, c);
    c.dead = true;
    return StepResult::kGoOn;
}

void Unlink(RunningStage& stage, Character& c) {
    stage.ForEachCharacter([&c](Character& other) {
        // Any character targeting this one loses that target.
        for (int32_t& target : other.targetIds)
            if (target == c.id) target = kNoCharacter;
    });
    // Its swords go with it; its shots fly on without an owner.
    for (size_t index = 0; index < stage.shots.Size(); ++index) {
        // Every shot this character owns loses its owner, and a sword shot is also passed to
        // Remove.
        Shot& shot = stage.shots.At(index);
        if (shot.ownerId != c.id) continue;
        if (shot.isSword) stage.shots.Remove(shot);
        shot.ownerId = kNoCharacter;
    }
}

}  // namespace qm
