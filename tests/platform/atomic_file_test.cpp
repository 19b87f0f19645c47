#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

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
