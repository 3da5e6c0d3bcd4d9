/*
 * Tests StartUp's ordered start-up sequence against RecordingLoaders, a fake StartUpLoaders that
 * logs each call by name and fails the ones it is told to. Each test sets what System.ini and
 * Boot.dat yield and runs StartUp with a command-line stage. It then compares the call list, the
 * modes handed to CreateDisplay, the shared App, Game, ProjectSettings and TheSystemIni state, and
 * the report and debug logs. The fixture puts that shared state back to fixed values around every
 * test, because StartUp writes it.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "data/project_settings.h"
#include "platform/text_encoding.h"
#include "report/report_log_fixture.h"
#include "shell/app_state.h"
#include "shell/game.h"

namespace qm {
namespace {

// Records every call by name (with the values that matter) and fails the
// ones named in `failing`.
class RecordingLoaders : public StartUpLoaders {
public:
    // Every override appends here in call order, failed calls included; tests compare whole
    // sequences or just the last entry.
    std::vector<std::string> calls;
    // Holds names exactly as pushed to calls, suffix included, e.g. "CreateDisplay D3D" or
    // "FindStageFile gone.stg4".
    std::set<std::string> failing;
    // What System.ini does to the settings; false: it does not parse.
    std::function<bool(SystemIni&)> systemIni = [](SystemIni& settings) {
        settings.Direct3D = 1;
        settings.WindowMode = 1;
        return true;
    };
    // Handed back unchanged by LoadBootChoices; tests set DrawingMode and DontAsk to stand for a
    // saved Boot.dat.
    cBootChoices boot;
    // Written into the choices by AskStartChoices; in these tests 1 leads to a Direct3D display.
    int dialogDrawingMode = 1;
    // What DesktopBitsPerPixel reports; StartUp compares it with the System.ini Bpp in window
    // mode.
    int desktopBits = 32;
    // Empty by default, so LoadWindowPlacement reports no saved placement.
    std::optional<cWindowPlacement> placement;
    std::vector<DisplayMode> displayModes;  // as each CreateDisplay got it
    // Kept so tests can check whether the last show was full screen.
    WindowShow lastShow;

    // Gives false for names in failing; the overrides that return bool hand this back as their own
    // result.
    bool Call(const std::string& name) {
        calls.push_back(name);
        return failing.count(name) == 0;
    }
    bool Called(const std::string& name) const { return std::find(calls.begin(), calls.end(), name) != calls.end(); }

    void BeginRun() override { Call("BeginRun"); }
    bool PrepareDataFolder() override { return Call("PrepareDataFolder"); }
    void CreateFolders() override { Call("CreateFolders"); }
    bool LoadDatabases() override { return Call("LoadDatabases"); }
    bool LoadProjectSettings() override { return Call("LoadProjectSettings"); }
    // A failing "ReadSystemIni" skips the lambda; otherwise the lambda's own result decides the
    // parse.
    bool ReadSystemIni(SystemIni& settings) override { return Call("ReadSystemIni") && systemIni(settings); }
    cBootChoices LoadBootChoices() override {
        Call("LoadBootChoices");
        return boot;
    }
    // The mode is written before the call is recorded, so the choices change even when the call is
    // then failed.
    bool AskStartChoices(cBootChoices& choices, bool english) override {
        choices.DrawingMode = dialogDrawingMode;
        return Call(english ? "AskStartChoices English" : "AskStartChoices");
    }
    int DesktopBitsPerPixel() override {
        Call("DesktopBitsPerPixel");
        return desktopBits;
    }
    void SetTitle(const std::string& cp932) override { Call("SetTitle " + Cp932ToUtf8(cp932)); }
    void GiveSizingBorder() override { Call("GiveSizingBorder"); }
    // The mode is recorded before the outcome, so a failed attempt still adds an entry and the
    // retry can be compared with it.
    bool CreateDisplay(bool direct3D, const DisplayMode& mode) override {
        displayModes.push_back(mode);
        return Call(direct3D ? "CreateDisplay D3D" : "CreateDisplay DD");
    }
    void ReleaseDisplay() override { Call("ReleaseDisplay"); }
    void SetTextureFailureMessage(const std::string&) override { Call("SetTextureFailureMessage"); }
    Rect WorkArea() override {
        Call("WorkArea");
        return {0, 0, 1920, 1040};
    }
    std::optional<cWindowPlacement> LoadWindowPlacement() override {
        Call("LoadWindowPlacement");
        return placement;
    }
    void ShowWindow(const WindowShow& show) override {
        lastShow = show;
        Call(show.fullScreen ? "ShowWindow full screen" : "ShowWindow");
    }
    bool LoadPalette() override { return Call("LoadPalette"); }
    bool SetTransparentColourFromImage() override { return Call("SetTransparentColourFromImage"); }
    void SetTransparentColour(uint8_t red, uint8_t green, uint8_t blue) override {
        Call("SetTransparentColour " + Rgb(red, green, blue));
    }
    void ReplaceTransparentRgb(uint8_t red, uint8_t green, uint8_t blue) override {
        Call("ReplaceTransparentRgb " + Rgb(red, green, blue));
    }
    bool LoadFixedSurfacesAndFonts(const SystemIni&) override { return Call("LoadFixedSurfacesAndFonts"); }
    void LoadKeyConfig() override { Call("LoadKeyConfig"); }
    void LoadOptions() override { Call("LoadOptions"); }
    bool ApplyPaletteVariant() override { return Call("ApplyPaletteVariant"); }
    bool StartMusic(bool directMusic) override { return Call(directMusic ? "StartMusic device" : "StartMusic"); }
    bool LoadSoundEffects() override { return Call("LoadSoundEffects"); }
    bool LoadWorldMap() override { return Call("LoadWorldMap"); }
    bool LoadCommonPalette() override { return Call("LoadCommonPalette"); }
    // A found stage comes back with "_002" appended, e.g. "s.stg4" becomes "s.stg4_002", so
    // StartTestPlay's name shows the result was used.
    std::optional<std::string> FindStageFile(const std::string& name) override {
        if (!Call("FindStageFile " + name)) return std::nullopt;
        return name + "_002";
    }
    bool StartTestPlay(const std::string& stageFile) override { return Call("StartTestPlay " + stageFile); }

private:
    // Gives "1 2 3" for the palette test's colour key.
    static std::string Rgb(int red, int green, int blue) {
        return std::to_string(red) + " " + std::to_string(green) + " " + std::to_string(blue);
    }
};

class StartUpTest : public test::ReportLogTest {
protected:
    void SetUp() override {
        test::ReportLogTest::SetUp();
        // Debug logging is switched on so tests can read the DDInit and step marks through
        // DebugLines.
        SetDebugLogEnabled(true);
        // A fresh ProjectSettings with the title デモ gives SetTitle a known value.
        ProjectSettings() = cProjectSettings();
        ProjectSettings().GameTitle = Utf8ToCp932("デモ");
    }
    // StartUp writes these shared globals, so they are set back to fixed values before the next
    // test reads them.
    void TearDown() override {
        ProjectSettings() = cProjectSettings();
        TheSystemIni() = SystemIni();
        App().english = false;
        App().windowMode = true;
        App().windowModeSetting = 1;
        Game().showFps = 0;
        test::ReportLogTest::TearDown();
    }

    // Matches substrings, so a mark counts even inside a longer log line.
    static bool Contains(const std::vector<std::string>& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    RecordingLoaders loaders;
};

// Direct3D=2 leaves the back end to Boot.dat and the dialog, whose DrawingMode 1 gives Direct3D.
// WindowMode=2 ends as a window, as the "Mode : Window" line and the plain ShowWindow show. With a
// free stage set, every step is reached.
TEST_F(StartUpTest, RunsEveryStepInOrder) {
    loaders.systemIni = [](SystemIni& settings) {
        settings.Direct3D = 2;
        settings.WindowMode = 2;
        settings.FreeStage = "s.stg4";
        return true;
    };
    ASSERT_TRUE(StartUp("", loaders));
    const std::vector<std::string> expected = {
        "BeginRun",
        "PrepareDataFolder",
        "CreateFolders",
        "LoadDatabases",
        "LoadProjectSettings",
        "ReadSystemIni",
        "LoadBootChoices",
        "AskStartChoices",
        "DesktopBitsPerPixel",
        "GiveSizingBorder",
        "SetTitle デモ",
        "CreateDisplay D3D",
        "SetTextureFailureMessage",
        "LoadWindowPlacement",
        "WorkArea",
        "ShowWindow",
        "LoadPalette",
        "SetTransparentColourFromImage",
        "LoadFixedSurfacesAndFonts",
        "LoadKeyConfig",
        "LoadOptions",
        "StartMusic device",
        "LoadSoundEffects",
        "LoadWorldMap",
        "LoadCommonPalette",
        "FindStageFile s.stg4",
        "StartTestPlay s.stg4_002",
    };
    // The whole list is compared, so an added, dropped or reordered step fails here, e.g.
    // GiveSizingBorder before SetTitle.
    EXPECT_EQ(loaders.calls, expected);
    // On this path StartUp also leaves Game at 60 frames per second with a fade step of 10.
    EXPECT_EQ(Game().frameRate, 60);
    EXPECT_EQ(Game().fadeStep, 10);
    const std::vector<std::string> trace = DebugLines();
    // The debug log must hold the DDInit success mark and the step marks "1", "3" and "4".
    for (const char* mark : {"DDInit成功", "1", "3", "4"}) EXPECT_TRUE(Contains(trace, mark)) << mark;
    EXPECT_TRUE(Contains(ReportLines(), "Mode : Window"));
}

// Each case fails one step and expects StartUp to return false with that step as the last call, so
// nothing after it runs.
TEST_F(StartUpTest, AFailingStepEndsStartUpAtOnceWithItsReport) {
    struct Case {
        const char* step;
        // Null means no log line is checked for that step.
        const char* report;  // a line of the report log, or of the debug log when `debugOnly`
        bool debugOnly = false;
    };
    // Listed in run order; the palette, transparent colour and sound effect failures report only
    // to the debug log.
    const Case cases[] = {
        {"PrepareDataFolder", nullptr},
        {"LoadDatabases", "データベースの読み込みに失敗…"},
        {"LoadProjectSettings", "data\\System.dat の読み込みに失敗…"},
        {"AskStartChoices", nullptr},
        {"LoadPalette", "DDLoadPaletteFromFile失敗", true},
        {"SetTransparentColourFromImage", "DDSetTransmit失敗", true},
        {"LoadFixedSurfacesAndFonts", nullptr},
        {"StartMusic device", nullptr},
        {"LoadSoundEffects", "DS_Init失敗！", true},
        {"LoadWorldMap", nullptr},
        {"LoadCommonPalette", nullptr},
        {"StartTestPlay s.stg4_002", nullptr},
    };
    for (const Case& c : cases) {
        RecordingLoaders failing;
        failing.failing = {c.step};
        // Direct3D=2 reaches the dialog and a FreeStage reaches StartTestPlay, so every listed
        // step lies on the path.
        failing.systemIni = [](SystemIni& settings) {
            settings.Direct3D = 2;
            settings.WindowMode = 1;
            settings.FreeStage = "s.stg4";
            return true;
        };
        EXPECT_FALSE(StartUp("", failing)) << c.step;
        EXPECT_EQ(failing.calls.back(), c.step);
        if (c.report) {
            EXPECT_TRUE(Contains(c.debugOnly ? DebugLines() : ReportLines(), c.report)) << c.step;
        }
    }
}

// The Direct3D attempt fails, so StartUp releases the display, shows the window full screen and
// retries with DirectDraw in the same mode.
TEST_F(StartUpTest, ADirect3DFailureRetriesWithDirectDrawAndTheSameMode) {
    loaders.failing = {"CreateDisplay D3D"};
    loaders.systemIni = [](SystemIni& settings) {
        settings.Direct3D = 1;
        settings.WindowMode = 0;
        settings.VSync = 2;
        return true;
    };
    ASSERT_TRUE(StartUp("", loaders));
    auto at = std::find(loaders.calls.begin(), loaders.calls.end(), "CreateDisplay D3D");
    ASSERT_NE(at, loaders.calls.end());
    // The failed attempt and the three calls after it.
    const std::vector<std::string> retry(at, at + 4);
    EXPECT_EQ(retry, (std::vector<std::string>{"CreateDisplay D3D", "ReleaseDisplay", "ShowWindow full screen",
                                                "CreateDisplay DD"}));
    // SetTextureFailureMessage is not called once the run has fallen back to DirectDraw.
    EXPECT_FALSE(loaders.Called("SetTextureFailureMessage"));
    // One entry for the Direct3D attempt and one for the DirectDraw retry.
    ASSERT_EQ(loaders.displayModes.size(), 2u);
    // Direct3D's sync rule stands: a full-screen DirectDraw choice would have been "off".
    EXPECT_TRUE(loaders.displayModes[1].verticalSync);
    EXPECT_EQ(loaders.displayModes[1].bpp, loaders.displayModes[0].bpp);
    // The fallback is written back into TheSystemIni, so later readers see Direct3D=0.
    EXPECT_EQ(TheSystemIni().Direct3D, 0);

    // With the default Direct3D=1 and both back ends failing, StartUp stops at the DirectDraw
    // attempt and logs DDInit失敗.
    RecordingLoaders neither;
    neither.failing = {"CreateDisplay D3D", "CreateDisplay DD"};
    EXPECT_FALSE(StartUp("", neither));
    EXPECT_EQ(neither.calls.back(), "CreateDisplay DD");
    EXPECT_TRUE(Contains(DebugLines(), "DDInit失敗"));

    // A DirectDraw choice from the start gets no second attempt: exactly one CreateDisplay call.
    RecordingLoaders directDraw;
    directDraw.failing = {"CreateDisplay DD"};
    directDraw.systemIni = [](SystemIni& settings) {
        settings.Direct3D = 0;
        return true;
    };
    EXPECT_FALSE(StartUp("", directDraw));
    EXPECT_EQ(std::count_if(directDraw.calls.begin(), directDraw.calls.end(),
                            [](const std::string& call) { return call.rfind("CreateDisplay", 0) == 0; }),
              1);
}

// When the parse fails, even the values the lambda wrote are dropped: ShowFps stays 1 and is
// copied to Game, and English stays off.
TEST_F(StartUpTest, ASystemIniThatDoesNotParseLeavesOnlyTheProjectDefaults) {
    loaders.systemIni = [](SystemIni& settings) {
        settings.ShowFps = 0;
        settings.English = 1;
        return false;
    };
    loaders.boot.DontAsk = 1;
    ASSERT_TRUE(StartUp("", loaders));
    EXPECT_TRUE(Contains(ReportLines(), "System.ini の読み込みに失敗しました！"));
    EXPECT_EQ(TheSystemIni().ShowFps, 1);
    EXPECT_EQ(Game().showFps, 1);
    EXPECT_FALSE(App().english);
    // The project's defaults: ask (Boot.dat says not to), full screen.
    EXPECT_TRUE(loaders.Called("LoadBootChoices"));
    EXPECT_TRUE(loaders.Called("ShowWindow full screen"));
    EXPECT_FALSE(App().windowMode);
    EXPECT_EQ(App().windowModeSetting, 0);
}

// System.ini's Direct3D 0 or 1 forces the back end. From 2 up, Boot.dat is read: DontAsk 1 takes
// the stored DrawingMode, where only 1 means Direct3D (7 gives DirectDraw). Otherwise the fake
// dialog's 1 picks Direct3D.
TEST_F(StartUpTest, TheBackEndComesFromSystemIniOrTheStartUpChoice) {
    struct Case {
        const char* what;
        int direct3D;
        int storedMode, dontAsk;
        bool asks;
        const char* display;
    };
    const Case cases[] = {
        {"Direct3D=1", 1, 0, 0, false, "CreateDisplay D3D"},
        {"Direct3D=0", 0, 1, 0, false, "CreateDisplay DD"},
        {"stored choice, not asked again", 2, 0, 1, false, "CreateDisplay DD"},
        {"only 1 stored means Direct3D", 2, 7, 1, false, "CreateDisplay DD"},
        {"asked: the dialog picks Direct3D", 5, 0, 0, true, "CreateDisplay D3D"},
    };
    for (const Case& c : cases) {
        RecordingLoaders run;
        run.systemIni = [&c](SystemIni& settings) {
            settings.Direct3D = c.direct3D;
            settings.WindowMode = 1;
            settings.English = 1;
            return true;
        };
        run.boot.DrawingMode = c.storedMode;
        run.boot.DontAsk = c.dontAsk;
        ASSERT_TRUE(StartUp("", run)) << c.what;
        EXPECT_EQ(run.Called("AskStartChoices English"), c.asks) << c.what;
        // Boot.dat is loaded only for Direct3D values of 2 and up, e.g. 5 in the last case.
        EXPECT_EQ(run.Called("LoadBootChoices"), c.direct3D >= 2) << c.what;
        EXPECT_TRUE(run.Called(c.display)) << c.what;
    }
    // English=1 in System.ini sets App().english, which is still true after the last case until
    // TearDown clears it.
    EXPECT_TRUE(App().english);
}

// In window mode a Bpp of 16 against a 32-bit desktop fails right after DesktopBitsPerPixel,
// before any window or display call.
TEST_F(StartUpTest, AnInvalidDisplayIsRefusedBeforeAnythingIsCreated) {
    loaders.systemIni = [](SystemIni& settings) {
        settings.Direct3D = 1;
        settings.WindowMode = 1;
        settings.Bpp = 16;
        return true;
    };
    EXPECT_FALSE(StartUp("", loaders));
    EXPECT_EQ(loaders.calls.back(), "DesktopBitsPerPixel");
    EXPECT_TRUE(Contains(ReportLines(), "ウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！"));

    // A 24-bit desktop is a 32-bit one.
    RecordingLoaders deep;
    // Counted as 32 bits, this desktop matches Bpp 32, so start-up goes on.
    deep.desktopBits = 24;
    deep.systemIni = [](SystemIni& settings) {
        settings.Direct3D = 1;
        settings.WindowMode = 1;
        settings.Bpp = 32;
        return true;
    };
    EXPECT_TRUE(StartUp("", deep));
}

// A command-line stage replaces FreeStage when it fits the buffer; otherwise System.ini's stage is
// used.
TEST_F(StartUpTest, TheCommandLineStageWinsWhenItFitsAndAMissingStageEndsTheStart) {
    loaders.systemIni = [](SystemIni& settings) {
        settings.Direct3D = 1;
        settings.FreeStage = "ini.stg4";
        return true;
    };
    ASSERT_TRUE(StartUp("line.stg4", loaders));
    EXPECT_TRUE(loaders.Called("FindStageFile line.stg4"));

    RecordingLoaders tooLong;
    tooLong.systemIni = loaders.systemIni;
    // A name as long as kFreeStageBufferSize does not fit, so it is reported as ignored and
    // ini.stg4 is searched instead.
    ASSERT_TRUE(StartUp(std::string(kFreeStageBufferSize, 'x'), tooLong));
    EXPECT_TRUE(tooLong.Called("FindStageFile ini.stg4"));
    EXPECT_TRUE(Contains(ReportLines(), "FreeStage from the command line ignored"));

    RecordingLoaders missing;
    missing.systemIni = loaders.systemIni;
    // A stage that is not found logs two lines, and StartUp ends at FindStageFile without starting
    // test play.
    missing.failing = {"FindStageFile gone.stg4"};
    EXPECT_FALSE(StartUp("gone.stg4", missing));
    EXPECT_EQ(missing.calls.back(), "FindStageFile gone.stg4");
    EXPECT_TRUE(Contains(ReportLines(), "「gone.stg4」の読み込みに失敗しました！"));
    EXPECT_TRUE(Contains(ReportLines(), "ステージファイル gone.stg4 の読み込みに失敗しました！"));
}

// ColorKeyMode 0 takes the transparent colour from the image. Mode 1 uses the project's RGB
// directly at 32 bits; at 16 bits it takes the image's colour first and then replaces it with that
// RGB.
TEST_F(StartUpTest, PaletteAndTransparentColourFollowTheProjectsColourKey) {
    struct Case {
        const char* what;
        int colorKeyMode;
        int bpp;
        bool paletteLoads;
        std::vector<std::string> after;  // the calls between LoadPalette and the fonts
        bool starts = true;
    };
    const Case cases[] = {
        {"image's colour", 0, 32, true, {"SetTransparentColourFromImage"}},
        {"project colour at 16 bits over the image's", 1, 16, true,
         {"SetTransparentColourFromImage", "ReplaceTransparentRgb 1 2 3"}},
        {"project colour at 32 bits", 1, 32, true, {"SetTransparentColour 1 2 3"}},
        {"no palette image", 0, 32, false, {}, false},
        {"no palette image, project colour", 1, 32, false, {}, false},
    };
    for (const Case& c : cases) {
        // ProjectSettings persists across loop passes, so each case writes its own colour key
        // fields.
        ProjectSettings().ColorKeyMode = c.colorKeyMode;
        ProjectSettings().ColorKeyRed = 1;
        ProjectSettings().ColorKeyGreen = 2;
        ProjectSettings().ColorKeyBlue = 3;
        RecordingLoaders run;
        run.systemIni = [&c](SystemIni& settings) {
            settings.Direct3D = 1;
            settings.Bpp = c.bpp;
            return true;
        };
        // Without a palette, no colour call follows and StartUp fails.
        if (!c.paletteLoads) run.failing = {"LoadPalette"};
        EXPECT_EQ(StartUp("", run), c.starts) << c.what;
        auto palette = std::find(run.calls.begin(), run.calls.end(), "LoadPalette");
        // If the palette failed, the fonts are never called and this is end(); since LoadPalette
        // was the last call, the slice compared is then empty.
        auto fonts = std::find(palette, run.calls.end(), "LoadFixedSurfacesAndFonts");
        ASSERT_NE(palette, run.calls.end()) << c.what;
        EXPECT_EQ(std::vector<std::string>(palette + 1, fonts), c.after) << c.what;
    }
}

// Full-screen DirectDraw at 8 bits: the App window flags end as full screen, ShowFps 2 reaches
// Game, and the palette variant is applied. Midi_DirectMusic=1 still starts plain music, and no
// saved placement is read.
TEST_F(StartUpTest, TheDisplayModeSetsTheFlagsTheRestOfTheRunReads) {
    loaders.systemIni = [](SystemIni& settings) {
        settings.Direct3D = 0;
        settings.WindowMode = 0;
        settings.Bpp = 8;
        settings.ShowFps = 2;
        settings.Midi_DirectMusic = 1;
        settings.DD_VideoStretch = 1;
        return true;
    };
    ASSERT_TRUE(StartUp("", loaders));
    EXPECT_FALSE(App().windowMode);
    EXPECT_EQ(App().windowModeSetting, 0);
    EXPECT_EQ(Game().showFps, 2);
    EXPECT_TRUE(loaders.Called("ApplyPaletteVariant"));
    EXPECT_TRUE(loaders.Called("StartMusic")) << "no MIDI device of its own in full screen";
    // DD_VideoStretch is turned off in TheSystemIni in this mode, though System.ini asked for it.
    EXPECT_EQ(TheSystemIni().DD_VideoStretch, 0);
    EXPECT_FALSE(loaders.Called("LoadWindowPlacement"));
    EXPECT_TRUE(loaders.lastShow.fullScreen);
    EXPECT_TRUE(Contains(ReportLines(), "Bpp : 8"));
}

}  // namespace
}  // namespace qm
