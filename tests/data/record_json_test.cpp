/*
 * Checks the conversion between a record and its JSON text form in both directions, driven by each
 * record's layout table at a given file version. RecordToJson names every field of that version's
 * layout, turns CP932 texts into UTF-8, and falls back to objects for values JSON cannot hold as
 * they are. RecordFromJson refuses a bad text form with an error naming the field. Round trips are
 * judged by comparing the bytes WriteAt gives, including for records read with ReadAsStored, so
 * irregular stored values must survive the text form too.
 */
#include "data/record_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/text_encoding.h"

namespace qm {
namespace {

// Row holds each kind of field the converter handles, including the scratch field "old", which the
// layout of version 300 stores but the current layout does not.
struct Row : cRecord {
    int8_t tiny = 0;
    uint16_t wide = 0;
    std::array<int32_t, 3> triple{};
    double speed = 0;
    std::string name;
    std::vector<int32_t> numbers;
    std::vector<std::string> lines;
    std::vector<Row> children;
    const Layout& GetLayout() const override {
        static const Layout layout{{
            Fixed<&Row::tiny>("tiny"),
            Fixed<&Row::wide>("wide"),
            Scratch("old", FieldType::U16, 2, 0, 500),
            Fixed<&Row::triple>("triple"),
            Fixed<&Row::speed>("speed"),
            Text<&Row::name>("name"),
            IntArray<&Row::numbers>("numbers"),
            TextList<&Row::lines>("lines"),
            RecordList<&Row::children>("children", 0, kForever, ListRule::KeepOnNonPositive, true),
        }};
        return layout;
    }
};

// Comparing written bytes rather than members makes every field, including hidden stored words,
// take part in a round-trip check.
std::vector<uint8_t> WriteAt(const cRecord& record, uint32_t version) {
    RecordWriter out;
    record.Write(out, version);
    return out.Bytes();
}

TEST(RecordJson, FieldsAppearUnderTheirNamesAndConvertBack) {
    Row row;
    row.tiny = -3;
    row.wide = 65535;
    row.triple = {1, -2, 3};
    row.speed = 0.1;
    row.name = Utf8ToCp932("ステージ");
    row.numbers = {7, 8};
    row.lines = {"a", ""};
    row.children.resize(1);
    row.children[0].name = "child";
    // The name is stored as CP932 bytes but must appear in the JSON as UTF-8 text.
    Json json = RecordToJson(row, CurrentVersion);
    EXPECT_EQ(json["tiny"], -3);
    EXPECT_EQ(json["triple"], Json::array({1, -2, 3}));
    EXPECT_EQ(json["name"], "ステージ");
    EXPECT_FALSE(json.contains("old"));  // not in the current layout
    EXPECT_EQ(json["children"][0]["name"], "child");

    Row back;
    std::string error;
    ASSERT_TRUE(RecordFromJson(back, json, CurrentVersion, error)) << error;
    // Equal bytes show that every field, the nested child included, came back from the text form.
    EXPECT_EQ(WriteAt(back, CurrentVersion), WriteAt(row, CurrentVersion));
    // 0.1 has no exact binary value, so this checks that the text form keeps the double to the
    // last bit.
    EXPECT_EQ(back.speed, 0.1);
}

TEST(RecordJson, TextsThatDoNotConvertBackAreKeptAsHex) {
    Row row;
    row.name = std::string("\x81\xFF", 2);  // not a CP932 character
    Json json = RecordToJson(row, CurrentVersion);
    // Bytes that form no CP932 character cannot become UTF-8, so the text is written as an object
    // holding the raw bytes in lowercase hex, which reading turns back into the same two bytes.
    EXPECT_EQ(json["name"]["hex"], "81ff");
    Row back;
    std::string error;
    ASSERT_TRUE(RecordFromJson(back, json, CurrentVersion, error)) << error;
    EXPECT_EQ(back.name, row.name);
}

TEST(RecordJson, AnAsStoredReadRoundTripsThroughTheTextForm) {
    Row original;
    // JSON has no infinity, so speed must come out as an object and still rebuild into the same
    // eight bytes.
    original.speed = std::numeric_limits<double>::infinity();
    original.children.resize(2);
    std::vector<uint8_t> bytes = WriteAt(original, 300);
    // Give the old layout's dropped field some content.
    bytes[7] = 0x34;  // after the count word, "tiny" and "wide": the dropped field
    RecordReader in(bytes, "row", 300, 0);
    Row stored;
    // ReadAsStored keeps the dropped field's content, which the version 300 layout still names
    // "old".
    stored.ReadAsStored(in);
    ASSERT_FALSE(in.Damaged());
    Json json = RecordToJson(stored, 300);
    EXPECT_TRUE(json.contains("old"));
    EXPECT_TRUE(json["speed"].is_object());

    Row rebuilt;
    std::string error;
    ASSERT_TRUE(RecordFromJson(rebuilt, json, 300, error)) << error;
    // The patched byte in "old" must survive the trip through JSON for the bytes to match.
    EXPECT_EQ(WriteAt(rebuilt, 300), bytes);
}

// Wrapper stores no fixed or text fields, so its bytes are two zero count words, then posX, then
// the optional record's flag and the record.
struct Wrapper : cRecord {
    uint16_t posX = 0;
    std::shared_ptr<const Row> detail;
    const Layout& GetLayout() const override {
        static const Layout layout{{NestedFixed<&Wrapper::posX>("posX"), OptionalRecord<&Wrapper::detail>("detail")}};
        return layout;
    }
};

TEST(RecordJson, AnOptionalRecordIsNullOrItsObjectWithAnOddFlagKept) {
    Wrapper absent;
    absent.posX = 5;
    Json json = RecordToJson(absent, CurrentVersion);
    EXPECT_EQ(json["posX"], 5);
    EXPECT_TRUE(json["detail"].is_null());

    Wrapper present;
    auto row = std::make_shared<Row>();
    row->wide = 9;
    present.detail = row;
    std::vector<uint8_t> bytes = WriteAt(present, CurrentVersion);
    bytes[10] = 7;  // the flag: after the two count words and posX
    RecordReader in(bytes, "wrapper", CurrentVersion, 0);
    Wrapper stored;
    stored.ReadAsStored(in);
    json = RecordToJson(stored, CurrentVersion);
    // A flag other than 1 is kept under "_flag" beside the record's own fields, so writing can
    // restore it.
    EXPECT_EQ(json["detail"]["_flag"], 7);
    EXPECT_EQ(json["detail"]["wide"], 9);

    Wrapper rebuilt;
    std::string error;
    ASSERT_TRUE(RecordFromJson(rebuilt, json, CurrentVersion, error)) << error;
    EXPECT_EQ(WriteAt(rebuilt, CurrentVersion), bytes);
    // Null in the text form removes the record.
    ASSERT_TRUE(RecordFromJson(rebuilt, Json{{"detail", nullptr}}, CurrentVersion, error)) << error;
    EXPECT_FALSE(rebuilt.detail);
    // A zero flag with a record would write bytes no reader takes back.
    EXPECT_FALSE(RecordFromJson(rebuilt, Json{{"detail", Json{{"_flag", 0}}}}, CurrentVersion, error));
    EXPECT_NE(error.find("detail"), std::string::npos);
}

TEST(RecordJson, WrongTextFormsAreRefusedWithTheFieldsName) {
    struct Case {
        const char* what;
        Json json;
        const char* mentions;
    };
    // The error must name the field, even when it lies inside a list element.
    const Case cases[] = {
        {"unknown field", Json{{"colour", 1}}, "colour"},
        {"out of range", Json{{"tiny", 200}}, "tiny"},
        {"wrong shape", Json{{"triple", Json::array({1, 2})}}, "triple"},
        {"field of an older layout", Json{{"old", Json::array({1, 2})}}, "old"},
        {"bad list element", Json{{"children", Json::array({Json{{"wide", -1}}})}}, "wide"},
        {"text CP932 cannot hold", Json{{"name", "😀"}}, "name"},
    };
    for (const Case& c : cases) {
        Row row;
        std::string error;
        EXPECT_FALSE(RecordFromJson(row, c.json, CurrentVersion, error)) << c.what;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
}  // namespace qm
