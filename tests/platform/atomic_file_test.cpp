#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace atomic_file_test {

namespace fs = std::filesystem;

namespace {
class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zarvoleth_atomic_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    size_t entries() { return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
    fs::path dir;
};
} // namespace

TEST_F(AtomicFileTest, ReplacesTheOldFileWhole) {
    fs::path p = dir / "Config.ini";
    std::ofstream(p) << "old contents that are longer than the new ones\n";
    ASSERT_TRUE(write_file_atomic(p.string(), "new\n"));
    EXPECT_EQ(read(p), "new\n");
    EXPECT_EQ(entries(), 1u) << "the temporary file is gone";
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::owner_read, fs::perms::owner_read);

    ASSERT_TRUE(write_file_atomic(p.string(), ""));
    EXPECT_EQ(read(p), "");
}

TEST_F(AtomicFileTest, StreamingWriterKeepsTheOldFileUntilCommit) {
    fs::path p = dir / "profile_01.seria";
    std::ofstream(p) << "saved\n";
    {
        AtomicFile f(p.string());
        ASSERT_TRUE(f.is_open());
        std::fputs("half", f.file());
        std::fflush(f.file());
        EXPECT_EQ(read(p), "saved\n") << "the old save stays readable while writing";
        // destroyed without commit: the write is abandoned
    }
    EXPECT_EQ(read(p), "saved\n");
    EXPECT_EQ(entries(), 1u);
    {
        AtomicFile f(p.string());
        std::fputs("{\n}\n", f.file());
        EXPECT_TRUE(f.commit());
        EXPECT_FALSE(f.commit()) << "a second commit has nothing to write";
    }
    EXPECT_EQ(read(p), "{\n}\n");
}

TEST_F(AtomicFileTest, FailureLeavesNothingBehind) {
    // A folder that does not exist.
    EXPECT_FALSE(write_file_atomic((dir / "Saves" / "x.seria").string(), "x"));
    // The target is a folder: the rename fails and the temporary file is removed.
    fs::create_directory(dir / "Saves");
    EXPECT_FALSE(write_file_atomic((dir / "Saves").string(), "x"));
    EXPECT_TRUE(fs::is_directory(dir / "Saves"));
    EXPECT_EQ(entries(), 1u);
    // A folder we may not write into (skipped when running as root, who may write anyway).
    if (geteuid() != 0) {
        fs::permissions(dir / "Saves", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(write_file_atomic((dir / "Saves" / "y").string(), "y"));
    }
}

TEST_F(AtomicFileTest, KeepsThePermissionsAndWritesThroughALink) {
    fs::path p = dir / "Config.ini";
    std::ofstream(p) << "old\n";
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(write_file_atomic(p.string(), "new\n"));
    EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::others_read | fs::perms::group_write);
    ASSERT_TRUE(write_file_atomic(p.string(), "newer\n"));
    EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                               fs::perms::group_read | fs::perms::group_write |
                                               fs::perms::others_read);

    // A link (relative, through a second link) to the real file in another folder: the link stays and
    // the target gets the data; the temporary file was made beside the target and is gone.
    fs::create_directory(dir / "real");
    std::ofstream(dir / "real" / "settings.ini") << "old\n";
    fs::create_symlink("real/settings.ini", dir / "middle.ini");
    fs::create_symlink("middle.ini", dir / "linked.ini");
    ASSERT_TRUE(write_file_atomic((dir / "linked.ini").string(), "through\n"));
    EXPECT_TRUE(fs::is_symlink(dir / "linked.ini"));
    EXPECT_TRUE(fs::is_symlink(dir / "middle.ini"));
    EXPECT_EQ(read(dir / "real" / "settings.ini"), "through\n");
    EXPECT_EQ(size_t(std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator())), 1u);
    // A link whose target does not exist yet: the target is made.
    fs::create_symlink("real/later.ini", dir / "dangling.ini");
    ASSERT_TRUE(write_file_atomic((dir / "dangling.ini").string(), "made\n"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.ini"));
    EXPECT_EQ(read(dir / "real" / "later.ini"), "made\n");
}

TEST_F(AtomicFileTest, TheNextSaveRemovesLeftoversOfItsOwnKind) {
    fs::path p = dir / "Config.ini";
    std::ofstream(p) << "old\n";
    // What a save killed before its rename leaves, and names that are not such leftovers.
    for (const char* name : {"Config.ini.tmpAb3xY9", "Config.ini.tmp000000"})
        std::ofstream(dir / name) << "half";
    const char* keep[] = {"Other.ini.tmpAb3xY9", "Config.ini.tmpAb3xY", "Config.ini.tmpAb3xY9z",
                          "Config.ini.tmp-b3xY9", "Config.ini.bak"};
    for (const char* name : keep) std::ofstream(dir / name) << "keep";
    fs::create_directory(dir / "Config.ini.tmpFOLDER");
    ASSERT_TRUE(write_file_atomic(p.string(), "new\n"));
    EXPECT_EQ(read(p), "new\n");
    EXPECT_FALSE(fs::exists(dir / "Config.ini.tmpAb3xY9"));
    EXPECT_FALSE(fs::exists(dir / "Config.ini.tmp000000"));
    for (const char* name : keep) EXPECT_EQ(read(dir / name), "keep") << name;
    EXPECT_TRUE(fs::is_directory(dir / "Config.ini.tmpFOLDER"));
}

// Two copies of the game in one folder save the same file at the same time: neither may remove the
// other's temporary file, while a temporary file whose writer is gone is still cleared away.
TEST_F(AtomicFileTest, LeftoversOfALiveWriterStay) {
    fs::path p = dir / "profile_01.seria";
    std::ofstream(p) << "old\n";
    AtomicFile first(p.string());
    ASSERT_TRUE(first.is_open());
    std::fputs("first\n", first.file());
    // The second writer starts while the first one's file is open.
    AtomicFile second(p.string());
    ASSERT_TRUE(second.is_open());
    std::fputs("second\n", second.file());
    ASSERT_TRUE(first.commit()) << first.error();
    EXPECT_EQ(read(p), "first\n");
    ASSERT_TRUE(second.commit()) << second.error();
    EXPECT_EQ(read(p), "second\n");
    {
        // A file written into a batch waits for the batch's commit with its temporary file, which a
        // writer starting meanwhile leaves alone too.
        AtomicBatch batch;
        AtomicFile third(p.string());
        std::fputs("third\n", third.file());
        ASSERT_TRUE(third.commit()) << third.error();
        EXPECT_EQ(read(p), "second\n");
        std::fputs("fourth\n", AtomicFile(p.string()).file()); // a writer that is never committed
        ASSERT_TRUE(batch.commit()) << batch.error();
        EXPECT_EQ(read(p), "third\n");
    }
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, OnlyLeftoversWithoutAWriterAreRemoved) {
    fs::path p = dir / "player_01.seria";
    // A leftover of a killed save (no lock) and one whose writer is still at work (its lock held
    // through an open descriptor).
    std::ofstream(dir / "player_01.seria.tmpDead01") << "half";
    std::ofstream(dir / "player_01.seria.tmpLive01") << "busy";
    const int live = ::open((dir / "player_01.seria.tmpLive01").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(write_file_atomic(p.string(), "machine\n"));
    EXPECT_FALSE(fs::exists(dir / "player_01.seria.tmpDead01"));
    EXPECT_EQ(read(dir / "player_01.seria.tmpLive01"), "busy");
    ::close(live);
    ASSERT_TRUE(write_file_atomic(p.string(), "machine 2\n"));
    EXPECT_FALSE(fs::exists(dir / "player_01.seria.tmpLive01"));
    EXPECT_EQ(read(p), "machine 2\n");
}

// Files of a batch change together or not at all.
TEST_F(AtomicFileTest, ABatchReplacesAllItsFilesOrNone) {
    fs::path a = dir / "profile_02.seria", b = dir / "player_02.seria";
    std::ofstream(a) << "old profile\n";
    std::ofstream(b) << "old machine\n";
    {
        AtomicBatch batch;
        ASSERT_TRUE(write_file_atomic(a.string(), "new profile\n"));
        // The second file cannot be written (its folder is gone): the batch is never committed.
        EXPECT_FALSE(write_file_atomic((dir / "gone" / "player_02.seria").string(), "new machine\n"));
    }
    EXPECT_EQ(read(a), "old profile\n");
    EXPECT_EQ(read(b), "old machine\n");
    EXPECT_EQ(entries(), 2u);
    {
        AtomicBatch batch;
        ASSERT_TRUE(write_file_atomic(a.string(), "new profile\n"));
        ASSERT_TRUE(write_file_atomic(b.string(), "new machine\n"));
        EXPECT_EQ(read(a), "old profile\n");
        ASSERT_TRUE(batch.commit());
    }
    EXPECT_EQ(read(a), "new profile\n");
    EXPECT_EQ(read(b), "new machine\n");
    EXPECT_EQ(entries(), 2u);
    // After the batch, a save goes straight to its file again.
    ASSERT_TRUE(write_file_atomic(a.string(), "later\n"));
    EXPECT_EQ(read(a), "later\n");
}

} // namespace atomic_file_test
