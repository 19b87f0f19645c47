#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace instance_lock_test {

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
    LockRefusal refusal;
    EXPECT_FALSE(instance_lock_acquire("Zarvoleth_Run", &refusal));
    EXPECT_TRUE(refusal.held_elsewhere);
    EXPECT_EQ(refusal.reason, "another copy of the game is running (it holds \"" +
                                  (dir / "Zarvoleth_Run.lock").string() + "\")");
    close(fd);
    EXPECT_TRUE(instance_lock_acquire("Zarvoleth_Run"));
}

// Without a runtime folder of its own the lock lies in the shared /tmp under a name of this user: a
// lock file of the old shared name, held by anyone, stops nobody.
TEST_F(LockFixture, WithoutARuntimeFolderTheLockIsPerUser) {
    for (const char* value : {static_cast<const char*>(nullptr), "relative/path"}) {
        if (value)
            setenv("XDG_RUNTIME_DIR", value, 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(runtime_directory(), "/tmp");
        // A name of this test's own, so that no game running on this machine is disturbed.
        const std::string name = "Zarvoleth_LockTest_" + std::to_string(getpid());
        const std::string shared = "/tmp/" + name + ".lock";
        const std::string own = "/tmp/" + name + "-" + std::to_string(getuid()) + ".lock";
        EXPECT_EQ(instance_lock_path(name.c_str()), own);
        int other = open(shared.c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
        EXPECT_TRUE(instance_lock_acquire(name.c_str()));
        EXPECT_TRUE(std::filesystem::exists(own));
        instance_lock_release();
        close(other);
        std::filesystem::remove(shared);
        std::filesystem::remove(own);
    }
}

TEST_F(LockFixture, SymlinkIsNotFollowed) {
    std::filesystem::create_symlink(dir / "elsewhere", dir / "Zarvoleth_Run.lock");
    LockRefusal refusal;
    EXPECT_FALSE(instance_lock_acquire("Zarvoleth_Run", &refusal));
    EXPECT_FALSE(refusal.held_elsewhere);
    EXPECT_EQ(refusal.reason.rfind(
                  "cannot open the lock file \"" + (dir / "Zarvoleth_Run.lock").string() + "\": ", 0),
              0u)
        << refusal.reason;
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

} // namespace instance_lock_test
