/*
 * Drives ShowStartDialog through a headless port whose scripted answers stand in for the user's
 * clicks. Each run then checks three places: the cBootChoices, Boot.dat under user_data, and the
 * dialog text captured from stderr. One test picks a drawing mode with and without the "do not
 * ask" box, in Japanese and in English. The other checks that cancelling leaves Boot.dat
 * unwritten.
 */
#include "app/start_dialog.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_port.h"
#include "platform/text_encoding.h"
#include "report/report_log_fixture.h"

namespace qm {
namespace {

class StartDialogTest : public test::ReportLogTest {
protected:
    void SetUp() override {
        test::ReportLogTest::SetUp();
        // Boot.dat is expected under user_data in the test directory; the folder is made here so
        // runs can save into it.
        std::filesystem::create_directory(directory_ / "user_data");
    }
    // The dialog answered by `answers`; the choices start from Boot.dat.
    bool Run(const std::string& answers, bool english = false) {
        std::string error;
        // The answers given here must parse, since the result is dereferenced and the error text
        // is never read.
        HeadlessPort port(InputScript(), *AnswerScript::Parse(answers, error));
        testing::internal::CaptureStderr();
        bool started = ShowStartDialog(port, choices, english, Utf8ToCp932("ゲーム"));
        shown = testing::internal::GetCapturedStderr();
        return started;
    }
    // Loaded once per test before any run; ShowStartDialog updates it in place, so a choice shows
    // up here as well as in a fresh load of Boot.dat.
    cBootChoices choices = LoadBootChoices();
    std::string shown;
};

TEST_F(StartDialogTest, AChosenBackEndIsStoredAndSaved) {
    // "choice 2" is DirectDraw, stored as DrawingMode 0, and "check" ticks the box, stored as
    // DontAsk 1.
    ASSERT_TRUE(Run("choice 2 check\n"));
    EXPECT_EQ(choices.DrawingMode, 0);
    EXPECT_EQ(choices.DontAsk, 1);
    EXPECT_EQ(LoadBootChoices().DrawingMode, 0);
    EXPECT_EQ(LoadBootChoices().DontAsk, 1);
    EXPECT_NE(shown.find("[choice] ゲーム: 描画モード"), std::string::npos) << shown;
    EXPECT_NE(shown.find("-> \"DirectDraw\", \"次回からこのダイアログを表示しない\" checked"), std::string::npos)
        << shown;

    // The English run picks choice 1, DrawingMode 1, with the box clear, so Boot.dat is rewritten
    // with DontAsk 0.
    ASSERT_TRUE(Run("choice 1\n", true));
    EXPECT_EQ(LoadBootChoices().DrawingMode, 1);
    EXPECT_EQ(LoadBootChoices().DontAsk, 0);
    EXPECT_NE(shown.find("Drawing mode\n\nConfigure the detail settings at \"System.ini\"."), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("\"Do not ask this dialog again\" clear"), std::string::npos) << shown;
}

TEST_F(StartDialogTest, CancelEndsWithoutWritingBootDat) {
    // Choice 3 is Cancel, so it returns false even with the box ticked, the same as a plain cancel
    // answer.
    for (const char* answers : {"choice 3 check\n", "cancel\n"}) {
        EXPECT_FALSE(Run(answers)) << answers;
        EXPECT_FALSE(std::filesystem::exists(directory_ / "user_data" / "Boot.dat")) << answers;
    }
    EXPECT_FALSE(Run("choice 3\n", true));
    EXPECT_NE(shown.find("-> \"Cancel\""), std::string::npos) << shown;
}

}  // namespace
}  // namespace qm
