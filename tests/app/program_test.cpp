#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using test_support::strip_stamps;
using test_support::TempGameDir;

extern char** environ;

namespace {
const std::string kProgram = std::string(ZARVOLETH_BINARY_DIR) + "/zarvoleth";

// Starts the built program in a folder; returns its process id.
pid_t start_program(const std::filesystem::path& folder, std::vector<std::string> args) {
    args.insert(args.begin(), kProgram);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    pid_t pid = -1;
    posix_spawn(&pid, kProgram.c_str(), nullptr, nullptr, argv.data(), environ);
    std::filesystem::current_path(old);
    return pid;
}

int wait_exit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(Program, HeadlessRunWritesBothLogsAndEnds) {
    TempGameDir folder{TempGameDir::without_game_log};
    ASSERT_TRUE(folder.copy_shipped_game());
    pid_t pid = start_program(folder.dir(), {"--headless", "--frames", "100"});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(wait_exit(pid), 0);
    std::string client = strip_stamps(folder.read("client.log"));
    std::string error = strip_stamps(folder.read("error.log"));
    EXPECT_EQ(client.rfind("ZARVOLETH v.1.004\nClientlog initiated successful.\n\n", 0), 0u) << client;
    EXPECT_EQ(error.rfind("ZARVOLETH v.1.004\nErrorlog initiated successful.\n\n", 0), 0u) << error;
    for (const char* line : {"Kernel created successful.", "VideoTask created successful.",
                             "READY TO EXECUTE MAIN LOOP.", "EXITING MAIN LOOP.", "Have a good day!"})
        EXPECT_NE(client.find(std::string(line) + "\n"), std::string::npos) << line;
    EXPECT_EQ(error.find("ERROR"), std::string::npos) << error;
}

TEST(Program, SecondCopyWhileTheFirstRunsEndsAtOnce) {
    TempGameDir first{TempGameDir::without_game_log}, second{TempGameDir::without_game_log};
    ASSERT_TRUE(first.copy_shipped_game());
    ASSERT_TRUE(second.copy_shipped_game());
    // Both copies share the first folder's runtime folder (the tests set XDG_RUNTIME_DIR to their
    // latest folder), so they race for one lock.
    setenv("XDG_RUNTIME_DIR", first.dir().c_str(), 1);
    pid_t running = start_program(first.dir(), {"--headless"}); // no frame limit: runs until stopped
    ASSERT_GT(running, 0);
    // Wait until the first copy is inside its loop.
    for (int i = 0;
         i < 500 && first.read("client.log").find("READY TO EXECUTE MAIN LOOP.") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(first.read("client.log").find("READY TO EXECUTE MAIN LOOP."), std::string::npos);

    pid_t copy = start_program(second.dir(), {"--headless", "--frames", "10"});
    ASSERT_GT(copy, 0);
    EXPECT_EQ(wait_exit(copy), 0);
    EXPECT_FALSE(second.exists("error.log"));
    EXPECT_FALSE(second.exists("client.log"));

    kill(running, SIGTERM);
    int status = 0;
    waitpid(running, &status, 0);
    // The first copy was untouched until it was stopped.
    EXPECT_EQ(first.read("client.log").find("EXITING MAIN LOOP."), std::string::npos);
}
