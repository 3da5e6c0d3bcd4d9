// The project settings ("data\System.dat"): the settings of the whole game
// that the editing tool writes and the player only reads. One object is read
// at start-up and consulted by the rest of the program.
//
// Lists that later code indexes by position always have their stated
// length after a read, whatever the file held, so consumers may index them
// up to the counts below without checking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/project_settings_items.h"
#include "data/record.h"

namespace qm {

// Mode groups: the positions of LivesPerMode, InfiniteLivesPerMode and
// RankingSettings. Test play shares the free-play group.
enum ModeGroup : size_t { kModeStory, kModeChallenge, kModeFree, kModeReplay, kModeGroupCount };

// Roles of the status items, by position.
enum StatusItemRole : size_t {
    kStatusTotalScore,
    kStatusScore,
    kStatusHitPoints,
    kStatusSkillPoints,
    kStatusLives,
    kStatusItemCount,
};

constexpr size_t kCarryOverGroupCount = 25;  // CarryOverFlags, ForgetOnMissFlags
constexpr size_t kMessageTextCount = 29;
constexpr size_t kSystemSoundCount = 17;
constexpr size_t kSceneMusicCount = 4;  // title, world map, challenge selection, options
constexpr size_t kTitleMenuCount = 7;
constexpr size_t kMapMenuCount = 4;
constexpr size_t kOptionMenuCount = 6;
constexpr size_t kRankingModeCount = 4;
constexpr size_t kIniKeyCount = 11;

// The built-in table of game font faces has this many entries; FontIndex
// chooses one.
constexpr int32_t kFontFaceCount = 123;
constexpr int32_t kDefaultFontIndex = 60;
// The challenge list and the per-challenge score tables are sized by
// ChallengeCount; a damaged or foreign file must not make them huge or
// negative. Projects use 40 by default, so 99 leaves room to spare.
constexpr int32_t kMaxChallengeCount = 99;

class cProjectSettings : public cRecord {
public:
    cProjectSettings();
    const Layout& GetLayout() const override;

    std::string GameTitle;

    int32_t ExtraLifeByScore = 0;
    int32_t ExtraLifeScoreStep = 0;
    int32_t PauseWithSpace = 0;
    int32_t HideStageWhilePaused = 0;
    int32_t LettersAsIcons = 0;
    int32_t FontIndex = 0;
    int32_t CentreGlyphs = 0;
    int32_t KeepTestPlayFlows = 0;
    int32_t DrawCharactersUnbatched = 0;
    int32_t RecordReplays = 0;
    int32_t CenterTitleMenu = 0;
    int32_t UseSaveSlots = 0;
    int32_t CarryOverLives = 0;
    int32_t StoryMissMenu = 0;
    int32_t ShowLivesOnMap = 0;
    int32_t ChallengeCount = 0;
    int32_t AllChallengesOpen = 0;
    int32_t ShowHighScoreOnMap = 0;
    int32_t ShowTotalScoreInMapMenu = 0;
    int32_t StoryResetVariablesOnLeave = 0;
    int32_t StoryRetryWhenCleared = 0;
    int32_t ShowChallengeHighScores = 0;
    int32_t ShowChallengeTotalScore = 0;
    int32_t ChallengeResetVariablesOnLeave = 0;
    int32_t ChallengeRetryWhenCleared = 0;
    int32_t FreeResetVariablesOnLeave = 0;
    int32_t TestResetVariablesOnLeave = 0;
    int32_t ColorKeyMode = 0;
    uint8_t ColorKeyRed = 0;
    uint8_t ColorKeyGreen = 0;
    uint8_t ColorKeyBlue = 0;

    // Behaviour switches: each chooses between an engine rule and the one
    // older projects were made with.
    int32_t SpeedsRelativeToScreen = 0;
    int32_t ResizeKeepsFeet = 0;
    int32_t ShowDefeatDeath = 0;
    int32_t CharaColourCycling = 0;
    int32_t ColourCycleStep = 0;
    int32_t PaletteAnimation = 0;
    int32_t StoryMapWhenCleared = 0;
    int32_t FlowLegacyRetrigger = 0;
    int32_t StrikeRowsIgnoreInterval = 0;
    int32_t SummonCellRule = 0;
    int32_t KeyConditionRule = 0;
    int32_t CollideWhileRising = 0;
    int32_t SignedTimeFromDistance = 0;
    int32_t UnreadSwitch = 0;
    int32_t RaiseStageStartTrigger = 0;
    int32_t WarpUsesFlyingState = 0;
    int32_t AngleFromVelocity = 0;
    int32_t SimpleBlockJudge = 0;
    int32_t FlowEvalOncePerFrame = 0;
    int32_t ComputerJumpRule = 0;
    int32_t CodeAssignRule = 0;
    int32_t BodyHitInvincibility = 0;
    int32_t HarmlessShotsHit = 0;
    int32_t PlacementPositionIgnoresOffset = 0;
    int32_t IgnoreNoMoveAxes = 0;
    int32_t KeepImpactOnLanding = 0;
    int32_t DistanceConditionNoRefresh = 0;
    int32_t ReverseOnTurnInTargetMode = 0;
    int32_t SimpleFloorSnap = 0;
    int32_t TurnIgnoresSpeedSign = 0;
    int32_t KeepImpactOnPush = 0;
    int32_t RepeatPushOut = 0;
    int32_t HeroGroundRule = 0;
    int32_t UnlimitedLivesReadAsZero = 0;
    int32_t WarpRelativeToScreen = 0;
    int32_t RetrySkipsHeroCopy = 0;
    int32_t ResizeRuleFromProject = 0;
    int32_t EffectAnchorRule = 0;
    int32_t SummonCountsPassingFlyers = 0;
    int32_t PushOutRule = 0;
    int32_t AlwaysApplyImpactY = 0;
    int32_t LedgeGraceHero = 0;
    int32_t LedgeGraceComputer = 0;
    int32_t ScaleHeroJumps = 0;
    int32_t RideKeepsVerticalSpeed = 0;
    int32_t FlowMarkOnEvaluate = 0;
    int32_t FlowKeepKeyLatch = 0;

    int32_t FullScreenDepthD3D = 0;
    int32_t FullScreenDepthDD = 0;

    std::vector<uint8_t> CarryOverFlags;     // kCarryOverGroupCount
    std::vector<uint8_t> ForgetOnMissFlags;  // kCarryOverGroupCount
    std::vector<cStatusItem> StatusItems;    // by StatusItemRole
    std::vector<int32_t> LivesPerMode;       // by ModeGroup
    std::vector<int32_t> InfiniteLivesPerMode;
    std::vector<cRankingSetting> RankingSettings;  // by ModeGroup
    std::vector<std::string> MessageTexts;
    std::vector<std::string> SystemSoundFiles;
    std::vector<int32_t> SceneMusic;  // music database numbers, 0: none
    std::vector<uint8_t> SceneMusicLoop;
    std::vector<cMenuText> TitleMenu;
    std::vector<cMenuText> MapMenu;
    std::vector<cMenuText> OptionMenu;
    std::vector<std::string> RankingModes;
    std::vector<cIniKey> IniKeys;

    // Scene music numbers that name no entry of a music database of
    // `bgmCount` entries become 0 (no music); the databases are read first.
    void ZeroUnknownSceneMusic(size_t bgmCount);

protected:
    void Upgrade(uint32_t fileVersion) override;
    void Normalise() override;

private:
    void SetDefaults();
    // Old values of the fixed fields, for a file older than each field.
    void UpgradeFixedFields(uint32_t fileVersion);
    void UpgradeLists(uint32_t fileVersion);
    // The first file version holding the fixed field at `field`.
    uint32_t SinceOf(const void* field);
};

// The settings of the running game, read once at start-up.
cProjectSettings& ProjectSettings();

}  // namespace qm
