// A frame of play of the running stage: the clock and time limit, then the
// sub-steps in their fixed order (presence, lifetimes, the saved states,
// scrolling, block characters, the hero, the other characters, erasing,
// item floors, attacks and contacts).
#include <algorithm>

#include "report/log.h"
#include "data/project_settings.h"
#include "engine/block_collision.h"
#include "engine/character_combat.h"
#include "engine/character_motion.h"
#include "engine/character_setup.h"
#include "engine/items.h"
#include "engine/running_stage.h"
#include "engine/shot_flight.h"
#include "engine/shot_hits.h"
#include "engine/stage_presence.h"
#include "engine/view_tests.h"

namespace qm {

namespace {
bool Crushed(const Character& c) {
    return (c.contactLeft && c.contactRight) || (c.contactTop && c.contactBottom);
}

// A miss of the hero step, named in the debug trace.
StepResult Miss(const char* rule) {
    Tracef("%s", rule);
    return StepResult::kMiss;
}
}  // namespace

FrameEnd RunningStage::PlayFrame() {
    ++frameCount;
    if (clock.Tick() && !heroLost) return LoseHero();
    ForEachCharacter([this](Character& c) {
        if (!c.Alive()) return;
        behaviour.ResetFrameMarks(*this, c);
        c.fixedScreenX = c.fixedScreenY = false;
    });
    for (int32_t i = 1; i <= SubStepsPerFrame; ++i) {
        subStepIndex = i;
        ++subStepTotal;
        const StepResult result = RunSubStep(i == 1);
        DropRemoved();
        switch (result) {
            case StepResult::kGoOn: break;
            case StepResult::kClear: return FrameEnd::kClear;
            case StepResult::kMiss: return LoseHero();
            case StepResult::kEndFrame: return FrameEnd::kEndedEarly;
        }
    }
    return FrameEnd::kPlayed;
}

FrameEnd RunningStage::LoseHero() {
    PlaySound(kSoundMiss);
    if (hero && Die(*this, *hero) == StepResult::kClear) return FrameEnd::kClear;
    heroLost = true;
    return FrameEnd::kHeroLost;
}

StepResult RunningStage::RunSubStep(bool firstSubStep) {
    EvaluatePresence(*this);
    EvaluateItemPresence(*this);
    if (!heroLost) {
        CountDownLifetimes();
        CountDownItemLifetimes(*this);
    }
    SaveCharacterStates();
    Advance(scrollX);
    Advance(scrollY);
    if (!heroLost) {
        if (StepResult result = StepCharacters(true); result != StepResult::kGoOn) return result;
        if (StepResult result = HeroStep(); result != StepResult::kGoOn) return result;
        if (StepResult result = StepCharacters(false); result != StepResult::kGoOn) return result;
    }
    StepShots(*this, firstSubStep);
    // With the hero lost only the shots go on moving.
    if (heroLost) return StepResult::kGoOn;
    if (firstSubStep) EraseOutsideObjects();
    if (hero) {
        if (StepResult result = ApplyItemFloor(*this, *hero); result != StepResult::kGoOn) return result;
    }
    if (hitCheckSubStepTable[static_cast<size_t>(subStepIndex - 1)] != 0) {
        if (StepResult result = ResolveShotHits(*this); result != StepResult::kGoOn) return result;
        if (StepResult result = ResolveBodyContacts(*this); result != StepResult::kGoOn) return result;
    }
    if (hero) return CollectItems(*this, *hero);
    return StepResult::kGoOn;
}

void RunningStage::DropRemoved() {
    characters.DropRemoved();
    shots.DropRemoved();
    items.DropRemoved();
}

// Characters (not dead) with a limited life age; one whose life runs out
// goes at once, without death processing.
void RunningStage::CountDownLifetimes() {
    for (size_t index = 0; index < characters.Size(); ++index) {
        Character& c = characters.At(index);
        if (!c.Alive() || c.lifeSubSteps == kUnlimitedLife) continue;
        if (--c.lifeSubSteps < 0) RemoveCharacter(c);
    }
}

void RunningStage::SaveCharacterStates() {
    auto save = [](Character& c) {
        CountDownProtection(c);
        c.contactLeft = c.contactRight = c.contactTop = c.contactBottom = false;
        c.previous = c.Rect();
    };
    for (size_t index = 0; index < characters.Size(); ++index)
        if (!characters.At(index).removed) save(characters.At(index));
    if (hero) {
        save(*hero);
        hero->previousFacing = hero->facing;
        hero->previousStandingCell = hero->standingCell;
    }
}

StepResult RunningStage::StepCharacters(bool blockCharacters) {
    for (size_t index = 0; index < characters.Size(); ++index) {
        Character& c = characters.At(index);
        if (!c.Alive() || !c.present || !c.active || c.isBlockCharacter != blockCharacters) continue;
        if (StepResult result = CharacterStep(c); result != StepResult::kGoOn) return result;
    }
    return StepResult::kGoOn;
}

// A computer character beaten: its death processing, then its death shown
// with sound 9, or its removal at once, as the project says.
StepResult RunningStage::DefeatCharacter(Character& c) {
    if (Die(*this, c) == StepResult::kClear) return StepResult::kClear;
    if (settings.ShowDefeatDeath != 0)
        PlaySound(kSoundDefeat);
    else
        RemoveCharacter(c);
    return StepResult::kGoOn;
}

StepResult RunningStage::CharacterStep(Character& c) {
    if (ActionStep(*this, c, false)) {
        // A removal asked for by the flows takes the character away without
        // death processing or score.
        if (c.removeRequest) {
            RemoveCharacter(c);
            return StepResult::kGoOn;
        }
        return DefeatCharacter(c);
    }
    if (killPending) {
        if (StepResult result = ScanDeaths(); result != StepResult::kGoOn) return result;
        if (!c.Alive()) return StepResult::kGoOn;
    }
    const bool ordinary = !c.isBlockCharacter;
    bool remove = false;
    bool died = false;
    if (ordinary && c.ridingBlockCharacter && !c.flying) Ride(*this, c);
    if (MoveHorizontal(*this, c) == MoveResult::kRemove) remove = true;
    died = CollideHorizontal(*this, c) == kBlockDies;
    if (!died) {
        ApplyGravity(*this, c);
        const MoveResult vertical = MoveVertical(*this, c);
        died = vertical == MoveResult::kDied;
        remove = remove || vertical == MoveResult::kRemove;
    }
    died = died || CollideVertical(*this, c) == kBlockDies;
    if (ordinary && !died) {
        died = PushOutOfBlockCharacters(*this, c) == kBlockDies || CollideHorizontalAgain(*this, c) == kBlockDies ||
               CollideVerticalAgain(*this, c) == kBlockDies || Crushed(c);
    }
    if (died) return DefeatCharacter(c);
    if (remove) {
        RemoveCharacter(c);
        return StepResult::kGoOn;
    }
    DecayImpact(*this, c);
    return StepResult::kGoOn;
}

StepResult RunningStage::HeroStep() {
    if (!hero) return StepResult::kGoOn;
    Character& h = *hero;
    if (ActionStep(*this, h, false)) return Miss("Dead HP");
    if (clearRequest == kClearRequested) return StepResult::kClear;
    if (clearRequest == kMissRequested) return Miss("Dead request");
    if (killPending) {
        if (StepResult result = ScanDeaths(); result != StepResult::kGoOn) return result;
    }
    if (StepResult result = ApplyBlockEffects(*this, h); result != StepResult::kGoOn) return result;
    if (h.ridingBlockCharacter) Ride(*this, h);
    MoveHorizontal(*this, h);
    KeepInsideScreenX(*this, h);
    if (CollideHorizontal(*this, h) == kBlockDies) return Miss("Dead 1");
    KeepInsideScreenX(*this, h);
    ApplyGravity(*this, h);
    if (MoveVertical(*this, h) == MoveResult::kDied) return Miss("Dead 2");
    if (KeepInsideScreenY(*this, h) == kBlockDies) return Miss("Dead 3");
    if (CollideVertical(*this, h) == kBlockDies) return Miss("Dead 4");
    if (KeepInsideScreenY(*this, h) == kBlockDies) return Miss("Dead 5");
    const bool grace = h.crushGrace > 0;
    if (Crushed(h)) {
        if (!grace) {
            RestorePreviousRect(h);
            return Miss("Dead SP");
        }
        RestoreSavedSize(h);
    }
    if (PushOutOfBlockCharacters(*this, h) == kBlockDies && !grace) return Miss("Dead 6");
    if ((h.contactLeft || h.contactRight) && CollideHorizontalAgain(*this, h) == kBlockDies)
        return grace ? StepResult::kEndFrame : Miss("Dead 7");
    if ((h.contactTop || h.contactBottom) && CollideVerticalAgain(*this, h) == kBlockDies && !grace)
        return Miss("Dead 8");
    if (Crushed(h) && !grace) {
        RestorePreviousRect(h);
        return Miss("Dead 9");
    }
    DecayImpact(*this, h);
    return StepResult::kGoOn;
}

void RunningStage::RestorePreviousRect(Character& h) {
    h.left = h.previous.left;
    h.top = h.previous.top;
    h.right = h.previous.right;
    h.bottom = h.previous.bottom;
    OnXChanged(*this, h);
    OnYChanged(*this, h);
}

// The size the hero had before its last resize comes back once when its
// crush grace lets it survive.
void RunningStage::RestoreSavedSize(Character& h) {
    if (!h.savedSize.held) return;
    h.savedSize.held = false;
    h.sizeLevel = h.savedSize.sizeLevel;
    h.left = h.savedSize.left;
    h.top = h.savedSize.top;
    ResizeCharacter(*this, h);
}

// A flow removed a character or took the hero's hit points: the hero's
// loss first, then every removal asked for and every death.
StepResult RunningStage::ScanDeaths() {
    if (hero && hero->hitPoints <= 0) return StepResult::kMiss;
    for (size_t index = 0; index < characters.Size(); ++index) {
        Character& c = characters.At(index);
        if (!c.Alive()) continue;
        if (c.removeRequest) {
            RemoveCharacter(c);
        } else if (c.hitPoints <= 0) {
            if (StepResult result = DefeatCharacter(c); result != StepResult::kGoOn) return result;
        }
    }
    return StepResult::kGoOn;
}

// On the first sub-step of a frame: characters, block characters and items
// that have gone beyond their erase ranges.
void RunningStage::EraseOutsideObjects() {
    for (size_t index = 0; index < characters.Size(); ++index) {
        Character& c = characters.At(index);
        if (c.removed) continue;
        const bool erase = c.isBlockCharacter ? eraseOffscreenBlockCharacters : eraseOffscreenCharacters;
        const EraseRangeKind kind = c.isBlockCharacter ? kEraseBlockCharas : kEraseCharas;
        if (erase && IsOutsideEraseRange(c.Rect(), stage.EraseRanges[kind], scrollX, scrollY)) RemoveCharacter(c);
    }
    EraseOutsideItems(*this);
}

}  // namespace qm
