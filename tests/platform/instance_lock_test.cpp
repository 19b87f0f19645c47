#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace {
struct LockFixture : ::testing::Test {
    LockFixture() {
        char pattern[] = "/tmp/zarvoleth_lock_XXXXXX";
        dir = mkdtemp(pattern);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    ~LockFixture() override {
        instance_lock_release();
        std::filesystem::remove_all(dir);
    }
    // Whether another open of the lock file could take it now.
    bool others_could_lock() {
        int fd = open((dir / "Zarvoleth_Run.lock").c_str(), O_RDWR | O_CREAT, 0600);
        bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
        close(fd);
        return free;
    }
    std::filesystem::path dir;
};
} // namespace

TEST_F(LockFixture, OneHolderAtATime) {
    EXPECT_EQ(runtime_directory(), dir.string());
    ASSERT_TRUE(instance_lock_acquire("Zarvoleth_Run"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Zarvoleth_Run.lock"));
    EXPECT_FALSE(others_could_lock());
    EXPECT_TRUE(instance_lock_acquire("Zarvoleth_Run")); // already ours
    instance_lock_release();
    EXPECT_TRUE(others_could_lock());
}

TEST_F(LockFixture, HeldElsewhereRefuses) {
    int fd = open((dir / "Zarvoleth_Run.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(instance_lock_acquire("Zarvoleth_Run"));
    close(fd);
    EXPECT_TRUE(instance_lock_acquire("Zarvoleth_Run"));
}

TEST_F(LockFixture, RuntimeDirectoryFallsBackToTmp) {
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(runtime_directory(), "/tmp");
    setenv("XDG_RUNTIME_DIR", "relative/path", 1);
    EXPECT_EQ(runtime_directory(), "/tmp");
}

TEST_F(LockFixture, SymlinkIsNotFollowed) {
    std::filesystem::create_symlink(dir / "elsewhere", dir / "Zarvoleth_Run.lock");
    EXPECT_FALSE(instance_lock_acquire("Zarvoleth_Run"));
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}
