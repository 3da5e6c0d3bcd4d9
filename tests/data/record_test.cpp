/*
 * Checks the generic binary layout records share: a Layout table lists each field with the
 * versions that store it, and Write and Read lay out the count of fixed fields and those fields,
 * then the texts, arrays and lists, then nested values and optional records, in the layout of the
 * file's version. Read of an older file calls Upgrade, runs Validate, and marks the reader Damaged
 * on input it cannot take. ReadAsStored skips both and keeps irregular stored words, so writing
 * back gives the same bytes. Save and Load move a record to and from disk through a temporary
 * file.
 */
#include "data/record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "data/record_bytes.h"

namespace qm {
namespace {

using namespace test;

// A small record with the shapes the real classes use: a field that a later
// version inserts between two older ones, a dropped field, texts, and
// nested arrays and lists.
struct Element : cRecord {
    // The default of 7 lets a test tell a freshly made Element from one filled by a read.
    int32_t value = 7;
    std::string label;
    Element() = default;
    const Layout& GetLayout() const override {
        static const Layout layout{{Fixed<&Element::value>("value"), Text<&Element::label>("label")}};
        return layout;
    }
};

// Sample's table covers a field added at 200, a scratch field read at version 90 but absent at
// 150, a list added at 150, and a name list under the Refill rule.
struct Sample : cRecord {
    int32_t a = 0;
    int16_t c = 0;
    std::array<uint8_t, 2> b{};
    std::string title;
    std::vector<uint8_t> flags{9, 9};
    std::vector<Element> elements;
    std::vector<std::string> names;
    // Only Upgrade sets this, so 0 shows Upgrade did not run.
    int upgradedFrom = 0;

    Sample() {
        // Clear alone leaves c at 0, so the default of the newer field is set after it.
        Clear();
        c = 42;  // default of the field added at 200
    }
    const Layout& GetLayout() const override {
        static const Layout layout{{
            Fixed<&Sample::a>("a"),
            Fixed<&Sample::c>("c", 200),
            Scratch("dropped", FieldType::I32, 1, 0, 100),
            Fixed<&Sample::b>("b"),
            Text<&Sample::title>("title"),
            ByteArray<&Sample::flags>("flags"),
            RecordList<&Sample::elements>("elements", 150),
            TextList<&Sample::names>("names", 0, kForever, ListRule::Refill),
        }};
        return layout;
    }

protected:
    // Upgrade receives the version of the file just read, letting tests see whether and from which
    // version it ran.
    void Upgrade(uint32_t fileVersion) override { upgradedFrom = static_cast<int>(fileVersion); }
};

TEST(Record, GenericLayoutPutsALaterFieldWhereItsTableSaysAndTextsAfterTheFixedFields) {
    Sample sample;
    sample.a = 0x01020304;
    sample.c = 0x0506;
    sample.b = {0xAA, 0xBB};
    sample.title = "abc";
    sample.flags = {1};
    sample.names = {""};
    // The fixed fields follow table order, a then c then b, though c is the newest; the dropped
    // field has no place at the current version, and each text is stored as length + 1 with a
    // closing NUL.
    Bytes expected = Cat({Le32(3), Le32(0x01020304), {0x06, 0x05}, {0xAA, 0xBB},  // A, C, B
                          Le32(1), Le32(4), {'a', 'b', 'c', 0},                   // texts
                          Le32(1), {1},                                          // flags
                          Le32(0),                                               // elements
                          Le32(1), Le32(1)});                                    // names: one empty text
    EXPECT_EQ(WriteAt(sample, CurrentVersion), expected);
}

TEST(Record, AnOlderFileHasItsOwnLayoutAndLeavesNewerFieldsAtTheirDefaults) {
    // Version 90: a, the dropped field, b; no elements list yet.
    Bytes file = Cat({Le32(3), Le32(11), Le32(0xDEAD), {1, 2}, Le32(1), Le32(1), Le32(0), Le32(0)});
    RecordReader in(file, "sample", 90, 0);
    Sample sample;
    sample.Read(in);
    EXPECT_FALSE(in.Damaged());
    EXPECT_EQ(sample.a, 11);
    // c is not in the version 90 layout, so the constructor's 42 stays.
    EXPECT_EQ(sample.c, 42);
    EXPECT_EQ(sample.b, (std::array<uint8_t, 2>{1, 2}));
    EXPECT_EQ(sample.upgradedFrom, 90);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(sample.flags, (Bytes{9, 9}));  // a count of 0 keeps the content
}

TEST(Record, TextsAreStoredWithLengthPlusOneAndLoseCarriageReturnsWhenRead) {
    Sample sample;
    sample.title = "a\r\nb";
    Bytes bytes = WriteAt(sample, CurrentVersion);
    RecordReader in(bytes, "sample", CurrentVersion, 0);
    Sample back;
    back.Read(in);
    EXPECT_EQ(back.title, "a\nb");
    // A file of the current version needs no upgrade.
    EXPECT_EQ(back.upgradedFrom, 0);
}

TEST(Record, ListsAreResizedToTheCountOrRefilled) {
    Sample sample;
    sample.elements.resize(3);
    sample.elements[2].value = 99;
    // At 150 the count is 2, since c arrives only at 200 and the dropped field is gone; the
    // element's text count of 0 leaves its label untouched.
    Bytes file = Cat({Le32(2), Le32(1), {1, 0},            // a, b
                      Le32(1), Le32(1),                  // title
                      Le32(0),                           // flags: kept
                      Le32(1), Le32(1), Le32(5), Le32(0),  // one element: value 5, no texts
                      Le32(0)});                         // names: refilled empty
    // A non-empty list shows the Refill rule: a count of 0 empties names, while flags keeps its
    // content.
    sample.names = {"x"};
    RecordReader in(file, "sample", 150, 0);
    sample.Read(in);
    ASSERT_FALSE(in.Damaged());
    ASSERT_EQ(sample.elements.size(), 1u);
    EXPECT_EQ(sample.elements[0].value, 5);
    EXPECT_TRUE(sample.names.empty());
}

TEST(Record, DamagedFilesFailWithoutReadingPastTheirContent) {
    struct Case {
        const char* what;
        Bytes file;
    };
    // Each file ends before the bytes its words promise, or holds more fields or texts than the
    // version has; a text length of 6000 is refused even though the file's end is not its only
    // bound.
    const Case cases[] = {
        {"more fixed fields than the version has", Cat({Le32(4), Le32(0), Le32(0), Le32(0), Le32(0)})},
        {"more texts than the version has", Cat({Le32(3), Le32(0), {0, 0}, {0, 0}, Le32(2)})},
        {"text longer than the buffer", Cat({Le32(3), Le32(0), {0, 0}, {0, 0}, Le32(1), Le32(6000)})},
        {"text longer than the file", Cat({Le32(3), Le32(0), {0, 0}, {0, 0}, Le32(1), Le32(50), {1, 2}})},
        {"list count beyond the bytes left",
         Cat({Le32(3), Le32(0), {0, 0}, {0, 0}, Le32(1), Le32(1), Le32(0), Le32(0x7FFFFFFF)})},
    };
    for (const Case& c : cases) {
        RecordReader in(c.file, "damaged", CurrentVersion, 0);
        Sample sample;
        sample.Read(in);
        EXPECT_TRUE(in.Damaged()) << c.what;
    }
}

TEST(Record, ValuesThatContradictEachOtherFailTheReadButNotTheReadAsStored) {
    // A pair that must agree, as a grid's width and cell count must.
    struct Pair : cRecord {
        int32_t size = 0;
        std::vector<int32_t> values;
        const Layout& GetLayout() const override {
            static const Layout layout{{Fixed<&Pair::size>("size"), IntArray<&Pair::values>("values")}};
            return layout;
        }

    protected:
        // Validate runs in Read only; the failure reason is recorded in the reader's DamageReason.
        bool Validate(std::string& why) const override {
            if (values.size() == static_cast<size_t>(size)) return true;
            why = "size disagrees with values";
            return false;
        }
    };
    for (int32_t size : {1, 2}) {
        // The file holds count 1, size, no texts, and one value 5, so size 1 agrees and size 2
        // does not.
        const Bytes file = Cat({Le32(1), Le32(static_cast<uint32_t>(size)), Le32(0), Le32(1), Le32(5)});
        const bool agrees = size == 1;
        RecordReader in(file, "pair", CurrentVersion, 0);
        Pair pair;
        pair.Read(in);
        EXPECT_EQ(in.Damaged(), !agrees) << size;
        if (!agrees) {
            EXPECT_NE(in.DamageReason().find("size disagrees with values"), std::string::npos);
        }
        // The data tool still sees the file as stored, so it can be mended.
        RecordReader stored(file, "pair", CurrentVersion, 0);
        Pair exact;
        exact.ReadAsStored(stored);
        EXPECT_FALSE(stored.Damaged());
        // Even the contradicting file writes back unchanged, so the data tool can mend it.
        EXPECT_EQ(WriteAt(exact, CurrentVersion), file);
    }
}

TEST(Record, AsStoredReadWritesBackByteForByte) {
    // Irregular but readable: a text stored with length 0, a text with bytes
    // after its NUL, a dropped field's bytes, an array count of -1.
    Bytes file = Cat({Le32(3), Le32(5), Le32(0x12345678), {3, 4},  // a, dropped, b
                      Le32(1), Le32(4), {'x', 0, 'y', 0},          // title with a hidden tail
                      Le32(0xFFFFFFFF),                            // flags: count -1
                      Le32(2), Le32(0), Le32(1)});                 // names: L = 0, then empty
    RecordReader in(file, "odd", 90, 0);
    Sample sample;
    sample.ReadAsStored(in);
    ASSERT_FALSE(in.Damaged());
    EXPECT_EQ(sample.title, "x");
    EXPECT_TRUE(sample.flags.empty());
    // ReadAsStored does not upgrade, even from version 90.
    EXPECT_EQ(sample.upgradedFrom, 0);
    EXPECT_EQ(WriteAt(sample, 90), file);
}

TEST(Record, CountWordsThatDisagreeWithTheTableAreKeptAsStored) {
    // A record without texts whose text count word is negative: it reads as
    // none, and only the stored word gives the same bytes back.
    struct Bare : cRecord {
        int32_t value = 0;
        const Layout& GetLayout() const override {
            static const Layout layout{{Fixed<&Bare::value>("value")}};
            return layout;
        }
    };
    // Both words are negative as 32-bit signed values; reading treats each as no texts, and
    // writing must give the stored word back rather than 0.
    for (uint32_t textWord : {0xAF000000u, 0xFFFFFFFFu}) {
        Bytes file = Cat({Le32(1), Le32(3), Le32(textWord)});
        RecordReader in(file, "bare", CurrentVersion, 0);
        Bare bare;
        bare.ReadAsStored(in);
        ASSERT_FALSE(in.Damaged());
        EXPECT_EQ(WriteAt(bare, CurrentVersion), file);
    }
}

// A record with a position beside its generic fields and a sub-record that
// copies share.
struct Carrier : cRecord {
    uint8_t kind = 0;
    int16_t posX = 0;
    std::shared_ptr<const Element> detail;
    Carrier() = default;
    const Layout& GetLayout() const override {
        static const Layout layout{{
            Fixed<&Carrier::kind>("kind"),
            NestedFixed<&Carrier::posX>("posX"),
            OptionalRecord<&Carrier::detail>("detail", 200),
        }};
        return layout;
    }
};

TEST(Record, NestedValuesFollowTheGenericPartAndAnOptionalRecordIsAFlagThenTheRecord) {
    Carrier holder;
    holder.kind = 1;
    holder.posX = -2;
    // The generic part is the fixed count 1, kind, and a text count of 0; posX follows it as two
    // bytes, -2 stored as FE FF.
    const Bytes generic = Cat({Le32(1), {1}, Le32(0), {0xFE, 0xFF}});
    EXPECT_EQ(WriteAt(holder, CurrentVersion), Cat({generic, Le32(0)}));
    // The optional record starts at 200, so at 199 no flag is written after the generic part.
    EXPECT_EQ(WriteAt(holder, 199), generic);  // no flag before the record existed

    auto detail = std::make_shared<Element>();
    detail->value = 3;
    holder.detail = detail;
    // Flag 1, then the Element: fixed count 1, value 3, text count 1, and the empty label as
    // length word 1.
    const Bytes present = Cat({generic, Le32(1), Le32(1), Le32(3), Le32(1), Le32(1)});
    EXPECT_EQ(WriteAt(holder, CurrentVersion), present);

    RecordReader in(present, "carrier", CurrentVersion, 0);
    Carrier back;
    back.Read(in);
    ASSERT_TRUE(back.detail);
    EXPECT_EQ(back.detail->value, 3);
    EXPECT_EQ(back.posX, -2);
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(Record, ReadingGivesAnOptionalRecordAFreshObjectSoCopiesThatShareTheOldOneKeepIt) {
    Carrier holder;
    holder.detail = std::make_shared<Element>();
    const Carrier copy = holder;
    ASSERT_EQ(copy.detail, holder.detail);

    Bytes file = Cat({Le32(1), {0}, Le32(0), {0, 0}, Le32(1), Le32(1), Le32(9), Le32(1), Le32(1)});
    RecordReader in(file, "carrier", CurrentVersion, 0);
    // Read puts the loaded value into a new Element rather than writing through the shared
    // pointer, so the copy still sees the default 7.
    holder.Read(in);
    EXPECT_EQ(holder.detail->value, 9);
    EXPECT_EQ(copy.detail->value, 7);

    Bytes absent = Cat({Le32(1), {0}, Le32(0), {0, 0}, Le32(0)});
    RecordReader again(absent, "carrier", CurrentVersion, 0);
    // A flag of 0 leaves the holder without a record.
    holder.Read(again);
    EXPECT_FALSE(holder.detail);
}

TEST(Record, AnOptionalRecordsFlagOtherThanOneIsKeptAsStored) {
    // The flag word -1 still makes the record be read, and writing back stores -1 again.
    Bytes file = Cat({Le32(1), {0}, Le32(0), {0, 0}, Le32(0xFFFFFFFF), Le32(1), Le32(4), Le32(1), Le32(1)});
    RecordReader in(file, "carrier", CurrentVersion, 0);
    Carrier holder;
    holder.ReadAsStored(in);
    ASSERT_FALSE(in.Damaged());
    EXPECT_EQ(holder.detail->value, 4);
    EXPECT_EQ(WriteAt(holder, CurrentVersion), file);
}

TEST(Record, ClearAndCopyMoveTheCurrentFieldsOnly) {
    Sample source;
    source.a = 3;
    source.c = 4;
    source.title = "t";
    source.elements.resize(2);
    Sample copy;
    // CopyFrom carries a, c and title across but leaves the elements list empty.
    copy.CopyFrom(source);
    EXPECT_EQ(copy.a, 3);
    EXPECT_EQ(copy.c, 4);
    EXPECT_EQ(copy.title, "t");
    EXPECT_TRUE(copy.elements.empty());
    copy.Clear();
    EXPECT_EQ(copy.a, 0);
    // Clear sets c to 0, not to the constructor's 42.
    EXPECT_EQ(copy.c, 0);
    EXPECT_EQ(copy.title, "");
}

class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes running at the same time apart.
        folder_ = std::filesystem::temp_directory_path() / ("qm_record_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(RecordFileTest, SaveThenLoadReproducesEveryField) {
    Sample sample;
    sample.a = -5;
    sample.title = "タイトル";
    sample.elements.resize(2);
    sample.elements[1].label = "second";
    sample.names = {"n1", "n2"};
    ASSERT_TRUE(sample.Save(folder_ / "s.dat"));
    Sample back;
    ASSERT_TRUE(back.Load(folder_ / "s.dat"));
    // After a load, FileVersion() reports the version of the file read.
    EXPECT_EQ(FileVersion(), CurrentVersion);
    EXPECT_EQ(WriteAt(back, CurrentVersion), WriteAt(sample, CurrentVersion));
}

TEST_F(RecordFileTest, AFileOfANewerVersionIsRefusedUntouched) {
    // The file holds only a version word newer than CurrentVersion, and Load must refuse it before
    // changing any field.
    std::ofstream(folder_ / "new.dat", std::ios::binary).write("\x6e\x03\x00\x00", 4);  // 878
    Sample sample;
    sample.a = 17;
    EXPECT_FALSE(sample.Load(folder_ / "new.dat"));
    // FileTooNew tells this refusal apart from a missing file, which also fails.
    EXPECT_TRUE(FileTooNew());
    EXPECT_EQ(sample.a, 17);
    EXPECT_FALSE(sample.Load(folder_ / "missing.dat"));
}

TEST_F(RecordFileTest, AFailedSaveKeepsTheOldFile) {
    Sample sample;
    sample.a = 1;
    ASSERT_TRUE(sample.Save(folder_ / "keep.dat"));
    // Save writes the temporary first and replaces the target only afterwards, so blocking the
    // temporary with a directory must leave a = 1 on disk.
    std::filesystem::create_directory(folder_ / "keep.dat.tmp");  // the temporary cannot be made
    sample.a = 2;
    EXPECT_FALSE(sample.Save(folder_ / "keep.dat"));
    Sample back;
    ASSERT_TRUE(back.Load(folder_ / "keep.dat"));
    EXPECT_EQ(back.a, 1);
}

}  // namespace
}  // namespace qm
