/*
 * Builds how each of the 71 fixed surfaces is made, keeps the one program-wide table of surfaces
 * and definitions, and loads listed entries through the display's surface table.
 * MakeFixedSurfaceDefinitions runs when FixedSurfaces first creates the table.
 * UseWorldMapBackground and UseStageBackgrounds change file names in a definitions array before a
 * load. LoadFixedSurfaces reloads entries by index through DDLoadSurfaces, and it can only succeed
 * once the display holds its table.
 */
#include "gfx/images/fixed_surfaces.h"

#include "gfx/display.h"
#include "gfx/surface_ops.h"
#include "platform/text_encoding.h"

namespace qm {

namespace {

// Character, shot and item sheets are read in 32 x 32 cells, shots in
// 16 x 16: their mirrored copies mirror cells of those widths.
constexpr int kCharacterCell = 32;
constexpr int kShotCell = 16;

// A surface read from `fileName`; `colourKey` gives it a transparent colour and `systemMemory`
// places it in system memory.
SurfaceDefinition FromFile(std::string fileName, bool colourKey, bool systemMemory) {
    SurfaceDefinition definition;
    definition.fileName = std::move(fileName);
    definition.colourKey = colourKey;
    definition.systemMemory = systemMemory;
    return definition;
}

// Every unmirrored copy passes the default 0; mirrored entries pass the width of the cells they
// mirror.
SurfaceDefinition SourceOnly(SurfaceDefinition definition, int mirrorCellWidth = 0) {
    definition.sourceOnly = true;
    definition.mirrorCellWidth = mirrorCellWidth;
    return definition;
}

SurfaceDefinition Optional(SurfaceDefinition definition) {
    definition.optional = true;
    return definition;
}

// A file-less work surface of a given size, named with kBlankFileName instead of a game file.
SurfaceDefinition Blank(int width, int height, bool colourKey, bool systemMemory) {
    SurfaceDefinition definition = FromFile(kBlankFileName, colourKey, systemMemory);
    definition.width = width;
    definition.height = height;
    return definition;
}

// `sheet` counts from 0, so sheet 0 is "bmp\Character1.bmp".
std::string CharacterSheet(int sheet) { return "bmp\\Character" + std::to_string(sheet + 1) + ".bmp"; }

// A character sheet and its cell-wise mirrored copy at `first` and
// `first` + 1; sheets after the first are optional.
void DefineCharacterSheet(FixedSurfaceDefinitions& table, int first, int sheet, bool systemMemory) {
    SurfaceDefinition plain = FromFile(CharacterSheet(sheet), true, systemMemory);
    // Only the system-memory copy of a sheet is source-only; the video-memory sheet stays an
    // ordinary surface.
    if (systemMemory) plain = SourceOnly(plain);
    // The mirrored entry reads the same file and is always source-only, mirrored in 32-pixel
    // cells.
    SurfaceDefinition mirrored = SourceOnly(FromFile(CharacterSheet(sheet), true, systemMemory), kCharacterCell);
    if (sheet > 0) {
        plain = Optional(plain);
        mirrored = Optional(mirrored);
    }
    table[static_cast<size_t>(first)] = plain;
    table[static_cast<size_t>(first + 1)] = mirrored;
}

}  // namespace

FixedSurfaceDefinitions MakeFixedSurfaceDefinitions() {
    FixedSurfaceDefinitions table;
    auto at = [&table](int index) -> SurfaceDefinition& { return table[static_cast<size_t>(index)]; };
    at(fixed::kPaletteImage) = FromFile("bmp\\plt\\Palette.bmp", false, true);
    at(fixed::kDebugImage) = FromFile("bmp\\Debug.bmp", true, false);
    at(fixed::kBlockSheet) = FromFile("bmp\\Block.bmp", true, false);
    at(fixed::kBlockSheetCopy) = SourceOnly(FromFile("bmp\\Block.bmp", true, true));
    // Sheet 0 fills entries 4, 5 and 22, 23, and sheet 7 fills 18, 19 and 36, 37, which leaves 20,
    // 21 and 38, 39 for the shot sheets below.
    for (int sheet = 0; sheet < kCharacterSheets; ++sheet) {
        DefineCharacterSheet(table, fixed::kCharacterSheet1 + 2 * sheet, sheet, false);
        DefineCharacterSheet(table, fixed::kCharacterSheetCopy1 + 2 * sheet, sheet, true);
    }
    at(fixed::kShotSheet) = FromFile("bmp\\Shot.bmp", true, false);
    // Same file as entry 20, mirrored in 16-pixel shot cells.
    at(fixed::kShotSheetMirrored) = SourceOnly(FromFile("bmp\\Shot.bmp", true, false), kShotCell);
    at(fixed::kShotSheetCopy) = SourceOnly(FromFile("bmp\\Shot.bmp", true, true));
    at(fixed::kShotSheetCopyMirrored) = SourceOnly(FromFile("bmp\\Shot.bmp", true, true), kShotCell);
    at(fixed::kItemSheet) = FromFile("bmp\\Item.bmp", true, false);
    at(fixed::kItemSheetCopy) = SourceOnly(FromFile("bmp\\Item.bmp", true, true));
    at(fixed::kMiniItemSheet) = FromFile("bmp\\Item_Mini.bmp", true, false);
    at(fixed::kMarkSheet) = FromFile("bmp\\Mark.bmp", true, false);
    at(fixed::kMarkSheetCopy) = SourceOnly(FromFile("bmp\\Mark.bmp", true, true));
    at(fixed::kWindowImage) = FromFile("bmp\\Window.bmp", true, false);
    at(fixed::kStatusWindowImage) = FromFile("bmp\\StatusWindow.bmp", true, false);
    at(fixed::kTitleImage) = FromFile("bmp\\Title.bmp", false, false);
    at(fixed::kGameModeImage) = Optional(FromFile("bmp\\GameMode.bmp", true, false));
    at(fixed::kAccessoryImage) = FromFile("bmp\\Accessory.bmp", true, false);
    at(fixed::kSymbolImage) = FromFile("bmp\\Symbol.bmp", true, false);
    at(fixed::kWordImage) = FromFile("bmp\\Word.bmp", true, false);
    at(fixed::kWorldMapChipImage) = FromFile("bmp\\WorldMapChip.bmp", true, false);
    at(fixed::kWorldEventImage) = FromFile("bmp\\WorldEvent.bmp", true, true);
    at(fixed::kWorldBackImage) = Optional(FromFile("bmp\\WorldBack.bmp", false, true));
    // Layer 0 becomes entry 55 with the name ending in "1.bmp". The name is built in UTF-8 and
    // converted to CP932 like the other game paths. Every layer is optional.
    for (int layer = 0; layer < kBackgroundLayers; ++layer)
        at(fixed::kFirstBackgroundLayer + layer) =
            Optional(FromFile(Utf8ToCp932("背景その" + std::to_string(layer + 1) + ".bmp"), true, false));
    // Shots re-laid into 32 x 32 cells: 4 columns of two frames, 30 rows.
    at(fixed::kShotCells) = Blank(256, 960, true, true);
    // Same size as entry 63: eight 32-pixel cells across (4 columns x 2 frames) and 30 rows of 32
    // down.
    at(fixed::kShotCellsMirrored) = Blank(256, 960, true, true);
    // 640 x 480 surfaces, one per screen.
    at(fixed::kViewMask) = Blank(640, 480, true, true);
    at(fixed::kViewMaskWork) = Blank(640, 480, false, true);
    at(fixed::kScreenEffectWork) = Blank(640, 480, true, false);
    at(fixed::kScreenEffectSource) = SourceOnly(Blank(640, 480, true, true));
    at(fixed::kBlurWork) = Blank(1024, 1024, true, false);
    // None of the helpers takes a memory type, so it is set on the entry after Blank.
    at(fixed::kBlurWork).memoryType = DTMEMORYTYPE_VIDEO_NORT;
    at(fixed::kSystemWork) = Blank(1024, 1024, true, true);
    at(fixed::kSystemWork).memoryType = DTMEMORYTYPE_SYSTEM;
    return table;
}

// The table is created on the first call, and MakeFixedSurfaceDefinitions runs through its member
// initialiser at that moment.
FixedSurfaceTable& FixedSurfaces() {
    // Never destroyed, like the display that points into it.
    static FixedSurfaceTable* table = new FixedSurfaceTable;
    return *table;
}

namespace fixed_loads {
// Built once: entries 2-47, then 49 and 51, then 55-70, which makes 64 entries. It leaves out 0,
// 1, 48, 50 and the world-map entries 52-54.
std::span<const int> StagePlay() {
    static const std::vector<int> list = [] {
        std::vector<int> entries;
        for (int index = fixed::kBlockSheet; index <= fixed::kTitleImage; ++index) entries.push_back(index);
        entries.push_back(fixed::kAccessoryImage);
        entries.push_back(fixed::kWordImage);
        for (int index = fixed::kFirstBackgroundLayer; index < kFixedSurfaceCount; ++index) entries.push_back(index);
        return entries;
    }();
    return list;
}
}  // namespace fixed_loads

DDSURFACEDATA* FixedSurfaceAt(int index) {
    Display& display = TheDisplay();
    // The bound is the display's surfaceCount, not kFixedSurfaceCount, so the table the display
    // was handed decides the range.
    if (!display.surfaceTable || index < 0 || index >= display.surfaceCount) return nullptr;
    return &display.surfaceTable[index];
}

bool LoadFixedSurfaces(std::span<const int> indexList) {
    Display& display = TheDisplay();
    if (!display.surfaceTable) return false;
    // The span's data and size go straight through; an empty list passes a count of 0.
    return DDLoadSurfaces(display.surfaceTable, indexList.data(), static_cast<int>(indexList.size()));
}

void UseWorldMapBackground(FixedSurfaceDefinitions& definitions, const std::string& fileName) {
    // Only the definition's file name changes; nothing is reloaded here.
    definitions[fixed::kWorldBackImage].fileName = fileName;
}

void UseStageBackgrounds(FixedSurfaceDefinitions& definitions, const std::vector<std::string>& layerImages) {
    // With a list of 3 images, entries 55-57 get those names and 58-62 get the empty name.
    for (size_t layer = 0; layer < kBackgroundLayers; ++layer)
        definitions[fixed::kFirstBackgroundLayer + layer].fileName = layer < layerImages.size() ? layerImages[layer] : "";
}

}  // namespace qm
