// The steps of stage play that belong to the parts still to come. Each does
// nothing (or lets play go on) until its part is built.
#include "stage_scene/stage_play_scene.h"

#include "platform/clock.h"

namespace qm {

// Background surfaces, the stage's fixed images, image sets, the progress record's stage entry and the menu cursor.
void StagePlayScene::PrepareStageEntry(bool) {}
// The stage that the replay being played names is read into the model.
bool StagePlayScene::LoadReplayStage() { return true; }
// The replay's seed during playback, stored when recording.
uint32_t StagePlayScene::ChooseSeed() { return ProcessClock().NowMs(); }
// The stage music request.
void StagePlayScene::RequestStageMusic(bool) {}
// Every input device's state is reset.
void StagePlayScene::ResetInput() {}
// On an 8-bit display the palette comes back from the stage's palette.
void StagePlayScene::RestoreStagePalette() {}

// The stage picture: backgrounds, blocks, characters, items, shots, status and messages.
void StagePlayScene::DrawStage() {}
// The replay, stage-number or ready banner from the system image.
void StagePlayScene::DrawReadyBanner(ReadyBanner) {}
// The hero's standing or flying animation starts.
void StagePlayScene::StartHeroAnimation() {}
// Space from the key snapshot.
bool StagePlayScene::PauseKeyPressed() { return false; }
// A system sound asked of the window thread.
void StagePlayScene::PlaySystemSound(int) {}
// F1 and F2 save the replay being recorded.
void StagePlayScene::ReplayKeys() {}
// Live or replayed input, recorded when recording; false once the replay being played has ended.
bool StagePlayScene::ReadInput() { return true; }
// The hero drawing reports the end of its death animation.
bool StagePlayScene::HeroDeathAnimationEnded() { return true; }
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
