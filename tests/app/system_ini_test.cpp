/*
 * Tests how System.ini is read against a project's key list. Defaults come from the key list, each
 * line is cut into a key and a value by byte rules, and the file only counts if it ends with an
 * Exit line or a zero byte. Parse writes the bytes into the test directory, resets `settings` to
 * the defaults built from `keys`, and reads the file back, so each case sees the defaults plus
 * only what its file sets. Tests change `keys` before calling Parse to rename a key or change the
 * FreeStage default text. ReportLogTest supplies `directory_` and the report lines that the
 * FreeStage checks look at.
 */
#include "app/system_ini.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "data/project_settings.h"
#include "report/report_log_fixture.h"

namespace qm {
namespace {

class SystemIniTest : public test::ReportLogTest {
protected:
    // Parses `bytes` over the project defaults.
    bool Parse(const std::string& bytes) {
        // Binary mode lets CR and zero bytes reach the reader unchanged. The temporary stream is
        // flushed and closed at the end of the statement, before ReadSystemIni opens the file.
        std::ofstream(directory_ / "System.ini", std::ios::binary) << bytes;
        // Rebuilding the defaults here stops a value from an earlier Parse leaking into the next
        // case. After a failed parse, `settings` still holds whatever the reader set before it
        // gave up.
        settings = SystemIniDefaults(keys);
        return ReadSystemIni(directory_ / "System.ini", settings, keys);
    }

    // A copy of the project's key list, so tests can rename keys or change default texts without
    // touching cProjectSettings.
    std::vector<cIniKey> keys = cProjectSettings().IniKeys;
    SystemIni settings;
};

TEST_F(SystemIniTest, DefaultsComeFromTheProjectsKeyList) {
    SystemIni defaults = SystemIniDefaults(keys);
    EXPECT_EQ(defaults.Direct3D, 2);
    EXPECT_EQ(defaults.WindowMode, 0);
    EXPECT_EQ(defaults.VSync, 2);
    EXPECT_EQ(defaults.DD_FontCache, 1);
    EXPECT_EQ(defaults.ShowFps, 1);
    EXPECT_EQ(defaults.Midi_DirectMusic, 1);
    EXPECT_EQ(defaults.FreeStage, "");

    // A project may rename a key; the position decides what it sets.
    keys[kIniShowFps].Key = "Fps";
    // "Fps=2" sets ShowFps, while "ShowFps=0" is no longer a known key and is ignored. The result
    // 2 shows that a field is found by the key text stored at its position in `keys`, not by the
    // field's name.
    ASSERT_TRUE(Parse("Fps=2\nShowFps=0\nExit\n"));
    EXPECT_EQ(settings.ShowFps, 2);
}

// The player's own keys sit beside the project's; a project key of the same
// name comes first.
TEST_F(SystemIniTest, ThePlayersOwnKeysPauseInTheBackgroundAndScaleSharplyUnlessSet) {
    // The player's own keys have defaults of their own even though they are not in the project's
    // list.
    EXPECT_EQ(SystemIniDefaults(keys).PauseInBackground, 1);
    EXPECT_EQ(SystemIniDefaults(keys).SmoothScale, 0);
    ASSERT_TRUE(Parse("PauseInBackground=0\nSmoothScale=1\nExit\n"));
    EXPECT_EQ(settings.PauseInBackground, 0);
    EXPECT_EQ(settings.SmoothScale, 1);
    // After renaming the project's ShowFps key to "SmoothScale", the line sets ShowFps to 2 and
    // SmoothScale keeps its default 0, so the project's list is searched first.
    keys[kIniShowFps].Key = "SmoothScale";
    ASSERT_TRUE(Parse("SmoothScale=2\nExit\n"));
    EXPECT_EQ(settings.ShowFps, 2);
    EXPECT_EQ(settings.SmoothScale, 0);
}

TEST_F(SystemIniTest, TheFileMustEndWithAnExitLineOrAZeroByte) {
    struct Case {
        const char* what;
        std::string bytes;
        bool parses;
        int showFps;  // as the parse leaves it
    };
    // The explicit lengths keep the embedded zero bytes in the std::string; everything after the
    // zero, such as "ShowFps=2", is never applied. A last line with no line feed is not applied
    // (ShowFps stays at its default 1). "Exit=1" is read as an ordinary key, so the following
    // ShowFps=0 is applied but the file still has no end marker.
    const Case cases[] = {
        {"Exit line", "ShowFps=0\nExit\n", true, 0},
        {"Exit line with CR LF", "ShowFps=0\r\nExit\r\n", true, 0},
        {"Exit cut short of its line feed", "ShowFps=0\nExit", true, 0},
        {"zero byte after a line", std::string("ShowFps=0\n\0ShowFps=2\n", 21), true, 0},
        {"zero byte ending the value", std::string("ShowFps=0\0ShowFps=2\n", 20), true, 0},
        {"no end marker after a line feed", "ShowFps=0\n", false, 0},
        {"last line without a line feed", "ShowFps=0", false, 1},
        {"Exit with a value is a key", "Exit=1\nShowFps=0\n", false, 0},
        {"empty file", "", false, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(c.bytes), c.parses) << c.what;
        EXPECT_EQ(settings.ShowFps, c.showFps) << c.what;
    }
    // A missing file fails too.
    EXPECT_FALSE(ReadSystemIni(directory_ / "missing.ini", settings, keys));
}

TEST_F(SystemIniTest, KeysAndValuesAreCutAsTheByteRulesSay) {
    // The value stops at the first blank, so "1 // ..." gives 1. An empty value after "Bpp=" reads
    // as 0, as does "x". Only leading digits are taken, so "7abc" gives 7. A leading minus is
    // accepted (-4). Direct3D keeps its default 2 despite the lower-case "directx" line.
    ASSERT_TRUE(Parse("VSync=1 // vertical sync on\n"
                      " Window Mode =2\r\n"      // blanks and CR never belong to a key
                      "Bpp= 16\n"               // a blank ends the value before it starts
                      "D3D_FontCache=3//x=5\n"  // "/" ends the value; "/x" is an unknown key
                      "DD_FontCache=7abc\n"     // leading digits only
                      "English=x\n"
                      "directx=1\n"             // keys are case-sensitive
                      "ShowFps=-4\n"
                      "Exit\n"));
    EXPECT_EQ(settings.VSync, 1);
    EXPECT_EQ(settings.WindowMode, 2);
    EXPECT_EQ(settings.Bpp, 0);
    EXPECT_EQ(settings.D3D_FontCache, 3);
    EXPECT_EQ(settings.DD_FontCache, 7);
    EXPECT_EQ(settings.English, 0);
    EXPECT_EQ(settings.Direct3D, 2);
    EXPECT_EQ(settings.ShowFps, -4);
}

// FreeStage is set only when its value, after a trailing CR is dropped, is 2 to 259 bytes long;
// otherwise the default text from the key list stays. For example, "s\r" becomes "s", which is one
// byte, so "old" is kept.
TEST_F(SystemIniTest, FreeStageTakesTwoTo259BytesWithoutTheLineEndsCarriageReturn) {
    const std::string longest(259, 'a');
    struct Case {
        const char* what;
        std::string value;
        std::string result;
    };
    const Case cases[] = {
        {"two bytes", "ab", "ab"},
        {"one byte keeps the old text", "a", "old"},
        {"empty keeps the old text", "", "old"},
        {"259 bytes", longest, longest},
        {"260 bytes do not fit", longest + "a", "old"},
        {"a CR LF line end is not part of the name", "s.stg4\r", "s.stg4"},
        {"one byte before the CR keeps the old text", "s\r", "old"},
    };
    for (const Case& c : cases) {
        // Set before each Parse because Parse rebuilds the defaults from `keys`.
        keys[kIniFreeStage].Text = "old";
        ASSERT_TRUE(Parse("FreeStage=" + c.value + "\nExit\n")) << c.what;
        EXPECT_EQ(settings.FreeStage, c.result) << c.what;
    }
    // The last case is a rejected value, so the final report line is its log message.
    EXPECT_NE(ReportLines().back().find("FreeStage from System.ini ignored"), std::string::npos);
}

// A project default of 260 bytes is dropped to an empty string, not kept, and logged.
TEST_F(SystemIniTest, AProjectDefaultStageThatDoesNotFitIsLoggedAndLeftOut) {
    keys[kIniFreeStage].Text = std::string(260, 's');
    EXPECT_EQ(SystemIniDefaults(keys).FreeStage, "");
    EXPECT_NE(ReportLines().back().find("FreeStage from the project settings ignored"), std::string::npos);
}

TEST_F(SystemIniTest, TenThousandLinesWithoutAnEndFail) {
    // With kMaxSystemIniLines - 1 blank lines, Exit is line kMaxSystemIniLines and is accepted.
    // One more blank line pushes Exit past the limit and the read fails.
    EXPECT_TRUE(Parse(std::string(kMaxSystemIniLines - 1, '\n') + "Exit\n"));
    EXPECT_FALSE(Parse(std::string(kMaxSystemIniLines, '\n') + "Exit\n"));
}

}  // namespace
}  // namespace qm
