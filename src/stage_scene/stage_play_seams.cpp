// The steps of stage play that draw it, and those that belong to the parts
// still to come: each of these does nothing (or lets play go on) until its
// part is built. The menus and the clear are in stage_menus.cpp and
// stage_clear.cpp, the input and the replays in stage_replay.cpp.
#include "stage_scene/stage_play_scene.h"

#include "gfx/display.h"
#include "gfx/images/fixed_surfaces.h"
#include "gfx/palette.h"
#include "gfx/images/stage_images.h"
#include "input/game_input.h"
#include "platform/window.h"
#include "progress/progress.h"
#include "progress/progress_files.h"
#include "progress/progress_rules.h"
#include "shell/nested_loop.h"
#include "shell/thread.h"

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
// image sets of the databases, and the game in progress begins the stage:
// lives and totals of the entry, the stage's rankings, and the life in
// play taken.
void StagePlayScene::PrepareStageEntry(bool fromStagePlay) {
    UseStageBackgrounds(FixedSurfaces().definitions, BackgroundImages(model_));
    const bool loaded = fromStagePlay ? LoadFixedSurfaces(fixed_loads::kNextStage)
                                      : LoadFixedSurfaces(fixed_loads::StagePlay());
    if (!loaded) PostToMainWindow(Message{WM_CLOSE, 0, 0});
    if (fromStagePlay) return;
    BuildStageImages();
    EnterStageScene(play.progress, rules.replayPlayback, rules.testPlay);
    if (rules.rankingEnabled) LoadRanking(ranking, rules.modeGroup, play.progress);
    LoseLife();
}
// On an 8-bit display the palette comes back from the stage's palette, so
// a tint the play before left in it is gone.
void StagePlayScene::RestoreStagePalette() {
    const Display& display = TheDisplay();
    if (display.backEnd == BackEnd::DirectDraw && display.bitsPerPixel == 8)
        DDSetPaletteEntries(display.loadedPalette, 0, static_cast<int>(display.loadedPalette.size()));
}

// The stage picture of the phase: only play moves it on.
void StagePlayScene::DrawStage() {
    const bool playing = state == kPhasePlay;
    StageDrawFlags flags;
    flags.playing = playing;
    flags.frozen = !playing;
    flags.inPlay = playing;
    flags.paused = state == kPhasePauseMenu;
    // The clear's registration line takes the notice's place.
    flags.showNotice = !(state == kPhaseStageClear && clear.registrationHint);
    qm::DrawStage(play, picture, flags);
}
// The replay, stage-number or ready banner from the system image.
void StagePlayScene::DrawReadyBanner(ReadyBanner banner) { qm::DrawReadyBanner(banner, play.progress.StageNumber); }
// The hero's standing or flying animation starts afresh.
void StagePlayScene::StartHeroAnimation() {
    if (play.hero) play.hero->basePlayer.SetAnime(play.hero->flying ? kAnimeFlyStill : kAnimeStand, true);
}
// The hero's death animation was drawn to its end.
bool StagePlayScene::HeroDeathAnimationEnded() { return picture.heroDeathShown; }
// The stage stands still, drawn frozen, and the sounds asked for meanwhile
// play at once.
void StagePlayScene::RunHeldFrames(const std::function<bool(uint16_t buttons)>& frame) {
    RunNestedLoop(thPause, [&] {
        // A replay saved meanwhile takes the frame.
        if (ReplayKeys()) return true;
        const bool goesOn = frame(Pad().buttons);
        if (goesOn) {
            StageDrawFlags flags;
            qm::DrawStage(play, picture, flags);
        }
        HandOnSounds();
        return goesOn;
    });
    // The press that ended the hold is not a fresh one for play.
    HoldBackUntilReleased(kButtonDecide);
}

}  // namespace qm
