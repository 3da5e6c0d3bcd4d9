/*
 * Describes how the game-in-progress record and the records nested in it are laid out for storage,
 * and brings a record into shape after a read. Each GetLayout builds its item list once, in a
 * function-local static, and returns that list on every later call. Several items carry one of the
 * version constants below. Upgrade gives the matching fields a value when a file is older than
 * that constant. Normalise fits the positions and list lengths to the running game's world map and
 * project settings. Progress hands out the one record the running game uses.
 */
#include "progress/progress.h"

#include <algorithm>

#include "data/project_settings.h"
#include "stage_model/world_map_load.h"

namespace qm {

namespace {
// File versions that changed the layout or the meaning of stored values.
constexpr uint32_t kMusicLoopVersion = 166;
constexpr uint32_t kAutoSaveVersion = 169;
constexpr uint32_t kPointTotalsVersion = 182;
constexpr uint32_t kLeftUnfinishedVersion = 190;
constexpr uint32_t kPrevMapVersion = 191;
constexpr uint32_t kMapFacingVersion = 194;
constexpr uint32_t kCarriedGroupsVersion = 501;
constexpr uint32_t kHeroStartVersion = 678;
constexpr uint32_t kHeroStartFacingVersion = 679;
constexpr uint32_t kRecordKeyVersion = 724;
constexpr uint32_t kVariable1000Version = 754;
constexpr uint32_t kStageVariableVersion = 758;
constexpr uint32_t kFlagZeroVersion = 804;

// The number of variables in layouts older than kVariable1000Version. Upgrade cuts or pads such a
// file's list to this length. Normalise then pads it to kGlobalVariableCount (1001), so an old
// save ends with variable 1000 set to 0.
constexpr size_t kOldVariableCount = 1000;

// Makes `list` at least `count` long with zeros; longer lists are kept.
void PadTo(std::vector<int32_t>& list, size_t count) {
    if (list.size() < count) list.resize(count, 0);
}
}  // namespace

// Starts from a default cEdChara's layout, copied into `extended`, and appends the five carried
// stage values after the character's own items. Stored heroes therefore hold the full character
// definition first.
const Layout& cCarriedHero::GetLayout() const {
    static const Layout layout = [] {
        Layout extended = cEdChara().cEdChara::GetLayout();
        using C = cCarriedHero;
        for (Item item : {Fixed<&C::CarriedHp>("CarriedHp"), Fixed<&C::CarriedSp>("CarriedSp"),
                          Fixed<&C::CarriedTime>("CarriedTime"), Fixed<&C::CarriedLives>("CarriedLives"),
                          Fixed<&C::CarriedMusic>("CarriedMusic")})
            extended.items.push_back(item);
        return extended;
    }();
    return layout;
}

// None of these items carries a version constant, so Upgrade fills nothing for them.
const Layout& cStageRecord::GetLayout() const {
    using C = cStageRecord;
    static const Layout layout{{
        Fixed<&C::StageVarOn>("StageVarOn"),
        Fixed<&C::StageVarNumber>("StageVarNumber"),
        Fixed<&C::StageVarValue>("StageVarValue"),
        Fixed<&C::BestScore>("BestScore"),
        Text<&C::StageBase>("StageBase"),
        Text<&C::RecordKey>("RecordKey"),
    }};
    return layout;
}

const Layout& cChallengeRecord::GetLayout() const {
    using C = cChallengeRecord;
    static const Layout layout{{
        Fixed<&C::Cleared>("Cleared"),
        Fixed<&C::BestScore>("BestScore"),
    }};
    return layout;
}

// Clear runs first, and the values after it are what a fresh record starts with: no save slot
// (-1), one challenge open, and no carry-over group holding a value. It also gets one carried
// hero, so index 0 exists, full-length flag and variable lists, and flag 0 set. ResetProgress and
// LoadChallengeFile rely on this state.
cProgress::cProgress() {
    Clear();
    SaveSlot = -1;
    ChallengesOpen = 1;
    CarriedGroups.assign(kCarryOverGroupCount, 0);
    CarriedHeroes.resize(1);
    Flags.assign(kGlobalFlagCount, 0);
    Flags[0] = 1;
    Variables.assign(kGlobalVariableCount, 0);
}

// CarriedGroups, Flags and Variables are stored as integer lists whose length comes from the file.
// That is why Normalise pads them before anything indexes them by number.
const Layout& cProgress::GetLayout() const {
    using C = cProgress;
    static const Layout layout{{
        Fixed<&C::HasCarriedStatus>("HasCarriedStatus"),
        Fixed<&C::MapX>("MapX"),
        Fixed<&C::MapY>("MapY"),
        Fixed<&C::CurrentPoint>("CurrentPoint"),
        Fixed<&C::Lap>("Lap"),
        Fixed<&C::StageVarOn>("StageVarOn", kStageVariableVersion),
        Fixed<&C::StageVarNumber>("StageVarNumber", kStageVariableVersion),
        Fixed<&C::StageVarValue>("StageVarValue", kStageVariableVersion),
        Fixed<&C::WorldNumber>("WorldNumber"),
        Fixed<&C::StageNumber>("StageNumber"),
        Fixed<&C::LivesAtEntry>("LivesAtEntry"),
        Fixed<&C::SpareLives>("SpareLives"),
        Fixed<&C::StageScore>("StageScore"),
        Fixed<&C::TotalScore>("TotalScore"),
        Fixed<&C::BestScoreTotal>("BestScoreTotal"),
        Fixed<&C::TimeTotal>("TimeTotal"),
        Fixed<&C::ClearTimeTotal>("ClearTimeTotal"),
        Fixed<&C::HpTotal>("HpTotal", kPointTotalsVersion),
        Fixed<&C::SpTotal>("SpTotal", kPointTotalsVersion),
        Fixed<&C::InSequence>("InSequence"),
        Fixed<&C::MusicNumber>("MusicNumber"),
        Fixed<&C::MusicLoop>("MusicLoop", kMusicLoopVersion),
        Fixed<&C::MapFacing>("MapFacing", kMapFacingVersion),
        Fixed<&C::LeftUnfinished>("LeftUnfinished", kLeftUnfinishedVersion),
        Fixed<&C::PrevMapX>("PrevMapX", kPrevMapVersion),
        Fixed<&C::PrevMapY>("PrevMapY", kPrevMapVersion),
        Fixed<&C::ChallengesOpen>("ChallengesOpen"),
        Fixed<&C::SaveSlot>("SaveSlot"),
        Fixed<&C::AutoSave>("AutoSave", kAutoSaveVersion),
        Fixed<&C::RankingShown>("RankingShown"),
        Fixed<&C::RankingCategory>("RankingCategory"),
        Fixed<&C::HeroStartSet>("HeroStartSet", kHeroStartVersion),
        Fixed<&C::HeroStartX>("HeroStartX", kHeroStartVersion),
        Fixed<&C::HeroStartY>("HeroStartY", kHeroStartVersion),
        Fixed<&C::HeroStartFacing>("HeroStartFacing", kHeroStartFacingVersion),
        Text<&C::StageBase>("StageBase"),
        Text<&C::RecordKey>("RecordKey", kRecordKeyVersion),
        Text<&C::PlayerName>("PlayerName"),
        NestedFixed<&C::SavedAt>("SavedAt"),
        IntArray<&C::CarriedGroups>("CarriedGroups", kCarriedGroupsVersion),
        RecordList<&C::CarriedHeroes>("CarriedHeroes"),
        RecordList<&C::StageRecords>("StageRecords"),
        RecordList<&C::ChallengeRecords>("ChallengeRecords"),
        IntArray<&C::Flags>("Flags"),
        IntArray<&C::Variables>("Variables"),
    }};
    return layout;
}

// SavedAt holds the eight parts in the order year, month, day of week, day, hour, minute, second,
// millisecond. SetSavedTime writes the same order, so a time read back equals the time stamped.
SaveTime cProgress::SavedTime() const {
    const auto& t = SavedAt;
    return {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]};
}

void cProgress::SetSavedTime(const SaveTime& time) {
    SavedAt = {time.year, time.month,  time.dayOfWeek, time.day,
               time.hour, time.minute, time.second,    time.millisecond};
}

// Gives each field that a file older than its version lacks the value it starts with. For example,
// a version 170 file keeps its stored MusicLoop and AutoSave (170 is not below 166 or 169). It
// gets zero point totals, LeftUnfinished, previous map position and facing, and every carry-over
// group marked as holding a value. Its variables are cut or padded to 1000, and flag 0 is set.
void cProgress::Upgrade(uint32_t fileVersion) {
    if (fileVersion < kMusicLoopVersion) MusicLoop = 1;
    if (fileVersion < kAutoSaveVersion) AutoSave = 0;
    if (fileVersion < kPointTotalsVersion) HpTotal = SpTotal = 0;
    if (fileVersion < kLeftUnfinishedVersion) LeftUnfinished = 0;
    if (fileVersion < kPrevMapVersion) PrevMapX = PrevMapY = 0;
    if (fileVersion < kMapFacingVersion) MapFacing = 0;
    // Files older than this stored no group list. Marking every group as holding a value lets
    // ApplyCarried restore each group the project carries.
    if (fileVersion < kCarriedGroupsVersion) CarriedGroups.assign(kCarryOverGroupCount, 1);
    if (fileVersion < kVariable1000Version) Variables.resize(kOldVariableCount, 0);
    // The emptiness check guards files that stored no flags at all. Normalise pads that list
    // later.
    if (fileVersion < kFlagZeroVersion && !Flags.empty()) Flags[0] = 1;
}

void cProgress::Normalise() {
    const cEdWorldMap& map = WorldMap();
    // Each axis is checked on its own against the current map. On a map 20 wide, MapX 20 falls
    // back to StartX, while a valid MapY stays.
    if (MapX < 0 || MapX >= map.Width) MapX = map.StartX;
    if (MapY < 0 || MapY >= map.Height) MapY = map.StartY;

    // Clamping before the cast keeps a negative setting from turning into a huge size_t. The
    // resize drops surplus results or adds empty ones, so there is one record per challenge.
    const int32_t challenges = std::clamp(ProjectSettings().ChallengeCount, 0, kMaxChallengeCount);
    ChallengeRecords.resize(static_cast<size_t>(challenges));

    // Later code indexes these by flag, variable and group number, so a file
    // that stored shorter lists (old layouts, or damage) is padded with
    // zeros; variable 1000 exists in every game this player runs.
    PadTo(Flags, kGlobalFlagCount);
    PadTo(Variables, kGlobalVariableCount);
    PadTo(CarriedGroups, kCarryOverGroupCount);
    // Keeps index 0 valid for the first hero.
    if (CarriedHeroes.empty()) CarriedHeroes.resize(1);
    RankingCategory = std::clamp(RankingCategory, 0, int32_t{kRankingCategoryCount} - 1);
}

// Created on the first call and kept for the whole run.
cProgress& Progress() {
    static cProgress progress;
    return progress;
}

}  // namespace qm
