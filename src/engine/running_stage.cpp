#include "engine/running_stage.h"

#include <algorithm>

#include "report/log.h"
#include "data/project_settings.h"
#include "engine/block_collision.h"
#include "engine/character_combat.h"
#include "engine/character_setup.h"
#include "engine/hit_check_table.h"
#include "engine/stage_presence.h"
#include "progress/progress.h"
#include "progress/progress_carry.h"
#include "progress/progress_rules.h"
#include "stage_model/stage_parts.h"

namespace qm {

namespace {
bool AnySideChecked(const cEdEraseRange& range) {
    return range.CheckLeft != 0 || range.CheckRight != 0 || range.CheckTop != 0 || range.CheckBottom != 0;
}

// The centre of a placement block in stage dots.
double BlockCentre(int32_t block) { return (block + kBorderBlocks) * kBlockDots + kBlockDots / 2.0; }
}  // namespace

RunningStage::RunningStage(const cProjectSettings& settings, cProgress& progress, StageBehaviour& behaviour)
    : settings(settings), progress(progress), behaviour(behaviour) {}

Character* RunningStage::FindCharacter(int32_t id) {
    if (id == kNoCharacter) return nullptr;
    if (hero && hero->id == id) return hero.get();
    return characters.Find(id);
}

void RunningStage::RemoveCharacter(Character& character) {
    if (character.removed || character.IsHero()) return;
    Unlink(*this, character);
    characters.Remove(character);
}

bool RunningStage::SetUp(const cEdStage& model, uint32_t seed) {
    frameCount = 0;
    subStepIndex = 0;
    subStepTotal = 0;
    nextId_ = 0;
    characters.Clear();
    hero.reset();
    blocks.Clear();
    sounds.clear();
    stage = model;
    // The working copy may come straight from a file: the sub-step values
    // are derived again from a level brought into range.
    stage.SetHitLevel(stage.HitLevel);
    SubStepsPerFrame = stage.SubStepsPerFrame;
    SubStepDivisor = stage.SubStepDivisor;
    GravityPerSubStep = stage.GravityPerSubStep;

    randomSeed = seed;
    random.Seed(seed);
    std::fill(variables.begin(), variables.end(), 0);
    input = StageInput();
    TakeSnapshot(progress);
    SetUpScroll();
    // Made before anything can fail: the sub-steps index it on every frame
    // until a close request is handled.
    hitCheckSubStepTable = MakeHitCheckSubStepTable(SubStepsPerFrame, stage.BlockCharaHitLevel);
    clearRequest = kNoRequest;
    killPending = false;
    heroLost = false;
    if (!blocks.Build(stage)) return false;

    CreateHero();
    CreatePlacedCharacters();
    ForEachCharacter([this](Character& character) { StandOnPlacementFloor(*this, character); });
    DeriveEraseFlags();
    clock.Start(stage);
    ApplyCarriedValues();
    progress.StageScore = 0;

    ForEachCharacter([this](Character& character) { behaviour.CopyDefinitionFlows(*this, character); });
    if (settings.RaiseStageStartTrigger != 0) RaiseStageStartTriggers();
    EvaluatePresence(*this);
    characters.DropRemoved();
    Trace("Out SetStage");
    return true;
}

void RunningStage::SetUpScroll() {
    SetUpAxis(scrollX, kAxisX,
              {stage.Width, stage.LimitLeft != 0, stage.LimitLeftPos, stage.LimitRight != 0, stage.LimitRightPos,
               stage.AutoScrollX != 0, stage.AutoScrollSpeedX},
              SubStepDivisor);
    SetUpAxis(scrollY, kAxisY,
              {stage.Height, stage.LimitTop != 0, stage.LimitTopPos, stage.LimitBottom != 0, stage.LimitBottomPos,
               stage.AutoScrollY != 0, stage.AutoScrollSpeedY},
              SubStepDivisor);
}

void RunningStage::DeriveEraseFlags() {
    eraseOffscreenCharacters = AnySideChecked(stage.EraseRanges[kEraseCharas]);
    eraseOffscreenBlockCharacters = AnySideChecked(stage.EraseRanges[kEraseBlockCharas]);
    eraseOffscreenItems = AnySideChecked(stage.EraseRanges[kEraseItems]);
}

// The hero's definition is the placed one, or the one carried from the
// stage before when this stage uses it.
void RunningStage::CreateHero() {
    const int index = stage.FindHero();
    if (index < 0) return;
    const cEdChara& placed = stage.PlacedCharas[static_cast<size_t>(index)];
    carried_ = cCarriedHero();
    static_cast<cEdChara&>(carried_) = placed;
    if (stage.UseCarriedStatus != 0) {
        carried_.CarriedHp = placed.maxHitPoints;
        carried_.CarriedSp = placed.maxSkillPoints;
        carried_.CarriedTime = stage.TimeLimitOn != 0 ? stage.TimeLimit : kMostRemainingTime;
        carried_.CarriedLives = progress.SpareLives;
        carried_.CarriedMusic = stage.Bgm;
        ApplyCarried(progress, 0, carried_);
    }
    hero = MakeCharacter(*this, carried_, {BlockCentre(placed.posX), BlockCentre(placed.posY), 0});
    hero->isComputer = false;
    hero->id = NextCharacterId();
    CentreOnHero(scrollX, hero->left, hero->w);
    CentreOnHero(scrollY, hero->top, hero->h);
}

// The values of the carried status that are not the definition's: they
// reach the running hero, the clock, the lives and the music.
void RunningStage::ApplyCarriedValues() {
    if (!hero || stage.UseCarriedStatus == 0 || progress.HasCarriedStatus == 0) return;
    hero->hitPoints = std::clamp(carried_.CarriedHp, 0, hero->maxHitPoints);
    hero->skillPoints = std::clamp(carried_.CarriedSp, 0, hero->maxSkillPoints);
    if (!clock.noTimeLimit) clock.remainingTime = std::clamp(carried_.CarriedTime, 0, kMostRemainingTime);
    progress.SpareLives = carried_.CarriedLives;
    stage.Bgm = carried_.CarriedMusic;
}

// Every placed computer character with its copies; a copy whose rectangle
// does not lie inside the block map is not made.
void RunningStage::CreatePlacedCharacters() {
    const double mapRight = blocks.Size().widthDots;
    const double mapBottom = blocks.Size().heightDots;
    for (const cEdChara& placed : stage.PlacedCharas) {
        if (placed.isComputer == 0 || placed.graphicNumber == 0) continue;
        for (int32_t copy = 0; copy <= placed.copyCount; ++copy) {
            double offsetX = copy * placed.copyStepX + placed.copyOffsetX;
            double offsetY = copy * placed.copyStepY + placed.copyOffsetY;
            if (placed.facing == kFacingRight && placed.copyMirrorX != 0) offsetX = -offsetX;
            if (placed.facing == kFacingRight && placed.copyMirrorY != 0) offsetY = -offsetY;
            const double centreX = BlockCentre(placed.posX);
            const double centreY = BlockCentre(placed.posY);
            auto character = MakeCharacter(*this, placed, {centreX + offsetX, centreY + offsetY, static_cast<uint16_t>(copy)});
            if (character->left < 0 || character->top < 0 || character->right >= mapRight ||
                character->bottom >= mapBottom)
                continue;
            // The copy offsets move the placement position too, unless the
            // project keeps it at the placement block.
            const bool withOffsets = settings.PlacementPositionIgnoresOffset == 0;
            character->placeX = centreX + (withOffsets ? offsetX : 0);
            character->placeY = centreY + (withOffsets ? offsetY : 0);
            AddCharacter(std::move(character));
        }
    }
}

// Trigger 21 on the hero, then on every character; a character that asks
// to be removed goes, one whose hit points are gone dies. The hero's own
// death check runs in the first frame of play, as any clear asked for on
// the way takes effect then.
void RunningStage::RaiseStageStartTriggers() {
    if (hero) behaviour.RaiseTrigger(*this, *hero, kTriggerBeforeStageStart, nullptr, 0);
    for (size_t index = 0; index < characters.Size(); ++index) {
        Character& character = characters.At(index);
        if (!character.Alive()) continue;
        behaviour.RaiseTrigger(*this, character, kTriggerBeforeStageStart, nullptr, 0);
        if (character.removeRequest) {
            RemoveCharacter(character);
        } else if (character.hitPoints < 1) {
            if (Die(*this, character) == StepResult::kClear) RequestClear();
        }
    }
}

Character& RunningStage::AddCharacter(std::unique_ptr<Character> character) {
    character->id = NextCharacterId();
    return characters.Add(std::move(character));
}

}  // namespace qm
