/*
 * Tests KeepToOneInstance against a lock held by a forked copy of the test, with the question box
 * answered by a RecordingPort: "No" leaves the holder running and ends quietly, "Yes" ends the
 * holder and takes its lock.
 */
#include "app/instance_rule.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "report/recording_port.h"
#include "report/report_log_fixture.h"

namespace qm::test {
namespace {

// A copy of this program (a fork of the test) that holds the lock until it
// is ended; the rule trusts it as an earlier copy of the player.
class InstanceRuleTest : public ReportLogTest {
protected:
    void SetUp() override {
        ReportLogTest::SetUp();
        lockPath_ = (std::filesystem::current_path() / "game.lock").string();
        // The pipe makes SetUp wait until the child reports it holds the lock, so no test runs
        // before it is taken.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        holder_ = fork();
        ASSERT_GE(holder_, 0);
        if (holder_ == 0) {
            InstanceLock lock(lockPath_);
            char held = lock.TryAcquire() == InstanceLock::Result::Acquired ? 1 : 0;
            (void)!write(ready[1], &held, 1);
            // The child never returns into the test framework; it holds the lock until it is
            // killed.
            for (;;) pause();
        }
        close(ready[1]);
        char held = 0;
        ASSERT_EQ(read(ready[0], &held, 1), 1);
        close(ready[0]);
        // A child that failed to acquire writes 0, stopping the test here.
        ASSERT_EQ(held, 1);
        SetActivePort(&port_);
    }
    void TearDown() override {
        SetActivePort(nullptr);
        // WNOHANG gives 0 only while the child runs; one the Yes test already reaped is left
        // alone.
        if (waitpid(holder_, nullptr, WNOHANG) == 0) {
            kill(holder_, SIGKILL);
            waitpid(holder_, nullptr, 0);
        }
        ReportLogTest::TearDown();
    }
    bool HolderRuns() { return waitpid(holder_, nullptr, WNOHANG) == 0; }

    std::string lockPath_;
    pid_t holder_ = -1;
    RecordingPort port_;
};

TEST_F(InstanceRuleTest, NoLeavesTheEarlierCopyRunningAndEndsThisOneQuietly) {
    port_.answer = BoxAnswer::No;
    InstanceLock lock(lockPath_);
    EXPECT_EQ(KeepToOneInstance(lock), InstanceDecision::EndQuietly);
    ASSERT_EQ(port_.boxes.size(), 1u);
    EXPECT_EQ(port_.boxes[0].captionUtf8, "二重起動");
    EXPECT_TRUE(HolderRuns());
}

TEST_F(InstanceRuleTest, YesEndsTheEarlierCopyAndTakesItsLock) {
    port_.answer = BoxAnswer::Yes;
    InstanceLock lock(lockPath_);
    EXPECT_EQ(KeepToOneInstance(lock), InstanceDecision::Start);
    int status = 0;
    ASSERT_EQ(waitpid(holder_, &status, 0), holder_);
    EXPECT_TRUE(WIFSIGNALED(status));
    // A third lock failing shows this test's lock now holds the file.
    InstanceLock third(lockPath_);
    EXPECT_EQ(third.TryAcquire(), InstanceLock::Result::HeldByOther);
}

}  // namespace
}  // namespace qm::test
