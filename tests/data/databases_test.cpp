/*
 * Tests the database record classes: which fields each layout holds at each file version, the byte
 * form of a database file, and how values from older or out-of-range files are defaulted or
 * clamped on read. It also tests LoadDatabases, which reads ten files in a fixed order through a
 * caller-supplied mapping from project names to paths. Records are passed through ThroughVersion
 * to see the values a read at a given version yields. Le32, Cat, StoredText, WriteAt and ReadAt
 * build and compare the expected bytes. The load tests check that a failed load reports only the
 * first bad file and leaves the loaded databases as they were.
 */
#include "data/databases/databases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "data/record_bytes.h"
#include "platform/text_encoding.h"
#include "report/recording_port.h"
#include "report/report_log_fixture.h"

namespace qm {
namespace {

using namespace test;


// "fixed fields | texts | nested", as a file of `version` holds them; fields
// that are not single i32 show their type.
std::string Describe(const cRecord& record, uint32_t version) {
    // Indexed by the integer value of FieldType, so this order must follow the enum.
    static const char* const typeNames[] = {"i8", "u8", "i16", "u16", "i32", "u32", "f64"};
    // Fixed fields go in slot 0, texts in slot 1, and every other kind (nested lists) in slot 2.
    std::string parts[3];
    for (const Item& item : record.GetLayout().items) {
        // Items absent from `version` are skipped, which is how the strings differ between
        // versions.
        if (!item.HeldIn(version)) continue;
        std::string& part = parts[item.kind == ItemKind::Fixed ? 0 : item.kind == ItemKind::Text ? 1 : 2];
        part += part.empty() ? "" : " ";
        part += item.name;
        // Texts, lists and single i32 fields show only their name.
        if (item.kind != ItemKind::Fixed || (item.type == FieldType::I32 && item.count == 1)) continue;
        part += std::string(":") + typeNames[static_cast<int>(item.type)];
        // Arrays add their count, as in "params:i32x5".
        if (item.count > 1) part += "x" + std::to_string(item.count);
    }
    // An empty part stays empty, so a record with no fixed fields starts with " | ".
    return parts[0] + " | " + parts[1] + " | " + parts[2];
}

TEST(Databases, EachClassHoldsTheFieldsOfTheFileVersion) {
    struct Case {
        const cRecord& record;
        uint32_t version;
        const char* layout;
    };
    const cDbAnimeSet animeSet;
    const cDbAnime anime;
    const cDbAnimeFrame animeFrame;
    const cDbBitmap bitmap;
    const cDbSwordType swordType;
    const cDbSwordFrame swordFrame;
    const cDbEffect effect;
    const cDbEffectFrame effectFrame;
    const cDbCharaEffect charaEffect;
    const cDbScreenEffect screenEffect;
    const cDbPicture picture;
    const cDbSound sound;
    const cDbBgm bgm;
    // Each pair of versions brackets the version in which a field appears. For example, the
    // anime's three editor values come in at 55 with types u16, u8 and u16.
    const Case cases[] = {
        {animeSet, 118, "offsetInvincible offsetBlockChara | name | animes"},
        {animeSet, 119, "offsetInvincible offsetBlockChara offsetFlying | name | animes"},
        {anime, 54, " | name | frames"},
        {anime, 55, "editorValue1:u16 editorValue2:u8 editorValue3:u16 | name | frames"},
        {animeFrame, 0, "cell duration locked | name | "},
        {bitmap, 151, " | name file | "},
        {bitmap, 152, "bitmapFlag | name file | "},
        {bitmap, 172, "bitmapFlag customCellSize cellBlocks | name file | "},
        {swordType, 150, " | name file file2 | frames"},
        {swordType, 151, "swordFlag | name file file2 | frames"},
        {swordFrame, 137, "offsetX offsetY placement imageX imageY width height duration | name | "},
        {swordFrame, 138,
         "offsetX offsetY mirrorX mirrorY placement imageX imageY width height duration | name | "},
        {effect, 150, "frameWidth frameHeight growsWithSize | name file | frames"},
        {effect, 151, "effectFlag frameWidth frameHeight growsWithSize | name file | frames"},
        {effectFrame, 0, "image duration | name | "},
        {charaEffect, 0, "kind params:i32x5 | name | "},
        {screenEffect, 0, "kind params:i32x5 | name | "},
        {picture, 150, " | name file | "},
        {picture, 153, "pictureFlag | name file | "},
        {sound, 153, "soundFlag | name file | "},
        {bgm, 813, "bgmFlag | name file | "},
        {bgm, 814, "bgmFlag volume | name file | "},
        {bgm, CurrentVersion, "bgmFlag volume | name file | "},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(c.record, c.version), c.layout) << c.version;
}

// Each entry is written as a record: a fixed count of 1, pictureFlag, a text count of 2, then name
// and file. The default entry 0 has flag 0 and two empty texts.
TEST(Databases, AFileIsItsEntryListWithNoHeaderOfItsOwn) {
    cDatabaseFile<cDbPicture> pictures;
    pictures.entries.resize(2);
    pictures.entries[1].pictureFlag = 5;
    pictures.entries[1].file = "sky.bmp";
    Bytes expected = Cat({Le32(2),                                            // entries
                          Le32(1), Le32(0), Le32(2), Le32(1), Le32(1),        // none entry
                          Le32(1), Le32(5), Le32(2), Le32(1), StoredText("sky.bmp")});
    EXPECT_EQ(WriteAt(pictures, CurrentVersion), expected);
    EXPECT_TRUE(pictures.GetLayout().headerless);
}

// An anime set of a file before 128 as that file stores it: `animes`
// animations named "a0", "a1", ..., the first with one frame.
Bytes OldAnimeSet(uint32_t version, int animes) {
    // From 119 there are three fixed fields (offsetFlying is added) with the values 1, 2 and 3;
    // before that there are two.
    Bytes set = version >= 119 ? Cat({Le32(3), Le32(1), Le32(2), Le32(3)}) : Cat({Le32(2), Le32(1), Le32(2)});
    // The text count of 1, the set's name, then the number of animations.
    set = Cat({set, Le32(1), StoredText("set"), Le32(static_cast<uint32_t>(animes))});
    for (int i = 0; i < animes; ++i) {
        // Only the first animation has a frame: a frame count of 1, a fixed count of 3, cell 3,
        // duration 7, locked 20, then a text count and an empty name.
        Bytes frames =
            i == 0 ? Cat({Le32(1), Le32(3), Le32(3), Le32(7), Le32(20), Le32(1), Le32(1)}) : Le32(0);
        // Five raw bytes after a fixed count of 3 hold the u16, u8 and u16 editor values
        // little-endian, which the checks below expect as 0x1234, 0x56 and 0x9A78.
        set = Cat({set, Le32(3), {0x34, 0x12, 0x56, 0x78, 0x9A}, Le32(1), StoredText("a" + std::to_string(i)),
                   frames});
    }
    return set;
}

// Before 128 a set always ends up with four animations: the first two stored ones, plus the two
// flying ones under fixed names. Extra stored animations are dropped and missing ones are added (2
// stored still gives 4). From 128 every stored animation is kept.
TEST(Databases, AnAnimeSetBefore128HasExactlyTheFourFixedAnimationsWithTheFlyingOnesNamed) {
    // Converted because stored names are compared in CP932 form.
    const std::string flying = Utf8ToCp932("飛行");
    const std::string flyingMoving = Utf8ToCp932("飛行移動");
    struct Case {
        uint32_t version;
        int stored;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {120, 6, {"a0", "a1", flying, flyingMoving}},
        {118, 2, {"a0", "a1", flying, flyingMoving}},
        {127, 4, {"a0", "a1", flying, flyingMoving}},
        {128, 6, {"a0", "a1", "a2", "a3", "a4", "a5"}},
    };
    for (const Case& c : cases) {
        auto set = ReadAt<cDbAnimeSet>(OldAnimeSet(c.version, c.stored), c.version);
        std::vector<std::string> names;
        for (const cDbAnime& anime : set.animes) names.push_back(anime.name);
        EXPECT_EQ(names, c.names) << c.version;
        // offsetFlying is read from 119 on and is 0 in older files.
        EXPECT_EQ(set.offsetFlying, c.version >= 119 ? 3 : 0) << c.version;
        ASSERT_EQ(set.animes[0].frames.size(), 1u);
        EXPECT_EQ(set.animes[0].frames[0].cell, 3);
        EXPECT_EQ(set.animes[0].frames[0].duration, 7);
        EXPECT_EQ(set.animes[0].frames[0].locked, 20);
        EXPECT_EQ(set.animes[0].editorValue1, 0x1234);
        EXPECT_EQ(set.animes[0].editorValue2, 0x56);
        EXPECT_EQ(set.animes[0].editorValue3, 0x9A78);
    }
}

// Sets the flag member to 7 and returns it after ThroughVersion at `version`.
template <class T>
int32_t FlagAfterRead(int32_t T::*flag, uint32_t version) {
    T record;
    record.*flag = 7;
    return ThroughVersion(record, version).*flag;
}

// At 152 bitmapFlag is already in the layout (see the layout test) but is still cleared, so the
// rule depends on the version and not on whether the field is held.
TEST(Databases, TheFlagsOfFilesBefore153AreCleared) {
    for (uint32_t version : {152u, 153u}) {
        const int32_t expected = version < 153 ? 0 : 7;
        EXPECT_EQ(FlagAfterRead(&cDbBitmap::bitmapFlag, version), expected) << version;
        EXPECT_EQ(FlagAfterRead(&cDbSwordType::swordFlag, version), expected) << version;
        EXPECT_EQ(FlagAfterRead(&cDbEffect::effectFlag, version), expected) << version;
        EXPECT_EQ(FlagAfterRead(&cDbPicture::pictureFlag, version), expected) << version;
        EXPECT_EQ(FlagAfterRead(&cDbSound::soundFlag, version), expected) << version;
        EXPECT_EQ(FlagAfterRead(&cDbBgm::bgmFlag, version), expected) << version;
    }
}

template <class T>
std::array<int32_t, 5> ParamsAfterRead(int32_t kind, uint32_t version) {
    T record;
    record.kind = kind;
    record.params = {10, 1, 2, 3, 4};
    return ThroughVersion(record, version).params;
}

TEST(Databases, EffectParametersAddedIn511GetTheirDefaultsInOlderFiles) {
    using P = std::array<int32_t, 5>;
    struct Case {
        bool screen;
        int32_t kind;
        uint32_t version;
        P params;
    };
    // At 510 some kinds have one parameter replaced by a default. Chara kinds 4 and 5 set the
    // fifth parameter to 2, and chara kind 10 sets the fourth to 2. Screen kind 6 sets the fifth
    // to 8, screen kind 7 sets it to 10, and screen kind 10 sets the fourth to 8. Other kinds, and
    // every file at 511, keep what was stored.
    const Case cases[] = {
        {false, 4, 510, {10, 1, 2, 3, 2}},  {false, 5, 510, {10, 1, 2, 3, 2}},
        {false, 10, 510, {10, 1, 2, 2, 4}}, {false, 6, 510, {10, 1, 2, 3, 4}},
        {false, 4, 511, {10, 1, 2, 3, 4}},  {true, 6, 510, {10, 1, 2, 3, 8}},
        {true, 7, 510, {10, 1, 2, 3, 10}},  {true, 10, 510, {10, 1, 2, 8, 4}},
        {true, 4, 510, {10, 1, 2, 3, 4}},   {true, 10, 511, {10, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        P params = c.screen ? ParamsAfterRead<cDbScreenEffect>(c.kind, c.version)
                            : ParamsAfterRead<cDbCharaEffect>(c.kind, c.version);
        EXPECT_EQ(params, c.params) << (c.screen ? "screen " : "chara ") << c.kind << " at " << c.version;
    }
}

TEST(Databases, EffectKindsOutsideTheirDatabaseMeanNoEffect) {
    struct Case {
        int32_t stored, chara, screen;
    };
    // Chara effects keep kinds up to 16 and screen effects up to 13. Anything negative or beyond
    // those becomes 0.
    const Case cases[] = {{-1, 0, 0}, {0, 0, 0}, {13, 13, 13}, {14, 14, 0}, {16, 16, 0}, {17, 0, 0}};
    for (const Case& c : cases) {
        cDbCharaEffect chara;
        cDbScreenEffect screen;
        chara.kind = screen.kind = c.stored;
        EXPECT_EQ(ThroughVersion(chara, CurrentVersion).kind, c.chara) << c.stored;
        EXPECT_EQ(ThroughVersion(screen, CurrentVersion).kind, c.screen) << c.stored;
    }
}

TEST(Databases, AMusicFileBefore814PlaysAtFullVolume) {
    cDbBgm bgm;
    bgm.volume = 40;
    EXPECT_EQ(ThroughVersion(bgm, 800).volume, kFullBgmVolume);
    EXPECT_EQ(ThroughVersion(bgm, 814).volume, 40);
}

// cellBlocks is clamped to 1..16, so it can serve as a divisor; 0 and -5 become 1.
// CellWidthInBlocks gives cellBlocks only when customCellSize is set, and 1 otherwise (4 stored
// gives 1 in the last case).
TEST(Databases, CellBlocksStayUsableAsDivisorAndSize) {
    struct Case {
        int32_t custom, stored, cellBlocks, widthInBlocks;
    };
    const Case cases[] = {{1, 0, 1, 1},  {1, -5, 1, 1},   {1, 3, 3, 3},
                          {1, 16, 16, 16}, {1, 17, 16, 16}, {0, 4, 4, 1}};
    for (const Case& c : cases) {
        cDbBitmap bitmap;
        bitmap.customCellSize = c.custom;
        bitmap.cellBlocks = c.stored;
        cDbBitmap back = ThroughVersion(bitmap, CurrentVersion);
        EXPECT_EQ(back.cellBlocks, c.cellBlocks) << c.stored;
        EXPECT_EQ(back.CellWidthInBlocks(), c.widthInBlocks) << c.stored;
    }
    // Before 172 there is no cell size: plain 32-dot cells.
    EXPECT_EQ(ThroughVersion(cDbBitmap(), 171).CellWidthInBlocks(), 1);
}

// Negative durations and widths become 0, and the frames together are capped at kMaxSwordTime. For
// example, 5000 + 0 leaves room for 4999 of the 6000, and the last frame's 100 becomes 0, for a
// total of 9999.
TEST(Databases, ASwordSwingsAtMost9999TenthsAndHasNoNegativeSizes) {
    cDbSwordType sword;
    for (int32_t duration : {5000, -20, 6000, 100}) {
        cDbSwordFrame frame;
        frame.duration = duration;
        frame.width = -8;
        frame.height = 12;
        sword.frames.push_back(frame);
    }
    cDbSwordType back = ThroughVersion(sword, CurrentVersion);
    std::vector<int32_t> durations;
    for (const cDbSwordFrame& frame : back.frames) {
        durations.push_back(frame.duration);
        EXPECT_EQ(frame.width, 0);
        EXPECT_EQ(frame.height, 12);
    }
    EXPECT_EQ(durations, (std::vector<int32_t>{5000, 0, 4999, 0}));
    EXPECT_EQ(back.TotalTime(), kMaxSwordTime);
}

// A negative width or image becomes 0, and durations are clamped to 0..9999.
TEST(Databases, EffectFramesAndSizesCannotPointOutsideTheStrip) {
    cDbEffect effect;
    effect.frameWidth = -32;
    effect.frameHeight = 48;
    effect.frames.resize(2);
    effect.frames[0].image = -3;
    effect.frames[0].duration = 1 << 30;
    effect.frames[1].image = 4;
    effect.frames[1].duration = -1;
    cDbEffect back = ThroughVersion(effect, CurrentVersion);
    EXPECT_EQ(back.frameWidth, 0);
    EXPECT_EQ(back.frameHeight, 48);
    EXPECT_EQ(back.frames[0].image, 0);
    EXPECT_EQ(back.frames[0].duration, 9999);
    EXPECT_EQ(back.frames[1].image, 4);
    EXPECT_EQ(back.frames[1].duration, 0);
}

TEST(Databases, OnlyTheFourControlCodesSteerAnAnimation) {
    const std::pair<int32_t, AnimeControl> cases[] = {
        {0, AnimeControl::None},  {5, AnimeControl::None},    {-1, AnimeControl::Hold},
        {-2, AnimeControl::Loop}, {-3, AnimeControl::Switch}, {-4, AnimeControl::End},
        {-5, AnimeControl::None}, {INT32_MIN, AnimeControl::None},
    };
    // Only -1 to -4 map to a control; other values, including INT32_MIN, give None.
    for (const auto& [cell, control] : cases) EXPECT_EQ(ControlOf(cell), control) << cell;
    // An odd code is kept as stored.
    cDbAnimeFrame frame;
    frame.cell = -9;
    EXPECT_EQ(ThroughVersion(frame, CurrentVersion).cell, -9);
}

TEST(Databases, ASwordTypeFileBefore828KeepsOnly128Types) {
    struct Case {
        uint32_t version;
        size_t stored, kept;
    };
    // A file before 828 keeps only the first 128 types, so the last entry's name is lost when 130
    // are stored. From 828 every stored type is kept.
    const Case cases[] = {{827, 130, 128}, {827, 100, 100}, {828, 130, 130}};
    for (const Case& c : cases) {
        cSwordTypeFile file;
        file.entries.resize(c.stored);
        file.entries.back().name = "last";
        cSwordTypeFile back = ThroughVersion(file, c.version);
        EXPECT_EQ(back.entries.size(), c.kept) << c.version;
        EXPECT_EQ(back.entries.back().name, c.kept == c.stored ? "last" : "") << c.version;
    }
}

// Gives every field of the current layout a small value of its own, and
// every list two such elements.
void FillDistinct(cRecord& record, int seed) {
    int k = seed;
    for (const Item& item : record.GetLayout().items) {
        // Fields not in the current layout and scratch items are left alone, so a save and load
        // compares only stored fields.
        if (!item.HeldIn(CurrentVersion) || item.IsScratch()) continue;
        void* at = item.address(record);
        ++k;
        switch (item.kind) {
        case ItemKind::Fixed:
            for (uint32_t e = 0; e < item.count; ++e) {
                const int value = k + static_cast<int>(e);
                const uint32_t width = WidthOf(item.type);
                if (item.type == FieldType::F64) {
                    static_cast<double*>(at)[e] = value;
                } else {
                    std::memset(static_cast<uint8_t*>(at) + e * width, 0, width);
                    *(static_cast<uint8_t*>(at) + e * width) = static_cast<uint8_t>(value);
                }
            }
            break;
        case ItemKind::Text: *static_cast<std::string*>(at) = "text" + std::to_string(k); break;
        case ItemKind::RecordList:
            // Resizing to two also shrinks a longer list, so a repeated fill gives the same
            // content.
            item.list->resize(at, 2);
            for (size_t i = 0; i < 2; ++i) FillDistinct(item.list->element(at, i), k + static_cast<int>(i));
            break;
        default: break;
        }
    }
}

// Saves all ten files, filled with distinct values, before each test.
class DatabaseLoadTest : public test::ReportLogTest {
protected:
    // Listed in the order LoadDatabases asks for them; ProjectNames depends on this.
    static constexpr const char* kNames[] = {
        "AnimeSet.dat", "Anime.dat",       "Bmp_CharaExc.dat", "SwordType.dat", "Effect.dat",
        "CharaEffect.dat", "ScrEffect.dat", "Picture.dat",     "Sound.dat",     "Bgm.dat",
    };

    void SetUp() override {
        test::ReportLogTest::SetUp();
        SetActivePort(&port_);
        SaveAll();
    }

    void SaveAll() {
        Save(animeSets_, "AnimeSet.dat");
        Save(animes_, "Anime.dat");
        Save(bitmaps_, "Bmp_CharaExc.dat");
        Save(swordTypes_, "SwordType.dat");
        Save(effects_, "Effect.dat");
        Save(charaEffects_, "CharaEffect.dat");
        Save(screenEffects_, "ScrEffect.dat");
        Save(pictures_, "Picture.dat");
        Save(sounds_, "Sound.dat");
        Save(bgms_, "Bgm.dat");
    }

    template <class File>
    void Save(File& file, const char* name) {
        // Seed 0 each time, so calling SaveAll again restores the same content after a test has
        // changed a file.
        FillDistinct(file, 0);
        ASSERT_TRUE(file.Save(directory_ / name));
    }

    bool Load() {
        asked_.clear();
        // Records each project name LoadDatabases asks for and maps it to the file of the same
        // name in the test directory.
        return LoadDatabases([this](const std::string& projectName) {
            asked_.push_back(projectName);
            // With no backslash, rfind gives npos, and npos + 1 wraps to 0, so the whole name is
            // used.
            return directory_ / projectName.substr(projectName.rfind('\\') + 1);
        });
    }

    // The project names of the first `count` files, in load order.
    static std::vector<std::string> ProjectNames(size_t count) {
        std::vector<std::string> names;
        for (size_t i = 0; i < count; ++i) names.push_back(std::string("data\\database\\") + kNames[i]);
        return names;
    }

    template <class Entry>
    static Bytes ListBytes(const std::vector<Entry>& entries) {
        cDatabaseFile<Entry> file;
        file.entries = entries;
        return WriteAt(file, CurrentVersion);
    }

    test::RecordingPort port_;
    std::vector<std::string> asked_;
    cDatabaseFile<cDbAnimeSet> animeSets_;
    cDatabaseFile<cDbAnime> animes_;
    cDatabaseFile<cDbBitmap> bitmaps_;
    cDatabaseFile<cDbSwordType> swordTypes_;
    cDatabaseFile<cDbEffect> effects_;
    cDatabaseFile<cDbCharaEffect> charaEffects_;
    cDatabaseFile<cDbScreenEffect> screenEffects_;
    cDatabaseFile<cDbPicture> pictures_;
    cDatabaseFile<cDbSound> sounds_;
    cDatabaseFile<cDbBgm> bgms_;
};

TEST_F(DatabaseLoadTest, AllTenFilesLoadInOrderAndKeepEveryField) {
    ASSERT_TRUE(Load());
    // All ten names are asked for, in kNames order, with no box shown.
    EXPECT_EQ(asked_, ProjectNames(10));
    EXPECT_TRUE(port_.boxes.empty());

    const Databases& db = GetDatabases();
    EXPECT_EQ(ListBytes(db.AnimeSets()), WriteAt(animeSets_, CurrentVersion));
    EXPECT_EQ(ListBytes(db.Animes()), WriteAt(animes_, CurrentVersion));
    EXPECT_EQ(ListBytes(db.Bitmaps()), WriteAt(bitmaps_, CurrentVersion));
    EXPECT_EQ(ListBytes(db.SwordTypes()), WriteAt(swordTypes_, CurrentVersion));
    EXPECT_EQ(ListBytes(db.Effects()), WriteAt(effects_, CurrentVersion));
    EXPECT_EQ(ListBytes(db.CharaEffects()), WriteAt(charaEffects_, CurrentVersion));
    EXPECT_EQ(ListBytes(db.ScreenEffects()), WriteAt(screenEffects_, CurrentVersion));
    EXPECT_EQ(ListBytes(db.Pictures()), WriteAt(pictures_, CurrentVersion));
    EXPECT_EQ(ListBytes(db.Sounds()), WriteAt(sounds_, CurrentVersion));
    EXPECT_EQ(ListBytes(db.Bgms()), WriteAt(bgms_, CurrentVersion));
    ASSERT_EQ(db.AnimeSets().size(), 2u);
    EXPECT_EQ(db.AnimeSets()[1].animes.size(), 2u);
    EXPECT_EQ(db.SwordTypes()[1].frames.size(), 2u);
}

TEST_F(DatabaseLoadTest, TheFirstFileThatFailsIsReportedAndNothingAfterItIsRead) {
    const std::string plain = " の読み込みに失敗しました！";
    const std::string tooNew =
        plain + "\n実行ファイル(.exe)より上位のバージョンのファイルは使用できません。";
    struct Case {
        const char* file;
        Bytes content;  // empty: the file is missing
        size_t asked;
        std::string message;
    };
    // The missing Sound.dat stops the load at the ninth file. A version above CurrentVersion stops
    // it at the first file with the longer message. An entry count of 0x7FFFFFFF stops it at
    // Effect.dat, the fifth file.
    const Case cases[] = {
        {"Sound.dat", {}, 9, plain},
        {"AnimeSet.dat", Le32(CurrentVersion + 1), 1, tooNew},
        {"Effect.dat", Cat({Le32(CurrentVersion), Le32(0x7FFFFFFF)}), 5, plain},
    };
    // One full load first, so the later failed loads can be compared with its result.
    ASSERT_TRUE(Load());
    const std::string loadedPicture = GetDatabases().Pictures()[1].file;
    for (const Case& c : cases) {
        SaveAll();
        port_.boxes.clear();
        std::filesystem::remove(directory_ / c.file);
        if (!c.content.empty())
            std::ofstream(directory_ / c.file, std::ios::binary)
                .write(reinterpret_cast<const char*>(c.content.data()), static_cast<std::streamsize>(c.content.size()));
        // Picture.dat is changed before each failing load. Because the loaded picture name stays
        // the same, a failed load replaces nothing, even when Picture.dat (the eighth file) was
        // read before the failure.
        pictures_.entries[1].file = "changed.bmp";
        ASSERT_TRUE(pictures_.Save(directory_ / "Picture.dat"));

        EXPECT_FALSE(Load()) << c.file;
        EXPECT_EQ(asked_, ProjectNames(c.asked)) << c.file;
        ASSERT_EQ(port_.boxes.size(), 1u) << c.file;
        // The box shows the project name of the failing file followed by the message.
        EXPECT_EQ(port_.boxes[0].textUtf8, std::string("data\\database\\") + c.file + c.message);
        // The databases are replaced only by a load that succeeds as a whole.
        EXPECT_EQ(GetDatabases().Pictures()[1].file, loadedPicture) << c.file;
    }
}

}  // namespace
}  // namespace qm
