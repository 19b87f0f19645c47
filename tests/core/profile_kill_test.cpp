// A process killed at any moment while it saves the profiles leaves every profile file whole: the old
// one or the new one, never a cut or missing file.
#include "core/factory.h"
#include "core/pm.h"
#include "core/profile.h"
#include "seria_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>

namespace profile_kill_test {

namespace fs = std::filesystem;

namespace {

// Checks one slot file: present and read whole, with a name the saver wrote.
::testing::AssertionResult whole_profile(int n) {
    const std::string path = PM::profile_path(n);
    if (!fs::exists(path)) return ::testing::AssertionFailure() << path << " is missing";
    Profile p;
    if (!load_object(&p, path)) return ::testing::AssertionFailure() << path << " does not read whole";
    if (p.m_name.rfind("saver ", 0) != 0)
        return ::testing::AssertionFailure() << path << " names " << p.m_name;
    return ::testing::AssertionSuccess();
}

TEST(ProfileSaving, AKilledSaverNeverLeavesACutOrMissingProfile) {
    test_support::TempGameDir dir;
    PM pm;
    fs::create_directories("Saves");
    for (int n = 1; n <= 3; ++n) {
        Profile p;
        p.m_name = "saver 0";
        p.m_active = true;
        ASSERT_TRUE(save_object(&p, PM::profile_path(n)));
    }
    ASSERT_TRUE(pm.load());
    for (int i = 0; i < 3; ++i) pm.activate_slot(i, nullptr);

    std::mt19937 random(20261214);
    const auto start = std::chrono::steady_clock::now();
    int kills = 0;
    std::vector<pid_t> running, dying;
    // No saver outlives the test, whatever way it ends.
    struct Reaper {
        std::vector<pid_t>& running;
        std::vector<pid_t>& dying;
        ~Reaper() { reap(); }
        void reap() {
            for (pid_t pid : running) kill(pid, SIGKILL);
            for (pid_t pid : running) waitpid(pid, nullptr, 0);
            for (pid_t pid : dying) waitpid(pid, nullptr, 0);
            running.clear();
            dying.clear();
        }
    } reaper{running, dying};
    // One save of the three profiles takes tens of milliseconds (the data is synced to disk) and a fork
    // costs a sanitized process some milliseconds: a few savers run at once, started one after another,
    // and a random one of them is killed each step, so the kills fall anywhere in a save. The files are
    // read while the others go on saving: at no moment may one be cut or missing.
    // Four seconds, or longer on a loaded machine until 20 kills were made (never past twenty seconds).
    auto more = [&] {
        const auto spent = std::chrono::steady_clock::now() - start;
        if (kills >= 300 || spent > std::chrono::seconds(20)) return false;
        return spent < std::chrono::seconds(4) || kills < 20;
    };
    while (more()) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int round = 1;; ++round) {
                for (Profile* p : pm.profiles())
                    if (p) p->m_name = "saver " + std::to_string(round);
                pm.save();
            }
        }
        running.push_back(child);
        usleep(useconds_t(std::uniform_int_distribution<int>(0, 3000)(random)));
        if (running.size() < 4) continue;
        size_t victim = std::uniform_int_distribution<size_t>(0, running.size() - 1)(random);
        kill(running[victim], SIGKILL);
        dying.push_back(running[victim]);
        running.erase(running.begin() + long(victim));
        ++kills;
        for (int n = 1; n <= 3; ++n) ASSERT_TRUE(whole_profile(n)) << "after kill " << kills;
        for (auto it = dying.begin(); it != dying.end();)
            it = waitpid(*it, nullptr, WNOHANG) == *it ? dying.erase(it) : it + 1;
    }
    reaper.reap();
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(whole_profile(n));
    // Bounded in time: a loaded machine makes fewer kills, never a failure by itself.
    EXPECT_GE(kills, 1);
    RecordProperty("kills", kills);
}

} // namespace

} // namespace profile_kill_test
