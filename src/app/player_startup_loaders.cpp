#include "app/player_startup_loaders.h"

#include <filesystem>

#include "app/start_dialog.h"
#include "data/data_folders.h"
#include "data/databases/databases.h"
#include "data/game_path.h"
#include "data/options.h"
#include "data/project_paths.h"
#include "data/project_settings.h"
#include "data/stage_file.h"
#include "data/version_state.h"
#include "gfx/display.h"
#include "gfx/game_fonts.h"
#include "gfx/palette.h"
#include "gfx/images/fixed_surfaces.h"
#include "gfx/images/palette_variant.h"
#include "input/game_input.h"
#include "input/key_config.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/text_encoding.h"
#include "platform/window.h"
#include "report/log.h"
#include "shell/app_state.h"
#include "shell/game.h"
#include "sound/sound_effects.h"
#include "sound/sound_system.h"
#include "stage_load/progress_stage.h"
#include "stage_model/common_palette.h"
#include "stage_model/world_map_load.h"

namespace qm {

namespace fs = std::filesystem;

namespace {
constexpr int kReplayPlayMode = 4;
constexpr int kReplayModeGroup = 3;
constexpr char kSystemIni[] = "System.ini";

// The palette image is the first entry of the fixed table.
const std::string& PaletteImage() { return FixedSurfaces().definitions[fixed::kPaletteImage].fileName; }

// A name that cannot be resolved opens nothing, like a missing file.
fs::path Resolved(std::string_view gamePath) {
    return ResolveGamePath(gamePath, PathSource::Program).value_or(fs::path());
}
}  // namespace

void PlayerStartUpLoaders::BeginRun() {
    // The 1 ms timer period of the original is what this system's sleeps
    // give anyway, and the file version is fixed at build time.
    SetStripCarriageReturns(true);
    // The window thread's own draws (none of a stage's) start from the time.
    ThreadRandom().Seed(ProcessClock().NowMs());
    Tracef("start-up: the name tables of flows and commands are not there yet");
}

bool PlayerStartUpLoaders::PrepareDataFolder() { return EnsureDataFolder(); }

void PlayerStartUpLoaders::CreateFolders() { CreateProjectFolders(); }

bool PlayerStartUpLoaders::LoadDatabases() {
    return qm::LoadDatabases([](const std::string& name) { return Resolved(name); });
}

bool PlayerStartUpLoaders::LoadProjectSettings() {
    // A fresh object: a failed read leaves nothing half-read behind.
    cProjectSettings loaded;
    if (!loaded.Load(Resolved(paths::kProjectSettings))) return false;
    loaded.ZeroUnknownSceneMusic(GetDatabases().Bgms().size());
    ProjectSettings() = loaded;
    return true;
}

bool PlayerStartUpLoaders::ReadSystemIni(SystemIni& settings) {
    return qm::ReadSystemIni(Resolved(kSystemIni), settings, ProjectSettings().IniKeys);
}

cBootChoices PlayerStartUpLoaders::LoadBootChoices() { return qm::LoadBootChoices(); }

bool PlayerStartUpLoaders::AskStartChoices(cBootChoices& choices, bool english) {
    return ShowStartDialog(port_, choices, english, ProjectSettings().GameTitle);
}

int PlayerStartUpLoaders::DesktopBitsPerPixel() { return port_.DesktopBitsPerPixel(); }

void PlayerStartUpLoaders::SetTitle(const std::string& cp932) { port_.SetTitle(Cp932ToUtf8(cp932)); }

void PlayerStartUpLoaders::GiveSizingBorder() { port_.SetSizingBorder(true); }

bool PlayerStartUpLoaders::CreateDisplay(bool direct3D, const DisplayMode& mode) {
    FixedSurfaceTable& table = FixedSurfaces();
    return DDInit(direct3D, &window_, FrameImage::kWidth, FrameImage::kHeight, mode.bpp, mode.verticalSync,
                  mode.windowed, 1, 60, mode.verticalSync, table.surfaces.data(), table.definitions.data(),
                  kFixedSurfaceCount);
}

void PlayerStartUpLoaders::ReleaseDisplay() { DDRelease(); }

void PlayerStartUpLoaders::SetTextureFailureMessage(const std::string& cp932) {
    TheDisplay().textureFailureMessage = cp932;
}

Rect PlayerStartUpLoaders::WorkArea() { return port_.WorkArea(); }

std::optional<cWindowPlacement> PlayerStartUpLoaders::LoadWindowPlacement() { return qm::LoadWindowPlacement(); }

void PlayerStartUpLoaders::ShowWindow(const WindowShow& show) {
    port_.SetFullscreen(show.fullScreen);
    if (show.fullScreen) return;
    if (show.move || show.resize) {
        // The file holds the outer corner; the port places the client area.
        const Rect frame = port_.WindowFrame();
        Rect client = port_.ClientArea();
        if (show.move) {
            client.x = show.x + (client.x - frame.x);
            client.y = show.y + (client.y - frame.y);
        }
        if (show.resize) {
            client.width = show.width;
            client.height = show.height;
        }
        port_.SetClientArea(client);
    }
    if (show.maximised) port_.Maximise();
}

bool PlayerStartUpLoaders::LoadPalette() {
    Display& display = TheDisplay();
    if (!DDLoadPaletteFromFile(display.palette, PaletteImage())) return false;
    display.loadedPalette = display.palette;
    return true;
}

bool PlayerStartUpLoaders::SetTransparentColourFromImage() { return SetTrans(PaletteImage()); }

void PlayerStartUpLoaders::SetTransparentColour(uint8_t red, uint8_t green, uint8_t blue) {
    DDSetTransmit(red, green, blue);
}

void PlayerStartUpLoaders::ReplaceTransparentRgb(uint8_t red, uint8_t green, uint8_t blue) {
    TheDisplay().rgbTransmit = {red, green, blue};
}

bool PlayerStartUpLoaders::LoadFixedSurfacesAndFonts(const SystemIni& settings) {
    if (!LoadFixedSurfaces(fixed_loads::kStartUp)) return false;
    const bool cacheOn = (TheDisplay().IsDirect3D() ? settings.D3D_FontCache : settings.DD_FontCache) != 0;
    return CreateGameFonts(FixedSurfaceAt(fixed::kWindowImage), FixedSurfaceAt(fixed::kSymbolImage),
                           ProjectSettings(), cacheOn);
}

void PlayerStartUpLoaders::LoadKeyConfig() {
    Pad().SetKeyConfig(qm::LoadKeyConfig(Resolved(paths::kKeyConfig).string()));
}

void PlayerStartUpLoaders::LoadOptions() {
    // A missing or unreadable file leaves the defaults.
    qm::LoadOptions(Options(), Resolved(paths::kOptions));
}

bool PlayerStartUpLoaders::ApplyPaletteVariant() { return LoadPaletteVariant(Options().PaletteVariant); }

bool PlayerStartUpLoaders::StartMusic(bool) {
    // The device choice is the outside MIDI library's; the own player
    // always plays through the mixer.
    ApplyMusicSwitch(Sound().music, Options().MusicOn != 0);
    return true;
}

bool PlayerStartUpLoaders::LoadSoundEffects() {
    cSoundEffectLayer& effects = Sound().effects;
    effects.SetSources(EffectSources(ProjectSettings().SystemSoundFiles, GetDatabases().Sounds()));
    std::string reason;
    if (!effects.DS_Init(port_, 22050, 8, 1, reason)) {
        // A machine without sound plays the game silently.
        Tracef("no sound device (%s): the game plays without sound", reason.c_str());
        return true;
    }
    Tracef("DSCreate");
    return effects.LoadAllEffects(EffectVolumeOfStep(Options().SeVolume));
}

bool PlayerStartUpLoaders::LoadWorldMap() { return qm::LoadWorldMap(WorldMap(), paths::kWorldMap); }

bool PlayerStartUpLoaders::LoadCommonPalette() {
    return qm::LoadCommonPalette(CommonPalette(), paths::kCommonPalette, KeepTestPlayFlows());
}

std::optional<std::string> PlayerStartUpLoaders::FindStageFile(const std::string& cp932Name) {
    return ResolveStageFile(cp932Name, PathSource::Program);
}

bool PlayerStartUpLoaders::StartTestPlay(const std::string& stageFile) {
    // Start-up runs on the window thread before the message loop: the
    // window is kept answering, and what is posted to it meanwhile waits
    // for the loop.
    auto pump = [this] {
        port_.PumpEvents(window_);
        window_.ServeSent();
        return true;
    };
    // The name is already the newest revision; the game in progress starts
    // afresh with it, and a test play never continues a sequence.
    const FreeStageStart start{.resolveRevision = false, .testPlay = true, .keepTestPlayFlows = KeepTestPlayFlows()};
    if (!StartFreeStage(Progress(), stageFile, start, pump)) return false;
    Progress().InSequence = 0;
    // The game starts in the stage scene, as a free play that never loses
    // a life and keeps the stage's rankings.
    App().testPlay = true;
    cGame& game = Game();
    game.playMode = 3;
    game.modeGroup = 2;
    game.rankingEnabled = 1;
    game.currentScene = SCENE_STAGE;
    game.previousScene = SCENE_TITLE;
    return true;
}

bool PlayerStartUpLoaders::StartReplayPlay(const std::string& replayFile) {
    auto pump = [this] {
        port_.PumpEvents(window_);
        window_.ServeSent();
        return true;
    };
    if (!StartReplay(Progress(), Recordings(), replayFile, pump)) return false;
    App().testPlay = true;
    cGame& game = Game();
    game.playMode = kReplayPlayMode;
    game.modeGroup = kReplayModeGroup;
    game.rankingEnabled = 0;
    game.currentScene = SCENE_STAGE;
    game.previousScene = SCENE_TITLE;
    return true;
}

}  // namespace qm
