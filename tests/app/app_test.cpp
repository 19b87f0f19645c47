/*
 * Runs the whole program in-process through zarvoleth_main and checks what it leaves behind: the
 * exit code, stderr, the two logs, Config.ini and the global singletons. The fixture prepares a
 * temporary game folder and the headless engine; a test edits or removes files there, makes the
 * call, then reads the logs back with their stamps stripped. The remaining tests call helper
 * functions or build an APP directly, with no game folder. Engine options, configuration
 * variables, language and the instance lock are process-wide, so a value left changed would reach
 * later tests.
 */
#include "app/app.h"
#include "core/config.h"
#include "app/entry.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/managed.h"
#include "core/maths.h"
#include "core/pm.h"
#include "engine/engine_backend.h"
#include "../support/no_errors.h"
#include "../support/temp_game_dir.h"
#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <utility>
#include <vector>

namespace app_test {

using test_support::strip_stamps;
using test_support::TempGameDir;

namespace {
// A game folder with the shipped data, run in-process on the headless engine.
struct EntryFixture : ::testing::Test {
    EntryFixture() {
        folder.write_shipped_strings();
        EXPECT_TRUE(folder.copy_shipped({"Config.ini"}));
        // The first frame loads the first level.
        EXPECT_TRUE(folder.copy_shipped({"Data/Levels", "Data/Dialogs"}));
        // Empty profile slots start from the shipped default profile.
        EXPECT_TRUE(folder.copy_shipped({"Saves/default_profile.seria"}));
        // The levels' bodies are drawn with the shipped sprites.
        EXPECT_TRUE(folder.copy_shipped_media());
        engine_select_backend(EngineBackend::Headless);
        // The run ends by itself after 20 frames; the log test below counts on exactly this
        // number.
        engine_options().frames = 20;
        config_reset_defaults();
    }
    // These settings and the lock outlive a test in this process, so they are put back here. As a
    // member, folder is destroyed only after this body has run.
    ~EntryFixture() override {
        engine_options().frames = 0;
        instance_lock_release();
        config_reset_defaults();
    }
    // Replaces one key line of the folder's Config.ini.
    void set_key(const std::string& key, const std::string& value) {
        std::string text = folder.read("Config.ini");
        // The leading newline and the trailing "=" make the whole key match at the start of a
        // line, so neither a longer key nor a mention inside a value is hit. A key on the very
        // first line would not be found.
        size_t at = text.find("\n" + key + "=");
        // A failed ASSERT returns from this helper only: the calling test is marked as failed but
        // carries on with the file unchanged.
        ASSERT_NE(at, std::string::npos) << key;
        size_t end = text.find('\n', at + 1);
        // Replaces what lies between the two newlines and keeps both. For "\nA=1\nB" and key A, at
        // is 0 and end is 4, so the 3 characters "A=1" go. On a last line without a newline, end
        // is npos and replace stops at the end of the text.
        text.replace(at + 1, end - at - 1, key + "=" + value);
        folder.write("Config.ini", text);
    }
    std::string client() { return strip_stamps(folder.read("client.log")); }
    std::string errors() { return strip_stamps(folder.read("error.log")); }

    TempGameDir folder{TempGameDir::without_game_log};
};

// True when the lines appear in this order (others may stand between them).
::testing::AssertionResult in_order(const std::string& text, const std::vector<std::string>& lines) {
    // The search position only moves forward, so a repeated non-empty line needs a fresh
    // occurrence each time. A match is tied to the end of a log line, not to its start.
    size_t at = 0;
    for (const std::string& line : lines) {
        size_t found = text.find(line + "\n", at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << line << "\" missing or out of order in\n" << text;
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}
} // namespace

TEST_F(EntryFixture, StartsRunsTheTasksInOrderAndShutsDown) {
    set_key("DBG_LOG_DEPTH", "2");
    EXPECT_EQ(zarvoleth_main(), 0);
    std::string log = client();
    EXPECT_TRUE(in_order(log, {"ZARVOLETH v.1.004",
                               "Clientlog initiated successful.",
                               "PM created successful.",
                               "DM created successful.",
                               "Kernel created successful.",
                               "SG created successful.",
                               "FX created successful.",
                               "SX created successful.",
                               "PROFILER created successful.",
                               "PreTask created successful.",
                               "InputTask created successful.",
                               "GameTask created successful.",
                               "AITask created successful.",
                               "PhysicTask created successful.",
                               "SoundTask created successful.",
                               "VideoTask created successful.",
                               "Editor created successful.",
                               "",
                               "READY TO EXECUTE MAIN LOOP.",
                               ""}));
    // Every frame runs the seven tasks in priority order.
    std::vector<std::string> frame;
    for (const char* task :
         {"PreTask", "CInputTask", "CGameTask", "AITask", "CPhysicTask", "CSoundTask", "VideoTask"}) {
        // The end line carries an underscore after the task name and the begin line does not, so
        // the two patterns cannot be mistaken for each other.
        frame.push_back(std::string(task) + " update begins.");
        frame.push_back(std::string(task) + "_ update ends.");
    }
    std::vector<std::string> twenty;
    for (int i = 0; i < 20; ++i) twenty.insert(twenty.end(), frame.begin(), frame.end());
    EXPECT_TRUE(in_order(log, twenty));
    // The ordered check alone would accept extra updates, since other lines may stand between.
    // Counting the begin lines rules that out: 20 frames of 7 tasks give exactly 140.
    size_t begins = 0;
    for (size_t at = 0; (at = log.find(" update begins.", at)) != std::string::npos; ++at) ++begins;
    EXPECT_EQ(begins, 20u * 7);
    EXPECT_TRUE(in_order(log, {"READY TO EXECUTE MAIN LOOP.", "APP::exit_game initiated.",
                               "APP::exit_game finished successful.", "", "EXITING MAIN LOOP.", "",
                               "Have a good day!", "", "Clientlog finished."}));
    EXPECT_TRUE(in_order(
        errors(), {"ZARVOLETH v.1.004", "Errorlog initiated successful.", "", "", "Errorlog finished."}));
    EXPECT_TRUE(test_support::no_error_line(errors()));
    // Leaving wrote the configuration back and emptied the scene dump.
    EXPECT_TRUE(folder.exists("SG_out.txt"));
    // A carriage return straight after the equals sign, as searched for below, is what shows that
    // the key was written back with an empty value.
    EXPECT_EQ(folder.read("SG_out.txt"), "");
    // The level named at start was loaded, so no level is pending any more.
    EXPECT_NE(folder.read("Config.ini").find("\nCORE_LOAD_LEVEL=\r\n"), std::string::npos);
    // Everything was taken down.
    EXPECT_EQ(APP::instance(), nullptr);
    EXPECT_EQ(Log::instance(), nullptr);
    EXPECT_EQ(Kernel::instance(), nullptr);
    EXPECT_EQ(PM::instance(), nullptr);
    EXPECT_EQ(SQRT_CASH, nullptr);
    EXPECT_EQ(g_live_objects, nullptr);
    EXPECT_EQ(g_dead_objects, nullptr);
    EXPECT_EQ(g_engine, nullptr);
}

TEST_F(EntryFixture, ExitLevelEndsTheGameInTheFirstFrame) {
    // Takes away the fixture's frame count, so the end has to come from the level name "exit".
    engine_options().frames = 0;
    set_key("CORE_LOAD_LEVEL", "exit");
    set_key("DBG_LOG_DEPTH", "2");
    EXPECT_EQ(zarvoleth_main(), 0);
    std::string log = client();
    // PreTask leaves at once; the tasks after it are killed already and do not run in that frame.
    EXPECT_TRUE(
        in_order(log, {"READY TO EXECUTE MAIN LOOP.", "PreTask update begins.", "APP::exit_game initiated.",
                       "PreTask_ update ends.", "EXITING MAIN LOOP.", "Have a good day!"}));
    size_t first = log.find("PreTask update begins.\n");
    // Starts just behind the first begin line, so both another task and a second PreTask update
    // would be caught.
    EXPECT_EQ(log.find("update begins.", first + std::strlen("PreTask update begins.\n")), std::string::npos);
    EXPECT_NE(folder.read("Config.ini").find("\nCORE_LOAD_LEVEL=\r\n"), std::string::npos);
}

TEST_F(EntryFixture, WithoutConfigTheProgramSaysWhyAndEnds) {
    std::filesystem::remove(folder.dir() / "Config.ini");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(zarvoleth_main(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "zarvoleth: \"Config.ini\" is missing in \"" +
                                                            folder.dir().string() +
                                                            "\": start the game in its own folder.\n");
    // Compared whole, so no further line may appear. The opening and closing lines show that the
    // logs were already running when Config.ini was missed, and that they were still closed
    // properly; without strings.txt neither line is written.
    EXPECT_EQ(errors(), "ZARVOLETH v.1.004\nErrorlog initiated successful.\n\n\nErrorlog finished.\n");
    EXPECT_EQ(client(), "ZARVOLETH v.1.004\nClientlog initiated successful.\n\n\nClientlog finished.\n");
    // The shutdown must not write a new Config.ini in place of the missing one.
    EXPECT_FALSE(folder.exists("Config.ini"));
    EXPECT_EQ(APP::instance(), nullptr);
    EXPECT_EQ(Log::instance(), nullptr);
}

TEST_F(EntryFixture, WithoutStringTableTheProgramEndsAtOnce) {
    std::filesystem::remove(folder.dir() / "strings.txt");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(zarvoleth_main(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "zarvoleth: \"strings.txt\" is missing in \"" +
                                                            folder.dir().string() +
                                                            "\": start the game in its own folder.\n");
    EXPECT_EQ(folder.read("error.log"), "");
    EXPECT_EQ(folder.read("client.log"), "");
    EXPECT_FALSE(folder.exists("SG_out.txt"));
    // The program leaves APP and the log behind; the test takes them down.
    delete Log::instance();
    delete APP::instance();
}

TEST_F(EntryFixture, SecondCopyEndsAtOnceWithoutALog) {
    // The first copy holds the lock.
    int fd = open((folder.dir() / "Zarvoleth_Run.lock").c_str(), O_RDWR | O_CREAT, 0600);
    // An flock lock belongs to the open file description, so this descriptor conflicts with a
    // second open even within one process and can play the first copy. LOCK_NB fails at once
    // instead of waiting.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    ::testing::internal::CaptureStderr();
    // A second copy counts as a normal end and returns 0, whereas the failed starts in the other
    // tests return 1.
    EXPECT_EQ(zarvoleth_main(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "zarvoleth: another copy of the game is running (it holds \"" +
                  (folder.dir() / "Zarvoleth_Run.lock").string() + "\").\n");
    // Closing the only descriptor also drops the lock.
    close(fd);
    EXPECT_FALSE(folder.exists("error.log"));
    EXPECT_FALSE(folder.exists("client.log"));
    EXPECT_EQ(APP::instance(), nullptr);
}

TEST_F(EntryFixture, FailedSquareRootTableEndsCleanly) {
    // The table is created through a replaceable function pointer; a lambda without captures
    // converts to it and simulates the failed allocation.
    g_sqrt_cash_create = [] { return false; };
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(zarvoleth_main(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "zarvoleth: the game could not start (see error.log).\n");
    // Restored before the log checks, because the pointer is global and later runs need the real
    // function. The EXPECT checks above do not leave the test, so a mismatch there still reaches
    // this line.
    g_sqrt_cash_create = sqrt_cash_create;
    EXPECT_TRUE(in_order(errors(), {"Errorlog initiated successful.", "ERROR: SQRT_CASH allocation failed.",
                                    "Errorlog finished."}));
    std::string log = client();
    // The failure comes before the first manager or task is created, yet the closing lines below
    // must still be logged.
    EXPECT_EQ(log.find("created successful"), std::string::npos) << log;
    EXPECT_EQ(log.find("READY TO EXECUTE MAIN LOOP."), std::string::npos);
    EXPECT_TRUE(
        in_order(log, {"ERROR: SQRT_CASH allocation failed.", "Have a good day!", "Clientlog finished."}));
    EXPECT_EQ(g_engine, nullptr);
}

TEST_F(EntryFixture, BrokenTimeSettingsAreClamped) {
    struct Case {
        const char* framerate;
        const char* timewrap;
        // Expected values after the run; error tells whether an "ERROR: " line must appear. The
        // cases put the frame rate within 10 to 500 and the time wrap within 0 to 10: "4" becomes
        // 10, "100000" becomes 500 and "50" becomes 10. A time wrap of 0 is accepted silently, a
        // frame rate of 0 is not.
        float rate, wrap;
        bool error;
    } cases[] = {
        {"40", "1", 40, 1, false},       {"4", "1", 10, 1, true},   {"0", "0.5", 10, 0.5f, true},
        {"-30", "1", 10, 1, true},       {"40", "-1", 40, 0, true}, {"40", "0", 40, 0, false},
        {"100000", "50", 500, 10, true},
    };
    // Each pass sets all three keys again, since a run writes Config.ini back and blanks the
    // level.
    for (const Case& c : cases) {
        // No level is loaded: a level change puts CORE_TIMEWRAP back to 1.
        set_key("CORE_LOAD_LEVEL", "exit");
        set_key("GFX_FRAMERATE", c.framerate);
        set_key("CORE_TIMEWRAP", c.timewrap);
        engine_options().frames = 2;
        EXPECT_EQ(zarvoleth_main(), 0);
        EXPECT_FLOAT_EQ(GFX_FRAMERATE, c.rate) << c.framerate;
        EXPECT_FLOAT_EQ(CORE_TIMEWRAP, c.wrap) << c.timewrap;
        // The sixth case expects no error right after one that does, which holds only if each run
        // starts error.log afresh.
        EXPECT_EQ(errors().find("ERROR: ") != std::string::npos, c.error) << errors();
        config_reset_defaults();
        // The next pass starts the program again before the fixture's destructor runs, so its
        // cleanup is repeated here.
        instance_lock_release();
    }
}

TEST(AppHelpers, TitleNamesAndLevels) {
    EXPECT_STREQ(build_title(), "ZARVOLETH v.1.004");
    g_language = 1;
    EXPECT_EQ(localized_name("hotkey"), "hotkey");
    g_language = 2;
    EXPECT_EQ(localized_name("hotkey"), "hotkey_eng");
    // The language is global; 1, which leaves names without a suffix, is put back for later tests.
    g_language = 1;

    config_reset_defaults();
    set_level_to_load("ARENA.seria");
    EXPECT_EQ(CORE_LOAD_LEVEL, "ARENA.seria");
    config_reset_defaults();

    // Without an engine the first arena is taken; one active slot gives no "_multy".
    PM pm;
    EXPECT_EQ(random_arena_name(), "ARIA.seria");
}

TEST(AppHelpers, RandomArenaNamesFromTheEngine) {
    engine_select_backend(EngineBackend::Headless);
    // Has to be an ASSERT: the test calls through g_engine further down.
    ASSERT_NE(engine_create(ENGINE_VERSION), nullptr);
    ASSERT_NE(g_engine, nullptr);
    PM pm;
    std::set<std::string> seen;
    // With even draws among three names, the chance that 200 of them miss one is about 2e-35.
    // Comparing the whole set also catches an unexpected fourth name.
    for (int i = 0; i < 200; ++i) seen.insert(random_arena_name());
    EXPECT_EQ(seen, (std::set<std::string>{"ARIA.seria", "ARIA2.seria", "ARIA3.seria"}));
    g_engine->release();
    EXPECT_EQ(g_engine, nullptr);
}

namespace {
// A task that writes its name into the list when it is deleted.
class NamedTask : public Task {
  public:
    NamedTask(std::vector<std::string>& deleted, std::string name)
        : m_deleted(deleted), m_name(std::move(name)) {}
    ~NamedTask() override { m_deleted.push_back(m_name); }

  private:
    // Held by reference and written in the destructor, so the vector must outlive the task's
    // deletion, not merely its release.
    std::vector<std::string>& m_deleted;
    std::string m_name;
};
} // namespace

TEST(AppObject, DeclaresTheConfigurationAndReleasesItsTasks) {
    // Both lists stand outside the inner block because the tasks are deleted only after APP is
    // gone.
    std::vector<std::string> deleted;
    std::vector<Task*> tasks;
    {
        APP app;
        EXPECT_EQ(app.m_classname, "APP");
        EXPECT_EQ(app.m_code, 3);
        // Each configuration key is declared as a property, on top of two others.
        EXPECT_EQ(int(app.properties().size()), 2 + g_config_key_count);
        EXPECT_EQ(APP::instance(), &app);

        const std::pair<ManagedPtr<Task>*, const char*> slots[] = {
            {&app.m_pre_task, "pre"},    {&app.m_input_task, "input"},   {&app.m_game_task, "game"},
            {&app.m_ai_task, "ai"},      {&app.m_physic_task, "physic"}, {&app.m_sound_task, "sound"},
            {&app.m_video_task, "video"}};
        for (auto [slot, name] : slots) {
            *slot = new NamedTask(deleted, name);
            // The raw pointer does not add to the count, which stays at 1 for the slot in APP. It
            // is kept to look at the task after APP has gone.
            tasks.push_back(slot->get());
            EXPECT_EQ(slot->get()->ref_count(), 1) << name;
        }
    }
    EXPECT_EQ(APP::instance(), nullptr);
    // Nobody holds a task any more: each waits for the next collection, which deletes the one released
    // last first. They went from the pre task to the video task, the input task just before the video
    // task.
    for (Task* task : tasks) EXPECT_TRUE(task->on_dead_list());
    // Release and deletion are separate steps, which is why the task pointers could still be
    // followed above. After the collection they dangle.
    EXPECT_TRUE(deleted.empty());
    ManagedObject::collect_garbage();
    // The release order was pre, ai, game, physic, sound, input, video, which differs from the
    // order the slots were filled in; the collection deletes in reverse.
    EXPECT_EQ(deleted, (std::vector<std::string>{"video", "input", "sound", "physic", "game", "ai", "pre"}));
}

} // namespace app_test
