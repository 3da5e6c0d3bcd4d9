#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace qm {
namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("qm-lock-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "lock").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    std::string path_;
};

TEST_F(InstanceLockTest, SecondCopyFindsTheLockHeldUntilReleased) {
    InstanceLock first(path_), second(path_);
    EXPECT_EQ(first.TryAcquire(), InstanceLock::Result::Acquired);
    EXPECT_EQ(second.TryAcquire(), InstanceLock::Result::HeldByOther);
    first.Release();
    EXPECT_EQ(second.TryAcquire(), InstanceLock::Result::Acquired);
}

TEST_F(InstanceLockTest, HolderIdIsOnlyTrustedForACopyOfThisProgram) {
    InstanceLock lock(path_);
    // Our own id is never a holder to end.
    ASSERT_EQ(lock.TryAcquire(), InstanceLock::Result::Acquired);
    EXPECT_EQ(lock.RunningHolder(), 0);
    lock.Release();
    // A planted id of another program (init) or garbage is refused.
    for (const char* planted : {"1\n", "-5\n", "abc\n", "999999999\n"}) {
        std::ofstream(path_) << planted;
        EXPECT_EQ(lock.RunningHolder(), 0) << planted;
    }
    pid_t parent = ::getppid();  // the test runner's parent is some other program
    std::ofstream(path_) << parent << "\n";
    EXPECT_EQ(lock.RunningHolder(), 0);
}

TEST_F(InstanceLockTest, AFolderThatCannotHoldTheFileFails) {
    InstanceLock lock((folder_ / "missing" / "lock").string());
    EXPECT_EQ(lock.TryAcquire(), InstanceLock::Result::Failed);
}

// The rule holds per game folder: however the folder is spelled it has one
// lock, and another folder has another.
TEST_F(InstanceLockTest, EachGameFolderHasALockOfItsOwn) {
    std::filesystem::create_directories(folder_ / "game" / "data");
    std::filesystem::create_directories(folder_ / "other");
    std::filesystem::create_directory_symlink(folder_ / "game", folder_ / "link");
    const std::string game = InstanceLock::PathForGameFolder(folder_ / "game");
    EXPECT_EQ(InstanceLock::PathForGameFolder(folder_ / "game" / "data" / ".."), game);
    EXPECT_EQ(InstanceLock::PathForGameFolder(folder_ / "link"), game);
    EXPECT_NE(InstanceLock::PathForGameFolder(folder_ / "other"), game);
}

}  // namespace
}  // namespace qm
