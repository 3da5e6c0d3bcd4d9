// The steps of stage play that draw it, and those that belong to the parts
// still to come: each of these does nothing (or lets play go on) until its
// part is built. The input and the replays have a file of their own,
// stage_replay.cpp.
#include "stage_scene/stage_play_scene.h"

#include "gfx/images/fixed_surfaces.h"
#include "gfx/images/stage_images.h"
#include "platform/window.h"
#include "progress/progress.h"

namespace qm {

namespace {
// The pictures of the stage's background layers, under "bmp\back"; a
// layer in plain colour, or without a picture, has none.
std::vector<std::string> BackgroundImages(const cEdStage& stage) {
    std::vector<std::string> names;
    for (const cEdBackground& layer : stage.Backgrounds) {
        if (names.size() == kBackgroundLayers) break;
        names.push_back(layer.FillColour == 0 && !layer.ImageFile.empty() ? "bmp\\back\\" + layer.ImageFile : "");
    }
    return names;
}
}  // namespace

// The images the stage draws: its background layers always; coming from
// another scene also every sheet and system image of the stage and the
// image sets of the databases. (The progress record's stage entry and the
// menu cursor are still to come.)
void StagePlayScene::PrepareStageEntry(bool fromStagePlay) {
    UseStageBackgrounds(FixedSurfaces().definitions, BackgroundImages(model_));
    const bool loaded = fromStagePlay ? LoadFixedSurfaces(fixed_loads::kNextStage)
                                      : LoadFixedSurfaces(fixed_loads::StagePlay());
    if (!loaded) PostToMainWindow(Message{WM_CLOSE, 0, 0});
    if (!fromStagePlay) BuildStageImages();
}
// On an 8-bit display the palette comes back from the stage's palette.
void StagePlayScene::RestoreStagePalette() {}

// The stage picture of the phase: only play moves it on.
void StagePlayScene::DrawStage() {
    const bool playing = state == kPhasePlay;
    StageDrawFlags flags;
    flags.playing = playing;
    flags.frozen = !playing;
    flags.inPlay = playing;
    flags.paused = state == kPhasePauseMenu;
    qm::DrawStage(play, picture, flags);
}
// The replay, stage-number or ready banner from the system image.
void StagePlayScene::DrawReadyBanner(ReadyBanner banner) { qm::DrawReadyBanner(banner, play.progress.StageNumber); }
// The hero's standing or flying animation starts afresh.
void StagePlayScene::StartHeroAnimation() {
    if (play.hero) play.hero->basePlayer.SetAnime(play.hero->flying ? kAnimeFlyStill : kAnimeStand, true);
}
// Space from the key snapshot.
bool StagePlayScene::PauseKeyPressed() { return false; }
// The hero's death animation was drawn to its end.
bool StagePlayScene::HeroDeathAnimationEnded() { return picture.heroDeathShown; }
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
