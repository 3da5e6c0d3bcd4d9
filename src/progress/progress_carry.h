// The hero's status carried from one stage to the next, in the groups of
// the project's carry-over flags. The stage passes the hero as a
// `cCarriedHero`: the definition with the values of its running character
// and the stage's (HP, SP, time, lives, music).
#pragma once

#include <cstddef>

#include "progress/progress.h"

namespace qm {

// At the clear of a stage that stores the status: every carried group of
// hero `hero` is kept and marked as holding a value.
void StoreCarried(cProgress& progress, size_t hero, const cCarriedHero& current);

// At the set-up of a stage that uses the status: the groups that are both
// carried and stored go into `target`; a stored graphic number 0 starts the
// hero with graphic 1. Nothing before any status was stored.
void ApplyCarried(const cProgress& progress, size_t hero, cCarriedHero& target);

// After a miss in such a stage: the groups the project forgets on a miss
// hold no value any more.
void ForgetCarried(cProgress& progress);

}  // namespace qm
