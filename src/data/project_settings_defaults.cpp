// What a new project starts with. The lists also fix the length that every
// consumer may index up to: a read pads short lists from these positions.
#include <array>

#include "data/project_settings.h"
#include "platform/text_encoding.h"

namespace qm {

namespace {
// N comes from the count constant at the call site, so the returned list has exactly that many
// texts, converted in the same order.
template <size_t N>
std::vector<std::string> Cp932Texts(const std::array<const char*, N>& utf8) {
    std::vector<std::string> texts;
    for (const char* text : utf8) texts.push_back(Utf8ToCp932(text));
    return texts;
}

std::vector<cStatusItem> DefaultStatusItems() {
    const std::array<const char*, kStatusItemCount> labels = {"スコア", "スコア", "HP", "SP", "人"};
    // The items are indexed by StatusItemRole. Only total score and HP start shown.
    std::vector<cStatusItem> items(kStatusItemCount);
    for (size_t role = 0; role < kStatusItemCount; ++role) items[role].Label = Utf8ToCp932(labels[role]);
    items[kStatusTotalScore].Shown = 1;
    items[kStatusHitPoints].Shown = 1;
    // The gauges warn below a third of their maximum.
    for (size_t role : {kStatusHitPoints, kStatusSkillPoints}) {
        // Files older than version 587 get the same 33 and percent flag from UpgradeLists.
        items[role].WarningThreshold = 33;
        items[role].ThresholdInPercent = 1;
    }
    return items;
}

// An entry without a text starts switched off.
template <size_t N>
std::vector<cMenuText> Menu(const std::array<const char*, N>& utf8) {
    std::vector<cMenuText> menu;
    // Only the first byte is tested, so an empty text gives Enabled 0. An example is the last
    // OptionMenu entry.
    for (const char* text : utf8) menu.emplace_back(*text ? 1 : 0, Utf8ToCp932(text));
    return menu;
}

std::vector<cIniKey> DefaultIniKeys() {
    // These positions are the ones UpgradeLists indexes directly: 3 is VSync, 9 is English and 10
    // is Midi_DirectMusic.
    std::vector<cIniKey> keys = {
        {"Direct3D", 2},      {"WindowMode", 0},  {"Bpp", 0},        {"VSync", 2},
        {"D3D_FontCache", 0}, {"DD_FontCache", 1}, {"DD_VideoStretch", 0}, {"ShowFps", 1},
        {"FreeStage", 0},     {"English", 0},     {"Midi_DirectMusic", 1},
    };
    // Position 8, FreeStage, becomes a text key. The number constructor sets only Value, so Text
    // keeps what Clear gave it.
    keys[8].IsText = 1;
    return keys;
}
}  // namespace

void cProjectSettings::SetDefaults() {
    // Only values that differ from the member initialisers are set here. Every other field keeps
    // what Clear left it.
    ExtraLifeScoreStep = 100;
    HideStageWhilePaused = 1;
    FontIndex = kDefaultFontIndex;
    RecordReplays = 1;
    CenterTitleMenu = 1;
    UseSaveSlots = 1;
    CarryOverLives = 1;
    StoryMissMenu = 1;
    ShowLivesOnMap = 1;
    // 40 stays within kMaxChallengeCount, so Normalise leaves it as it is.
    ChallengeCount = 40;
    AllChallengesOpen = 1;
    ShowHighScoreOnMap = 1;
    ShowTotalScoreInMapMenu = 1;
    StoryResetVariablesOnLeave = 1;
    StoryRetryWhenCleared = 1;
    ShowChallengeHighScores = 1;
    ShowChallengeTotalScore = 1;
    ChallengeResetVariablesOnLeave = 1;
    ChallengeRetryWhenCleared = 1;
    FreeResetVariablesOnLeave = 1;
    ColourCycleStep = 16;
    StoryMapWhenCleared = 1;
    FullScreenDepthDD = 2;

    // There are 25 entries, one per carry-over group. Normalise pads or cuts a read list against
    // this one.
    CarryOverFlags = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
    ForgetOnMissFlags.assign(kCarryOverGroupCount, 0);
    ForgetOnMissFlags[11] = 1;
    ForgetOnMissFlags[12] = 1;
    StatusItems = DefaultStatusItems();
    // These are indexed by ModeGroup: story, challenge and free start with 5 lives, and replay
    // starts with 99.
    LivesPerMode = {5, 5, 5, 99};
    InfiniteLivesPerMode = {1, 1, 1, 1};
    RankingSettings.assign(kModeGroupCount, cRankingSetting());
    // There are 29 texts, and the entry at position 22 is empty.
    MessageTexts = Cp932Texts<kMessageTextCount>({
        "ワールド", "ステージ", "スコア", "ハイスコア", "トータルスコア", "スコア", "残り時間", "クリア時間",
        "残りHP", "残りSP", "ステージに挑む", "やっぱりやめる", "セーブする", "やっぱりやめる",
        "オートセーブＯＮ", "オートセーブＯＦＦ", "保存先が不明です！一度は「セーブ」して下さい！",
        "タイトルへ戻る", "やっぱりやめる", "しゅうりょう", "つづける", "リトライ", "", "リトライ",
        "マップへ戻る", "Vキーでジャンルの切り替え", "スペースキーでタイトルへ戻る", "スペースキーで終了",
        "F3キーでランキングへ登録",
    });
    SystemSoundFiles.assign(kSystemSoundCount, std::string());
    // 0 means no music for a scene, and every scene's music starts set to loop.
    SceneMusic.assign(kSceneMusicCount, 0);
    SceneMusicLoop.assign(kSceneMusicCount, 1);
    TitleMenu = Menu<kTitleMenuCount>(
        {"はじめから", "つづきから", "チャレンジ", "フリー", "リプレイ", "オプション", "しゅうりょう"});
    MapMenu = Menu<kMapMenuCount>({"セーブ", "オートセーブ", "もどる", "タイトルへ"});
    OptionMenu = Menu<kOptionMenuCount>({"BGM", "SE", "ランキング登録", "ランキング登録名", "もどる", ""});
    RankingModes = Cp932Texts<kRankingModeCount>({"手動登録（登録名入力）", "手動登録（登録名固定）",
                                                  "自動登録（登録名入力）", "自動登録（登録名固定）"});
    IniKeys = DefaultIniKeys();
}

}  // namespace qm
