/*
 * Builds the stage record's field layout, sets the defaults of a new stage, adjusts fields for
 * files from older versions and repairs a stage after a read. MakeLayout lists the fields, with
 * the hit-range items generated from their tables, and GetLayout builds that list once. Reset and
 * SetHitLevel give the fresh values, and Upgrade fills or converts fields an older file lacked.
 * Normalise clamps the scroll limits, derives the sub-step values again, pads each palette so
 * entry 0 is "none" and then resolves every palette and placed definition against the common and
 * stage palettes.
 */
#include "stage_model/stage.h"

#include <algorithm>
#include <utility>

#include "data/databases/databases.h"
#include "stage_model/common_palette.h"
#include "stage_model/index_repair.h"

namespace qm {

namespace {
using S = cEdStage;

// The fold expression pushes one FixedElement item per table entry, in table order, with the
// entry's name and first version. The index sequence is needed because FixedElement takes the
// array index as a template argument.
template <auto ArrayPtr, size_t N, size_t... I>
void AddHitRanges(std::vector<Item>& items, const std::array<HitRangeEntry, N>& entries,
                  std::index_sequence<I...>) {
    (items.push_back(FixedElement<ArrayPtr, I>(entries[I].name, entries[I].since)), ...);
}

// A new stage takes each range's fresh value from its table entry.
template <size_t N>
void FreshHitRanges(std::array<int32_t, N>& ranges, const std::array<HitRangeEntry, N>& entries) {
    for (size_t i = 0; i < N; ++i) ranges[i] = entries[i].fresh;
}

template <size_t N>
void UpgradeHitRanges(std::array<int32_t, N>& ranges, const std::array<HitRangeEntry, N>& entries,
                      uint32_t fileVersion) {
    // The entries copied from are held by every version, so the order of
    // the steps does not matter.
    for (size_t i = 0; i < N; ++i) {
        // A field first stored in a later version than the file's was never read. It takes a copy
        // of the range at copyOf, or the entry's old value when copyOf is negative. For example,
        // an entry with since 200 in a version 150 file is filled; in a version 200 file it is
        // kept as read.
        if (fileVersion >= entries[i].since) continue;
        ranges[i] = entries[i].copyOf >= 0 ? ranges[static_cast<size_t>(entries[i].copyOf)] : entries[i].old;
    }
}

// A second number after a field's name, such as BgmLoop's 166, is the version from which the field
// is stored. For each such field, Upgrade sets a value when the file is older.
Layout MakeLayout() {
    Layout layout;
    std::vector<Item>& items = layout.items;
    items = {
        Text<&S::StageText>("StageText"),
        Fixed<&S::Width>("Width"),
        FixedElement<&S::EditorValues, 0>("EditorValue1"),
        FixedElement<&S::EditorValues, 1>("EditorValue2"),
        Fixed<&S::Height>("Height"),
        Fixed<&S::LimitLeft>("LimitLeft"),
        Fixed<&S::LimitRight>("LimitRight"),
        Fixed<&S::LimitTop>("LimitTop"),
        Fixed<&S::LimitBottom>("LimitBottom"),
        Fixed<&S::LimitLeftPos>("LimitLeftPos"),
        Fixed<&S::LimitRightPos>("LimitRightPos"),
        Fixed<&S::LimitTopPos>("LimitTopPos"),
        Fixed<&S::LimitBottomPos>("LimitBottomPos"),
        Fixed<&S::FramesPerSecond>("FramesPerSecond"),
        Fixed<&S::TimeLimitOn>("TimeLimitOn"),
        Fixed<&S::TimeLimit>("TimeLimit"),
        Fixed<&S::TimeWarning>("TimeWarning"),
        Fixed<&S::AutoScrollX>("AutoScrollX"),
        Fixed<&S::AutoScrollY>("AutoScrollY"),
        Fixed<&S::AutoScrollSpeedX>("AutoScrollSpeedX"),
        Fixed<&S::AutoScrollSpeedY>("AutoScrollSpeedY"),
        Fixed<&S::Gravity>("Gravity"),
        Fixed<&S::HitLevel>("HitLevel"),
        Fixed<&S::BlockCharaHitLevel>("BlockCharaHitLevel"),
        Fixed<&S::Bgm>("Bgm"),
        Fixed<&S::BgmLoop>("BgmLoop", 166),
        Fixed<&S::BgmKeep>("BgmKeep", 199),
        Fixed<&S::ZOrderDrawing>("ZOrderDrawing"),
        Fixed<&S::UseCarriedStatus>("UseCarriedStatus"),
        Fixed<&S::StoreStatusOnClear>("StoreStatusOnClear"),
        Fixed<&S::ShowStatusBar>("ShowStatusBar", 183),
        Fixed<&S::AutoAdvanceOnClear>("AutoAdvanceOnClear", 184),
        Fixed<&S::ShowStageNumber>("ShowStageNumber"),
        Fixed<&S::ShowStartBanner>("ShowStartBanner", 225),
        Fixed<&S::ShowClearBanner>("ShowClearBanner"),
        Fixed<&S::ShowGameOverBanner>("ShowGameOverBanner"),
    };
    // The hit ranges come after the banner flags and before the item hit sizes, at their table
    // entries' positions.
    AddHitRanges<&S::HeroHitRanges>(items, kHeroHitRangeEntries, std::make_index_sequence<kHeroHitRangeCount>());
    AddHitRanges<&S::ComputerHitRanges>(items, kComputerHitRangeEntries,
                                        std::make_index_sequence<kComputerHitRangeCount>());
    // The remaining fields are appended after the hit ranges. The trailer is stored only from
    // kStageTrailerVersion on.
    items.insert(items.end(), {
        Fixed<&S::ItemHitWidth>("ItemHitWidth"),
        Fixed<&S::ItemHitHeight>("ItemHitHeight"),
        Fixed<&S::HeroShotHitWidth>("HeroShotHitWidth"),
        Fixed<&S::HeroShotHitHeight>("HeroShotHitHeight"),
        FixedElement<&S::KeptValues, 0>("KeptValue1"),
        FixedElement<&S::KeptValues, 1>("KeptValue2"),
        Fixed<&S::ComputerShotHitWidth>("ComputerShotHitWidth"),
        Fixed<&S::ComputerShotHitHeight>("ComputerShotHitHeight"),
        FixedElement<&S::KeptValues, 2>("KeptValue3"),
        FixedElement<&S::KeptValues, 3>("KeptValue4"),
        FixedElement<&S::KeptValues, 4>("KeptValue5"),
        Fixed<&S::WidthInDots>("WidthInDots"),
        Fixed<&S::HeightInDots>("HeightInDots"),
        Fixed<&S::SubStepsPerFrame>("SubStepsPerFrame"),
        Fixed<&S::SubStepDivisor>("SubStepDivisor"),
        Fixed<&S::SubStepsSquared>("SubStepsSquared"),
        Fixed<&S::SpeedLimit>("SpeedLimit"),
        Fixed<&S::GravityPerSubStep>("GravityPerSubStep"),
        Fixed<&S::MaxSpeedPerSubStep>("MaxSpeedPerSubStep"),
        Fixed<&S::FloorGraceSubSteps>("FloorGraceSubSteps"),
        Fixed<&S::ContactsOnlyOnScreen>("ContactsOnlyOnScreen"),
        Fixed<&S::HeroHitListFrames>("HeroHitListFrames"),
        Fixed<&S::HeroInvincibleFrames>("HeroInvincibleFrames"),
        Fixed<&S::ComputerHitListFrames>("ComputerHitListFrames"),
        Fixed<&S::ComputerInvincibleFrames>("ComputerInvincibleFrames"),
        // A count of 0 or less keeps the categories the stage had.
        IntArray<&S::RankingCategories>("RankingCategories"),
        RecordArray<&S::EraseRanges>("EraseRanges"),
        RecordList<&S::PaletteBlocks>("PaletteBlocks", 0, kForever, ListRule::Refill),
        RecordList<&S::PaletteCharas>("PaletteCharas", 0, kForever, ListRule::Refill),
        RecordList<&S::PaletteItems>("PaletteItems", 0, kForever, ListRule::Refill),
        RecordList<&S::PlacedBlocks>("PlacedBlocks", 0, kForever, ListRule::Refill, true),
        RecordList<&S::PlacedCharas>("PlacedCharas", 0, kForever, ListRule::Refill, true),
        RecordList<&S::PlacedItems>("PlacedItems", 0, kForever, ListRule::Refill, true),
        RecordList<&S::Backgrounds>("Backgrounds"),
        RecordList<&S::StageVarNames>("StageVarNames"),
        NestedFixed<&S::Trailer>("Trailer", kStageTrailerVersion),
    });
    return layout;
}

// Entry 0 becomes the "none" entry, after the list has been padded so that
// even a stored empty list has one.
template <class Definition>
void PadPalette(std::vector<Definition>& list) {
    PadPaletteList(list);
    list[0].ResetAsNone();
}

template <class Definition>
void Resolve(std::vector<Definition>& list, const PaletteSources& sources) {
    // Inheritance is applied before each definition is normalised, so normalising acts on the
    // inherited values as well.
    for (Definition& definition : list) {
        definition.ApplyInheritance(sources);
        definition.Normalise(sources);
    }
}

// A bound that a damaged size may push past the range of an int32.
int32_t AtMost(int32_t value, int64_t bound) {
    // The comparison is made in 64 bits and the result is clamped back into an int32. For example,
    // Width 100 gives LimitLeftPos at most 80. Width INT32_MIN gives a bound of INT32_MIN - 20,
    // which the clamp turns into INT32_MIN instead of wrapping.
    return static_cast<int32_t>(std::clamp<int64_t>(std::min<int64_t>(value, bound), INT32_MIN, INT32_MAX));
}
}  // namespace

// Every new stage starts with the defaults from Reset.
cEdStage::cEdStage() { Reset(); }

const Layout& cEdStage::GetLayout() const {
    // The function-local static is built on the first call only, and every call returns that one
    // layout.
    static const Layout layout = MakeLayout();
    return layout;
}

void cEdStage::Reset() {
    Clear();
    // After Clear, the settings whose new-stage value is not the cleared one are set.
    FramesPerSecond = 60;
    TimeLimit = 200;
    TimeWarning = 20;
    Gravity = 0.4;
    ZOrderDrawing = 1;
    ShowStatusBar = 1;
    ShowStartBanner = 1;
    ShowClearBanner = 1;
    ShowGameOverBanner = 1;
    FreshHitRanges(HeroHitRanges, kHeroHitRangeEntries);
    FreshHitRanges(ComputerHitRanges, kComputerHitRangeEntries);
    ItemHitWidth = 28;
    ItemHitHeight = 28;
    HeroShotHitWidth = 16;
    HeroShotHitHeight = 16;
    ComputerShotHitWidth = 16;
    ComputerShotHitHeight = 16;
    KeptValues = {16, 16, 16, 16, 1};
    ContactsOnlyOnScreen = 1;
    HeroHitListFrames = 30;
    ComputerHitListFrames = 30;
    // Gravity is set before this call because SetHitLevel divides it into GravityPerSubStep. Level
    // 10 gives 10 sub-steps, a divisor of 100 and 0.4 / 100 = 0.004 per sub-step.
    SetHitLevel(10);

    // A new stage records every ranking category, keeps hero shots up to the screen edge and keeps
    // computer shots up to 10 blocks beyond it. Each palette list starts with one entry, and there
    // are 1000 variable names.
    RankingCategories.assign(kRankingCategoryCount, 1);
    for (cEdEraseRange& range : EraseRanges) range = cEdEraseRange();
    EraseRanges[kEraseHeroShots].CheckAllSides(0);
    EraseRanges[kEraseComputerShots].CheckAllSides(10);
    PaletteBlocks.assign(1, cEdBlock());
    PaletteCharas.assign(1, cEdChara());
    PaletteItems.assign(1, cEdItem());
    PlacedBlocks.clear();
    PlacedCharas.clear();
    PlacedItems.clear();
    Backgrounds.assign(1, cEdBackground());
    StageVarNames.assign(kStageVariableCount, cEdVarName());
    Trailer = kStageTrailer;
}

void cEdStage::SetHitLevel(int32_t level) {
    // Levels 11 to 19 split a frame like levels 1 to 9 but keep the speed
    // limit of level 10. A level below 1 would divide by zero and a huge
    // one would never finish a frame.
    HitLevel = std::clamp(level, 1, kMostSubSteps);
    // Worked example, level 15: fineLimit holds, giving 5 sub-steps, a divisor of 5 and 25
    // squared. That makes 30 sub-steps per tenth, a speed limit of 60, 40 grace sub-steps and 12
    // per sub-step. Level 20 gives 20 sub-steps and a limit of 120.
    const bool fineLimit = HitLevel > 10 && HitLevel < 20;
    SubStepsPerFrame = fineLimit ? HitLevel - 10 : HitLevel;
    SubStepDivisor = SubStepsPerFrame;
    SubStepsSquared = SubStepDivisor * SubStepDivisor;
    SubStepsPerTenthSecond = SubStepsPerFrame * 6;
    SpeedLimit = fineLimit ? 60 : SubStepsPerFrame * 6;
    FloorGraceSubSteps = SubStepsPerFrame * 8;
    MaxSpeedPerSubStep = SpeedLimit / SubStepDivisor;
    // The current Gravity is read here, so a later change to Gravity needs this method to run
    // again.
    GravityPerSubStep = Gravity / SubStepsSquared;
}

// The first placed character with a nonzero graphic number that is not a computer counts as the
// hero. Any later match is ignored.
int cEdStage::FindHero() const {
    for (size_t i = 0; i < PlacedCharas.size(); ++i) {
        const cEdChara& chara = PlacedCharas[i];
        if (chara.graphicNumber != 0 && chara.isComputer == 0) return static_cast<int>(i);
    }
    return -1;
}

void cEdStage::Upgrade(uint32_t fileVersion) {
    UpgradeHitRanges(HeroHitRanges, kHeroHitRangeEntries, fileVersion);
    UpgradeHitRanges(ComputerHitRanges, kComputerHitRangeEntries, fileVersion);
    // Each step applies only to files older than the version that introduced the field. Newer
    // files keep the values they stored.
    if (fileVersion < 166) BgmLoop = 1;
    if (fileVersion < 181) {
        // The hit and skill point categories came with this version and are
        // off for older stages.
        RankingCategories.resize(kRankingCategoryCount, 0);
        RankingCategories[kRankHitPoints] = 0;
        RankingCategories[kRankSkillPoints] = 0;
    }
    if (fileVersion < 183) ShowStatusBar = 1;
    if (fileVersion < 184) AutoAdvanceOnClear = 0;
    if (fileVersion < 199) BgmKeep = 0;
    if (fileVersion < 225) ShowStartBanner = 0;
    // The name list is only grown to the full count; a longer stored list is kept here.
    if (fileVersion < 754 && StageVarNames.size() < kStageVariableCount) StageVarNames.resize(kStageVariableCount);
    // The background layers convert their own speeds as they are read.
}

void cEdStage::Normalise() {
    // Each scroll limit may lie at most a fixed number of blocks inside the far edge. For example,
    // Width 100 caps LimitLeftPos at 80 and LimitRightPos at 99. Width 0 pushes both bounds below
    // zero.
    LimitLeftPos = AtMost(LimitLeftPos, int64_t{Width} - 20);
    LimitRightPos = AtMost(LimitRightPos, int64_t{Width} - 1);
    LimitTopPos = AtMost(LimitTopPos, int64_t{Height} - 15);
    LimitBottomPos = AtMost(LimitBottomPos, int64_t{Height} - 1);
    // The stored sub-step values are replaced by ones derived from the stored level, and that
    // level is clamped to 1..60.
    SetHitLevel(HitLevel);
    ZeroUnlessBelow(Bgm, GetDatabases().Bgms().size());

    // The play code indexes these by their fixed numbers.
    RankingCategories.resize(kRankingCategoryCount, 0);
    // Only the first eight layers are kept; a shorter list is left as it is.
    if (Backgrounds.size() > kMostBackgrounds) Backgrounds.resize(kMostBackgrounds);

    PadPalette(PaletteBlocks);
    PadPalette(PaletteCharas);
    PadPalette(PaletteItems);
    ResolveDefinitions();
    // A carried item is an index into PlacedItems. For example, with 3 placed items a stored 3 or
    // -2 becomes -1, meaning none.
    for (cEdChara& chara : PlacedCharas) {
        if (chara.carriedItem < 0 || static_cast<size_t>(chara.carriedItem) >= PlacedItems.size())
            chara.carriedItem = -1;
    }
    // Whatever trailer word was read, the stage holds the constant afterwards.
    Trailer = kStageTrailer;
}

void cEdStage::RemoveTestPlayFlows() {
    for (std::vector<cEdChara>* list : {&PaletteCharas, &PlacedCharas})
        for (cEdChara& chara : *list) chara.RemoveTestPlayFlows();
    for (std::vector<cEdItem>* list : {&PaletteItems, &PlacedItems})
        for (cEdItem& item : *list) item.RemoveTestPlayFlows();
}

void cEdStage::ResolveDefinitions() {
    // Palette() points at this stage's own lists. Because the palette lists are resolved before
    // the placed lists, placed definitions see palette entries that are already resolved.
    const PaletteSources sources{CommonPalette().Lists(), Palette()};
    Resolve(PaletteBlocks, sources);
    Resolve(PaletteCharas, sources);
    Resolve(PaletteItems, sources);
    Resolve(PlacedBlocks, sources);
    Resolve(PlacedCharas, sources);
    Resolve(PlacedItems, sources);
}

}  // namespace qm
