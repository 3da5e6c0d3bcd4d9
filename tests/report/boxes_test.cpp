#include "report/boxes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/text_encoding.h"
#include "report/recording_port.h"
#include "report/report_log_fixture.h"

namespace qm::test {
namespace {

using BoxesTest = ReportLogTest;

// Without a port nobody can answer: the text goes to the report log and the
// caller proceeds as if the default button were pressed.
TEST_F(BoxesTest, WithoutPortTheTextIsLoggedAndTheDefaultAnswered) {
    EXPECT_EQ(ShowBox(Utf8ToCp932("終了しますか？"), "", BoxButtons::YesNo), BoxAnswer::Yes);
    EXPECT_EQ(ErrorBox(Utf8ToCp932("読み込みに失敗")), BoxAnswer::Ok);
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"終了しますか？", "読み込みに失敗"}));
}

TEST_F(BoxesTest, WithoutWindowThePortGetsUtf8TextAndItsAnswerComesBack) {
    RecordingPort port;
    SetActivePort(&port);
    EXPECT_EQ(ShowBox(Utf8ToCp932("保存しますか？"), Utf8ToCp932("確認"), BoxButtons::YesNo), BoxAnswer::No);
    ErrorBoxf(Utf8ToCp932("%s のロードに失敗！").c_str(), Utf8ToCp932("背景.bmp").c_str());

    ASSERT_EQ(port.boxes.size(), 2u);
    EXPECT_EQ(port.boxes[0].textUtf8, "保存しますか？");
    EXPECT_EQ(port.boxes[0].captionUtf8, "確認");
    EXPECT_EQ(port.boxes[0].buttons, BoxButtons::YesNo);
    EXPECT_EQ(port.boxes[1].textUtf8, "背景.bmp のロードに失敗！");
    EXPECT_EQ(port.boxes[1].captionUtf8, "エラー");
    EXPECT_EQ(port.boxes[1].buttons, BoxButtons::Ok);
}

// A box asked for by a game-side thread is shown on the window thread, and
// the asking thread gets the answer.
TEST_F(BoxesTest, BoxFromAnotherThreadIsShownOnTheWindowThread) {
    RecordingPort port;
    SetActivePort(&port);
    Window window([](const Message&) -> intptr_t { return 0; });
    SetMainWindow(&window);

    auto answer = std::async(std::launch::async, [] { return ShowBox("?", "", BoxButtons::YesNo); });
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        window.ServeSent();
        window.WaitForMessage(std::chrono::milliseconds(5));
    }

    EXPECT_EQ(answer.get(), BoxAnswer::No);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].thread, std::this_thread::get_id());
}

// A destroyed window cannot serve the box; waiting for it would hang.
TEST_F(BoxesTest, BoxAfterTheWindowIsDestroyedIsShownByTheCaller) {
    RecordingPort port;
    SetActivePort(&port);
    Window window([](const Message&) -> intptr_t { return 0; });
    SetMainWindow(&window);
    window.Destroy();

    std::thread::id caller;
    std::thread([&] {
        caller = std::this_thread::get_id();
        ErrorBox("late");
    }).join();

    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].thread, caller);
}

TEST_F(BoxesTest, OutOfMemoryTellsTheUserAndClosesTheMainWindow) {
    RecordingPort port;
    SetActivePort(&port);
    Window window([](const Message&) -> intptr_t { return 0; });
    SetMainWindow(&window);

    OutOfMemory();

    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].textUtf8, "メモリが不足しています！");
    EXPECT_EQ(port.boxes[0].captionUtf8, "エラー");
    EXPECT_EQ(TakeAllPosted(window), std::vector<uint32_t>{WM_CLOSE});
}

}  // namespace
}  // namespace qm::test
