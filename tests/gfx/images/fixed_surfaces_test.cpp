/*
 * Checks the table of fixed surfaces that MakeFixedSurfaceDefinitions builds and the lists of
 * entries each scene loads, then loads entries through LoadFixedSurfaces from images held in
 * memory. The table tests read definitions by index. Drawn sheets are followed by their mirrored
 * entries, system-memory copies repeat the file of the sheet they copy, and blank work surfaces
 * carry kBlankFileName with a size instead of a file. The load tests use FixedSurfaceLoadTest,
 * whose images must be set in SetUp or in the test before Start hands the table's arrays to Init.
 * Failures show as message boxes, report lines or zero widths.
 */
#include "gfx/images/fixed_surfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "gfx/gfx_fixture.h"
#include "gfx/surface_ops.h"
#include "platform/text_encoding.h"

namespace qm::test {
namespace {

// Linear search, so it works on any scene list whether or not it is sorted.
bool Contains(std::span<const int> list, int index) { return std::find(list.begin(), list.end(), index) != list.end(); }

TEST(FixedSurfaceTableTest, SystemMemoryCopiesAndMirroredCopiesMatchTheImageTheyCopy) {
    const FixedSurfaceDefinitions table = MakeFixedSurfaceDefinitions();
    // Each sheet and its copy: (drawn, system-memory copy), and the width
    // of the mirrored cells of the copy that follows each.
    struct Pair {
        int drawn, copy, mirrorCell;
    };
    // Only the shot and character sheets have mirrored neighbours. A mirrorCell of 0 skips that
    // check, 16 matches the shot frames and 32 the character cells.
    std::vector<Pair> pairs = {{fixed::kBlockSheet, fixed::kBlockSheetCopy, 0}, {fixed::kItemSheet, fixed::kItemSheetCopy, 0},
                               {fixed::kMarkSheet, fixed::kMarkSheetCopy, 0}, {fixed::kShotSheet, fixed::kShotSheetCopy, 16}};
    // Character sheets are spaced two apart because each is followed by its mirrored entry: sheet
    // 3, for example, sits at kCharacterSheet1 + 6 and its copy at kCharacterSheetCopy1 + 6.
    for (int sheet = 0; sheet < kCharacterSheets; ++sheet)
        pairs.push_back({fixed::kCharacterSheet1 + 2 * sheet, fixed::kCharacterSheetCopy1 + 2 * sheet, 32});
    for (const Pair& p : pairs) {
        const SurfaceDefinition& drawn = table[p.drawn];
        const SurfaceDefinition& copy = table[p.copy];
        EXPECT_EQ(drawn.fileName, copy.fileName) << p.drawn;
        // The drawn sheet is neither in system memory nor source-only, and its copy is both. The
        // two agree on optional, so a missing file is tolerated for both or fatal for both.
        EXPECT_FALSE(drawn.systemMemory || drawn.sourceOnly) << p.drawn;
        EXPECT_TRUE(copy.systemMemory && copy.sourceOnly) << p.copy;
        EXPECT_EQ(drawn.optional, copy.optional) << p.drawn;
        if (p.mirrorCell == 0) continue;
        // The mirrored copy sits right after each, the same file mirrored.
        for (int index : {p.drawn + 1, p.copy + 1}) {
            EXPECT_EQ(table[index].fileName, drawn.fileName) << index;
            EXPECT_EQ(table[index].mirrorCellWidth, p.mirrorCell) << index;
            EXPECT_EQ(table[index].mirrorCellHeight, 0) << index;
            EXPECT_TRUE(table[index].sourceOnly) << index;
        }
    }
    // kCharacterSheet1 + 2 is the second sheet, so its file is Character2. Copy + 14 is sheet 8 (7
    // × 2), which checks that the numbering holds across the copies too.
    EXPECT_EQ(table[fixed::kCharacterSheet1 + 2].fileName, "bmp\\Character2.bmp");
    EXPECT_EQ(table[fixed::kCharacterSheetCopy1 + 14].fileName, "bmp\\Character8.bmp");
}

TEST(FixedSurfaceTableTest, OnlyExtraSheetsBackgroundsAndTheModeMenuMayBeMissing) {
    const FixedSurfaceDefinitions table = MakeFixedSurfaceDefinitions();
    std::set<int> optional;
    // Collecting every optional flag lets the set comparison catch an entry wrongly made optional
    // as well as one wrongly made required.
    for (int i = 0; i < kFixedSurfaceCount; ++i)
        if (table[i].optional) optional.insert(i);
    std::set<int> expected = {fixed::kGameModeImage, fixed::kWorldBackImage};
    // The ranges are table indices. 6-19 includes Character5 at 12, which the load test removes,
    // and 55-62 are the stage background layers that UseStageBackgrounds fills.
    for (int i = 6; i <= 19; ++i) expected.insert(i);
    for (int i = 24; i <= 37; ++i) expected.insert(i);
    for (int i = 55; i <= 62; ++i) expected.insert(i);
    EXPECT_EQ(optional, expected);
    // Names are held in CP932, so the expected name is converted from UTF-8 before the comparison.
    EXPECT_EQ(table[fixed::kFirstBackgroundLayer + 7].fileName, Utf8ToCp932("背景その8.bmp"));
    // The two pictures drawn whole have no transparent colour.
    for (int i : {fixed::kPaletteImage, fixed::kTitleImage, fixed::kWorldBackImage, fixed::kViewMaskWork}) EXPECT_FALSE(table[i].colourKey) << i;
}

TEST(FixedSurfaceTableTest, WorkSurfacesAreBlankAtTheirSizes) {
    const FixedSurfaceDefinitions table = MakeFixedSurfaceDefinitions();
    struct Blank {
        int index, width, height;
        bool systemMemory;
        DTMEMORYTYPE memoryType;
    };
    // Each work surface is created blank at a fixed size. The two shot-cell surfaces are 256 ×
    // 960: four shots of two 32-dot cells across (4 × 64 = 256) and 30 rows of 32 down (30 × 32 =
    // 960).
    const Blank blanks[] = {
        {fixed::kShotCells, 256, 960, true, DTMEMORYTYPE_VIDEO_RT},   {fixed::kShotCellsMirrored, 256, 960, true, DTMEMORYTYPE_VIDEO_RT},
        {fixed::kViewMask, 640, 480, true, DTMEMORYTYPE_VIDEO_RT},    {fixed::kViewMaskWork, 640, 480, true, DTMEMORYTYPE_VIDEO_RT},
        {fixed::kScreenEffectWork, 640, 480, false, DTMEMORYTYPE_VIDEO_RT},
        {fixed::kScreenEffectSource, 640, 480, true, DTMEMORYTYPE_VIDEO_RT},
        {fixed::kBlurWork, 1024, 1024, false, DTMEMORYTYPE_VIDEO_NORT}, {fixed::kSystemWork, 1024, 1024, true, DTMEMORYTYPE_SYSTEM},
    };
    for (const Blank& b : blanks) {
        const SurfaceDefinition& d = table[b.index];
        EXPECT_EQ(d.fileName, kBlankFileName) << b.index;
        EXPECT_EQ(d.width, b.width) << b.index;
        EXPECT_EQ(d.height, b.height) << b.index;
        EXPECT_EQ(d.systemMemory, b.systemMemory) << b.index;
        EXPECT_EQ(d.memoryType, b.memoryType) << b.index;
    }
    // Counting blanks over the whole table proves the eight listed above are the only ones.
    int blanksInTable = 0;
    for (const SurfaceDefinition& d : table) blanksInTable += d.fileName == kBlankFileName;
    EXPECT_EQ(blanksInTable, 8);
}

TEST(FixedSurfaceTableTest, TheStageLoadsEverythingItDrawsAndNothingOfTheMenus) {
    std::span<const int> stage = fixed_loads::StagePlay();
    EXPECT_EQ(stage.size(), 64u);
    EXPECT_TRUE(std::is_sorted(stage.begin(), stage.end()));
    for (int index = 0; index < kFixedSurfaceCount; ++index) {
        bool menusOnly = index == fixed::kPaletteImage || index == fixed::kDebugImage || index == fixed::kGameModeImage ||
                         index == fixed::kSymbolImage || (index >= fixed::kWorldMapChipImage && index <= fixed::kWorldBackImage);
        // EXPECT_NE on two booleans means exactly one holds, so an entry is in the stage list if
        // and only if it is not menu-only. For example, kDebugImage must be absent and kBlockSheet
        // present.
        EXPECT_NE(Contains(stage, index), menusOnly) << index;
    }
    // kNextStage must be a subset of the stage list, so moving to the next stage needs nothing the
    // stage has not loaded.
    for (int index : fixed_loads::kNextStage) EXPECT_TRUE(Contains(stage, index));
    // Every scene that draws menus has the cursor image and the window.
    for (std::span<const int> list : {std::span<const int>(fixed_loads::kTitle), std::span<const int>(fixed_loads::kWorldMap),
                                      std::span<const int>(fixed_loads::kWorldMapMenu),
                                      std::span<const int>(fixed_loads::kChallengeSelection),
                                      std::span<const int>(fixed_loads::kOptions)})
        EXPECT_TRUE(Contains(list, fixed::kAccessoryImage) && Contains(list, fixed::kWindowImage));
}

TEST(FixedSurfaceTableTest, BackgroundsFollowTheStageAndTheWorldMap) {
    FixedSurfaceDefinitions table = MakeFixedSurfaceDefinitions();
    // The second name is empty and the list is shorter than the eight layers. Entries 55 onward
    // take the names in order, and every layer past the list, up to 62, is cleared to empty.
    UseStageBackgrounds(table, {"bmp\\back\\sky.bmp", "", "bmp\\back\\hills.bmp"});
    EXPECT_EQ(table[55].fileName, "bmp\\back\\sky.bmp");
    EXPECT_EQ(table[56].fileName, "");
    EXPECT_EQ(table[57].fileName, "bmp\\back\\hills.bmp");
    for (int i = 58; i <= 62; ++i) EXPECT_EQ(table[i].fileName, "") << i;
    UseWorldMapBackground(table, "bmp\\map.bmp");
    EXPECT_EQ(table[fixed::kWorldBackImage].fileName, "bmp\\map.bmp");
}

// Loading with the display's table, from images held in memory.
class FixedSurfaceLoadTest : public GfxTest {
protected:
    // Gives every file named in the table a 64 × 32 indexed image whose column x has colour 1 + x.
    // Blank work surfaces are skipped because they are created, not read.
    void SetUp() override {
        GfxTest::SetUp();
        for (const SurfaceDefinition& d : table.definitions)
            if (!d.fileName.empty() && d.fileName != kBlankFileName)
                images[d.fileName] = MakeIndexedImage(64, 32, TestColourTable(), [](int x, int) { return 1 + x; });
    }
    void Start(bool direct3D) {
        // The table's own arrays are passed in, so loaded surfaces land in table.surfaces at their
        // fixed indices.
        Init(direct3D, 32, true, table.surfaces.data(), table.definitions.data(), kFixedSurfaceCount);
    }
    // Texts of the message boxes shown so far, in the order they appeared.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : port.boxes) texts.push_back(box.textUtf8);
        return texts;
    }

    FixedSurfaceTable table;
};

TEST_F(FixedSurfaceLoadTest, AMissingOptionalSheetLoadsNothingAsksNothingAndIsLoggedOnce) {
    images.erase("bmp\\Character5.bmp");
    Start(false);
    ASSERT_TRUE(LoadFixedSurfaces(fixed_loads::StagePlay()));
    EXPECT_TRUE(port.boxes.empty());
    // Character5 is entry 12 and Character6 entry 14, with the mirrored entry between them. Width
    // 0 means nothing was loaded; width 64 is the image from SetUp.
    EXPECT_EQ(table.surfaces[12].width, 0) << "Character5";
    EXPECT_EQ(table.surfaces[14].width, 64) << "Character6 still loads";
    EXPECT_EQ(table.surfaces[fixed::kSystemWork].width, 1024);
    // Four entries read the sheet, and scenes load their lists again and
    // again: the report log names it once.
    ASSERT_TRUE(LoadFixedSurfaces(fixed_loads::StagePlay()));
    // The second load tries every entry that reads the sheet again, yet only one error line may
    // appear.
    auto lines = ReportLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "LoadImage Err bmp\\Character5.bmp"), 1);
}

TEST_F(FixedSurfaceLoadTest, AMissingRequiredImageStopsTheListAndNamesItsFile) {
    images.erase("bmp\\Block.bmp");
    images.erase("bmp\\Symbol.bmp");
    Start(true);
    // kTitle does not contain the block sheet, so it succeeds and shows no box; the box list below
    // holding exactly two texts confirms this.
    EXPECT_TRUE(LoadFixedSurfaces(fixed_loads::kTitle)) << "the title needs no blocks";
    // StagePlay stops at the block sheet and kStartUp at the symbol image. Each shows one box with
    // the file name followed by a fixed failure text.
    EXPECT_FALSE(LoadFixedSurfaces(fixed_loads::StagePlay()));
    EXPECT_FALSE(LoadFixedSurfaces(fixed_loads::kStartUp));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"bmp\\Block.bmp の読み込みに失敗！",
                                                    "bmp\\Symbol.bmp の読み込みに失敗！"}));
    EXPECT_EQ(table.surfaces[fixed::kDebugImage].width, 64) << "the entries before the failing one are loaded";
}

TEST_F(FixedSurfaceLoadTest, TheMirroredCharacterCopyShowsEachCellFacingTheOtherWay) {
    // Two 32 x 32 cells side by side and a third; each pixel names its column.
    images["bmp\\Character1.bmp"] = MakeIndexedImage(96, 32, TestColourTable(), [](int x, int) { return 1 + x; });
    for (bool direct3D : {false, true}) {
        Start(direct3D);
        // The mirrored copy is loaded without kCharacterSheetCopy1 itself, so it does not depend
        // on the plain copy being loaded first.
        ASSERT_TRUE(LoadFixedSurfaces(std::array<int, 3>{fixed::kCharacterSheet1, fixed::kCharacterSheet1 + 1, fixed::kCharacterSheetCopy1 + 1}));
        for (int index : {fixed::kCharacterSheet1 + 1, fixed::kCharacterSheetCopy1 + 1}) {
            DDSURFACEDATA& mirrored = table.surfaces[index];
            for (int x : {64, 70, 95}) {
                int cellStart = x / 32 * 32;
                // Pixel x of a mirrored cell shows column cellStart + 31 - (x - cellStart). For x
                // = 70 the cell starts at 64 with offset 6, so it shows column 89 in colour 1 +
                // 89.
                int from = cellStart + 31 - (x - cellStart);
                EXPECT_EQ(Argb(mirrored, x, 5) & 0xFFFFFF, TestPaletteRgb(1 + from)) << index << " x " << x;
            }
        }
        // The drawn sheet stays unmirrored: x = 64 shows column 64, colour 65.
        EXPECT_EQ(Argb(table.surfaces[fixed::kCharacterSheet1], 64, 5) & 0xFFFFFF, TestPaletteRgb(65));
        // Released before the next back end's Init, so each back end starts from a new display.
        DDRelease();
    }
}

}  // namespace
}  // namespace qm::test
