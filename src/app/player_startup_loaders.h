// The start-up loaders of the player itself: the real data folders, record
// files, display and window.
#pragma once

#include "app/startup_loaders.h"

namespace qm {

class Window;

class PlayerStartUpLoaders final : public StartUpLoaders {
public:
    PlayerStartUpLoaders(Port& port, Window& window) : port_(port), window_(window) {}

    void BeginRun() override;
    bool PrepareDataFolder() override;
    void CreateFolders() override;
    bool LoadDatabases() override;
    bool LoadProjectSettings() override;
    bool ReadSystemIni(SystemIni& settings) override;
    cBootChoices LoadBootChoices() override;
    bool AskStartChoices(cBootChoices& choices, bool english) override;

    int DesktopBitsPerPixel() override;
    void SetTitle(const std::string& cp932) override;
    void GiveSizingBorder() override;
    bool CreateDisplay(bool direct3D, const DisplayMode& mode) override;
    void ReleaseDisplay() override;
    void SetTextureFailureMessage(const std::string& cp932) override;
    Rect WorkArea() override;
    std::optional<cWindowPlacement> LoadWindowPlacement() override;
    void ShowWindow(const WindowShow& show) override;

    bool LoadPalette() override;
    bool SetTransparentColourFromImage() override;
    void SetTransparentColour(uint8_t red, uint8_t green, uint8_t blue) override;
    void ReplaceTransparentRgb(uint8_t red, uint8_t green, uint8_t blue) override;

    bool LoadFixedSurfacesAndFonts(const SystemIni& settings) override;
    void LoadKeyConfig() override;
    void LoadOptions() override;
    bool ApplyPaletteVariant() override;
    bool StartMusic(bool directMusic) override;
    bool LoadSoundEffects() override;
    bool LoadWorldMap() override;
    bool LoadCommonPalette() override;
    std::optional<std::string> FindStageFile(const std::string& cp932Name) override;
    bool StartTestPlay(const std::string& stageFile) override;
    // After start-up: the game starts in the stage scene playing the replay
    // named on the command line (a test play, like a named stage); false,
    // reported, when it cannot be loaded.
    bool StartReplayPlay(const std::string& replayFile);

private:
    Port& port_;
    Window& window_;
};

}  // namespace qm
