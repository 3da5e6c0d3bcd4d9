/*
 * Tests the options record. It checks the defaults of a new cOption and that Save followed by
 * LoadOptions reproduces edited values. It also checks that LoadOptions returns false and leaves
 * its target as it was for a missing or truncated file, and that out-of-range values from a file
 * are clamped or cut on load. Each test writes one temporary file, which TearDown removes.
 */
#include "data/options.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "data/cp932_text.h"
#include "data/record_bytes.h"
#include "data/record_stream.h"
#include "platform/text_encoding.h"

namespace qm {
namespace {

using namespace test;

class OptionsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time from sharing
        // one file.
        file_ = std::filesystem::temp_directory_path() / ("qm_options_" + std::to_string(::getpid()) + ".dat");
    }
    void TearDown() override { std::filesystem::remove(file_); }
    std::filesystem::path file_;
};

TEST_F(OptionsFile, DefaultsAWriteThatReadsBackAndFilesThatLeaveTheOptionsAlone) {
    cOption options;
    EXPECT_EQ(options.PaletteVariant, 0);
    EXPECT_EQ(options.MusicOn, 1);
    EXPECT_EQ(options.SeVolume, 7);
    EXPECT_EQ(options.RankingMode, kRankingManualAsk);
    EXPECT_EQ(options.FixedName, "aaa");

    options.SeVolume = 3;
    options.FixedName = "xyz";
    ASSERT_TRUE(options.Save(file_));
    cOption loaded;
    ASSERT_TRUE(LoadOptions(loaded, file_));
    EXPECT_EQ(loaded.SeVolume, 3);
    EXPECT_EQ(loaded.FixedName, "xyz");

    // A missing file and one cut short leave what was there.
    loaded.SeVolume = 9;
    EXPECT_FALSE(LoadOptions(loaded, file_.string() + ".none"));
    // Only the version word and two more values, fewer than an options record holds, so the read
    // fails partway.
    Bytes bytes = Cat({Le32(CurrentVersion), Le32(5), Le32(1)});
    ASSERT_TRUE(WriteFileAtomically(file_, bytes));
    EXPECT_FALSE(LoadOptions(loaded, file_));
    // The failed load must not leave partly read values behind.
    EXPECT_EQ(loaded.SeVolume, 9);
}

TEST_F(OptionsFile, ValuesFromAFileAreBroughtIntoTheirRanges) {
    struct Case {
        int32_t palette, music, volume, mode;
        std::string name;
        int32_t wantPalette, wantMusic, wantVolume, wantMode;
        std::string wantName;
    } cases[] = {
        {24, 2, 11, 4, "abcd", 23, 1, 10, 3, "abc"},
        {-1, -5, -1, -1, "", 0, 1, 0, 0, ""},
        {12, 0, 4, 2, Utf8ToCp932("あいうえ"), 12, 0, 4, 2, Utf8ToCp932("あいう")},
    };
    // In the first row, palette 24 becomes 23, music 2 becomes 1, volume 11 becomes 10, mode 4
    // becomes 3, and the name keeps three characters. In the second row, negatives rise to their
    // lower bounds, except music -5, which loads as 1.
    for (const Case& test : cases) {
        cOption written;
        written.PaletteVariant = test.palette;
        written.MusicOn = test.music;
        written.SeVolume = test.volume;
        written.RankingMode = test.mode;
        written.FixedName = test.name;
        ASSERT_TRUE(written.Save(file_));
        cOption loaded;
        ASSERT_TRUE(LoadOptions(loaded, file_));
        EXPECT_EQ(loaded.PaletteVariant, test.wantPalette);
        EXPECT_EQ(loaded.MusicOn, test.wantMusic);
        EXPECT_EQ(loaded.SeVolume, test.wantVolume);
        EXPECT_EQ(loaded.RankingMode, test.wantMode);
        EXPECT_EQ(loaded.FixedName, test.wantName);
    }
    // A double-byte character counts as one and so does the newline, so the total is three.
    EXPECT_EQ(CharacterCount(Utf8ToCp932("あa\nい")), 3u);
    // FirstCharacters cuts by characters, not bytes, which is why the name case keeps all of あいう.
    EXPECT_EQ(FirstCharacters(Utf8ToCp932("あaい"), 2), Utf8ToCp932("あa"));
}

}  // namespace
}  // namespace qm
