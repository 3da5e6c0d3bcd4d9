// Older project files are brought to the current layout in memory: each
// setting a later version added gets the value that keeps the rule the
// project was made with, and lists that gained entries get them inserted at
// their new positions.
#include <cstddef>
#include <utility>

#include "data/project_settings.h"
#include "platform/text_encoding.h"

namespace qm {

namespace {
using C = cProjectSettings;

// The value each fixed field takes in a file older than the field. Fields
// whose old value depends on the version or on other fields are upgraded
// apart.
struct OldValue {
    int32_t C::*field;
    int32_t value;
};
constexpr OldValue kOldValues[] = {
    {&C::ExtraLifeByScore, 1},
    {&C::PauseWithSpace, 1},
    {&C::FontIndex, kDefaultFontIndex},
    {&C::CentreGlyphs, 0},
    {&C::KeepTestPlayFlows, 0},
    {&C::DrawCharactersUnbatched, 1},
    {&C::RecordReplays, 1},
    {&C::CenterTitleMenu, 0},
    {&C::UseSaveSlots, 0},
    {&C::StoryMissMenu, 0},
    {&C::ShowLivesOnMap, 0},
    {&C::ShowHighScoreOnMap, 1},
    {&C::ShowTotalScoreInMapMenu, 1},
    {&C::StoryResetVariablesOnLeave, 1},
    {&C::StoryRetryWhenCleared, 0},
    {&C::ShowChallengeHighScores, 1},
    {&C::ShowChallengeTotalScore, 1},
    {&C::ChallengeResetVariablesOnLeave, 1},
    {&C::ChallengeRetryWhenCleared, 0},
    {&C::FreeResetVariablesOnLeave, 1},
    {&C::TestResetVariablesOnLeave, 1},
    {&C::ColorKeyMode, 0},
    {&C::SpeedsRelativeToScreen, 1},
    {&C::ResizeKeepsFeet, 1},
    {&C::ShowDefeatDeath, 0},
    {&C::CharaColourCycling, 0},
    {&C::ColourCycleStep, 16},
    {&C::StoryMapWhenCleared, 0},
    {&C::FlowLegacyRetrigger, 1},
    {&C::StrikeRowsIgnoreInterval, 1},
    {&C::KeyConditionRule, 1},
    {&C::CollideWhileRising, 1},
    {&C::SignedTimeFromDistance, 1},
    {&C::UnreadSwitch, 1},
    {&C::RaiseStageStartTrigger, 1},
    {&C::WarpUsesFlyingState, 1},
    {&C::AngleFromVelocity, 1},
    {&C::SimpleBlockJudge, 1},
    {&C::FlowEvalOncePerFrame, 1},
    {&C::ComputerJumpRule, 1},
    {&C::CodeAssignRule, 1},
    {&C::BodyHitInvincibility, 1},
    {&C::HarmlessShotsHit, 1},
    {&C::PlacementPositionIgnoresOffset, 1},
    {&C::IgnoreNoMoveAxes, 1},
    {&C::KeepImpactOnLanding, 1},
    {&C::DistanceConditionNoRefresh, 1},
    {&C::ReverseOnTurnInTargetMode, 1},
    {&C::SimpleFloorSnap, 1},
    {&C::TurnIgnoresSpeedSign, 1},
    {&C::KeepImpactOnPush, 1},
    {&C::RepeatPushOut, 1},
    {&C::HeroGroundRule, 1},
    {&C::UnlimitedLivesReadAsZero, 1},
    {&C::WarpRelativeToScreen, 1},
    {&C::RetrySkipsHeroCopy, 1},
    {&C::ResizeRuleFromProject, 1},
    {&C::SummonCountsPassingFlyers, 1},
    {&C::PushOutRule, 1},
    {&C::AlwaysApplyImpactY, 1},
    {&C::LedgeGraceHero, 1},
    {&C::LedgeGraceComputer, 1},
    {&C::ScaleHeroJumps, 1},
    {&C::FlowMarkOnEvaluate, 1},
    {&C::FlowKeepKeyLatch, 1},
    {&C::FullScreenDepthD3D, 0},
    {&C::FullScreenDepthDD, 2},
};

// Sets the length of a list before an upgrade step touches its entries, so
// that a short list in an old file is never read past its end.
template <class T>
void MakeLength(std::vector<T>& list, size_t length, const T& filler = T()) {
    list.resize(length, filler);
}

// Entries from `index` on move up one place; the last entry is lost, so the
// length stays.
template <class T>
void InsertAt(std::vector<T>& list, size_t index, T value) {
    if (index >= list.size()) return;
    list.pop_back();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
}
}  // namespace

void cProjectSettings::Upgrade(uint32_t fileVersion) {
    UpgradeFixedFields(fileVersion);
    UpgradeLists(fileVersion);
}

void cProjectSettings::UpgradeFixedFields(uint32_t fileVersion) {
    for (const OldValue& old : kOldValues) {
        if (fileVersion < SinceOf(&(this->*old.field))) this->*old.field = old.value;
    }
    if (fileVersion < SinceOf(&ColorKeyGreen)) {
        ColorKeyRed = 0;
        ColorKeyGreen = 177;
        ColorKeyBlue = 0;
    }
    // The palette animation ran for every project that took its
    // transparent colour from the palette image (ColorKeyMode has its old
    // value by now).
    if (fileVersion < SinceOf(&PaletteAnimation)) PaletteAnimation = ColorKeyMode == 0 ? 1 : 0;
    // Versions 617 to 636 already used the newer summon rule.
    if (fileVersion < SinceOf(&SummonCellRule)) SummonCellRule = fileVersion <= 616 ? 1 : 0;
    // Only versions 817 to 832 anchored pictures to their character.
    if (fileVersion >= 817 && fileVersion < SinceOf(&EffectAnchorRule)) EffectAnchorRule = 1;
    // Riders kept their own vertical speed from version 656 on.
    if (fileVersion < SinceOf(&RideKeepsVerticalSpeed)) RideKeepsVerticalSpeed = fileVersion >= 656 ? 1 : 0;
}

void cProjectSettings::UpgradeLists(uint32_t fileVersion) {
    if (fileVersion < 168) {
        MakeLength<uint8_t>(CarryOverFlags, kCarryOverGroupCount);
        InsertAt<uint8_t>(CarryOverFlags, 16, 1);
    }
    if (fileVersion < 169) {
        MakeLength(MapMenu, kMapMenuCount);
        InsertAt(MapMenu, 1, cMenuText(1, Utf8ToCp932("オートセーブ")));
        MakeLength(MessageTexts, kMessageTextCount);
        InsertAt(MessageTexts, 12, Utf8ToCp932("保存先が不明です！一度は「セーブ」して下さい！"));
        InsertAt(MessageTexts, 12, Utf8ToCp932("オートセーブＯＦＦ"));
        InsertAt(MessageTexts, 12, Utf8ToCp932("オートセーブＯＮ"));
    }
    if (fileVersion < 181) {
        MakeLength(RankingSettings, kModeGroupCount);
        for (cRankingSetting& setting : RankingSettings) {
            MakeLength<uint8_t>(setting.Categories, kRankingCategoryCount);
            setting.Categories[kRankHitPoints] = 0;
            setting.Categories[kRankSkillPoints] = 0;
        }
        MakeLength(MessageTexts, kMessageTextCount);
        InsertAt(MessageTexts, 8, Utf8ToCp932("残りHP"));
        InsertAt(MessageTexts, 9, Utf8ToCp932("残りSP"));
    }
    if (fileVersion < 191) InfiniteLivesPerMode = {0, 0, 0, 1};
    if (fileVersion < 193) {
        MakeLength(MessageTexts, kMessageTextCount);
        InsertAt(MessageTexts, 22, Utf8ToCp932("リトライ"));
        InsertAt(MessageTexts, 23, Utf8ToCp932("マップへ戻る"));
    }
    if (fileVersion < 201) {
        MakeLength<uint8_t>(CarryOverFlags, kCarryOverGroupCount);
        InsertAt<uint8_t>(CarryOverFlags, 14, 0);
    }
    if (fileVersion < 202) SceneMusicLoop.assign(kSceneMusicCount, 1);
    if (fileVersion < 210) {
        MakeLength<uint8_t>(CarryOverFlags, kCarryOverGroupCount);
        InsertAt<uint8_t>(CarryOverFlags, 9, 0);
    }
    if (fileVersion < 286) {
        MakeLength(IniKeys, kIniKeyCount);
        InsertAt(IniKeys, 0, cIniKey("Direct3D", 1));
        if (IniKeys[3].Value >= 3) IniKeys[3].Value = 2;
    }
    if (fileVersion < 501) ForgetOnMissFlags.assign(kCarryOverGroupCount, 0);
    if (fileVersion < 567) {
        MakeLength(IniKeys, kIniKeyCount);
        InsertAt(IniKeys, 4, cIniKey("DD_VideoStretch", 0));
    }
    if (fileVersion < 568) {
        MakeLength(IniKeys, kIniKeyCount);
        InsertAt(IniKeys, 4, cIniKey("D3D_FontCache", 0));
        InsertAt(IniKeys, 5, cIniKey("DD_FontCache", 1));
    }
    if (fileVersion < 587) {
        MakeLength(StatusItems, kStatusItemCount);
        for (size_t role : {kStatusHitPoints, kStatusSkillPoints}) {
            StatusItems[role].WarningThreshold = 33;
            StatusItems[role].ThresholdInPercent = 1;
        }
    }
    if (fileVersion < 672) {
        MakeLength(IniKeys, kIniKeyCount);
        IniKeys[9] = cIniKey("English", 0);
    }
    if (fileVersion < 756) {
        MakeLength(MessageTexts, kMessageTextCount);
        InsertAt(MessageTexts, 22, Utf8ToCp932("マップへ戻る"));
    }
    if (fileVersion < 842) {
        MakeLength(IniKeys, kIniKeyCount);
        IniKeys[10] = cIniKey("Midi_DirectMusic", 1);
    }
}

}  // namespace qm
