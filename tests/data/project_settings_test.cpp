/*
 * Tests cProjectSettings, the project record read from System.dat, across file versions. It checks
 * the count of fixed fields each version writes and the byte positions of the current fields. It
 * checks how older files get missing switches from version rules and have their lists shifted into
 * today's order, and how position-indexed lists are padded or cut to fixed lengths. Most tests
 * write a record with WriteAt at a chosen version and read it back with ReadAt at that same
 * version, so the reader's upgrade steps run on bytes laid out in the old shape. Version150File is
 * instead built by hand with ByteWriter, so it does not rely on the field tables.
 */
#include "data/project_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "platform/text_encoding.h"

namespace qm {
namespace {

using Bytes = std::vector<uint8_t>;
using C = cProjectSettings;

// Converts UTF-8 literals to the CP932 bytes the file stores.
std::string Sjis(const char* utf8) { return Utf8ToCp932(utf8); }

// Builds file content by hand, independently of the field tables.
struct ByteWriter {
    Bytes bytes;
    // Appends v as four bytes, least significant first: 7 becomes 07 00 00 00.
    ByteWriter& U32(uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(v >> shift));
        return *this;
    }
    // Each signed value is written as its two's-complement bit pattern through U32.
    ByteWriter& I32s(std::initializer_list<int32_t> values) {
        for (int32_t v : values) U32(uint32_t(v));
        return *this;
    }
    ByteWriter& Raw(std::initializer_list<uint8_t> values) {
        bytes.insert(bytes.end(), values);
        return *this;
    }
    // Writes the length including a terminating zero, then the bytes and the zero. "Old" gives 4,
    // then O, l, d, 0. An empty text writes only the length 1, with no bytes after it.
    ByteWriter& Text(const std::string& text) {
        U32(uint32_t(text.size() + 1));
        if (!text.empty()) {
            bytes.insert(bytes.end(), text.begin(), text.end());
            bytes.push_back(0);
        }
        return *this;
    }
    ByteWriter& Texts(std::initializer_list<const char*> utf8) {
        // A text list is its count followed by each literal converted to CP932 and written by
        // Text.
        U32(uint32_t(utf8.size()));
        for (const char* text : utf8) Text(Sjis(text));
        return *this;
    }
};

// Serialises a record the way the given version would store it, without the version word, matching
// what ReadInto expects.
Bytes WriteAt(const cRecord& record, uint32_t version) {
    RecordWriter out;
    record.Write(out, version);
    return out.Bytes();
}

uint32_t WordAt(const Bytes& bytes, size_t offset) {
    uint32_t word = 0;
    // memcpy reads four bytes at any offset, including the unaligned ones that follow the three
    // colour-key bytes.
    std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}

// Reads content (without the version word) as a file of `version` into
// `target`, which starts as a new project unless the caller says otherwise.
void ReadInto(C& target, const Bytes& content, uint32_t version) {
    RecordReader in(content, "System.dat", version, 0);
    target.Read(in);
    // ASSERT_FALSE returns only from this helper, not from the calling test. Leftover bytes would
    // mean the reader and writer disagree about the layout.
    ASSERT_FALSE(in.Damaged());
    EXPECT_EQ(in.Remaining(), 0u);
}

// A fresh default project read from content; use ReadInto directly when the target must keep
// earlier values.
C ReadAt(const Bytes& content, uint32_t version) {
    C settings;
    ReadInto(settings, content, version);
    return settings;
}

// Every i32 fixed field of `settings` set to `value`.
void SetEveryI32Field(C& settings, int32_t value) {
    for (const Item& item : settings.GetLayout().items) {
        // Byte fields and scratch items are skipped, so the colour-key bytes keep their defaults.
        if (item.kind == ItemKind::Fixed && item.type == FieldType::I32 && !item.IsScratch())
            *static_cast<int32_t*>(item.address(settings)) = value;
    }
}

// Keeps only the menu texts, so menus can be compared without their other fields.
std::vector<std::string> TextsOf(const std::vector<cMenuText>& menu) {
    std::vector<std::string> texts;
    for (const cMenuText& entry : menu) texts.push_back(entry.Text);
    return texts;
}

TEST(ProjectSettings, EachVersionHasItsOwnNumberOfFields) {
    struct Case {
        const cRecord* record;
        uint32_t version;
        uint32_t fixedFields;
        uint32_t texts;
    };
    const C settings;
    const cStatusItem status;
    const cMenuText menu;
    const cRankingSetting ranking;
    const cIniKey key;
    // Each case gives a record, a version, the fixed-field count expected in the first word, and
    // the text-list count expected right after the fixed fields.
    const Case cases[] = {
        {&settings, 112, 6, 1},  {&settings, 150, 7, 1},   {&settings, 185, 15, 1}, {&settings, 220, 27, 1},
        {&settings, 221, 28, 1}, {&settings, 259, 30, 1},  {&settings, 260, 29, 1}, {&settings, 669, 38, 1},
        {&settings, 670, 40, 1}, {&settings, 874, 79, 1},  {&settings, 877, 80, 1}, {&status, 203, 3, 1},
        {&status, 204, 4, 1},    {&status, 587, 6, 1},     {&menu, 877, 1, 1},      {&ranking, 877, 1, 0},
        {&key, 877, 2, 2},
    };
    for (const Case& c : cases) {
        Bytes bytes = WriteAt(*c.record, c.version);
        uint32_t fixedFields = WordAt(bytes, 0);
        EXPECT_EQ(fixedFields, c.fixedFields) << "version " << c.version;
        // Every field of these classes is four bytes wide but the three
        // colour-key bytes.
        size_t width = 4 * fixedFields - (c.record == &settings && c.version >= 187 ? 9 : 0);
        // Settings at 220 has 27 four-byte fields, so the text count sits at 4 + 108 = 112. At 221
        // there are 28 fields, three of them single bytes, so the count sits at 4 + 112 - 9 = 107.
        EXPECT_EQ(WordAt(bytes, 4 + width), c.texts) << "version " << c.version;
    }
}

TEST(ProjectSettings, CurrentFieldsSitInTheirFileOrder) {
    C settings;
    // Everything else is zero, so a field written one slot off shows up as a wrong word at the
    // checked offset.
    SetEveryI32Field(settings, 0);
    settings.ExtraLifeByScore = 11;
    settings.ColorKeyMode = 28;
    settings.ColorKeyRed = 1;
    settings.ColorKeyGreen = 2;
    settings.ColorKeyBlue = 3;
    settings.SpeedsRelativeToScreen = 32;
    settings.PaletteAnimation = 37;
    settings.StoryMapWhenCleared = 38;
    settings.FlowLegacyRetrigger = 39;
    settings.FullScreenDepthDD = 80;
    settings.GameTitle = "G";
    Bytes bytes = WriteAt(settings, CurrentVersion);
    const size_t first = 4;  // after the fixed-field count
    EXPECT_EQ(WordAt(bytes, first), 11u);
    // ColorKeyMode is word index 27, directly followed by the red, green and blue bytes.
    EXPECT_EQ(WordAt(bytes, first + 27 * 4), 28u);
    EXPECT_EQ(bytes[first + 28 * 4], 1);
    EXPECT_EQ(bytes[first + 28 * 4 + 1], 2);
    EXPECT_EQ(bytes[first + 28 * 4 + 2], 3);
    // Past the three single bytes every word starts at an odd offset.
    const size_t afterColours = first + 28 * 4 + 3;
    EXPECT_EQ(WordAt(bytes, afterColours), 32u);
    EXPECT_EQ(WordAt(bytes, afterColours + 5 * 4), 37u);
    EXPECT_EQ(WordAt(bytes, afterColours + 6 * 4), 38u);
    EXPECT_EQ(WordAt(bytes, afterColours + 7 * 4), 39u);
    // The fixed part is 28 words, 3 bytes, then 49 more words; the last of these holds
    // FullScreenDepthDD, and the text-list count follows.
    const size_t afterFixed = afterColours + 49 * 4;
    EXPECT_EQ(WordAt(bytes, afterFixed - 4), 80u);
    EXPECT_EQ(WordAt(bytes, afterFixed), 1u);      // one text
    EXPECT_EQ(WordAt(bytes, afterFixed + 4), 2u);  // "G"
    // The text count takes 4 bytes, the length of "G" takes 4, then G and its zero take 2, so the
    // CarryOverFlags count sits at afterFixed + 10.
    EXPECT_EQ(WordAt(bytes, afterFixed + 10), 25u);  // CarryOverFlags count
}

// A project file as the oldest known layout stores it, built byte by byte.
Bytes Version150File() {
    ByteWriter file;
    // Seven fixed words, the count the field-count test expects for version 150.
    file.U32(7).I32s({250, 0, 1, 1, 0, 12, 0});  // step, hide, icons, test flows, lives, challenges, open
    file.U32(1).Text("Old");
    file.U32(22);  // CarryOverFlags
    // 22 distinct flag values, 10 to 31, so the reading test can follow where each one moved.
    for (uint8_t flag = 10; flag < 32; ++flag) file.Raw({flag});
    file.U32(0);                         // StatusItems
    file.U32(4).I32s({3, 3, 3, 9});      // LivesPerMode
    file.Texts({"ワールド", "ステージ", "スコア", "ハイスコア", "トータルスコア", "スコア", "残り時間",
                "クリア時間", "ステージに挑む", "やっぱりやめる", "セーブする", "やっぱりやめる", "タイトルへ戻る",
                "やっぱりやめる", "しゅうりょう", "つづける", "リトライ", "Vキーでジャンルの切り替え",
                "スペースキーでタイトルへ戻る", "スペースキーで終了", "F3キーでランキングへ登録"});
    file.U32(1).Text("se0.wav");  // SystemSoundFiles
    file.U32(0);                  // SceneMusic
    file.U32(0);                  // TitleMenu
    file.U32(3);                  // MapMenu, without the auto-save entry
    // Each entry is a menu record: field count 1, Enabled 1, then a text list holding one text.
    for (const char* text : {"セーブ", "もどる", "タイトルへ"}) file.U32(1).I32s({1}).U32(1).Text(Sjis(text));
    file.U32(0);  // OptionMenu
    file.U32(0);  // IniKeys
    return file.bytes;
}

TEST(ProjectSettings, AVersion150FileReadsItsFieldsAndTakesTheOldRules) {
    // The first block checks values the file stores.
    C settings = ReadAt(Version150File(), 150);

    EXPECT_EQ(settings.ExtraLifeScoreStep, 250);
    EXPECT_EQ(settings.HideStageWhilePaused, 0);
    EXPECT_EQ(settings.KeepTestPlayFlows, 1);
    EXPECT_EQ(settings.ChallengeCount, 12);
    EXPECT_EQ(settings.GameTitle, "Old");
    EXPECT_EQ(settings.LivesPerMode, (std::vector<int32_t>{3, 3, 3, 9}));

    // None of these fields exists at version 150, so each value comes from the reader's rule for
    // that version.
    EXPECT_EQ(settings.ExtraLifeByScore, 1);
    EXPECT_EQ(settings.SpeedsRelativeToScreen, 1);
    EXPECT_EQ(settings.CenterTitleMenu, 0);
    EXPECT_EQ(settings.StoryMissMenu, 0);
    EXPECT_EQ(settings.ColorKeyGreen, 177);
    EXPECT_EQ(settings.PaletteAnimation, 1);
    EXPECT_EQ(settings.ColourCycleStep, 16);
    EXPECT_EQ(settings.StoryMapWhenCleared, 0);
    EXPECT_EQ(settings.FullScreenDepthDD, 2);
}

TEST(ProjectSettings, AVersion150FileHasItsListsInsertedIntoTheCurrentShape) {
    C settings = ReadAt(Version150File(), 150);

    // 22 flags: padded to 25, then 1 at 16, 0 at 14 and 0 at 9 pushed in.
    EXPECT_EQ(settings.CarryOverFlags, (Bytes{10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 19, 20, 21,
                                              22, 23, 0, 24, 25, 1, 26, 27, 28, 29, 30, 31}));

    // The old texts end up at today's positions; entry 22, which new
    // projects leave empty, names the way back to the map.
    std::vector<std::string> expected = C().MessageTexts;
    // Entry 22 is the only message text that differs from a new project's.
    expected[22] = Sjis("マップへ戻る");
    EXPECT_EQ(settings.MessageTexts, expected);

    // The stored menu lacked the auto-save entry, yet the texts now equal a new project's, so the
    // missing entry was put in at its place.
    EXPECT_EQ(TextsOf(settings.MapMenu), TextsOf(C().MapMenu));
    // The inserted second entry is enabled.
    EXPECT_EQ(settings.MapMenu[1].Enabled, 1);

    EXPECT_EQ(settings.InfiniteLivesPerMode, (std::vector<int32_t>{0, 0, 0, 1}));
    EXPECT_EQ(settings.SceneMusicLoop, (Bytes{1, 1, 1, 1}));
    EXPECT_EQ(settings.ForgetOnMissFlags, Bytes(kCarryOverGroupCount, 0));
    // Ranking settings are absent from the file; one is made per mode group.
    ASSERT_EQ(settings.RankingSettings.size(), kModeGroupCount);
    for (const cRankingSetting& ranking : settings.RankingSettings)
        EXPECT_EQ(ranking.Categories, (Bytes{1, 1, 1, 0, 0}));

    // StatusItems was stored empty but comes back full, and hit points get the warning value 33
    // that the step below version 587 sets.
    ASSERT_EQ(settings.StatusItems.size(), kStatusItemCount);
    EXPECT_EQ(settings.StatusItems[kStatusHitPoints].WarningThreshold, 33);
    EXPECT_EQ(settings.StatusItems[kStatusSkillPoints].ThresholdInPercent, 1);
    EXPECT_EQ(settings.StatusItems[kStatusLives].WarningThreshold, 0);

    // IniKeys was stored empty. The result holds every key, including those the steps at 286, 568,
    // 672 and 842 add.
    ASSERT_EQ(settings.IniKeys.size(), kIniKeyCount);
    EXPECT_EQ(settings.IniKeys[0].Key, "Direct3D");
    EXPECT_EQ(settings.IniKeys[0].Value, 1);
    EXPECT_EQ(settings.IniKeys[4].Key, "D3D_FontCache");
    EXPECT_EQ(settings.IniKeys[9].Key, "English");
    EXPECT_EQ(settings.IniKeys[10].Key, "Midi_DirectMusic");
}

TEST(ProjectSettings, OldStatusItemsGetOneDigitColumnAndKeepTheirStoredValues) {
    C old;
    for (cStatusItem& item : old.StatusItems) {
        item.DigitColumns = 7;
        item.WarningThreshold = 50;
    }
    old.StatusItems[kStatusLives].Label = "x";
    for (uint32_t version : {203u, 586u}) {
        // DigitColumns is not stored at 203 and becomes 1. At 586 the stored 7 survives, while a
        // stored warning value of 50 is still replaced by 33.
        C settings = ReadAt(WriteAt(old, version), version);
        const cStatusItem& lives = settings.StatusItems[kStatusLives];
        EXPECT_EQ(lives.Label, "x");
        EXPECT_EQ(lives.DigitColumns, version < 204 ? 1 : 7) << version;
        EXPECT_EQ(settings.StatusItems[kStatusHitPoints].WarningThreshold, 33) << version;
    }
    // From version 587 on, the stored warning threshold is kept.
    C current = ReadAt(WriteAt(old, 587), 587);
    EXPECT_EQ(current.StatusItems[kStatusHitPoints].WarningThreshold, 50);
}

TEST(ProjectSettings, ShortListsInOldFilesAreLengthenedBeforeEntriesMove) {
    C old;
    old.MessageTexts = {"a"};
    old.MapMenu.clear();
    old.IniKeys.clear();
    old.CarryOverFlags = {5};
    // The file holds one message text, no map menu, no ini keys and one flag. Each list is first
    // padded to full length from the defaults, so the later steps that move entries find an entry
    // at every index they touch.
    C settings = ReadAt(WriteAt(old, 150), 150);
    ASSERT_EQ(settings.MessageTexts.size(), kMessageTextCount);
    EXPECT_EQ(settings.MessageTexts[0], "a");
    EXPECT_EQ(settings.MessageTexts[8], Sjis("残りHP"));
    ASSERT_EQ(settings.MapMenu.size(), kMapMenuCount);
    // The auto-save entry still lands at position 1 after padding.
    EXPECT_EQ(settings.MapMenu[1].Text, Sjis("オートセーブ"));
    EXPECT_EQ(settings.IniKeys.size(), kIniKeyCount);
    ASSERT_EQ(settings.CarryOverFlags.size(), kCarryOverGroupCount);
    EXPECT_EQ(settings.CarryOverFlags[0], 5);
}

TEST(ProjectSettings, SwitchesMissingFromAFileTakeTheRuleOfItsVersion) {
    struct Case {
        uint32_t version;
        const char* name;
        int32_t C::*field;
        int32_t expected;
    };
    // The file stores 5 in every field it has.
    const Case cases[] = {
        {150, "ExtraLifeByScore", &C::ExtraLifeByScore, 1},
        {213, "SpeedsRelativeToScreen", &C::SpeedsRelativeToScreen, 1},
        {214, "SpeedsRelativeToScreen", &C::SpeedsRelativeToScreen, 5},
        {190, "StoryMissMenu", &C::StoryMissMenu, 0},
        {190, "ShowLivesOnMap", &C::ShowLivesOnMap, 0},
        {204, "FontIndex", &C::FontIndex, kDefaultFontIndex},
        {186, "PaletteAnimation", &C::PaletteAnimation, 1},  // no colour key before 187
        {288, "PaletteAnimation", &C::PaletteAnimation, 0},  // the file's colour key is on
        {514, "ColourCycleStep", &C::ColourCycleStep, 16},
        {616, "SummonCellRule", &C::SummonCellRule, 1},
        {617, "SummonCellRule", &C::SummonCellRule, 0},
        {636, "SummonCellRule", &C::SummonCellRule, 0},
        {637, "SummonCellRule", &C::SummonCellRule, 5},
        {655, "RideKeepsVerticalSpeed", &C::RideKeepsVerticalSpeed, 0},
        {656, "RideKeepsVerticalSpeed", &C::RideKeepsVerticalSpeed, 1},
        {844, "RideKeepsVerticalSpeed", &C::RideKeepsVerticalSpeed, 1},
        {845, "RideKeepsVerticalSpeed", &C::RideKeepsVerticalSpeed, 5},
        {756, "StoryMapWhenCleared", &C::StoryMapWhenCleared, 0},
        {669, "FullScreenDepthDD", &C::FullScreenDepthDD, 2},
        {816, "EffectAnchorRule", &C::EffectAnchorRule, 0},
        {817, "EffectAnchorRule", &C::EffectAnchorRule, 1},
        {832, "EffectAnchorRule", &C::EffectAnchorRule, 1},
        {833, "EffectAnchorRule", &C::EffectAnchorRule, 5},
        {874, "FlowKeepKeyLatch", &C::FlowKeepKeyLatch, 1},
        {876, "FlowKeepKeyLatch", &C::FlowKeepKeyLatch, 5},
    };
    C old;
    // Every stored i32 is 5, so 5 after reading means the field came from the file, and any other
    // value means the version rule filled it. SpeedsRelativeToScreen, for example, is 1 at 213 and
    // 5 at 214.
    SetEveryI32Field(old, 5);
    for (const Case& c : cases) {
        C settings = ReadAt(WriteAt(old, c.version), c.version);
        EXPECT_EQ(settings.*c.field, c.expected) << c.name << " at " << c.version;
    }
}

// Each list step runs for a file one version below its threshold and not
// for a file of the threshold itself.
TEST(ProjectSettings, ListStepsStartAtTheirThresholds) {
    C source;
    // Flags 100 and up, and texts t0, m0, k0 and so on, are markers no step writes. A checked 0, 1
    // or default text therefore shows that a step put it there.
    for (size_t i = 0; i < kCarryOverGroupCount; ++i) source.CarryOverFlags[i] = uint8_t(100 + i);
    source.ForgetOnMissFlags.assign(kCarryOverGroupCount, 1);
    for (size_t i = 0; i < kMessageTextCount; ++i) source.MessageTexts[i] = "t" + std::to_string(i);
    for (size_t i = 0; i < kMapMenuCount; ++i) source.MapMenu[i].Text = "m" + std::to_string(i);
    for (size_t i = 0; i < kIniKeyCount; ++i) source.IniKeys[i] = cIniKey("k" + std::to_string(i), 0);
    source.SceneMusicLoop.assign(kSceneMusicCount, 0);
    // A stored 50 tells the status step apart from the value 33 it sets.
    for (cStatusItem& item : source.StatusItems) item.WarningThreshold = 50;

    struct Case {
        uint32_t threshold;
        std::function<bool(const C&)> stepRan;
    };
    const Case cases[] = {
        // Later insertions move the flag of step 168 from 16 to 18.
        {168, [](const C& s) { return s.CarryOverFlags[18] == 1; }},
        {169, [](const C& s) { return s.MapMenu[1].Text == Sjis("オートセーブ"); }},
        {181, [](const C& s) { return s.RankingSettings[0].Categories[kRankHitPoints] == 0; }},
        {191, [](const C& s) { return s.InfiniteLivesPerMode[0] == 0; }},
        {193, [](const C& s) { return s.MessageTexts[23] == Sjis("リトライ"); }},
        {201, [](const C& s) { return s.CarryOverFlags[15] == 0; }},
        {202, [](const C& s) { return s.SceneMusicLoop[0] == 1; }},
        {210, [](const C& s) { return s.CarryOverFlags[9] == 0; }},
        {286, [](const C& s) { return s.IniKeys[0].Key == "Direct3D"; }},
        {501, [](const C& s) { return s.ForgetOnMissFlags[11] == 0; }},
        {567, [](const C& s) { return s.IniKeys[6].Key == "DD_VideoStretch"; }},
        {568, [](const C& s) { return s.IniKeys[4].Key == "D3D_FontCache"; }},
        {587, [](const C& s) { return s.StatusItems[kStatusHitPoints].WarningThreshold == 33; }},
        {672, [](const C& s) { return s.IniKeys[9].Key == "English"; }},
        {756, [](const C& s) { return s.MessageTexts[22] == Sjis("マップへ戻る"); }},
        {842, [](const C& s) { return s.IniKeys[10].Key == "Midi_DirectMusic"; }},
    };
    for (const Case& c : cases) {
        // A file one version below the threshold must run the step, and one at the threshold must
        // not, so each threshold is the first version that no longer needs it.
        EXPECT_TRUE(c.stepRan(ReadAt(WriteAt(source, c.threshold - 1), c.threshold - 1))) << c.threshold;
        EXPECT_FALSE(c.stepRan(ReadAt(WriteAt(source, c.threshold), c.threshold))) << c.threshold;
    }
}

TEST(ProjectSettings, Version285IniKeysGetDirect3DInFrontAndTheLaterKeysAtTheirPlaces) {
    struct Case {
        int32_t storedValue;
        int32_t expected;
    };
    // A stored 0 or 2 in the third old key is kept, while 3 and 7 both become 2.
    for (Case c : {Case{0, 0}, Case{2, 2}, Case{3, 2}, Case{7, 2}}) {
        C old;
        old.IniKeys.clear();
        // Values 100 to 110 make the new position of each old key visible.
        for (int i = 0; i < 11; ++i) old.IniKeys.emplace_back("k" + std::to_string(i), 100 + i);
        old.IniKeys[2].Value = c.storedValue;
        // Direct3D goes in front and later keys are inserted between the old ones. The result has
        // eleven entries, and old keys k5 to k10 do not appear.
        C settings = ReadAt(WriteAt(old, 285), 285);

        std::vector<std::pair<std::string, int32_t>> keys;
        for (const cIniKey& key : settings.IniKeys) keys.emplace_back(key.Key, key.Value);
        const std::vector<std::pair<std::string, int32_t>> expected = {
            {"Direct3D", 1},      {"k0", 100},       {"k1", 101},       {"k2", c.expected},
            {"D3D_FontCache", 0}, {"DD_FontCache", 1}, {"DD_VideoStretch", 0}, {"k3", 103},
            {"k4", 104},          {"English", 0},    {"Midi_DirectMusic", 1},
        };
        EXPECT_EQ(keys, expected) << "stored value " << c.storedValue;
    }
}

TEST(ProjectSettings, EmptyArraysKeepTheirContentWhileEmptyListsAreRefilled) {
    C file;
    file.CarryOverFlags.clear();
    file.LivesPerMode.clear();
    file.MessageTexts.clear();
    file.TitleMenu.clear();
    C settings;
    settings.CarryOverFlags[0] = 7;
    settings.LivesPerMode[0] = 42;
    settings.MessageTexts[0] = "mine";
    settings.TitleMenu[0].Text = "mine";
    // The target already holds edited entries, and the file stores these four lists empty.
    ReadInto(settings, WriteAt(file, CurrentVersion), CurrentVersion);
    // Fixed-length arrays stored empty keep the target's content and length.
    EXPECT_EQ(settings.CarryOverFlags[0], 7);
    EXPECT_EQ(settings.CarryOverFlags.size(), kCarryOverGroupCount);
    EXPECT_EQ(settings.LivesPerMode[0], 42);
    // Emptied by the read, then filled from the new-project defaults.
    EXPECT_EQ(settings.MessageTexts, C().MessageTexts);
    EXPECT_EQ(TextsOf(settings.TitleMenu), TextsOf(C().TitleMenu));
}

TEST(ProjectSettings, IndexValuesAreBroughtIntoRangeOnRead) {
    struct Case {
        int32_t stored;
        int32_t fontIndex;
        int32_t challengeCount;
    };
    // Font index keeps 0, 99 and 122, but -1, 123 and INT32_MIN fall back to the default.
    // Challenge count is clamped: 99 is kept, 122 and 123 give the maximum, and negatives give 0.
    const Case cases[] = {
        {-1, kDefaultFontIndex, 0},  {0, 0, 0},     {99, 99, 99},
        {122, 122, kMaxChallengeCount}, {123, kDefaultFontIndex, kMaxChallengeCount},
        {INT32_MIN, kDefaultFontIndex, 0},
    };
    for (const Case& c : cases) {
        C file;
        file.FontIndex = c.stored;
        file.ChallengeCount = c.stored;
        C settings = ReadAt(WriteAt(file, CurrentVersion), CurrentVersion);
        EXPECT_EQ(settings.FontIndex, c.fontIndex) << c.stored;
        EXPECT_EQ(settings.ChallengeCount, c.challengeCount) << c.stored;
    }
}

TEST(ProjectSettings, SceneMusicOutsideTheMusicDatabaseBecomesSilence) {
    C settings;
    settings.SceneMusic = {0, 2, 3, -1};
    // With three songs only 0 to 2 are valid, so 3 and -1 become 0 and the others stay.
    settings.ZeroUnknownSceneMusic(3);
    EXPECT_EQ(settings.SceneMusic, (std::vector<int32_t>{0, 2, 0, 0}));
}

TEST(ProjectSettings, ListsIndexedByPositionAlwaysHaveTheirStatedLength) {
    C file;
    file.CarryOverFlags.resize(3);
    file.ForgetOnMissFlags.resize(40, 1);
    file.StatusItems.resize(2);
    file.StatusItems[1].Label = "kept";
    file.LivesPerMode = {1};
    file.InfiniteLivesPerMode = {0, 0, 0, 0, 0, 0};
    file.RankingSettings.resize(1);
    file.RankingSettings[0].Categories = {0, 0};
    file.MessageTexts.resize(40, "extra");
    file.SystemSoundFiles.resize(2);
    file.SceneMusic = {9};
    file.SceneMusicLoop = {0};
    file.TitleMenu.resize(1);
    file.MapMenu.resize(9);
    file.OptionMenu.resize(2);
    file.RankingModes.resize(1);
    file.IniKeys.resize(3);
    // Every list is written too short or too long, and the read must restore each to its fixed
    // length.
    C settings = ReadAt(WriteAt(file, CurrentVersion), CurrentVersion);
    const C defaults;

    const std::pair<size_t, size_t> lengths[] = {
        {settings.CarryOverFlags.size(), kCarryOverGroupCount},
        {settings.ForgetOnMissFlags.size(), kCarryOverGroupCount},
        {settings.StatusItems.size(), kStatusItemCount},
        {settings.LivesPerMode.size(), kModeGroupCount},
        {settings.InfiniteLivesPerMode.size(), kModeGroupCount},
        {settings.RankingSettings.size(), kModeGroupCount},
        {settings.MessageTexts.size(), kMessageTextCount},
        {settings.SystemSoundFiles.size(), kSystemSoundCount},
        {settings.SceneMusic.size(), kSceneMusicCount},
        {settings.SceneMusicLoop.size(), kSceneMusicCount},
        {settings.TitleMenu.size(), kTitleMenuCount},
        {settings.MapMenu.size(), kMapMenuCount},
        {settings.OptionMenu.size(), kOptionMenuCount},
        {settings.RankingModes.size(), kRankingModeCount},
        {settings.IniKeys.size(), kIniKeyCount},
    };
    for (size_t i = 0; i < std::size(lengths); ++i) EXPECT_EQ(lengths[i].first, lengths[i].second) << "list " << i;
    for (const cRankingSetting& ranking : settings.RankingSettings)
        EXPECT_EQ(ranking.Categories.size(), size_t{kRankingCategoryCount});

    // Stored entries stay; missing ones are those of a new project.
    EXPECT_EQ(settings.StatusItems[1].Label, "kept");
    EXPECT_EQ(settings.StatusItems[2].Label, defaults.StatusItems[2].Label);
    // The stored 1 stays first; the other places are filled from a new project.
    EXPECT_EQ(settings.LivesPerMode, (std::vector<int32_t>{1, 5, 5, 99}));
    // The stored 0, 0 stay, and the three missing categories are filled in.
    EXPECT_EQ(settings.RankingSettings[0].Categories, (Bytes{0, 0, 1, 1, 1}));
    EXPECT_EQ(settings.SceneMusic, (std::vector<int32_t>{9, 0, 0, 0}));
    // IniKeys was written with three entries, so key 8 comes from the defaults, text flag
    // included.
    EXPECT_EQ(settings.IniKeys[8].Key, "FreeStage");
    EXPECT_EQ(settings.IniKeys[8].IsText, 1);
    EXPECT_EQ(settings.MessageTexts[28], defaults.MessageTexts[28]);
}

class ProjectSettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process, deleted with its contents by TearDown.
        folder_ = std::filesystem::temp_directory_path() / ("qm_settings_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(ProjectSettingsFileTest, SaveThenLoadReproducesEveryField) {
    C saved;
    int32_t next = 1;
    // Each fixed, non-scratch field gets a running counter: i32 fields count up from 1, and byte
    // fields get 200 plus the counter. A field read into the wrong slot then shows a wrong value.
    for (const Item& item : saved.GetLayout().items) {
        if (item.kind != ItemKind::Fixed || item.IsScratch()) continue;
        if (item.type == FieldType::I32)
            *static_cast<int32_t*>(item.address(saved)) = next++;
        else
            *static_cast<uint8_t*>(item.address(saved)) = uint8_t(200 + next++);
    }
    saved.GameTitle = Sjis("ゲーム");
    saved.CarryOverFlags.assign(kCarryOverGroupCount, 1);
    saved.StatusItems[3] = saved.StatusItems[0];
    saved.StatusItems[4].DigitColumns = 6;
    saved.InfiniteLivesPerMode = {0, 1, 0, 1};
    saved.RankingSettings[2].Enabled = 0;
    saved.RankingSettings[2].Categories = {1, 0, 1, 0, 1};
    saved.MessageTexts[22] = "pause";
    saved.SystemSoundFiles[16] = "se16.wav";
    saved.SceneMusic = {1, 2, 3, 4};
    saved.SceneMusicLoop = {0, 1, 0, 1};
    saved.TitleMenu[4].Enabled = 0;
    saved.OptionMenu[5] = cMenuText(1, "sixth");
    saved.RankingModes[3] = "mode";
    saved.IniKeys[8].Text = "stage1.dat";
    ASSERT_TRUE(saved.Save(folder_ / "System.dat"));

    C loaded;
    ASSERT_TRUE(loaded.Load(folder_ / "System.dat"));
    for (const Item& item : saved.GetLayout().items) {
        if (item.kind != ItemKind::Fixed || item.IsScratch()) continue;
        // Compares raw memory over count elements of the field's width, so array fields are
        // checked whole.
        EXPECT_EQ(std::memcmp(item.address(saved), item.address(loaded), item.count * WidthOf(item.type)), 0)
            << item.name;
    }
    EXPECT_EQ(loaded.GameTitle, saved.GameTitle);
    EXPECT_EQ(loaded.RankingSettings[2].Categories, saved.RankingSettings[2].Categories);
    EXPECT_EQ(loaded.StatusItems[4].DigitColumns, 6);
    EXPECT_EQ(loaded.OptionMenu[5].Text, "sixth");
    EXPECT_EQ(loaded.IniKeys[8].Text, "stage1.dat");
    // The rest of the nested data, compared as the file stores it.
    EXPECT_EQ(WriteAt(loaded, CurrentVersion), WriteAt(saved, CurrentVersion));
}

}  // namespace
}  // namespace qm
