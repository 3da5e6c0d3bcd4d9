/*
 * Tests the world map record: its exact byte layout, how each file version reads variants and
 * chips, and the checks that reject a grid whose sizes disagree. It also covers the padded row
 * layout behind CellIndex and SetSize, and what Clear keeps. Expected bytes are built from Le32
 * words and StoredText strings, so any change in field order or counts shows up as a byte
 * mismatch. Reads go through ReadAt, or through a RecordReader directly when the damage state must
 * be checked.
 */
#include "stage_model/world_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/record_bytes.h"
#include "platform/text_encoding.h"
#include "report/report_log_fixture.h"

namespace qm {
namespace {

using namespace test;

// Each value becomes one Le32 word, appended in the order given.
Bytes Words(std::initializer_list<int64_t> values) {
    Bytes all;
    for (int64_t value : values) {
        Bytes word = Le32(value);
        all.insert(all.end(), word.begin(), word.end());
    }
    return all;
}

// Numbers the fourteen int fields 101 to 114 in file order, so a value read back shows which
// stored field it came from.
cEdWorldVariant DistinctVariant() {
    cEdWorldVariant variant;
    int32_t next = 101;
    for (int32_t* field : {&variant.Kind, &variant.IconRow, &variant.ClearFlag, &variant.Passable, &variant.Reenterable,
                           &variant.ClearAction, &variant.RequiredFlag, &variant.TestVariable, &variant.TestValue,
                           &variant.TestComparison, &variant.MinTotalScore, &variant.SetVariableOnEntry,
                           &variant.EntryVariable, &variant.EntryValue})
        *field = next++;
    variant.StageTitle = "title";
    variant.StageFile = "data\\stg4\\s01.stg4";
    return variant;
}

TEST(WorldMapLayout, AMapIsWrittenAsItsGenericPartThenChipsCellsPointsAndPalettePoints) {
    cEdWorldMap map;
    // Width 3 needs a pitch of 4 with shift 2, so one row holds four cells.
    ASSERT_TRUE(map.SetSize(3, 1));
    map.StartX = 1;
    map.StartY = 0;
    map.BackColour = 7;
    map.ShowBackPicture = 1;
    map.MapName = "m";
    map.BackPictureFile = "bmp\\back.bmp";
    map.Chips.resize(1);
    map.Chips[0].EditorValue = 31;
    map.Chips[0].Blocked = 32;
    map.Chips[0].PictureNumber = 33;
    map.Chips[0].ChipName = "c";
    map.Chips[0].EditorText = "e";
    map.Cells = {0, 0, 0, 5};  // the last column is padding
    map.Points.resize(1);
    map.Points[0].X = 2;
    map.Points[0].Y = 0;
    map.Points[0].PointName = "p";
    map.Points[0].Variants = {DistinctVariant()};
    map.PalettePoints[0].Variants.clear();

    // A variant is a count of 14 fixed words, the fields 101 to 114, then a count of two texts and
    // the texts.
    const Bytes variant = Cat({Words({14, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114}),
                               Le32(2), StoredText("title"), StoredText("data\\stg4\\s01.stg4")});
    // Each record opens with its count of fixed i32 fields and follows them with a count of texts.
    // The map's 8 fields are width 3, height 1, pitch 4, shift 2, start 1 and 0, colour 7 and the
    // picture flag.
    const Bytes expected = Cat({
        Words({8, 3, 1, 4, 2, 1, 0, 7, 1}), Le32(2), StoredText("m"), StoredText("bmp\\back.bmp"),
        Le32(1), Words({3, 31, 32, 33}), Le32(2), StoredText("c"), StoredText("e"),  // chips
        Words({4, 0, 0, 0, 5}),                                                        // cells
        Le32(1), Words({2, 2, 0}), Le32(1), StoredText("p"), Le32(1), variant,      // points
        Le32(1), Words({2, 0, 0}), Le32(1), StoredText(Utf8ToCp932("デフォルト")), Le32(0),  // palette
    });
    EXPECT_EQ(WriteAt(map, CurrentVersion), expected);
    // Reading the expected bytes and writing them again must reproduce them exactly.
    EXPECT_EQ(WriteAt(ReadAt<cEdWorldMap>(expected, CurrentVersion), CurrentVersion), expected);
}

TEST(WorldMapLayout, AVariantOfEachFileAgeHoldsItsFieldsAndLeavesNewerOnesAtNewVariantValues) {
    const cEdWorldVariant written = DistinctVariant();
    struct Case {
        uint32_t version;
        int64_t fixedFields;
        int32_t minTotalScore, setVariableOnEntry, entryVariable, entryValue;
    };
    const Case cases[] = {
        {100, 10, 0, 0, 1, 0},
        {208, 10, 0, 0, 1, 0},
        {209, 11, 111, 0, 1, 0},
        {757, 11, 111, 0, 1, 0},
        {758, 14, 111, 112, 113, 114},
        {CurrentVersion, 14, 111, 112, 113, 114},
    };
    for (const Case& c : cases) {
        // Before 209 a variant stores 10 fields, from 209 to 757 it adds MinTotalScore, and from
        // 758 all 14. Fields a version lacks keep a new variant's values of 0, 0, 1, 0.
        const Bytes bytes = WriteAt(written, c.version);
        ASSERT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), Le32(c.fixedFields)) << c.version;
        const auto read = ReadAt<cEdWorldVariant>(bytes, c.version);
        EXPECT_EQ(read.TestComparison, 110) << c.version;
        EXPECT_EQ(read.MinTotalScore, c.minTotalScore) << c.version;
        EXPECT_EQ(read.SetVariableOnEntry, c.setVariableOnEntry) << c.version;
        EXPECT_EQ(read.EntryVariable, c.entryVariable) << c.version;
        EXPECT_EQ(read.EntryValue, c.entryValue) << c.version;
        EXPECT_EQ(read.StageFile, written.StageFile) << c.version;
    }
}

TEST(WorldMapRead, ListsAreEmptiedBeforeTheyAreFilledButTheGridKeepsItsCellsForACountOfZero) {
    cEdWorldMap stored;
    stored.Chips.resize(3);
    stored.Points.resize(1);
    stored.Points[0].Variants.clear();
    stored.PalettePoints.clear();
    stored.Cells.clear();
    // A count of 0 for the cells leaves the fresh map's grid in place, while every list is emptied
    // before it is filled.
    const cEdWorldMap read = ReadAt<cEdWorldMap>(WriteAt(stored, CurrentVersion), CurrentVersion);
    EXPECT_EQ(read.Chips.size(), 3u);
    ASSERT_EQ(read.Points.size(), 1u);
    EXPECT_TRUE(read.Points[0].Variants.empty());
    EXPECT_TRUE(read.PalettePoints.empty());
    // The cells of the new map the file was read into, 15 rows of 32.
    EXPECT_EQ(read.Cells, std::vector<int32_t>(15 * 32, 0));
}

TEST(WorldMapRead, FilesBefore812GetTheTenFixedChips) {
    const std::string blocked = Utf8ToCp932("移動不可");
    const std::string walkable = Utf8ToCp932("移動可");
    // Whether none, fewer or more than ten chips are stored, a file before 812 yields exactly ten.
    // The first five are blocked, pictures run 0 to 9, and only EditorValue survives from the
    // stored chips at matching indices.
    for (size_t storedChips : {0u, 3u, 12u}) {
        cEdWorldMap stored;
        stored.Chips.resize(storedChips);
        for (cEdWorldChip& chip : stored.Chips) {
            chip.EditorValue = 9;
            chip.PictureNumber = 77;
            chip.Blocked = 2;
            chip.EditorText = "old";
        }
        const cEdWorldMap read = ReadAt<cEdWorldMap>(WriteAt(stored, 800), 800);
        ASSERT_EQ(read.Chips.size(), 10u) << storedChips;
        for (size_t i = 0; i < 10; ++i) {
            const cEdWorldChip& chip = read.Chips[i];
            EXPECT_EQ(chip.PictureNumber, static_cast<int32_t>(i));
            EXPECT_EQ(chip.Blocked, i < 5 ? 1 : 0);
            EXPECT_EQ(chip.ChipName, i < 5 ? blocked : walkable);
            EXPECT_EQ(chip.EditorText, "");
            // The value the editing tool keeps is not part of the upgrade.
            EXPECT_EQ(chip.EditorValue, i < storedChips ? 9 : 0);
        }
    }
    cEdWorldMap own;
    own.Chips.resize(3);
    own.Chips[2].PictureNumber = 77;
    // At 812 the file's own chips are kept as stored.
    const cEdWorldMap read = ReadAt<cEdWorldMap>(WriteAt(own, 812), 812);
    ASSERT_EQ(read.Chips.size(), 3u);
    EXPECT_EQ(read.Chips[2].PictureNumber, 77);
}

TEST(WorldMapRead, NormalisingRepairsCellsStartAndPointsBeyondTheMap) {
    cEdWorldMap stored;
    stored.Chips.resize(10);
    // With ten chips, cell values 0 to 9 are valid, so 9 stays while 10, 12 and -1 are reset to 0.
    stored.Cells[stored.CellIndex(0, 0)] = 9;
    stored.Cells[stored.CellIndex(1, 0)] = 10;
    stored.Cells[stored.CellIndex(2, 0)] = 12;
    stored.Cells[stored.CellIndex(19, 14)] = -1;
    stored.Cells[25] = 99;  // beyond the width: unused and left alone
    stored.StartX = 25;
    stored.StartY = 15;
    const int32_t points[][2] = {{20, 3}, {-1, 3}, {19, 14}, {0, 15}, {5, -7}};
    stored.Points.clear();
    for (const auto& [x, y] : points) {
        stored.Points.emplace_back();
        stored.Points.back().X = x;
        stored.Points.back().Y = y;
    }

    // The start is clamped to the last cell, (19, 14). Only points beyond the right or bottom edge
    // are dropped, so (20, 3) and (0, 15) go while negative coordinates stay.
    const cEdWorldMap read = ReadAt<cEdWorldMap>(WriteAt(stored, CurrentVersion), CurrentVersion);
    EXPECT_EQ(read.Cells[read.CellIndex(0, 0)], 9);
    EXPECT_EQ(read.Cells[read.CellIndex(1, 0)], 0);
    EXPECT_EQ(read.Cells[read.CellIndex(2, 0)], 0);
    EXPECT_EQ(read.Cells[read.CellIndex(19, 14)], 0);
    EXPECT_EQ(read.Cells[25], 99);
    EXPECT_EQ(read.StartX, 19);
    EXPECT_EQ(read.StartY, 14);
    std::vector<std::pair<int32_t, int32_t>> kept;
    for (const cEdWorldPoint& point : read.Points) kept.emplace_back(point.X, point.Y);
    EXPECT_EQ(kept, (std::vector<std::pair<int32_t, int32_t>>{{-1, 3}, {19, 14}, {5, -7}}));
}

TEST(WorldMapRead, SizesThatDisagreeWithTheGridFailTheRead) {
    struct Case {
        const char* what;
        int32_t width, height, rowPitch, rowShift;
        size_t cells, chips;
        bool loads;
    };
    const Case cases[] = {
        {"agreeing", 20, 15, 32, 5, 15 * 32, 10, true},
        {"one column, one row", 1, 1, 1, 0, 1, 1, true},
        {"pitch too small for the width", 33, 15, 32, 5, 15 * 32, 10, false},
        {"pitch larger than needed", 20, 15, 64, 6, 15 * 64, 10, false},
        {"shift not the pitch's", 20, 15, 32, 4, 15 * 32, 10, false},
        {"cells short of the grid", 20, 15, 32, 5, 15 * 32 - 1, 10, false},
        {"cells beyond the grid", 20, 15, 32, 5, 16 * 32, 10, false},
        {"zero width", 0, 15, 1, 0, 15, 10, false},
        {"negative height", 20, -1, 32, 5, 15 * 32, 10, false},
        {"width whose pitch overflows", 0x7FFFFFFF, 1, 0, 31, 1, 10, false},
        {"no chips for the cells", 20, 15, 32, 5, 15 * 32, 0, false},
    };
    for (const Case& c : cases) {
        cEdWorldMap stored;
        stored.Width = c.width;
        stored.Height = c.height;
        stored.RowPitch = c.rowPitch;
        stored.RowShift = c.rowShift;
        stored.Cells.assign(c.cells, 1);
        stored.Chips.resize(c.chips);
        const Bytes bytes = WriteAt(stored, CurrentVersion);
        // The reader is used directly so that Damaged and DamageReason can be checked after the
        // read.
        RecordReader in(bytes, "map", CurrentVersion, 0);
        cEdWorldMap read;
        read.Read(in);
        EXPECT_EQ(in.Damaged(), !c.loads) << c.what << ": " << in.DamageReason();
    }
}

TEST(WorldMapGrid, RowsArePaddedToThePowerOfTwoThatHoldsTheWidth) {
    struct Case {
        int32_t width;
        int32_t pitch, shift;
    };
    // The pitch is the smallest power of two at least the width: 20 gives 32 with shift 5, and 33
    // gives 64 with shift 6.
    const Case cases[] = {{1, 1, 0}, {2, 2, 1}, {3, 4, 2}, {20, 32, 5}, {32, 32, 5}, {33, 64, 6}, {1000, 1024, 10}};
    for (const Case& c : cases) {
        cEdWorldMap map;
        ASSERT_TRUE(map.SetSize(c.width, 3)) << c.width;
        EXPECT_EQ(map.RowPitch, c.pitch) << c.width;
        EXPECT_EQ(map.RowShift, c.shift) << c.width;
        EXPECT_EQ(map.Cells.size(), static_cast<size_t>(3 * c.pitch)) << c.width;
    }
}

TEST(WorldMapGrid, CellIndexClampsOntoTheMap) {
    struct Case {
        int32_t x, y;
        size_t index;
    };
    // The index is clamp(x, 0, 19) + (clamp(y, 0, 14) << 5), so (25, 20) gives 19 + 448 = 467 and
    // (-3, 2) gives 64.
    const Case cases[] = {
        {-3, -1, 0},           {25, 20, 19 + (14 << 5)}, {3, 4, 3 + (4 << 5)}, {19, 14, 19 + (14 << 5)},
        {7, -5, 7},            {25, -1, 19},             {-3, 2, 2 << 5},      {0, 15, 14 << 5},
    };
    const cEdWorldMap map;  // 20 x 15
    for (const Case& c : cases) EXPECT_EQ(map.CellIndex(c.x, c.y), c.index) << c.x << ", " << c.y;
}

using WorldMapResize = test::ReportLogTest;

TEST_F(WorldMapResize, CellsInsideBothSizesKeepTheirPlace) {
    SetDebugLogEnabled(true);
    cEdWorldMap map;
    for (int32_t y = 0; y < map.Height; ++y)
        for (int32_t x = 0; x < map.Width; ++x) map.Cells[map.CellIndex(x, y)] = 100 * y + x;

    // Cells hold 100 * y + x, so 919 at (19, 9) shows the old cell kept its place across the new
    // pitch of 64, while the new column 20 is 0.
    ASSERT_TRUE(map.SetSize(40, 10));
    EXPECT_EQ(map.RowPitch, 64);
    EXPECT_EQ(map.Cells.size(), 10u * 64);
    EXPECT_EQ(map.Cells[map.CellIndex(19, 9)], 919);
    EXPECT_EQ(map.Cells[map.CellIndex(20, 9)], 0);
    ASSERT_TRUE(map.SetSize(5, 20));
    EXPECT_EQ(map.Cells[map.CellIndex(4, 9)], 904);
    EXPECT_EQ(map.Cells[map.CellIndex(4, 10)], 0);
    // Each resize logs the width, pitch and shift it had before changing them.
    EXPECT_EQ(DebugLines(), (std::vector<std::string>{"nBeforeWidth = 20,nBeforePitch = 32,nBeforePitch_Shift = 5",
                                                      "nBeforeWidth = 40,nBeforePitch = 64,nBeforePitch_Shift = 6"}));
}

TEST_F(WorldMapResize, ASizeOfZeroIsRefusedAndChangesNothing) {
    SetDebugLogEnabled(true);
    cEdWorldMap map;
    map.Cells[3] = 4;
    const std::vector<int32_t> cells = map.Cells;
    // Zero, negative and overflowing sizes are all refused, but only two of the four log the
    // zero-size message.
    for (auto [width, height] : {std::pair{0, 15}, std::pair{20, 0}, std::pair{-1, 15}, std::pair{0x7FFFFFFF, 2}}) {
        EXPECT_FALSE(map.SetSize(width, height)) << width << " x " << height;
        EXPECT_EQ(map.Width, 20);
        EXPECT_EQ(map.Height, 15);
        EXPECT_EQ(map.RowPitch, 32);
        EXPECT_EQ(map.Cells, cells);
    }
    const std::vector<std::string> lines = DebugLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SetSize()で 0 を指定しました！"), 2);
}

TEST(WorldMapClear, ANewMapIsTwentyByFifteenWithOneDefaultPalettePoint) {
    cEdWorldMap map;
    map.SetSize(40, 40);
    map.StartX = 30;
    map.MapName = "x";
    map.Chips.resize(4);
    map.Points.resize(2);
    map.PalettePoints.resize(3);
    map.PalettePoints[0].X = 5;
    // Clear resets the grid to 20 by 15 with 480 zero cells, the start to (9, 7) and the colour to
    // 16. It keeps the chips, removes the points, trims the palette to its first entry, and
    // renames that entry.
    map.Clear();
    EXPECT_EQ(map.Width, 20);
    EXPECT_EQ(map.Height, 15);
    EXPECT_EQ(map.RowPitch, 32);
    EXPECT_EQ(map.RowShift, 5);
    EXPECT_EQ(map.Cells, std::vector<int32_t>(480, 0));
    EXPECT_EQ(map.StartX, 9);
    EXPECT_EQ(map.StartY, 7);
    EXPECT_EQ(map.BackColour, 16);
    EXPECT_EQ(map.MapName, Utf8ToCp932("ワールド"));
    EXPECT_EQ(map.Chips.size(), 4u);
    EXPECT_TRUE(map.Points.empty());
    ASSERT_EQ(map.PalettePoints.size(), 1u);
    EXPECT_EQ(map.PalettePoints[0].X, 5);  // the first entry stays
    EXPECT_EQ(map.PalettePoints[0].PointName, Utf8ToCp932("デフォルト"));

    map.PalettePoints.clear();
    // With no palette entries left, Clear creates one holding a single variant.
    map.Clear();
    ASSERT_EQ(map.PalettePoints.size(), 1u);
    EXPECT_EQ(map.PalettePoints[0].Variants.size(), 1u);
}

}  // namespace
}  // namespace qm
