/*
 * Tests the lookups on a world map. These are finding a point by cell, deriving a world key from a
 * stage file name, and matching stage entrances by key and entry variable. They also cover
 * evaluating comparison codes with ComparisonHolds, and resolving names from the map file into
 * paths inside the game folder. Most cases are table-driven and build maps in memory; the last
 * test creates real files through the report fixture.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "data/file_tree.h"
#include "report/report_log_fixture.h"
#include "stage_model/world_map.h"

namespace qm {
namespace {

cEdWorldPoint PointOn(int32_t x, int32_t y, const std::string& name) {
    cEdWorldPoint point;
    point.X = x;
    point.Y = y;
    point.PointName = name;
    return point;
}

// The defaults describe an entrance that sets no variable: setVariable 0, variable 1, value 0.
cEdWorldVariant Entrance(const std::string& stageFile, int32_t setVariable = 0, int32_t variable = 1,
                         int32_t value = 0) {
    cEdWorldVariant variant;
    variant.StageFile = stageFile;
    variant.SetVariableOnEntry = setVariable;
    variant.EntryVariable = variable;
    variant.EntryValue = value;
    return variant;
}

// Points are scanned in order, so of the two on (3, 4) the earlier one, a, wins; (4, 3) swaps x
// and y and finds nothing.
TEST(WorldMapQueries, PointAtFindsTheFirstPointOnTheCell) {
    cEdWorldMap map;
    map.Points = {PointOn(3, 4, "a"), PointOn(-1, 2, "b"), PointOn(3, 4, "c")};
    ASSERT_NE(map.PointAt(3, 4), nullptr);
    EXPECT_EQ(map.PointAt(3, 4)->PointName, "a");
    ASSERT_NE(map.PointAt(-1, 2), nullptr);
    EXPECT_EQ(map.PointAt(-1, 2)->PointName, "b");
    EXPECT_EQ(map.PointAt(4, 3), nullptr);
}

// The key is the name up to its last '.', cut again at the last "-1", then given a final '.'. So
// c01-12 loses "-12" and becomes c01., c01-2 has no "-1" and stays whole, and s.v1.stg4 loses only
// ".stg4".
TEST(WorldMapQueries, TheWorldKeyDropsTheExtensionAndEndsAtTheLastMinusOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"data\\stg4\\c01-1.stg4", "data\\stg4\\c01."},
        {"data\\stg4\\bonus.stg4", "data\\stg4\\bonus."},
        {"data\\stg4\\c01-1", "data\\stg4\\c01."},
        {"data\\stg4\\a-1-1.stg4", "data\\stg4\\a-1."},
        {"data\\stg4\\c01-12.stg4", "data\\stg4\\c01."},
        {"data\\stg4\\c01-2.stg4", "data\\stg4\\c01-2."},
        {"s.v1.stg4", "s.v1."},
        {"", "."},
    };
    for (const auto& [stageFile, key] : cases) EXPECT_EQ(WorldKeyOf(stageFile), key) << stageFile;
}

// With matchEntry 0, only stage entrances that set no variable match. With any nonzero matchEntry,
// only entrances that set a variable match, and their variable and value must equal the ones asked
// for. Road points never match.
TEST(WorldMapQueries, HasStagePointMatchesStageEntrancesByKeyAndEntryValue) {
    cEdWorldMap map;
    cEdWorldPoint first = PointOn(1, 1, "");
    first.Variants = {Entrance("data\\stg4\\c02-1.stg4"), Entrance("data\\stg4\\bonus.stg4", 1, 5, 7)};
    cEdWorldPoint road = PointOn(2, 1, "");
    road.Variants = {Entrance("data\\stg4\\road-1.stg4")};
    road.Variants[0].Kind = kWorldRoad;
    cEdWorldPoint later = PointOn(3, 1, "");
    later.Variants = {Entrance("data\\stg4\\twice-1.stg4", 1, 2, 3), Entrance("data\\stg4\\twice-1.stg4")};
    map.Points = {first, road, later};

    struct Case {
        const char* key;
        int32_t matchEntry, variable, value;
        bool found;
    };
    const Case cases[] = {
        {"data\\stg4\\c02.", 0, 0, 0, true},
        {"data\\stg4\\c02", 0, 0, 0, false},   // the final point belongs to the key
        {"DATA\\stg4\\c02.", 0, 0, 0, false},  // and case counts
        {"data\\stg4\\c02.", 1, 1, 0, false},  // the entrance sets no variable
        {"data\\stg4\\bonus.", 0, 0, 0, false},
        {"data\\stg4\\bonus.", 1, 5, 7, true},
        {"data\\stg4\\bonus.", 2, 5, 7, true},  // any nonzero matchEntry
        {"data\\stg4\\bonus.", 1, 5, 8, false},
        {"data\\stg4\\bonus.", 1, 6, 7, false},
        {"data\\stg4\\road.", 0, 0, 0, false},  // only stage entrances count
        // The search goes on past a variant whose entry does not match.
        {"data\\stg4\\twice.", 0, 0, 0, true},
        {"data\\stg4\\twice.", 1, 2, 3, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map.HasStagePoint(c.key, c.matchEntry, c.variable, c.value), c.found)
            << c.key << " " << c.matchEntry << " " << c.variable << " " << c.value;
}

// The codes run from equal to not-multiple-of, and codes outside that range, such as 8 and -1,
// never hold. An operand of 0 counts as dividing every value. INT_MIN with -1 must give true, a
// case where the built-in % would overflow.
TEST(WorldMapQueries, ComparisonCodes) {
    struct Case {
        int32_t code, value, operand;
        bool holds;
    };
    const Case cases[] = {
        {kCompareEqual, 3, 3, true},          {kCompareEqual, 3, 4, false},
        {kCompareNotEqual, 3, 4, true},       {kCompareNotEqual, 3, 3, false},
        {kCompareAtLeast, 3, 3, true},        {kCompareAtLeast, 2, 3, false},
        {kCompareAtMost, 3, 3, true},         {kCompareAtMost, 4, 3, false},
        {kCompareAbove, 4, 3, true},          {kCompareAbove, 3, 3, false},
        {kCompareBelow, 2, 3, true},          {kCompareBelow, 3, 3, false},
        {kCompareMultipleOf, 6, 3, true},     {kCompareMultipleOf, -6, 3, true},
        {kCompareMultipleOf, 7, 3, false},    {kCompareMultipleOf, 7, 0, true},
        {kCompareMultipleOf, 6, -3, true},    {kCompareMultipleOf, INT_MIN, -1, true},
        {kCompareMultipleOf, INT_MIN, INT_MIN, true},
        {kCompareNotMultipleOf, 7, 3, true},  {kCompareNotMultipleOf, -6, 3, false},
        {kCompareNotMultipleOf, 7, 0, false}, {kCompareNotMultipleOf, INT_MIN, 3, true},
        {8, 1, 1, false},                     {-1, 1, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComparisonHolds(c.code, c.value, c.operand), c.holds)
            << c.code << ": " << c.value << " vs " << c.operand;
}

using WorldMapFiles = test::ReportLogTest;

// When s01.stg4_002 exists, that newest file name is returned for s01.stg4. A missing stage, a
// leading .., or a leading backslash gives nullopt.
TEST_F(WorldMapFiles, NamesFromTheMapFileStayInsideTheGameFolder) {
    test::MakeFile("data/stg4/s01.stg4_002");
    test::MakeFile("bmp/back.bmp");
    cEdWorldVariant variant;
    const std::pair<const char*, std::optional<std::string>> stages[] = {
        {"data\\stg4\\s01.stg4", "data\\stg4\\s01.stg4_002"},
        {"data\\stg4\\missing.stg4", std::nullopt},
        {"..\\outside.stg4", std::nullopt},
        {"\\tmp\\outside.stg4", std::nullopt},
    };
    for (const auto& [name, newest] : stages) {
        variant.StageFile = name;
        EXPECT_EQ(variant.NewestStageFile(), newest) << name;
    }

    cEdWorldMap map;
    map.BackPictureFile = "BMP\\Back.bmp";
    // BMP\Back.bmp finds the lower-case file on disk; a parent step, a root, a drive letter or an
    // empty name gives nullopt.
    EXPECT_EQ(map.BackPicturePath(), std::filesystem::path("bmp/back.bmp"));
    for (const char* outside : {"..\\back.bmp", "\\etc\\passwd", "C:\\back.bmp", ""}) {
        map.BackPictureFile = outside;
        EXPECT_EQ(map.BackPicturePath(), std::nullopt) << outside;
    }
}

}  // namespace
}  // namespace qm
