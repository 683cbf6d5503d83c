/*
 * Exercises a lock on a folder through its results: who gets it, who is named as holder, and when
 * the folder becomes free again. Each test gets its own fixture, whose temporary folder contains
 * an empty case1 to lock. Contention is tried both inside one process and between a parent and a
 * forked child.
 */
#include "platform/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class FolderLockTest : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(dir_ / "case1"); }
    platform::testing::TempFolder folder_{"zplatform_lock"};
    // Must be declared after folder_, since members are initialised in declaration order and this
    // reads folder_.
    fs::path dir_ = folder_.path();
};

// Reads the name the Linux kernel keeps for this process, which is cut to 15 characters and so can
// differ from the program's file name.
std::string ownName() {
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

}  // namespace

TEST_F(FolderLockTest, ASecondLockIsRefusedAndNamesTheHolder) {
    platform::FolderLock first = platform::FolderLock::tryLock(dir_ / "case1");
    ASSERT_TRUE(first.held()) << first.problem();
    // Both attempts come from one process, so a lock owned per process, like fcntl record locks,
    // would be granted twice and fail here.
    platform::FolderLock second = platform::FolderLock::tryLock(dir_ / "case1");
    EXPECT_EQ(second.state(), platform::FolderLock::State::Busy);
    EXPECT_EQ(second.holderPid(), ::getpid());
    EXPECT_EQ(second.holderName(), ownName());
    // Another folder is free, and the lock leaves no file in its folder.
    fs::create_directories(dir_ / "case2");
    EXPECT_TRUE(platform::FolderLock::tryLock(dir_ / "case2").held());
    EXPECT_TRUE(fs::is_empty(dir_ / "case1"));
    // Moved, the lock stays held; released, the folder is free again.
    platform::FolderLock moved = std::move(first);
    EXPECT_FALSE(first.held());
    EXPECT_TRUE(moved.held());
    EXPECT_EQ(platform::FolderLock::tryLock(dir_ / "case1").state(),
              platform::FolderLock::State::Busy);
    moved.release();
    EXPECT_TRUE(platform::FolderLock::tryLock(dir_ / "case1").held());
}

// A process that holds the lock and is killed leaves nothing that keeps the
// folder locked.
TEST_F(FolderLockTest, AKilledHolderLeavesTheFolderFree) {
    // The pipe orders the two processes: without it the parent could try the folder before the
    // child has locked it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(ready[0]);
        platform::FolderLock lock = platform::FolderLock::tryLock(dir_ / "case1");
        const char held = lock.held() ? 'y' : 'n';
        [[maybe_unused]] const ssize_t n = ::write(ready[1], &held, 1);
        // Never returning keeps the lock held until SIGKILL and keeps the child out of the
        // parent's assertions.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    // With the parent's write end closed, a child that dies early gives 0 here instead of a
    // endless wait.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(held, 'y');
    const platform::FolderLock busy = platform::FolderLock::tryLock(dir_ / "case1");
    EXPECT_EQ(busy.state(), platform::FolderLock::State::Busy);
    EXPECT_EQ(busy.holderPid(), holder);
    ::kill(holder, SIGKILL);
    int status = 0;
    // kill only sends the signal; waiting ensures the holder has ended before the folder is tried
    // again.
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(platform::FolderLock::tryLock(dir_ / "case1").held());
    EXPECT_TRUE(fs::is_empty(dir_ / "case1"));
}

TEST_F(FolderLockTest, AFolderThatIsNotThereCannotBeLocked) {
    const platform::FolderLock lock = platform::FolderLock::tryLock(dir_ / "case9");
    EXPECT_EQ(lock.state(), platform::FolderLock::State::Failed);
    EXPECT_EQ(lock.problem(), "No such file or directory");
}
