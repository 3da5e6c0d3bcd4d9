#include "app/startup.h"

#include "data/game_path.h"
#include "data/project_paths.h"
#include "data/project_settings.h"
#include "platform/text_encoding.h"
#include "report/boxes.h"
#include "report/log.h"
#include "report/system_report.h"
#include "shell/app_state.h"
#include "shell/game.h"

namespace qm {

namespace {

void TraceUtf8(const char* utf8) { Tracef("%s", Utf8ToCp932(utf8).c_str()); }

bool LoadProject(StartUpLoaders& loaders) {
    if (!loaders.PrepareDataFolder()) return false;
    loaders.CreateFolders();
    if (!loaders.LoadDatabases()) {
        LogError("%s", Utf8ToCp932("データベースの読み込みに失敗…").c_str());
        return false;
    }
    if (!loaders.LoadProjectSettings()) {
        LogError("%s%s", paths::kProjectSettings, Utf8ToCp932(" の読み込みに失敗…").c_str());
        return false;
    }
    return true;
}

// A file that fails to parse leaves nothing of itself behind: the run goes
// on with the project's defaults only.
void ReadSettings(StartUpLoaders& loaders, SystemIni& settings) {
    const std::vector<cIniKey>& keys = ProjectSettings().IniKeys;
    settings = SystemIniDefaults(keys);
    if (loaders.ReadSystemIni(settings)) return;
    LogError("%s", Utf8ToCp932("System.ini の読み込みに失敗しました！").c_str());
    settings = SystemIniDefaults(keys);
}

// "Direct3D" 2 or more lets the user choose, unless Boot.dat says the
// choice stands. Afterwards it is 1 for Direct3D and 0 for DirectDraw.
bool ChooseBackEnd(StartUpLoaders& loaders, SystemIni& settings) {
    if (settings.Direct3D < 2) return true;
    cBootChoices choices = loaders.LoadBootChoices();
    if (choices.DontAsk == 0 && !loaders.AskStartChoices(choices, settings.English != 0)) return false;
    settings.Direct3D = choices.DrawingMode == 1 ? 1 : 0;
    return true;
}

std::optional<DisplayMode> DecideDisplayMode(StartUpLoaders& loaders, SystemIni& settings) {
    const cProjectSettings& project = ProjectSettings();
    DisplayRequest request;
    request.direct3D = settings.Direct3D == 1;
    request.windowMode = settings.WindowMode;
    request.bpp = settings.Bpp;
    request.vSync = settings.VSync;
    request.desktopDepth = CountedDesktopDepth(loaders.DesktopBitsPerPixel());
    request.fullScreenDepthD3D = project.FullScreenDepthD3D;
    request.fullScreenDepthDD = project.FullScreenDepthDD;
    request.colorKeyMode = project.ColorKeyMode;
    request.systemAtLeast6 = true;  // every system this runs on is as new as that
    DisplayDecision decision = DecideDisplay(request);
    if (!decision.mode) {
        ErrorBox(decision.error);
        return std::nullopt;
    }
    settings.Bpp = decision.mode->bpp;
    return decision.mode;
}

// A Direct3D display that cannot be made is tried once more with
// DirectDraw, with the same depth and sync.
bool CreateDisplay(StartUpLoaders& loaders, SystemIni& settings, const DisplayMode& mode) {
    if (loaders.CreateDisplay(settings.Direct3D == 1, mode)) {
        if (settings.Direct3D == 1)
            loaders.SetTextureFailureMessage(
                Utf8ToCp932("テクスチャの作成に失敗しました！\nビデオカードの性能が十分ではないかもしれません。\n"
                            "System.iniファイルで「Direct3D=0」に変更してDirect3Dを無効にすれば改善される可能性があり"
                            "ます。"));
        return true;
    }
    if (settings.Direct3D == 1) {
        loaders.ReleaseDisplay();
        settings.Direct3D = 0;
        WindowShow show;
        show.fullScreen = settings.WindowMode == 0;
        loaders.ShowWindow(show);
        if (loaders.CreateDisplay(false, mode)) return true;
    }
    TraceUtf8("DDInit失敗");
    return false;
}

// The palette image gives the palette and, unless the project sets its own,
// the transparent colour.
bool SetUpPalette(StartUpLoaders& loaders, const DisplayMode& mode) {
    if (!loaders.LoadPalette()) {
        TraceUtf8("DDLoadPaletteFromFile失敗");
        return false;
    }
    const cProjectSettings& project = ProjectSettings();
    if (project.ColorKeyMode != 0 && mode.bpp != 16) {
        loaders.SetTransparentColour(project.ColorKeyRed, project.ColorKeyGreen, project.ColorKeyBlue);
    } else {
        if (!loaders.SetTransparentColourFromImage()) {
            TraceUtf8("DDSetTransmit失敗");
            return false;
        }
        if (project.ColorKeyMode != 0)
            loaders.ReplaceTransparentRgb(project.ColorKeyRed, project.ColorKeyGreen, project.ColorKeyBlue);
    }
    Tracef("1");
    return true;
}

bool LoadSharedResources(StartUpLoaders& loaders, SystemIni& settings, const DisplayMode& mode) {
    if (!loaders.LoadFixedSurfacesAndFonts(settings)) return false;
    Tracef("3");
    loaders.LoadKeyConfig();
    loaders.LoadOptions();
    if (settings.Direct3D == 0 && mode.bpp == 8 && !loaders.ApplyPaletteVariant()) return false;
    // The outside MIDI library's own device does not play beside a
    // full-screen display.
    if (!mode.windowed) settings.Midi_DirectMusic = 0;
    if (!loaders.StartMusic(settings.Midi_DirectMusic != 0)) return false;
    if (!loaders.LoadSoundEffects()) {
        TraceUtf8("DS_Init失敗！");
        return false;
    }
    if (!loaders.LoadWorldMap() || !loaders.LoadCommonPalette()) return false;
    Tracef("4");
    return true;
}

// A named stage that does not exist ends the start like one that cannot be
// loaded: whoever named it asked for that stage, not for the title.
bool StartTestPlayIfNamed(StartUpLoaders& loaders, SystemIni& settings) {
    if (settings.FreeStage.empty()) return true;
    const std::string name = ToRelativePath(settings.FreeStage);
    std::optional<std::string> stage = loaders.FindStageFile(name);
    if (!stage) {
        LogTrace("%s%s%s", Utf8ToCp932("「").c_str(), name.c_str(), Utf8ToCp932("」の読み込みに失敗しました！").c_str());
        LogError(Utf8ToCp932("ステージファイル %s の読み込みに失敗しました！").c_str(), name.c_str());
        return false;
    }
    return loaders.StartTestPlay(*stage);
}

}  // namespace

bool StartUp(const std::string& commandLineStage, StartUpLoaders& loaders) {
    loaders.BeginRun();
    if (!LoadProject(loaders)) return false;

    SystemIni& settings = TheSystemIni();
    ReadSettings(loaders, settings);
    App().english = settings.English != 0;
    if (!ChooseBackEnd(loaders, settings)) return false;
    if (!commandLineStage.empty()) SetFreeStage(settings, commandLineStage, "the command line");

    cGame& game = Game();
    game.frameRate = 60;
    game.fadeStep = 10;
    game.showFps = settings.ShowFps;

    std::optional<DisplayMode> mode = DecideDisplayMode(loaders, settings);
    if (!mode) return false;
    if (mode->sizingBorder) loaders.GiveSizingBorder();
    App().windowMode = mode->windowed;
    App().windowModeSetting = settings.WindowMode;

    loaders.SetTitle(ProjectSettings().GameTitle);
    if (mode->bpp == 8) settings.DD_VideoStretch = 0;

    if (!CreateDisplay(loaders, settings, *mode)) return false;
    std::optional<cWindowPlacement> placement =
        settings.WindowMode != 0 ? loaders.LoadWindowPlacement() : std::nullopt;
    // A Direct3D display that fell back to DirectDraw is placed as one.
    loaders.ShowWindow(PlanWindowShow(settings.Direct3D == 1, settings.WindowMode, *mode, placement,
                                      loaders.WorkArea()));
    WriteDisplayReport(settings.Direct3D == 1, mode->windowed, mode->bpp);
    TraceUtf8("DDInit成功");

    if (!SetUpPalette(loaders, *mode)) return false;
    // Whether DirectDraw flips or copies its frames changes nothing on the
    // emulated display: both show the back buffer as it is.
    if (!LoadSharedResources(loaders, settings, *mode)) return false;
    return StartTestPlayIfNamed(loaders, settings);
}

}  // namespace qm
