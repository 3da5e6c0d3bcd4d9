/*
 * Checks cEdStage against its binary layout and its load-time rules. A stage is written with
 * WriteAt at a chosen file version and read back with ReadAt or ThroughVersion. The version
 * decides which fixed fields are stored, and therefore which fields the upgrade must fill in on
 * reading. Layout tests read raw words at set byte offsets, and round-trip tests compare fields
 * after the read. The remaining tests call SetHitLevel, FindHero, Reset and the background
 * ImagePath directly.
 */
#include "stage_model/stage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/record_bytes.h"

namespace qm::test {
namespace {

// Parses the bytes as a stage record of the given version, so callers pass the same version they
// wrote with.
cEdStage ReadStage(const Bytes& bytes, uint32_t version) { return ReadAt<cEdStage>(bytes, version); }

// Copies four bytes at offset into an int32 in host byte order; memcpy avoids an unaligned read,
// and nothing checks that offset + 4 fits the buffer.
int32_t WordAt(const Bytes& bytes, size_t offset) {
    int32_t word = 0;
    std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}

// Each step adds fields to the count: 154 has 71 and 155 has 79, so eight came at 155, and 199 to
// 200 adds 14. A version between steps keeps the lower step's count, so 100 and 154 both give 71
// and 877 gives 98 like 225.
TEST(StageLayout, EachVersionStoresItsOwnFixedFields) {
    // Fields joined at 155 (the flying body boxes), 166 (music loop), 183,
    // 184, 199, 200 (the collision boxes and their display) and 225.
    const struct {
        uint32_t version;
        uint32_t fields;
    } cases[] = {
        {877, 98}, {225, 98}, {224, 97}, {200, 97}, {199, 83}, {198, 82}, {184, 82},
        {183, 81}, {182, 80}, {166, 80}, {165, 79}, {155, 79}, {154, 71}, {100, 71},
    };
    // The stage's values stay the same across cases, so only the version changes the count.
    const cEdStage stage;
    for (const auto& c : cases) EXPECT_EQ(FixedFieldCount(stage, c.version), c.fields) << c.version;
}

// Bytes 0 to 3 precede the first field, so Width sits at 4 and each i32 field is four bytes on
// from the last.
TEST(StageLayout, FieldsLieInFileOrder) {
    cEdStage stage;
    stage.Width = 41;
    stage.EditorValues = {42, 43};
    stage.Height = 44;
    stage.AutoScrollSpeedY = 45;
    stage.Gravity = 0.5;
    stage.HitLevel = 3;
    stage.ComputerInvincibleFrames = 46;
    const Bytes bytes = WriteAt(stage, CurrentVersion);
    EXPECT_EQ(WordAt(bytes, 4), 41);
    EXPECT_EQ(WordAt(bytes, 8), 42);
    EXPECT_EQ(WordAt(bytes, 12), 43);
    EXPECT_EQ(WordAt(bytes, 16), 44);
    EXPECT_EQ(WordAt(bytes, 80), 45);  // the twentieth field
    double gravity = 0;
    // Gravity is an f64 filling bytes 84 to 91, which is why HitLevel sits at 92 rather than 88.
    std::memcpy(&gravity, bytes.data() + 84, 8);
    EXPECT_EQ(gravity, 0.5);
    EXPECT_EQ(WordAt(bytes, 92), 3);
    // 92 i32 and 6 f64 fields: the last one ends the fixed part, before
    // the text count and the one text.
    const size_t fixedEnd = 4 + 92 * 4 + 6 * 8;
    // fixedEnd is 4 + 368 + 48 = 420, so the last fixed field, ComputerInvincibleFrames, is at 416
    // and the text count of 1 is at 420.
    EXPECT_EQ(WordAt(bytes, fixedEnd - 4), 46);
    EXPECT_EQ(WordAt(bytes, fixedEnd), 1);
    // The trailer closes the file.
    EXPECT_EQ(static_cast<uint32_t>(WordAt(bytes, bytes.size() - 4)), kStageTrailer);
}

// One placed block adds its own record plus four bytes, the ignored word written before each
// placed object.
TEST(StageLayout, PlacedObjectsArePrecededByAnIgnoredWord) {
    cEdStage stage;
    stage.PlacedBlocks.resize(1);
    stage.PlacedBlocks[0].graphicNumber = 7;
    cEdStage noPlacedBlocks;
    const Bytes with = WriteAt(stage, CurrentVersion);
    const Bytes without = WriteAt(noPlacedBlocks, CurrentVersion);
    cEdBlock block;
    block.graphicNumber = 7;
    // Only sizes are compared, so this shows the extra four bytes exist but not what they hold.
    EXPECT_EQ(with.size(), without.size() + 4 + WriteAt(block, CurrentVersion).size());
}

TEST(StageUpgrade, AnOldFileGetsTheValuesItsVersionLacked) {
    cEdStage stored;
    stored.HeroHitRanges[kHeroBodyWidthWalking] = 20;
    stored.HeroHitRanges[kHeroBodyHeightWalking] = 26;
    stored.ComputerHitRanges[kComputerBodyWidthWalking] = 10;
    stored.HeroHitRanges[kHeroCollisionColour] = 2;
    stored.BgmLoop = 0;
    stored.ShowStatusBar = 0;
    stored.AutoAdvanceOnClear = 1;
    stored.ShowStartBanner = 1;
    stored.RankingCategories = {1, 0, 1};
    stored.StageVarNames.resize(2);
    stored.StageVarNames[1].Name = "timer";
    stored.Backgrounds[0].AutoX = 1;
    stored.Backgrounds[0].RateX = 0.5;
    stored.Backgrounds[0].RateY = 0.25;
    stored.EraseRanges[kEraseCharas].CheckLeft = 1;
    // Stored empty, the palettes still give the "none" entry and one more.
    stored.PaletteBlocks.clear();
    stored.PaletteCharas.clear();
    stored.PaletteItems.clear();

    // Writing at 120 stores only the fields that version had, so reading at 120 runs the upgrade
    // for every later field.
    const cEdStage stage = ReadStage(WriteAt(stored, 120), 120);
    // Flying body sizes absent from a 120 file are taken from the walking ones, so width 20 and
    // height 26 appear for flying too, while the walking bottom reads 0.
    EXPECT_EQ(stage.HeroHitRanges[kHeroBodyWidthFlying], 20);
    EXPECT_EQ(stage.HeroHitRanges[kHeroBodyHeightFlying], 26);
    EXPECT_EQ(stage.HeroHitRanges[kHeroBodyBottomWalking], 0);
    // The stored collision colour of 2 is not kept; the read gives 5.
    EXPECT_EQ(stage.HeroHitRanges[kHeroCollisionColour], 5);
    EXPECT_EQ(stage.ComputerHitRanges[kComputerBodyWidthFlying], 10);
    EXPECT_EQ(stage.ComputerHitRanges[kComputerCollisionHeightWalking], 30);
    EXPECT_EQ(stage.ComputerHitRanges[kComputerCollisionBottomFlying], 1);
    // Each of these four flags reads back as the opposite of what was stored, 0 becoming 1 and 1
    // becoming 0, so the values come from the upgrade and not from the file.
    EXPECT_EQ(stage.BgmLoop, 1);
    EXPECT_EQ(stage.ShowStatusBar, 1);
    EXPECT_EQ(stage.AutoAdvanceOnClear, 0);
    EXPECT_EQ(stage.ShowStartBanner, 0);
    // Three stored categories are padded with 0 up to five.
    EXPECT_EQ(stage.RankingCategories, (std::vector<int32_t>{1, 0, 1, 0, 0}));
    ASSERT_EQ(stage.StageVarNames.size(), kStageVariableCount);
    EXPECT_EQ(stage.StageVarNames[1].Name, "timer");
    // With AutoX set in a 120 file, the stored RateX of 0.5 becomes the automatic speed and RateX
    // becomes 1.0; RateY keeps its 0.25.
    EXPECT_EQ(stage.Backgrounds[0].AutoSpeedX, 0.5);
    EXPECT_EQ(stage.Backgrounds[0].RateX, 1.0);
    EXPECT_EQ(stage.Backgrounds[0].RateY, 0.25);  // it did not scroll by itself
    // The erase checks of the right, top and bottom came with 125.
    EXPECT_EQ(stage.EraseRanges[kEraseCharas].CheckLeft, 1);
    EXPECT_EQ(stage.EraseRanges[kEraseHeroShots].CheckBottom, 1);
    EXPECT_EQ(stage.EraseRanges[kEraseComputerShots].MarginTop, 10);
    // Palettes stored empty come back with two entries each, and the first character entry is a
    // computer one of faction 1.
    EXPECT_EQ(stage.PaletteBlocks.size(), 2u);
    EXPECT_EQ(stage.PaletteCharas.size(), 2u);
    EXPECT_EQ(stage.PaletteItems.size(), 2u);
    EXPECT_EQ(stage.PaletteCharas[0].isComputer, 1);
    EXPECT_EQ(stage.PaletteCharas[0].faction, 1);
}

TEST(StageUpgrade, TheTrailerWordComesWithVersion173) {
    const cEdStage stored;
    const Bytes old = WriteAt(stored, 172);
    const Bytes later = WriteAt(stored, 173);
    // The 173 file is the 172 file plus four bytes at the end. The two reads check only that each
    // file parses at its own version, and their results are not compared.
    EXPECT_EQ(later.size(), old.size() + 4);
    EXPECT_EQ(Bytes(later.begin(), later.end() - 4), old);
    ReadStage(old, 172);  // ends after the variable names, nothing left over
    ReadStage(later, 173);
}

TEST(StageUpgrade, AShortRankingListIsReadAsZeroForTheMissingCategories) {
    // Count 2 in a version-180 file: entries 2 to 4 do not exist in it.
    cEdStage stored;
    stored.RankingCategories = {1, 1};
    EXPECT_EQ(ReadStage(WriteAt(stored, 180), 180).RankingCategories, (std::vector<int32_t>{1, 1, 0, 0, 0}));
    // A count of 0 keeps a new stage's five categories.
    stored.RankingCategories.clear();
    // An empty list is therefore treated differently from a short one: the short one's gaps read
    // as 0, while the empty one keeps all five defaults of 1.
    EXPECT_EQ(ReadStage(WriteAt(stored, 877), 877).RankingCategories, (std::vector<int32_t>(5, 1)));
}

TEST(StageNormalise, ValuesLaterCodeIndexesWithAreBroughtIntoRange) {
    cEdStage stored;
    stored.Width = 40;
    stored.Height = 20;
    stored.LimitLeftPos = 50;
    stored.LimitRightPos = 50;
    stored.LimitTopPos = 9;
    stored.LimitBottomPos = 30;
    stored.Bgm = -3;
    stored.RankingCategories.assign(7, 1);
    stored.Backgrounds.resize(10);
    stored.PlacedItems.resize(2);
    stored.PlacedCharas.resize(3);
    stored.PlacedCharas[0].carriedItem = 1;
    stored.PlacedCharas[1].carriedItem = 2;
    stored.PlacedCharas[2].carriedItem = -7;

    // The stage is taken through a file of CurrentVersion, so these checks are what loading does
    // to out-of-range values.
    const cEdStage stage = ThroughVersion(stored, CurrentVersion);
    // In a 40 by 20 stage, the right and bottom limits come down to the last column and row, 39
    // and 19; left 50 becomes 20 and top 9 becomes 5.
    EXPECT_EQ(stage.LimitLeftPos, 20);
    EXPECT_EQ(stage.LimitRightPos, 39);
    EXPECT_EQ(stage.LimitTopPos, 5);
    EXPECT_EQ(stage.LimitBottomPos, 19);
    EXPECT_EQ(stage.Bgm, 0);
    EXPECT_EQ(stage.RankingCategories.size(), kRankingCategoryCount);
    EXPECT_EQ(stage.Backgrounds.size(), kMostBackgrounds);
    // With two placed items, carriedItem 1 is a valid index and stays; 2 is past the end and -7 is
    // below 0, so both become -1.
    EXPECT_EQ(stage.PlacedCharas[0].carriedItem, 1);
    EXPECT_EQ(stage.PlacedCharas[1].carriedItem, -1);
    EXPECT_EQ(stage.PlacedCharas[2].carriedItem, -1);

    // A damaged size must not overflow the limits.
    stored.Width = INT32_MIN;
    // With Width at INT32_MIN, the left limit comes out as INT32_MIN instead of wrapping to a
    // large positive value.
    stored.LimitLeftPos = 0;
    EXPECT_EQ(ThroughVersion(stored, CurrentVersion).LimitLeftPos, INT32_MIN);
}

// HitLevel 15 gives 5 substeps and a speed limit of 60, as in the table below; the stored 99 and 1
// are ignored because load recomputes them.
TEST(StageNormalise, TheDerivedValuesAreRecomputedAtEveryLoad) {
    cEdStage stored;
    stored.HitLevel = 15;
    stored.SubStepsPerFrame = 99;
    stored.SpeedLimit = 1;
    const cEdStage stage = ThroughVersion(stored, CurrentVersion);
    EXPECT_EQ(stage.SubStepsPerFrame, 5);
    EXPECT_EQ(stage.SpeedLimit, 60);
}

TEST(StageHitLevel, DerivedValuesFollowTheLevel) {
    // The rows show the rule. Levels 1 to 10 use the level as the substep count, with a speed
    // limit of 6 per substep. Levels 11 to 19 use the level minus 10 at a limit of 60, and level
    // 20 gives 20 substeps at 120.
    const struct {
        int32_t level;
        int32_t storedLevel;
        int32_t subSteps;
        double speedLimit;
    } cases[] = {
        {3, 3, 3, 18},   {10, 10, 10, 60}, {11, 11, 1, 60},   {15, 15, 5, 60},   {19, 19, 9, 60},
        {20, 20, 20, 120}, {1, 1, 1, 6},   {0, 1, 1, 6},      {-5, 1, 1, 6},     // below 1: level 1
        {1000000, kMostSubSteps, kMostSubSteps, kMostSubSteps * 6.0},           // capped
    };
    for (const auto& c : cases) {
        cEdStage stage;
        stage.Gravity = 0.9;
        // Every derived field follows from the level. For level 15: 5 substeps, 25 squared, 30 per
        // tenth second, 40 grace substeps, 60 / 5 = 12 speed per substep, and 0.9 / 25 = 0.036
        // gravity per substep.
        stage.SetHitLevel(c.level);
        EXPECT_EQ(stage.HitLevel, c.storedLevel) << c.level;
        EXPECT_EQ(stage.SubStepsPerFrame, c.subSteps) << c.level;
        EXPECT_EQ(stage.SubStepDivisor, c.subSteps) << c.level;
        EXPECT_EQ(stage.SubStepsSquared, double(c.subSteps) * c.subSteps) << c.level;
        EXPECT_EQ(stage.SubStepsPerTenthSecond, c.subSteps * 6) << c.level;
        EXPECT_EQ(stage.SpeedLimit, c.speedLimit) << c.level;
        EXPECT_EQ(stage.FloorGraceSubSteps, c.subSteps * 8) << c.level;
        EXPECT_EQ(stage.MaxSpeedPerSubStep, c.speedLimit / c.subSteps) << c.level;
        EXPECT_EQ(stage.GravityPerSubStep, 0.9 / (double(c.subSteps) * c.subSteps)) << c.level;
    }
}

// FindHero returns -1 for an empty list and when no entry qualifies. A default entry counts as a
// computer one, and an entry with graphic 0 is empty. Index 2 is the first to qualify, and its
// copy at 3 does not displace it.
TEST(StageHero, TheFirstPlacedCharacterThatIsShownAndNotAComputerOne) {
    cEdStage stage;
    EXPECT_EQ(stage.FindHero(), -1);
    stage.PlacedCharas.resize(4);
    stage.PlacedCharas[0].graphicNumber = 3;  // a computer character
    stage.PlacedCharas[1].isComputer = 0;     // no graphic: an empty entry
    EXPECT_EQ(stage.FindHero(), -1);
    stage.PlacedCharas[2].isComputer = 0;
    stage.PlacedCharas[2].graphicNumber = 1;
    stage.PlacedCharas[3] = stage.PlacedCharas[2];
    EXPECT_EQ(stage.FindHero(), 2);
}

TEST(StageReset, ANewStageHasTheTablesDefaults) {
    cEdStage stage;
    stage.Width = 9;
    stage.PlacedCharas.resize(3);
    stage.Backgrounds.clear();
    stage.EraseRanges[kEraseItems].CheckTop = 1;
    // Reset also rebuilds containers: the three placed characters go, the cleared background list
    // gets one visible layer back, and the item erase check returns to 0.
    stage.Reset();
    EXPECT_EQ(stage.Width, 0);
    EXPECT_EQ(stage.FramesPerSecond, 60);
    EXPECT_EQ(stage.HitLevel, 10);
    EXPECT_EQ(stage.SubStepsPerFrame, 10);
    EXPECT_EQ(stage.KeptValues, (std::array<int32_t, 5>{16, 16, 16, 16, 1}));
    EXPECT_EQ(stage.HeroHitRanges[kHeroCollisionHeightWalking], 24);
    EXPECT_EQ(stage.ComputerHitRanges[kComputerShotWidth], 30);
    EXPECT_EQ(stage.PaletteCharas.size(), 1u);
    EXPECT_TRUE(stage.PlacedCharas.empty());
    ASSERT_EQ(stage.Backgrounds.size(), 1u);
    EXPECT_EQ(stage.Backgrounds[0].Visible, 1);
    EXPECT_EQ(stage.Backgrounds[0].FillColourIndex, 16);
    EXPECT_EQ(stage.RankingCategories, (std::vector<int32_t>(5, 1)));
    EXPECT_EQ(stage.EraseRanges[kEraseItems].CheckTop, 0);
    EXPECT_EQ(stage.EraseRanges[kEraseHeroShots].MarginLeft, 0);
    EXPECT_EQ(stage.EraseRanges[kEraseHeroShots].CheckRight, 1);
    EXPECT_EQ(stage.EraseRanges[kEraseComputerShots].MarginBottom, 10);
}

TEST(StageBackground, ItsPictureStaysInsideTheGameFolder) {
    cEdBackground layer;
    layer.ImageFile = "sky.bmp";
    ASSERT_TRUE(layer.ImagePath().has_value());
    EXPECT_EQ(layer.ImagePath()->filename(), "sky.bmp");
    // Names that climb out with backslash-separated .. steps give no path at all, while a plain
    // name resolves to a path ending in that name.
    for (const char* name : {"..\\..\\..\\secret.bmp", "..\\..\\..\\..\\etc\\passwd"}) {
        layer.ImageFile = name;
        EXPECT_FALSE(layer.ImagePath().has_value()) << name;
    }
}

}  // namespace
}  // namespace qm::test
