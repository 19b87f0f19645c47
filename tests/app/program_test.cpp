#include "../support/no_errors.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace program_test {

using test_support::strip_stamps;
using test_support::TempGameDir;

namespace {
const std::string kProgram = std::string(ZARVOLETH_BINARY_DIR) + "/zarvoleth";

// Starts the built program in a folder; returns its process id. What it prints goes to the folder's
// "stdout.txt" and "stderr.txt".
pid_t start_program(const std::filesystem::path& folder, std::vector<std::string> args) {
    args.insert(args.begin(), kProgram);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    posix_spawn(&pid, kProgram.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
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
    EXPECT_TRUE(test_support::no_error_line(error));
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
    // Wait until the first copy is inside its loop (a loaded machine under the sanitizers takes a while).
    for (int i = 0;
         i < 3000 && first.read("client.log").find("READY TO EXECUTE MAIN LOOP.") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(first.read("client.log").find("READY TO EXECUTE MAIN LOOP."), std::string::npos);

    pid_t copy = start_program(second.dir(), {"--headless", "--frames", "10"});
    ASSERT_GT(copy, 0);
    EXPECT_EQ(wait_exit(copy), 0);
    EXPECT_FALSE(second.exists("error.log"));
    EXPECT_FALSE(second.exists("client.log"));
    // One line says why it stopped.
    EXPECT_EQ(second.read("stderr.txt"), "zarvoleth: another copy of the game is running (it holds \"" +
                                             (first.dir() / "Zarvoleth_Run.lock").string() + "\").\n");

    kill(running, SIGTERM);
    int status = 0;
    waitpid(running, &status, 0);
    // The first copy was untouched until it was stopped.
    EXPECT_EQ(first.read("client.log").find("EXITING MAIN LOOP."), std::string::npos);
}

// Started where the game's files are not, the program ends with one line on stderr saying why.
TEST(Program, AStartWithoutTheGamesFilesSaysWhy) {
    for (const char* missing : {"Config.ini", "strings.txt"}) {
        TempGameDir folder{TempGameDir::without_game_log};
        ASSERT_TRUE(folder.copy_shipped_game());
        std::filesystem::remove(folder.dir() / missing);
        pid_t pid = start_program(folder.dir(), {"--headless", "--frames", "10"});
        ASSERT_GT(pid, 0);
        EXPECT_EQ(wait_exit(pid), 1) << missing;
        EXPECT_EQ(folder.read("stderr.txt"), std::string("zarvoleth: \"") + missing + "\" is missing in \"" +
                                                 folder.dir().string() +
                                                 "\": start the game in its own folder.\n");
    }
}

// A level that cannot be loaded ends the game once: one error line, one exit, one line on stderr and a
// failed exit code.
TEST(Program, ALevelThatCannotBeLoadedEndsTheGameOnce) {
    TempGameDir folder{TempGameDir::without_game_log};
    ASSERT_TRUE(folder.copy_shipped_game());
    std::string config = folder.read("Config.ini");
    config =
        std::regex_replace(config, std::regex("\nCORE_LOAD_LEVEL=[^\r\n]*"), "\nCORE_LOAD_LEVEL=NOPE.seria");
    folder.write("Config.ini", config);
    pid_t pid = start_program(folder.dir(), {"--headless", "--frames", "100"});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(wait_exit(pid), 1);
    auto count = [](const std::string& text, const std::string& line) {
        size_t n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
        return n;
    };
    const std::string error = strip_stamps(folder.read("error.log"));
    const std::string client = strip_stamps(folder.read("client.log"));
    EXPECT_EQ(count(error, "ERROR: "), 1u) << error;
    EXPECT_EQ(count(error, "ERROR: reload_sg failed, for Data/Levels/NOPE.seria\n"), 1u) << error;
    EXPECT_EQ(count(client, "APP::exit_game initiated.\n"), 1u) << client;
    EXPECT_EQ(folder.read("stderr.txt"),
              "zarvoleth: the level \"NOPE.seria\" could not be loaded (see error.log).\n");
    // The key is cleared after the one load: the next start is the ordinary one.
    EXPECT_NE(folder.read("Config.ini").find("\nCORE_LOAD_LEVEL=\r\n"), std::string::npos);
}

// A folder where the logs cannot be written (here the names are taken by folders, which no one can
// open for writing) still runs, and says once on stderr that it logs nothing.
TEST(Program, LogsThatCannotBeWrittenAreToldOnStderr) {
    TempGameDir folder{TempGameDir::without_game_log};
    ASSERT_TRUE(folder.copy_shipped_game());
    std::filesystem::create_directory(folder.dir() / "error.log");
    std::filesystem::create_directory(folder.dir() / "client.log");
    pid_t pid = start_program(folder.dir(), {"--headless", "--frames", "10"});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(wait_exit(pid), 0);
    EXPECT_EQ(folder.read("stderr.txt"),
              "zarvoleth: cannot write the log \"error.log\" and \"client.log\" in \"" +
                  folder.dir().string() + "\" (Is a directory); nothing is logged there.\n");
}

// A game folder whose "Saves" cannot be written ended with exit code 0 and one "saving failed" line.
// It says once, on stderr and in error.log, that the players' progress could not be saved and where,
// and ends with exit code 3. The game runs as a user without the superuser's right to write anywhere.
TEST(Program, ProgressThatCannotBeSavedIsToldOnceAndFailsTheExitCode) {
    TempGameDir folder{TempGameDir::without_game_log};
    ASSERT_TRUE(folder.copy_shipped_game());
    // A game in progress in the first slot, played in the duel.
    const std::string profile = std::regex_replace(folder.read("Saves/default_profile.seria"),
                                                   std::regex("m_active=false"), "m_active=true");
    folder.write("Saves/profile_01.seria", profile);
    folder.write("Config.ini",
                 std::regex_replace(folder.read("Config.ini"), std::regex("\nCORE_LOAD_LEVEL=[^\r\n]*"),
                                    "\nCORE_LOAD_LEVEL=DUEL.seria"));
    namespace fs = std::filesystem;
    fs::permissions(folder.dir(), fs::perms::all);
    for (const auto& e : fs::recursive_directory_iterator(folder.dir()))
        fs::permissions(e.path(), e.is_directory() ? fs::perms::all
                                                   : fs::perms::owner_all | fs::perms::group_read |
                                                         fs::perms::others_read);
    fs::permissions(folder.dir() / "Saves", fs::perms::owner_read | fs::perms::owner_exec |
                                                fs::perms::group_read | fs::perms::group_exec |
                                                fs::perms::others_read | fs::perms::others_exec);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        if (chdir(folder.dir().c_str()) != 0) _exit(91);
        setenv("XDG_RUNTIME_DIR", folder.dir().c_str(), 1);
        const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(92);
        execl(kProgram.c_str(), kProgram.c_str(), "--headless", "--frames", "30",
              static_cast<char*>(nullptr));
        _exit(93);
    }
    const int code = wait_exit(pid);
    fs::permissions(folder.dir() / "Saves", fs::perms::owner_all);
    EXPECT_EQ(code, 3) << folder.read("stderr.txt");
    const std::string where = (folder.dir() / "Saves").string();
    EXPECT_EQ(folder.read("stderr.txt"),
              "zarvoleth: the players' progress could not be saved in " + where + " (see error.log).\n");
    const std::string error = strip_stamps(folder.read("error.log"));
    size_t told = 0;
    for (size_t at = error.find("progress could not be saved"); at != std::string::npos;
         at = error.find("progress could not be saved", at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << error;
    EXPECT_NE(error.find("ERROR: the players' progress could not be saved in " + where + ".\n"),
              std::string::npos)
        << error;
    EXPECT_EQ(folder.read("Saves/profile_01.seria"), profile);
}

TEST(Program, HelpAndUnknownOptions) {
    TempGameDir folder{TempGameDir::without_game_log};
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* out_starts;
        const char* err;
    } cases[] = {
        {{"--help"}, 0, "Usage: zarvoleth [options]\n", ""},
        {{"--frames", "5", "--bogus"},
         2,
         "",
         "zarvoleth: unknown option \"--bogus\" (--help lists the options)\n"},
        {{"--headless", "--screenshot", "f.png"},
         2,
         "",
         "zarvoleth: --screenshot needs the sdl-gl backend: the headless backend draws no picture\n"},
    };
    for (const Case& c : cases) {
        pid_t pid = start_program(folder.dir(), c.args);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(wait_exit(pid), c.code) << c.args[0];
        const std::string out = folder.read("stdout.txt");
        EXPECT_EQ(out.rfind(c.out_starts, 0), 0u) << out;
        if (c.code == 0) {
            EXPECT_NE(out.find("--screenshot FILE"), std::string::npos) << out;
        }
        EXPECT_EQ(folder.read("stderr.txt"), c.err);
        // Nothing of the game ran: no log, no lock taken in the folder.
        EXPECT_FALSE(folder.exists("error.log"));
    }
}

} // namespace program_test
