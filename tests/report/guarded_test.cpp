/*
 * Tests GuardedAt and GuardedListAt, the index accessors that on a bad index write an "err V[...]"
 * or "err L[...]" line to the report log, post WM_CLOSE to the main window and hand back a
 * fallback element instead of failing. The fixture registers its own window as main window so each
 * posted close can be drained and counted with TakeAllPosted. A bad vector index yields the first
 * element, or an IndexFailure (also catchable as std::out_of_range) when the vector is empty. A
 * bad list index yields a spare element that is zeroed on every call.
 */
#include "report/guarded.h"

#include <gtest/gtest.h>

#include "report/report_log_fixture.h"

namespace qm::test {
namespace {

class GuardedTest : public ReportLogTest {
protected:
    void SetUp() override {
        ReportLogTest::SetUp();
        // Runs after the base SetUp has opened the report log; the base TearDown clears the main
        // window again.
        SetMainWindow(&window_);
    }
    // The handler ignores every message, so posted messages stay queued until TakeAllPosted reads
    // them.
    Window window_{[](const Message&) -> intptr_t { return 0; }};
};

TEST_F(GuardedTest, InRangeIndexGivesThatElementQuietly) {
    std::vector<int> items{7, 8, 9};
    GuardedAt(items, 2) = 90;
    const std::vector<int>& constItems = items;
    EXPECT_EQ(GuardedAt(constItems, 2), 90);
    EXPECT_TRUE(ReportLines().empty());
    EXPECT_TRUE(TakeAllPosted(window_).empty());
}

TEST_F(GuardedTest, BadIndexLogsClosesAndGivesTheFirstElement) {
    struct Case {
        int index;
        const char* line;
    };
    // The bracket holds the size and then a number that follows the element type: 3 ints give "( 3
    // , 4 )", one double gives "( 1 , 8 )" below.
    for (const Case& bad : {Case{3, "err V[3] ( 3 , 4 )"}, Case{-1, "err V[-1] ( 3 , 4 )"}}) {
        std::vector<int> items{7, 8, 9};
        // Compares addresses, so the fallback must be a reference to items[0] itself and not to a
        // copy.
        EXPECT_EQ(&GuardedAt(items, bad.index), &items[0]) << bad.line;
        EXPECT_EQ(ReportLines().back(), bad.line);
        // TakeAllPosted empties the queue, so each loop pass sees exactly the one close its own
        // bad index posted.
        EXPECT_EQ(TakeAllPosted(window_), std::vector<uint32_t>{WM_CLOSE});
    }
}

TEST_F(GuardedTest, BadIndexAlsoGoesToTheDebugLogWhenItIsOn) {
    SetDebugLogEnabled(true);
    std::vector<double> items{1.0};
    GuardedAt(items, 5);
    EXPECT_EQ(DebugLines(), std::vector<std::string>{"err V[5] ( 1 , 8 )"});
}

TEST_F(GuardedTest, EmptyArrayThrowsAfterLoggingAndClosing) {
    std::vector<int> items;
    EXPECT_THROW(GuardedAt(items, 0), IndexFailure);
    EXPECT_EQ(ReportLines(), std::vector<std::string>{"err V[0] ( 0 , 4 )"});
    EXPECT_EQ(TakeAllPosted(window_), std::vector<uint32_t>{WM_CLOSE});
    // Callers that only know the standard library's error still catch it.
    EXPECT_THROW(GuardedAt(items, 1), std::out_of_range);
}

// The spare element comes back zeroed even after a caller wrote into it.
TEST_F(GuardedTest, BadListIndexGivesAZeroedSpareElement) {
    std::list<double> items{1.5, 2.5};
    EXPECT_EQ(GuardedListAt(items, 1), 2.5);

    double& spare = GuardedListAt(items, 2);
    EXPECT_EQ(spare, 0.0);
    spare = 42.0;
    // The spare was set to 42 above, yet the next bad index hands it back as 0, and the list keeps
    // its two elements.
    EXPECT_EQ(GuardedListAt(items, -3), 0.0);
    EXPECT_EQ(items, (std::list<double>{1.5, 2.5}));

    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"err L[2] ( 2 , 8 )", "err L[-3] ( 2 , 8 )"}));
    EXPECT_EQ(TakeAllPosted(window_), (std::vector<uint32_t>{WM_CLOSE, WM_CLOSE}));
}

TEST_F(GuardedTest, EmptyListAlsoGivesTheSpare) {
    std::list<int> items;
    EXPECT_EQ(GuardedListAt(items, 0), 0);
    EXPECT_EQ(ReportLines(), std::vector<std::string>{"err L[0] ( 0 , 4 )"});
}

}  // namespace
}  // namespace qm::test
