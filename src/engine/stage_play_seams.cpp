// The steps of stage play that belong to the parts of the engine still to
// come. Each does nothing (or lets play go on) until its part is built.
#include "engine/stage_play_scene.h"

#include "platform/clock.h"
#include "sound/sound_requests.h"

namespace qm {

// Background surfaces, the stage's fixed images, image sets, the progress record's stage entry and the menu cursor.
void StagePlayScene::PrepareStageEntry(bool) {}
// The faction groups, shot, character and item lists and the running effects are emptied.
void StagePlayScene::EmptyObjectLists() {}
// The stage that the replay being played names is read into the working copy.
bool StagePlayScene::LoadReplayStage() {
    stage = model_;
    return true;
}
// The carried-over hero status replaces the hero's definition.
void StagePlayScene::ApplyCarriedHeroStatus() {}
// The replay's seed during playback, stored when recording; the game thread's generator is seeded with it.
uint32_t StagePlayScene::ChooseSeed() { return ProcessClock().NowMs(); }
// The block map from the stage's block placements; false when memory runs out.
bool StagePlayScene::BuildBlockMap() { return true; }
// The hero from its palette definition, placed in its block; until then the placement block itself.
StagePlayScene::HeroBox StagePlayScene::CreateHero() {
    const int hero = stage.FindHero();
    if (hero < 0) return {};
    const cEdChara& placed = stage.PlacedCharas[static_cast<size_t>(hero)];
    return {double((placed.posX + kBorderBlocks) * kBlockDots), double((placed.posY + kBorderBlocks) * kBlockDots),
            double(kBlockDots), double(kBlockDots)};
}
// Every placed character with its copies, and every placed item no character carries.
void StagePlayScene::CreatePlacedObjects() {}
// Effects, pictures, messages, the screen colour and the background state start afresh.
void StagePlayScene::ResetEffectsAndPictures() {}
// The score, the stage statistics and every input device's state are reset.
void StagePlayScene::ResetScoreAndInput() {}
// On an 8-bit display the palette comes back from the stage's palette.
void StagePlayScene::RestoreStagePalette() {}
// Every character and the hero take their definition's flows.
void StagePlayScene::CopyDefinitionFlows() {}
// The before-stage-start trigger on the hero and the characters, with removals and deaths.
void StagePlayScene::RaiseStageStartTriggers() {}
// Presence, screen test and activity of characters and items.
void StagePlayScene::EvaluatePresence() {}
// The hero's start invincibility.
void StagePlayScene::ApplyStartInvincibility() {}

// The stage picture: backgrounds, blocks, characters, items, shots, status and messages.
void StagePlayScene::DrawStage() {}
// The replay, stage-number or ready banner from the system image.
void StagePlayScene::DrawReadyBanner(ReadyBanner) {}
// The hero's standing or flying animation starts.
void StagePlayScene::StartHeroAnimation() {}
// Space from the key snapshot.
bool StagePlayScene::PauseKeyPressed() { return false; }
// A system sound asked of the window thread.
void StagePlayScene::PlaySystemSound(int index) { qm::PlaySystemSound(index); }
// F1 and F2 save the replay being recorded.
void StagePlayScene::ReplayKeys() {}
// Live or replayed input, recorded when recording; false once the replay being played has ended.
bool StagePlayScene::ReadInput() { return true; }
// The flows' ran-this-frame marks and the fixed-screen-position marks.
void StagePlayScene::ResetFrameMarks() {}
// Characters and items with a limited life age, and go when it runs out.
void StagePlayScene::CountDownLifetimes() {}
// Hit cooldowns, contact flags and previous rectangles; the hero's previous direction and standing block.
void StagePlayScene::SaveCharacterStates() {}
// The character step of every present, active, living block character.
StepResult StagePlayScene::StepBlockCharacters() { return StepResult::kGoOn; }
// The hero's action program and flows, then its death check.
StepResult StagePlayScene::RunHeroActions() { return StepResult::kGoOn; }
// The hero's block effects, riding, movement, screen edges, block collision and crush rules.
StepResult StagePlayScene::MoveHero() { return StepResult::kGoOn; }
// The character step of every present, active, living other character.
StepResult StagePlayScene::StepOtherCharacters() { return StepResult::kGoOn; }
// Shots move, animate and age; ended shots and, on the first sub-step, those outside go.
void StagePlayScene::MoveShots(bool) {}
// Characters, block characters and items outside their erase ranges go.
void StagePlayScene::EraseOutsideObjects() {}
// Item floors.
StepResult StagePlayScene::ResolveItemFloors() { return StepResult::kGoOn; }
// Attacks and contacts between characters, shots and swords.
StepResult StagePlayScene::ResolveAttacksAndContacts() { return StepResult::kGoOn; }
// Items the hero touches are picked up.
StepResult StagePlayScene::PickUpItems() { return StepResult::kGoOn; }
// The hero's death trigger and score; a flow may clear the stage on it.
StepResult StagePlayScene::HeroDeathProcessing() { return StepResult::kGoOn; }
// The hero drawing reports the end of its death animation.
bool StagePlayScene::HeroDeathAnimationEnded() { return true; }
// The progress record takes a life; false when none is left.
bool StagePlayScene::LoseLife() { return true; }
// The clear bonus and the rankings.
void StagePlayScene::PrepareStageClear() {}
// The pause menu.
MenuChoice StagePlayScene::PauseMenuStep() { return MenuChoice::kContinue; }
// The clear banner and the stage results, which choose the next scene.
bool StagePlayScene::StageClearStep(int&) { return true; }
// The miss menu.
MenuChoice StagePlayScene::MissMenuStep() { return MenuChoice::kRetry; }
// The game-over banner until the decide key.
bool StagePlayScene::GameOverStep() { return true; }

}  // namespace qm
