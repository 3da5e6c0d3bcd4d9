/*
 * Describes how the project settings are laid out in their file and tidies them after a read.
 * GetLayout returns one table that lists every field in file order, with the first file version
 * that holds it. SinceOf searches that same table, so the upgrade code takes its version
 * thresholds from the layout and never repeats them. Normalise then brings out-of-range numbers
 * back into range and gives every list the length of a default-constructed object. ProjectSettings
 * hands out the one shared instance.
 */
#include "data/project_settings.h"

#include <algorithm>

namespace qm {

namespace {
using C = cProjectSettings;

// Makes `list` as long as `defaults`, cutting surplus entries and taking
// missing ones from the same position of `defaults`.
template <class T>
void MakeLengthOf(std::vector<T>& list, const std::vector<T>& defaults) {
    // Example: with four defaults, a list of six is cut to four, and a list of two gets
    // defaults[2] and defaults[3] appended. An empty `defaults` empties the list.
    if (list.size() > defaults.size()) list.resize(defaults.size());
    while (list.size() < defaults.size()) list.push_back(defaults[list.size()]);
}
}  // namespace

cProjectSettings::cProjectSettings() {
    // SetDefaults has to run second, so that its values are the ones the object keeps.
    Clear();
    SetDefaults();
}

const Layout& cProjectSettings::GetLayout() const {
    // This is a function-local static, built once on the first call and shared by every instance.
    // Item order is file order, and the number after a name is the first file version that holds
    // that field. Several fields share a version, for example the four at 845. That is why
    // UpgradeFixedFields asks SinceOf for each field instead of keeping its own numbers.
    static const Layout layout{{
        Text<&C::GameTitle>("GameTitle"),
        Fixed<&C::ExtraLifeByScore>("ExtraLifeByScore", 185),
        Fixed<&C::ExtraLifeScoreStep>("ExtraLifeScoreStep"),
        Fixed<&C::PauseWithSpace>("PauseWithSpace", 838),
        Fixed<&C::HideStageWhilePaused>("HideStageWhilePaused"),
        Fixed<&C::LettersAsIcons>("LettersAsIcons"),
        Fixed<&C::FontIndex>("FontIndex", 205),
        Fixed<&C::CentreGlyphs>("CentreGlyphs", 170),
        Fixed<&C::KeepTestPlayFlows>("KeepTestPlayFlows", 113),
        Fixed<&C::DrawCharactersUnbatched>("DrawCharactersUnbatched", 855),
        Fixed<&C::RecordReplays>("RecordReplays", 184),
        Fixed<&C::CenterTitleMenu>("CenterTitleMenu", 157),
        Fixed<&C::UseSaveSlots>("UseSaveSlots", 821),
        Fixed<&C::CarryOverLives>("CarryOverLives"),
        Fixed<&C::StoryMissMenu>("StoryMissMenu", 191),
        Fixed<&C::ShowLivesOnMap>("ShowLivesOnMap", 191),
        Fixed<&C::ChallengeCount>("ChallengeCount"),
        Fixed<&C::AllChallengesOpen>("AllChallengesOpen"),
        Fixed<&C::ShowHighScoreOnMap>("ShowHighScoreOnMap", 167),
        Fixed<&C::ShowTotalScoreInMapMenu>("ShowTotalScoreInMapMenu", 167),
        Fixed<&C::StoryResetVariablesOnLeave>("StoryResetVariablesOnLeave", 188),
        Fixed<&C::StoryRetryWhenCleared>("StoryRetryWhenCleared", 224),
        Fixed<&C::ShowChallengeHighScores>("ShowChallengeHighScores", 167),
        Fixed<&C::ShowChallengeTotalScore>("ShowChallengeTotalScore", 167),
        Fixed<&C::ChallengeResetVariablesOnLeave>("ChallengeResetVariablesOnLeave", 188),
        Fixed<&C::ChallengeRetryWhenCleared>("ChallengeRetryWhenCleared", 224),
        Fixed<&C::FreeResetVariablesOnLeave>("FreeResetVariablesOnLeave", 188),
        Fixed<&C::TestResetVariablesOnLeave>("TestResetVariablesOnLeave", 192),
        Fixed<&C::ColorKeyMode>("ColorKeyMode", 187),
        Fixed<&C::ColorKeyRed>("ColorKeyRed", 187),
        Fixed<&C::ColorKeyGreen>("ColorKeyGreen", 187),
        Fixed<&C::ColorKeyBlue>("ColorKeyBlue", 187),
        Fixed<&C::SpeedsRelativeToScreen>("SpeedsRelativeToScreen", 214),
        Fixed<&C::ResizeKeepsFeet>("ResizeKeepsFeet", 261),
        Fixed<&C::ShowDefeatDeath>("ShowDefeatDeath", 272),
        Fixed<&C::CharaColourCycling>("CharaColourCycling", 287),
        Fixed<&C::ColourCycleStep>("ColourCycleStep", 515),
        Fixed<&C::PaletteAnimation>("PaletteAnimation", 289),
        Fixed<&C::StoryMapWhenCleared>("StoryMapWhenCleared", 757),
        Fixed<&C::FlowLegacyRetrigger>("FlowLegacyRetrigger", 525),
        Fixed<&C::StrikeRowsIgnoreInterval>("StrikeRowsIgnoreInterval", 555),
        Fixed<&C::SummonCellRule>("SummonCellRule", 637),
        Fixed<&C::KeyConditionRule>("KeyConditionRule", 669),
        Fixed<&C::CollideWhileRising>("CollideWhileRising", 677),
        Fixed<&C::SignedTimeFromDistance>("SignedTimeFromDistance", 695),
        Fixed<&C::UnreadSwitch>("UnreadSwitch", 696),
        Fixed<&C::RaiseStageStartTrigger>("RaiseStageStartTrigger", 697),
        Fixed<&C::WarpUsesFlyingState>("WarpUsesFlyingState", 721),
        Fixed<&C::AngleFromVelocity>("AngleFromVelocity", 728),
        Fixed<&C::SimpleBlockJudge>("SimpleBlockJudge", 733),
        Fixed<&C::FlowEvalOncePerFrame>("FlowEvalOncePerFrame", 744),
        Fixed<&C::ComputerJumpRule>("ComputerJumpRule", 749),
        Fixed<&C::CodeAssignRule>("CodeAssignRule", 752),
        Fixed<&C::BodyHitInvincibility>("BodyHitInvincibility", 763),
        Fixed<&C::HarmlessShotsHit>("HarmlessShotsHit", 763),
        Fixed<&C::PlacementPositionIgnoresOffset>("PlacementPositionIgnoresOffset", 768),
        Fixed<&C::IgnoreNoMoveAxes>("IgnoreNoMoveAxes", 773),
        Fixed<&C::KeepImpactOnLanding>("KeepImpactOnLanding", 781),
        Fixed<&C::DistanceConditionNoRefresh>("DistanceConditionNoRefresh", 782),
        Fixed<&C::ReverseOnTurnInTargetMode>("ReverseOnTurnInTargetMode", 783),
        Fixed<&C::SimpleFloorSnap>("SimpleFloorSnap", 793),
        Fixed<&C::TurnIgnoresSpeedSign>("TurnIgnoresSpeedSign", 805),
        Fixed<&C::KeepImpactOnPush>("KeepImpactOnPush", 808),
        Fixed<&C::RepeatPushOut>("RepeatPushOut", 818),
        Fixed<&C::HeroGroundRule>("HeroGroundRule", 818),
        Fixed<&C::UnlimitedLivesReadAsZero>("UnlimitedLivesReadAsZero", 819),
        Fixed<&C::WarpRelativeToScreen>("WarpRelativeToScreen", 822),
        Fixed<&C::RetrySkipsHeroCopy>("RetrySkipsHeroCopy", 827),
        Fixed<&C::ResizeRuleFromProject>("ResizeRuleFromProject", 831),
        Fixed<&C::EffectAnchorRule>("EffectAnchorRule", 833),
        Fixed<&C::SummonCountsPassingFlyers>("SummonCountsPassingFlyers", 837),
        Fixed<&C::PushOutRule>("PushOutRule", 839),
        Fixed<&C::AlwaysApplyImpactY>("AlwaysApplyImpactY", 841),
        Fixed<&C::LedgeGraceHero>("LedgeGraceHero", 845),
        Fixed<&C::LedgeGraceComputer>("LedgeGraceComputer", 845),
        Fixed<&C::ScaleHeroJumps>("ScaleHeroJumps", 845),
        Fixed<&C::RideKeepsVerticalSpeed>("RideKeepsVerticalSpeed", 845),
        Fixed<&C::FlowMarkOnEvaluate>("FlowMarkOnEvaluate", 861),
        Fixed<&C::FlowKeepKeyLatch>("FlowKeepKeyLatch", 875),
        Fixed<&C::FullScreenDepthD3D>("FullScreenDepthD3D", 670),
        Fixed<&C::FullScreenDepthDD>("FullScreenDepthDD", 670),
        // Versions 221 to 259 stored one more value here that nothing uses.
        Scratch("DroppedValue221", FieldType::I32, 1, 221, 260),

        ByteArray<&C::CarryOverFlags>("CarryOverFlags"),
        ByteArray<&C::ForgetOnMissFlags>("ForgetOnMissFlags", 501),
        RecordList<&C::StatusItems>("StatusItems", 0, kForever, ListRule::Refill),
        IntArray<&C::LivesPerMode>("LivesPerMode"),
        IntArray<&C::InfiniteLivesPerMode>("InfiniteLivesPerMode", 191),
        RecordList<&C::RankingSettings>("RankingSettings", 186, kForever, ListRule::Refill),
        TextList<&C::MessageTexts>("MessageTexts"),
        TextList<&C::SystemSoundFiles>("SystemSoundFiles"),
        IntArray<&C::SceneMusic>("SceneMusic"),
        ByteArray<&C::SceneMusicLoop>("SceneMusicLoop", 202),
        RecordList<&C::TitleMenu>("TitleMenu", 0, kForever, ListRule::Refill),
        RecordList<&C::MapMenu>("MapMenu", 0, kForever, ListRule::Refill),
        RecordList<&C::OptionMenu>("OptionMenu", 0, kForever, ListRule::Refill),
        TextList<&C::RankingModes>("RankingModes", 674),
        RecordList<&C::IniKeys>("IniKeys", 0, kForever, ListRule::Refill),
    }};
    // The reference stays valid for the whole run, because the table is static.
    return layout;
}

// This is a linear scan, run once per queried field during an upgrade. A field that is not a Fixed
// item gives 0. Since `fileVersion < 0` can never be true for an unsigned value, the upgrade then
// leaves that field as read. The Scratch slot is excluded because it has no member to match.
uint32_t cProjectSettings::SinceOf(const void* field) {
    for (const Item& item : GetLayout().items) {
        // `address(*this)` gives the member's location inside this object. So callers must pass
        // the address of a member of the same object, as UpgradeFixedFields does with
        // `&(this->*field)`.
        if (item.kind == ItemKind::Fixed && !item.IsScratch() && item.address(*this) == field) return item.since;
    }
    return 0;
}

void cProjectSettings::Normalise() {
    // Anything outside [0, 123) falls back to the default face. For example, 123 and -1 both
    // become 60.
    if (FontIndex < 0 || FontIndex >= kFontFaceCount) FontIndex = kDefaultFontIndex;
    // For example, 150 becomes 99, -5 becomes 0, and 40 stays 40.
    ChallengeCount = std::clamp(ChallengeCount, 0, kMaxChallengeCount);

    // This static is built once on the first call. Its constructor only calls Clear and
    // SetDefaults, not Normalise, so building it does not recurse. Its list lengths are the counts
    // the header promises to consumers.
    static const cProjectSettings defaults;
    MakeLengthOf(CarryOverFlags, defaults.CarryOverFlags);
    MakeLengthOf(ForgetOnMissFlags, defaults.ForgetOnMissFlags);
    MakeLengthOf(StatusItems, defaults.StatusItems);
    MakeLengthOf(LivesPerMode, defaults.LivesPerMode);
    MakeLengthOf(InfiniteLivesPerMode, defaults.InfiniteLivesPerMode);
    MakeLengthOf(RankingSettings, defaults.RankingSettings);
    // This runs after RankingSettings has taken the defaults' length, so every `group` index also
    // exists in `defaults.RankingSettings`.
    for (size_t group = 0; group < RankingSettings.size(); ++group)
        MakeLengthOf(RankingSettings[group].Categories, defaults.RankingSettings[group].Categories);
    MakeLengthOf(MessageTexts, defaults.MessageTexts);
    MakeLengthOf(SystemSoundFiles, defaults.SystemSoundFiles);
    MakeLengthOf(SceneMusic, defaults.SceneMusic);
    MakeLengthOf(SceneMusicLoop, defaults.SceneMusicLoop);
    MakeLengthOf(TitleMenu, defaults.TitleMenu);
    MakeLengthOf(MapMenu, defaults.MapMenu);
    MakeLengthOf(OptionMenu, defaults.OptionMenu);
    MakeLengthOf(RankingModes, defaults.RankingModes);
    MakeLengthOf(IniKeys, defaults.IniKeys);
}

void cProjectSettings::ZeroUnknownSceneMusic(size_t bgmCount) {
    // The cast comes only after the negative test, so -1 is zeroed rather than turned into a huge
    // size. Example with bgmCount 10: 9 is kept and 10 becomes 0. With bgmCount 0, every entry
    // becomes 0.
    for (int32_t& number : SceneMusic)
        if (number < 0 || static_cast<size_t>(number) >= bgmCount) number = 0;
}

cProjectSettings& ProjectSettings() {
    // Built on the first call with the new-project defaults. It holds those defaults until
    // something reads the file into it.
    static cProjectSettings settings;
    return settings;
}

}  // namespace qm
