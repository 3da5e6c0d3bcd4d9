// Hit points, knock-back, invincibility, body contacts between factions,
// death and the links between characters.
#pragma once

#include <cstdint>

#include "engine/running_stage.h"

namespace qm {

// Changes the hit points; true when they reach 0. A loss on an invincible
// character is ignored unless `ignoreInvincible`; healing never passes the
// maximum.
bool ChangeHitPoints(RunningStage& stage, Character& character, int32_t change, bool ignoreInvincible,
                     bool showDamage);
// The hit-point (skill-point) gauge shows a change for a while: the bar is
// 50 dots for the maximum and the change slides away over 60 frames.
void ShowHitPointChange(Character& character, int32_t change);
void ShowSkillPointChange(Character& character, int32_t change);
// Knock-back of `strength` (-20..20) along (dirX, dirY), less the
// victim's resistance.
void ApplyImpact(RunningStage& stage, Character& victim, int32_t strength, double dirX, double dirY);

void StartInvincibility(RunningStage& stage, Character& character);
void StartInvincibilityAgainst(RunningStage& stage, Character& character, int32_t attackerId);
bool IsProtectedFrom(const Character& character, int32_t attackerId);
// The invincibility timer and the hit list count down one sub-step.
void CountDownProtection(Character& character);

// Body contacts between the characters of different factions.
StepResult ResolveBodyContacts(RunningStage& stage);

// Death processing: the death trigger and flows, the score, the defeat
// item. kClear when a clear was asked for on the way; otherwise the
// character is unlinked and dead (the hero's death is a miss).
StepResult Die(RunningStage& stage, Character& character);
// No character keeps this one as a target or parent any more.
void Unlink(RunningStage& stage, Character& character);

}  // namespace qm
