/*
 * Tests game-path handling in the game folder that the ReportLogTest fixture provides. It covers
 * splitting backslash-separated CP932 names without cutting inside a double-byte character, and
 * resolving a stored name to a real file with case-insensitive lookup. It also covers refusing
 * names from data files that leave the game folder, and converting between absolute and relative
 * forms. Files are made with MakeFile relative to the current directory, so each ResolveGamePath
 * call sees the tree the test just built.
 */
#include "data/game_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/file_tree.h"
#include "data/game_path_text.h"
#include "platform/text_encoding.h"
#include "report/report_log_fixture.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

using GamePathTest = ReportLogTest;

// Converts a UTF-8 literal to CP932 bytes, the encoding the game's stored paths use.
std::string Sjis(const char* utf8) { return Utf8ToCp932(utf8); }

// 表 and ソ end in 0x5C, the backslash byte; only a backslash that starts a
// character separates.
TEST(GamePathTextTest, FileNameOnlyCutsAtSeparatorsThatStartACharacter) {
    // Guards the premise of the cases below: unless 表 really ends in the backslash byte, they
    // would not exercise the trail-byte rule.
    ASSERT_EQ(Sjis("表"), "\x95\x5C");
    const struct {
        std::string path;
        std::string fileName;
    } cases[] = {
        {"data\\stg4\\x.stg4_000", "x.stg4_000"},
        {"x", "x"},
        {"data\\", ""},
        {"data/stg4/x", "x"},
        {Sjis("data\\表"), Sjis("表")},
        {Sjis("表\\x"), "x"},
        {Sjis("bmp\\ソフト\\ソ"), Sjis("ソ")},
    };
    for (const auto& c : cases) EXPECT_EQ(FileNameOnly(c.path), c.fileName) << Cp932ToUtf8(c.path);

    // Doubled and trailing separators produce no empty parts, and the 表 part keeps its final
    // backslash byte as text instead of being split there.
    EXPECT_EQ(SplitGamePath(Sjis("data\\\\表\\x\\")), (std::vector<std::string_view>{"data", "\x95\x5C", "x"}));
}

TEST_F(GamePathTest, FolderNamesEndingInTheBackslashByteAreFound) {
    MakeFile(fs::path("data") / "表" / "x.dat");
    // The name is given in CP932, but the expected result is the folder created from the UTF-8
    // literal.
    EXPECT_EQ(ResolveGamePath(Sjis("data\\表\\x.dat"), PathSource::DataFile), fs::path("data") / "表" / "x.dat");
}

TEST_F(GamePathTest, NamesAreLookedUpIgnoringCaseWithTheExactSpellingFirst) {
    MakeFile("Data/Stg4/X.STG4_000");
    // Every part differs in case from the file on disk, yet the file is found.
    EXPECT_EQ(ResolveGamePath("data\\stg4\\x.stg4_000", PathSource::DataFile), fs::path("Data/Stg4/X.STG4_000"));

    MakeFile("bmp/a.bmp");
    MakeFile("Bmp/a.bmp");
    MakeFile("BMp/a.bmp");
    // Three folders differ only in case: the exact spelling bmp wins, while A.BMP still matches
    // a.bmp without regard to case.
    EXPECT_EQ(ResolveGamePath("bmp\\A.BMP", PathSource::DataFile), fs::path("bmp/a.bmp"));
    // No exact match: the choice must not depend on the order of the listing.
    EXPECT_EQ(ResolveGamePath("BMP\\a.bmp", PathSource::DataFile), fs::path("BMp/a.bmp"));
}

// A file about to be written keeps its own spelling below the folders that
// already exist.
TEST_F(GamePathTest, PartsAfterTheFirstMissingOneAreKeptAsGiven) {
    fs::create_directory("User_Data");
    // Only User_Data exists, so it takes the disk's spelling, while rpl4 and the new file name
    // keep the case they were given.
    EXPECT_EQ(ResolveGamePath(Sjis("user_data\\rpl4\\新規.rpl4_000"), PathSource::Program),
              fs::path("User_Data") / "rpl4" / "新規.rpl4_000");
    // An empty name, or one made only of '.' and separators, resolves to nothing for both sources.
    EXPECT_EQ(ResolveGamePath("", PathSource::Program), std::nullopt);
    EXPECT_EQ(ResolveGamePath(".\\", PathSource::Program), std::nullopt);
    EXPECT_EQ(ResolveGamePath("\\\\", PathSource::DataFile), std::nullopt);
}

TEST_F(GamePathTest, DataFilesCannotNameAnythingOutsideTheGameFolder) {
    MakeFile("data/x");
    // data/up points at the folder above the game folder, and data/same points back into the game
    // folder.
    fs::create_directory_symlink(directory_.parent_path(), "data/up");
    fs::create_directory_symlink(directory_ / "data", "data/same");
    // A data file is refused if its name is rooted, has a drive or stream colon, climbs with '..',
    // or passes through data/up. This holds even for data\..\data\x, which would end up inside.
    for (const char* name : {"\\etc\\passwd", "/etc/passwd", "C:\\x", "c:x", "..\\x", "data\\..\\..\\x",
                             "data\\..\\data\\x", "data\\x:stream", "data\\up\\x", "data\\up"}) {
        EXPECT_EQ(ResolveGamePath(name, PathSource::DataFile), std::nullopt) << name;
    }
    // A link whose target stays inside is allowed, and the result keeps the link's name rather
    // than its target.
    EXPECT_EQ(ResolveGamePath("data\\same\\x", PathSource::DataFile), fs::path("data/same/x"));

    // The program's own names (command line, dialogs) may go anywhere.
    EXPECT_EQ(ResolveGamePath("..\\x", PathSource::Program), fs::path("../x"));
    EXPECT_EQ(ResolveGamePath("\\etc\\passwd", PathSource::Program), fs::path("/etc/passwd"));
}

TEST_F(GamePathTest, AbsoluteAndRelativeFormsConvertBothWays) {
    // GamePathOf renders the current directory as a backslash-rooted game path; here and parent
    // are the prefixes of the absolute forms below.
    const std::string here = GamePathOf(fs::current_path());
    const std::string parent = GamePathOf(fs::current_path().parent_path());
    ASSERT_EQ(here.front(), '\\');

    EXPECT_EQ(GamePathOf(fs::path("data") / "表" / "x"), Sjis("data\\表\\x"));
    EXPECT_EQ(ToAbsolutePath(Sjis("data\\表\\x")), here + Sjis("\\data\\表\\x"));
    // '.' parts are dropped and '..' removes the part before it: data\.\stg4\..\x becomes data\x.
    EXPECT_EQ(ToAbsolutePath("data\\.\\stg4\\..\\x"), here + "\\data\\x");
    EXPECT_EQ(ToAbsolutePath("user_data\\rpl4\\"), here + "\\user_data\\rpl4\\");
    // Climbing past the root stops at the root instead of failing.
    EXPECT_EQ(ToAbsolutePath("..\\..\\..\\..\\..\\..\\..\\..\\x"), "\\x");
    EXPECT_EQ(ToAbsolutePath("/a/../b"), "\\b");

    EXPECT_EQ(ToRelativePath(here + Sjis("\\data\\表\\x")), Sjis("data\\表\\x"));
    EXPECT_EQ(ToRelativePath(here + "\\user_data\\rpl4\\"), "user_data\\rpl4\\");
    // A path under the parent folder comes back with one '..' part.
    EXPECT_EQ(ToRelativePath(parent + "\\other\\x"), "..\\other\\x");
    EXPECT_EQ(ToRelativePath(here), ".");
    // A name that is already relative, or one with a drive letter, is returned unchanged.
    EXPECT_EQ(ToRelativePath("data\\x"), "data\\x");
    EXPECT_EQ(ToRelativePath("C:\\game\\x"), "C:\\game\\x");
}

}  // namespace
}  // namespace qm::test
