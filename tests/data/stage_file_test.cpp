/*
 * Checks how ResolveStageFile turns a requested stage name into the file on disk with the highest
 * three-digit revision suffix. Names are asked for with backslashes and files are made with
 * forward slashes. The ReportLogTest fixture supplies MakeFile and the directory_ the tests return
 * to. Each table case empties the data folders, creates its own files and compares the result, so
 * cases never see each other's files.
 */
#include "data/stage_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/file_tree.h"
#include "platform/text_encoding.h"
#include "report/report_log_fixture.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

using StageFileTest = ReportLogTest;

// Each case lists the files to create, the name asked for, and the expected name, or nullopt when
// nothing matches. The second and sixth cases show the extension of the asked name is not
// compared: x.anything and x. both find the stg4 revision.
TEST_F(StageFileTest, TheHighestRevisionIsTaken) {
    const struct {
        std::vector<std::string> files;
        std::string name;
        std::optional<std::string> resolved;
    } cases[] = {
        {{"data/stg4/x.stg4_003", "data/stg4/x.stg4_010"}, "data\\stg4\\x.stg4", "data\\stg4\\x.stg4_010"},
        {{"data/stg4/x.stg4_003", "data/stg4/x.stg4_010"}, "data\\stg4\\x.anything", "data\\stg4\\x.stg4_010"},
        {{"data/stg4/x.stg4_000"}, "data\\stg4\\x.stg4", "data\\stg4\\x.stg4_000"},
        {{"data/stg4/x.stg4_999"}, "data\\stg4\\x.stg4", "data\\stg4\\x.stg4_999"},
        {{"x_005"}, "x", "x_005"},
        {{"x.stg4_001"}, "x.", "x.stg4_001"},
        // The dot of a folder name is not the extension.
        {{"data/v1.2/x_001"}, "data\\v1.2\\x", "data\\v1.2\\x_001"},
        // Found in any case; the name comes back as asked for, so that it
        // reads the same in messages and records.
        {{"Data/Stg4/C01-1.STG4_002"}, "data\\stg4\\c01-1.stg4", "data\\stg4\\c01-1.stg4_002"},
        // Only three digits make a revision, and the base must match whole.
        {{"data/stg4/x.stg4_0100", "data/stg4/x.stg4_10", "data/stg4/xx.stg4_050", "data/stg4/x.stg4_00a"},
         "data\\stg4\\x.stg4",
         std::nullopt},
        {{}, "data\\stg4\\x.stg4", std::nullopt},
    };
    for (const auto& c : cases) {
        // Both spellings are removed because the case-insensitive case creates Data/Stg4, which a
        // case-sensitive file system keeps apart from data.
        fs::remove_all("data");
        fs::remove_all("Data");
        for (const std::string& file : c.files) MakeFile(file);
        // Streaming the name labels a failing case.
        EXPECT_EQ(ResolveStageFile(c.name, PathSource::DataFile), c.resolved) << c.name;
    }
}

TEST_F(StageFileTest, AFolderWithARevisionNameIsNotAStageFile) {
    MakeFile("data/stg4/x.stg4_004");
    // A directory carrying the higher revision 020 must be passed over, so 004 still wins.
    fs::create_directories("data/stg4/x.stg4_020");
    EXPECT_EQ(ResolveStageFile("data\\stg4\\x.stg4", PathSource::DataFile), "data\\stg4\\x.stg4_004");
}

TEST_F(StageFileTest, JapaneseNamesResolve) {
    MakeFile("data/stg4/表ステージ.stg4_007");
    // The name goes in and comes back as CP932 bytes while the file was made from UTF-8, so the
    // match depends on the resolver bridging the two encodings.
    EXPECT_EQ(ResolveStageFile(Utf8ToCp932("data\\stg4\\表ステージ.stg4"), PathSource::DataFile),
              Utf8ToCp932("data\\stg4\\表ステージ.stg4_007"));
}

TEST_F(StageFileTest, StagesNamedByDataFilesStayInsideTheGameFolder) {
    MakeFile("inside/x.stg4_001");
    fs::current_path("inside");
    // Seen from inside, the path climbs out with .. and back in. A data file may not name it, but
    // the program may.
    EXPECT_EQ(ResolveStageFile("..\\inside\\x.stg4", PathSource::DataFile), std::nullopt);
    EXPECT_EQ(ResolveStageFile("..\\inside\\x.stg4", PathSource::Program), "..\\inside\\x.stg4_001");
    // Restores the working directory so later tests start where the fixture expects.
    fs::current_path(directory_);
}

}  // namespace
}  // namespace qm::test
