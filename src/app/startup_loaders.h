// What start-up asks of the rest of the program: one operation for each
// file it reads and each thing it does to the display or the window, called
// in the order of the start-up steps. The player's own set
// (PlayerStartUpLoaders) reaches the real data, display and window; the
// loaders marked "still to come" skip with a line in the debug log until
// their work is built.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/boot_file.h"
#include "app/display_decision.h"
#include "app/system_ini.h"
#include "app/window_file.h"
#include "app/window_show.h"
#include "platform/port.h"

namespace qm {

class StartUpLoaders {
public:
    virtual ~StartUpLoaders() = default;

    // Process-wide rules of the run: texts lose carriage returns when read,
    // the random generator's seed, the name tables of flows and commands.
    virtual void BeginRun() = 0;
    // "data" from "default" when it is missing; reports its own failure.
    virtual bool PrepareDataFolder() = 0;
    virtual void CreateFolders() = 0;
    virtual bool LoadDatabases() = 0;
    // Into ProjectSettings().
    virtual bool LoadProjectSettings() = 0;
    virtual bool ReadSystemIni(SystemIni& settings) = 0;
    virtual cBootChoices LoadBootChoices() = 0;
    // The start-up dialog; false when the user cancels.
    virtual bool AskStartChoices(cBootChoices& choices, bool english) = 0;

    virtual int DesktopBitsPerPixel() = 0;
    virtual void SetTitle(const std::string& cp932) = 0;
    virtual void GiveSizingBorder() = 0;
    virtual bool CreateDisplay(bool direct3D, const DisplayMode& mode) = 0;
    virtual void ReleaseDisplay() = 0;
    // Shown if the Direct3D display later fails to create a texture.
    virtual void SetTextureFailureMessage(const std::string& cp932) = 0;
    virtual Rect WorkArea() = 0;
    virtual std::optional<cWindowPlacement> LoadWindowPlacement() = 0;
    virtual void ShowWindow(const WindowShow& show) = 0;

    // The palette image; its copy becomes the fades' target.
    virtual bool LoadPalette() = 0;
    // The top-left pixel of the palette image becomes the transparent colour.
    virtual bool SetTransparentColourFromImage() = 0;
    virtual void SetTransparentColour(uint8_t red, uint8_t green, uint8_t blue) = 0;
    // Only the stored bytes change, not the packed forms made from the image.
    virtual void ReplaceTransparentRgb(uint8_t red, uint8_t green, uint8_t blue) = 0;

    // Fixed surfaces 1 and 50 and the three fonts, with the glyph cache
    // setting of the back end in use.
    virtual bool LoadFixedSurfacesAndFonts(const SystemIni& settings) = 0;
    virtual void LoadKeyConfig() = 0;
    virtual void LoadOptions() = 0;           // still to come
    virtual bool ApplyPaletteVariant() = 0;   // DirectDraw at 8 bits
    // The music player, when the options' music switch is on.
    virtual bool StartMusic(bool directMusic) = 0;
    // The effect table, the sound device and every effect; a machine
    // without a device plays silently (true).
    virtual bool LoadSoundEffects() = 0;
    // These two report their own failure, by the file's name.
    virtual bool LoadWorldMap() = 0;
    virtual bool LoadCommonPalette() = 0;
    // The newest revision of the stage file named, as a game path.
    virtual std::optional<std::string> FindStageFile(const std::string& cp932Name) = 0;
    // Loads the stage and sets the game up to start in it (test play);
    // false, reported, when it cannot be loaded. Playing it is still to
    // come: the game starts at the title.
    virtual bool StartTestPlay(const std::string& stageFile) = 0;
};

}  // namespace qm
