/*
 * Checks the world-map rules that pick a point's active variant, decide whether it is cleared or
 * passable, and move the hero one step across the chip grid. The fixture starts a fresh game and
 * progress record and builds a 6 x 3 map whose chips are all open except chip 1 at (3, 0). Each
 * test adds points through the Variant and Point helpers. Walk and PlaceAt read the chips, the
 * points and progress together, so a point over a blocked chip opens it only while its variant is
 * active. Table cases carry their name as the failure message.
 */
#include "scenes/world_map_rules.h"

#include <gtest/gtest.h>

#include "input/directions.h"
#include "progress/progress_fixture.h"
#include "progress/progress_rules.h"

namespace qm::test {
namespace {

// A RequiredFlag of 0 imposes no flag, since a wall variant built with it is active on a fresh
// record.
cEdWorldVariant Variant(int32_t kind, int32_t requiredFlag = 0) {
    cEdWorldVariant variant;
    variant.Kind = kind;
    variant.RequiredFlag = requiredFlag;
    return variant;
}

// Variants are tried in list order, so their order in the vector decides which one wins.
cEdWorldPoint Point(int32_t x, int32_t y, std::vector<cEdWorldVariant> variants) {
    cEdWorldPoint point;
    point.X = x;
    point.Y = y;
    point.Variants = std::move(variants);
    return point;
}

class WorldMapRules : public ::testing::Test {
protected:
    void SetUp() override {
        FreshGame();
        ResetProgress(progress);
        // A 6 x 3 map of open chips with a blocked chip at (3, 0).
        map.Chips.resize(2);
        map.Chips[1].Blocked = 1;
        // SetSize must succeed before Cells can be indexed; the fill then makes every cell chip 0,
        // whatever SetSize left in them.
        ASSERT_TRUE(map.SetSize(6, 3));
        std::fill(map.Cells.begin(), map.Cells.end(), 0);
        // CellIndex turns (x, y) into a slot of Cells; chip 1 is the blocked one.
        map.Cells[map.CellIndex(3, 0)] = 1;
    }
    cEdWorldMap map;
    cProgress progress;
};

struct VariantCase {
    const char* what;
    int32_t comparison, value, operand;
    bool holds;
};

TEST_F(WorldMapRules, TheFirstVariantWhoseConditionsHoldIsActive) {
    cEdWorldVariant needsFlag = Variant(kWorldStageEntrance, 5);
    cEdWorldVariant needsScore = Variant(kWorldRoad);
    needsScore.MinTotalScore = 100;
    const cEdWorldPoint point = Point(1, 1, {needsFlag, needsScore, Variant(kWorldWall)});
    // Neither the flag nor the score holds yet, so the list falls through to the unconditional
    // wall.
    EXPECT_EQ(ActiveVariant(point, progress)->Kind, kWorldWall);
    // A total of exactly 100 meets MinTotalScore 100, so the minimum is inclusive.
    progress.BestScoreTotal = 100;
    EXPECT_EQ(ActiveVariant(point, progress)->Kind, kWorldRoad);
    progress.Flags[5] = 1;
    // The score still holds, but the flag variant comes first in the list and wins.
    EXPECT_EQ(ActiveVariant(point, progress)->Kind, kWorldStageEntrance);
    // A flag beyond the record's is never set; no variant means nothing.
    EXPECT_EQ(ActiveVariant(Point(1, 1, {Variant(kWorldRoad, 5000)}), progress), nullptr);

    // Each case puts value in variable 12 and compares it with operand. For example, "above" tests
    // 4 > 3 and holds, and "multiple of" holds for -9 with 3. An operand of 0 has its own outcome
    // instead of a division.
    const VariantCase cases[] = {
        {"equal", kCompareEqual, 3, 3, true},
        {"not equal", kCompareNotEqual, 3, 3, false},
        {"at least", kCompareAtLeast, 3, 3, true},
        {"at most", kCompareAtMost, 4, 3, false},
        {"above", kCompareAbove, 4, 3, true},
        {"below", kCompareBelow, 3, 3, false},
        {"multiple of", kCompareMultipleOf, -9, 3, true},
        {"a multiple of 0 is anything", kCompareMultipleOf, 7, 0, true},
        {"not a multiple of", kCompareNotMultipleOf, 7, 3, true},
        {"not a multiple of 0 never holds", kCompareNotMultipleOf, 7, 0, false},
        {"an unknown comparison never holds", 8, 3, 3, false},
    };
    for (const VariantCase& test : cases) {
        cEdWorldVariant tested = Variant(kWorldRoad);
        tested.TestVariable = 12;
        tested.TestComparison = test.comparison;
        tested.TestValue = test.operand;
        // Progress is shared across the cases, so each one overwrites the variable before it
        // checks.
        progress.Variables[12] = test.value;
        EXPECT_EQ(ActiveVariant(Point(0, 0, {tested}), progress) != nullptr, test.holds) << test.what;
    }
    // Variable index 5000 lies past the record's variables, and the variant comes out inactive.
    cEdWorldVariant outside = Variant(kWorldRoad);
    outside.TestVariable = 5000;
    EXPECT_EQ(ActiveVariant(Point(0, 0, {outside}), progress), nullptr) << "a variable beyond the record's";
}

TEST_F(WorldMapRules, PointsAreClearedByTheirFlagAndPassableWhenMarkedOrCleared) {
    cEdWorldVariant stage = Variant(kWorldStageEntrance);
    stage.ClearFlag = 7;
    EXPECT_FALSE(IsCleared(stage, progress));
    EXPECT_FALSE(IsPassable(stage, progress));
    // Passable is reset afterwards, so the last check shows that clearing alone is enough.
    stage.Passable = 1;
    EXPECT_TRUE(IsPassable(stage, progress));
    stage.Passable = 0;
    progress.Flags[7] = 1;
    EXPECT_TRUE(IsCleared(stage, progress));
    EXPECT_TRUE(IsPassable(stage, progress));
}

struct WalkCase {
    const char* what;
    int32_t x, y;
    uint16_t directions;
    int32_t toX, toY, facing;
    bool moved, refused;
};

TEST_F(WorldMapRules, WalkingTakesOneAxisAtATimeAndStopsAtBlocksWallsAndEdges) {
    // The wall sits at (1, 2), directly below (1, 1), which shows that down increases y.
    map.Points.push_back(Point(1, 2, {Variant(kWorldWall)}));
    // A road over the blocked chip lets the hero through; a point whose
    // only variant is not active leaves the chip blocked.
    map.Points.push_back(Point(3, 0, {Variant(kWorldRoad, 9)}));
    // Left beats down and up beats down. At the map's edge nothing moves, but the step is not
    // refused. Walls and blocked chips refuse the step. Either way facing turns toward the
    // attempted direction; with no direction it stays as passed in.
    const WalkCase cases[] = {
        {"left and down move left only", 2, 1, kDirectionLeft | kDirectionDown, 1, 1, kMapFacingLeft, true, false},
        {"right", 2, 1, kDirectionRight, 3, 1, kMapFacingRight, true, false},
        {"up and down move up", 2, 1, kDirectionUp | kDirectionDown, 2, 0, kMapFacingUp, true, false},
        {"the map's edge", 0, 1, kDirectionLeft, 0, 1, kMapFacingLeft, false, false},
        {"a wall point", 1, 1, kDirectionDown, 1, 1, kMapFacingDown, false, true},
        {"a blocked chip", 2, 0, kDirectionRight, 2, 0, kMapFacingRight, false, true},
        {"no direction", 2, 1, 0, 2, 1, kMapFacingUp, false, false},
    };
    for (const WalkCase& test : cases) {
        // Every case starts facing up, so the no-direction case keeps kMapFacingUp.
        const WalkStep step = Walk(map, progress, test.x, test.y, kMapFacingUp, test.directions);
        EXPECT_EQ(step.x, test.toX) << test.what;
        EXPECT_EQ(step.y, test.toY) << test.what;
        EXPECT_EQ(step.facing, test.facing) << test.what;
        EXPECT_EQ(step.moved, test.moved) << test.what;
        EXPECT_EQ(step.refused, test.refused) << test.what;
    }
    progress.Flags[9] = 1;
    // Flag 9 activates the road, which overrides the blocked chip under it.
    EXPECT_TRUE(Walk(map, progress, 2, 0, kMapFacingUp, kDirectionRight).moved) << "the road is active now";

    const MapPlace place = PlaceAt(map, progress, 3, 0);
    // pointIndex is the road's position in map.Points, and variantIndex is the position of its
    // active variant.
    EXPECT_EQ(place.pointIndex, 1);
    EXPECT_EQ(place.variantIndex, 0);
    EXPECT_FALSE(place.IsStage());
    // A cell without a point gives a place with a null point.
    EXPECT_EQ(PlaceAt(map, progress, 5, 2).point, nullptr);
}

}  // namespace
}  // namespace qm::test
