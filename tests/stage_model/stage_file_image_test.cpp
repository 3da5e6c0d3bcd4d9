// The data tool's view of stage files: every revision is recognised, and
// files of any age, odd ones included, come back byte for byte from their
// text form.
#include <gtest/gtest.h>

#include "data/record_bytes.h"
#include "file_kinds/file_image.h"
#include "stage_model/stage.h"

namespace qm::test {
namespace {

TEST(StageFileImage, EveryRevisionIsAStageFile) {
    // Paths may include folders and upper case. The suffix after "stg4_" must be exactly three
    // digits, so no suffix, one digit, a letter, asterisks and four digits are all rejected.
    for (const char* name : {"s01.stg4_000", "data/stg4/Boss.STG4_123", "c01-1.stg4_999"}) {
        const FileKind* kind = FindKindForFile(name);
        ASSERT_NE(kind, nullptr) << name;
        EXPECT_STREQ(kind->kind, "Stage") << name;
    }
    for (const char* name : {"s01.stg4", "s01.stg4_1", "s01.stg4_12a", "Default.stg4_***", "s01.stg4_0000"})
        EXPECT_EQ(FindKindForFile(name), nullptr) << name;
}

TEST(StageFileImage, FilesOfEveryAgeRoundTripExactly) {
    cEdStage full;
    full.StageText = "ステージ";
    full.Width = 30;
    full.PaletteCharas.resize(3);
    full.PlacedBlocks.resize(2);
    full.PlacedItems.resize(1);
    full.Backgrounds.resize(2);
    full.Backgrounds[1].ImageFile = "sky.bmp";
    full.StageVarNames.resize(3);

    // A stage file is a 32-bit little-endian version word followed by the stage record in that
    // version's layout.
    auto file = [](const cEdStage& stage, uint32_t version) { return Cat({Le32(version), WriteAt(stage, version)}); };
    Bytes oddTrailer = file(full, 173);
    // Flipping a bit in the trailer at version 173 still has to round-trip unchanged.
    oddTrailer.back() ^= 0x40;  // version 173 is not checked, but the word is kept
    const std::pair<const char*, Bytes> cases[] = {
        {"version 60", file(full, 60)},   {"version 120", file(full, 120)},
        {"version 172", file(full, 172)}, {"version 173", file(full, 173)},
        {"current", file(full, CurrentVersion)}, {"odd trailer at 173", oddTrailer},
        {"bytes after the trailer", Cat({file(full, CurrentVersion), Bytes{1, 2, 3}})},
    };
    const FileKind& kind = *FindKindByName("Stage");
    // Each case goes through two paths that must give the input back byte for byte. One is bytes
    // to image to bytes. The other passes through JSON as well, which also keeps odd trailers and
    // extra bytes after the trailer.
    for (const auto& [what, bytes] : cases) {
        std::string error;
        auto image = ReadFileImage(kind, bytes, what, error);
        ASSERT_NE(image, nullptr) << what << ": " << error;
        EXPECT_EQ(WriteFileImage(*image), bytes) << what;
        auto again = FileImageFromJson(FileImageToJson(*image), nullptr, error);
        ASSERT_NE(again, nullptr) << what << ": " << error;
        EXPECT_EQ(WriteFileImage(*again), bytes) << what;
    }
}

TEST(StageFileImage, ANonZeroWordBeforeAPlacedObjectIsKept) {
    cEdStage stage;
    stage.PlacedCharas.resize(2);
    std::string error;
    const FileKind& kind = *FindKindByName("Stage");
    auto image = ReadFileImage(kind, Cat({Le32(CurrentVersion), WriteAt(stage, CurrentVersion)}), "stage", error);
    ASSERT_NE(image, nullptr) << error;
    Json json = FileImageToJson(*image);
    // The word before the second placed character is set to 7 through the JSON form. It must
    // survive writing, rereading and writing again unchanged.
    json["content"]["PlacedCharas"][1]["_word"] = 7u;
    auto edited = FileImageFromJson(json, nullptr, error);
    ASSERT_NE(edited, nullptr) << error;
    const Bytes bytes = WriteFileImage(*edited);
    auto reread = ReadFileImage(kind, bytes, "stage", error);
    ASSERT_NE(reread, nullptr) << error;
    EXPECT_EQ(FileImageToJson(*reread)["content"]["PlacedCharas"][1]["_word"], 7);
    EXPECT_EQ(WriteFileImage(*reread), bytes);
}

}  // namespace
}  // namespace qm::test
