// The fixed surface table: the 71 surfaces of the game's system images and
// work surfaces, addressed by index everywhere. The table and its
// definitions are made once; start-up hands both to the display, and
// start-up and each scene load the entries they use when they begin.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "gfx/surface.h"

namespace qm {

inline constexpr int kFixedSurfaceCount = 71;

// Entries other code names; the rest are reached by the arithmetic their
// users describe (character sheet k at 4 + 2k, its system-memory copy at
// 22 + 2k, background layer l at 55 + l).
namespace fixed {
enum Surface : int {
    kPaletteImage = 0,
    kDebugImage = 1,
    kBlockSheet = 2,
    kBlockSheetCopy = 3,
    kCharacterSheet1 = 4,
    kCharacterSheetCopy1 = 22,
    kShotSheet = 20,
    kShotSheetMirrored = 21,
    kShotSheetCopy = 38,
    kShotSheetCopyMirrored = 39,
    kItemSheet = 40,
    kItemSheetCopy = 41,
    kMiniItemSheet = 42,
    kMarkSheet = 43,
    kMarkSheetCopy = 44,
    kWindowImage = 45,
    kStatusWindowImage = 46,
    kTitleImage = 47,
    kGameModeImage = 48,
    kAccessoryImage = 49,
    kSymbolImage = 50,
    kWordImage = 51,
    kWorldMapChipImage = 52,
    kWorldEventImage = 53,
    kWorldBackImage = 54,
    kFirstBackgroundLayer = 55,
    kShotCells = 63,
    kShotCellsMirrored = 64,
    kViewMask = 65,
    kViewMaskWork = 66,
    kScreenEffectWork = 67,
    kScreenEffectSource = 68,
    kBlurWork = 69,
    kSystemWork = 70,
};
}  // namespace fixed

inline constexpr int kCharacterSheets = 8;
inline constexpr int kBackgroundLayers = 8;

using FixedSurfaceDefinitions = std::array<SurfaceDefinition, kFixedSurfaceCount>;

// How each entry of the table is made, as the game defines it.
FixedSurfaceDefinitions MakeFixedSurfaceDefinitions();

// The one table of the program, with its definitions. The surfaces stay
// where they are for the whole run (the display keeps pointers to them).
struct FixedSurfaceTable {
    std::array<DDSURFACEDATA, kFixedSurfaceCount> surfaces;
    FixedSurfaceDefinitions definitions = MakeFixedSurfaceDefinitions();
};
FixedSurfaceTable& FixedSurfaces();

// The entry lists each part of the game loads, in their order.
namespace fixed_loads {
inline constexpr std::array kStartUp{1, 50};
inline constexpr std::array kTitle{47, 48, 49, 45};
inline constexpr std::array kChallengeSelection{49, 45};
inline constexpr std::array kWorldMap{54, 52, 53, 49, 45, 67};
inline constexpr std::array kWorldMapMenu{45, 49};
inline constexpr std::array kOptions{49, 45};
// Entered from another scene: every sheet of the stage, the system images
// it draws and its work surfaces.
std::span<const int> StagePlay();
// The next stage after a stage: only its backgrounds change.
inline constexpr std::array kNextStage{55, 56, 57, 58, 59, 60, 61, 62};
}  // namespace fixed_loads

// Entry `index` of the display's table; nothing before the display has a
// table, or outside it.
DDSURFACEDATA* FixedSurfaceAt(int index);

// Releases and reloads the listed entries of the display's table, in the
// order listed. False when an entry that is not optional fails (already
// shown in a box naming its file); the entries before it stay loaded.
bool LoadFixedSurfaces(std::span<const int> indexList);

// The world map's background picture becomes the file of entry 54.
void UseWorldMapBackground(FixedSurfaceDefinitions& definitions, const std::string& fileName);
// The images of the stage's background layers 1-8 become the files of
// entries 55-62; layers beyond the list, or without an image, get the empty
// name (an optional entry that loads nothing).
void UseStageBackgrounds(FixedSurfaceDefinitions& definitions, const std::vector<std::string>& layerImages);

}  // namespace qm
