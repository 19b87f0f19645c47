// Profiles and PM: the five slots in a temporary game folder, the fallback to the default profile,
// what is saved and what is checked when a profile is read.
#include "core/character.h"
#include "core/factory.h"
#include "core/node.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "engine/engine.h"
#include "physics/faction.h"
#include "platform/atomic_file.h"
#include "../support/hook_tables.h"
#include "seria_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace profile_test {

namespace fs = std::filesystem;
using test_support::HookTablesScope;
using test_support::TempGameDir;

namespace {

class PMTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_engine = engine_create(ENGINE_VERSION);
        ASSERT_NE(m_engine, nullptr);
        m_pm = std::make_unique<PM>();
        m_log.errors();
    }
    void TearDown() override {
        m_pm.reset();
        m_engine->release();
        g_running_scripts.clear();
    }
    // The shipped default profile in the folder.
    void ship_default() { ASSERT_TRUE(m_log.copy_shipped({"Saves/default_profile.seria"})); }
    // A slot file holding a profile of that name.
    void write_slot(int n, const std::string& name, int mode_lock = 2, int stages = 0) {
        Profile p;
        p.m_name = name;
        p.m_active = true;
        p.m_mode_lock = mode_lock;
        p.m_stage_count = stages;
        fs::create_directories("Saves");
        ASSERT_TRUE(save_object(&p, PM::profile_path(n)));
    }
    static std::string read(const std::string& path) { return TempGameDir::file_text(path); }

    TempGameDir m_log;
    Engine* m_engine = nullptr;
    std::unique_ptr<PM> m_pm;
};

TEST_F(PMTest, EmptySlotsStartFromTheDefaultProfile) {
    ship_default();
    g_mode_unlocks = 0x40;
    g_stage_record = 7;
    ASSERT_TRUE(m_pm->load());
    ASSERT_EQ(m_pm->profiles().size(), 5u);
    for (Profile* p : m_pm->profiles()) {
        ASSERT_NE(p, nullptr);
        // One record per scene of the game, the shop flag record (never activated) and the duel's.
        EXPECT_EQ(p->m_scripts.size(), 65u + 2u);
        ASSERT_NE(p->find_script(199), nullptr);
        EXPECT_EQ(p->find_script(199)->m_level_id, 0);
        ASSERT_NE(p->find_script(3), nullptr);
        EXPECT_EQ(p->find_script(3)->m_level_id, 3);
        EXPECT_NE(p->find_character(20), nullptr);
        EXPECT_EQ(p->relation(7, 7), 100);
        EXPECT_LT(p->relation(7, 1), -50);
        EXPECT_EQ(p->m_mode_lock, 2);
    }
    // Only profiles read from their own slot files count for the menus.
    EXPECT_EQ(g_mode_unlocks, 0x40);
    EXPECT_EQ(g_stage_record, 7);
    // Bodies read the current player's relations.
    EXPECT_EQ(faction_relation(7, 1), m_pm->get_profile(0)->relation(7, 1));
    EXPECT_EQ(m_log.errors(), "");
}

TEST_F(PMTest, ReplacingOrClearingProfilesStopsTheirRunningScripts) {
    auto* profile = new Profile();
    auto* script = new Script_ID();
    script->m_level_id = 5;
    profile->m_scripts.push_back(script);
    m_pm->set_slot(0, profile);
    ASSERT_TRUE(script->activate(5));
    ASSERT_EQ(g_running_scripts.size(), 1u);
    // A profile put in its place takes its running scripts with it, and leaves the others.
    auto* other_script = new Script_ID();
    other_script->m_level_id = 5;
    auto* other = new Profile();
    other->m_scripts.push_back(other_script);
    m_pm->set_slot(1, other);
    ASSERT_TRUE(other_script->activate(5));
    m_pm->set_slot(0, new Profile());
    EXPECT_EQ(g_running_scripts, std::vector<Script_ID*>{other_script});
    m_pm->clear();
    EXPECT_TRUE(g_running_scripts.empty()); // no record of a deleted profile is left to run
}

TEST_F(PMTest, ASlotWithNeitherFileIsDroppedAndTheLaterOnesMoveUp) {
    // No default profile: the missing slots are dropped and the later profiles move up one place.
    write_slot(1, "Ann", 4, 3);
    write_slot(3, "Cid", 8, 9);
    g_mode_unlocks = 0;
    g_stage_record = 0;
    ASSERT_TRUE(m_pm->load());
    ASSERT_EQ(m_pm->profiles().size(), 2u);
    EXPECT_EQ(m_pm->slot_profile(0)->m_name, "Ann");
    EXPECT_EQ(m_pm->slot_profile(1)->m_name, "Cid");
    EXPECT_EQ(m_pm->slot_profile(2), nullptr);
    EXPECT_EQ(m_pm->slot_profile(5), nullptr);
    EXPECT_EQ(g_mode_unlocks, 4 | 8);
    EXPECT_EQ(g_stage_record, 9);
    EXPECT_EQ(m_log.errors(), ""); // a missing file is no error

    m_pm->activate_slot(1, nullptr);
    m_pm->activate_slot(2, nullptr); // no profile there: gives the first one
    EXPECT_EQ(m_pm->get_profile(0)->m_name, "Cid");
    EXPECT_EQ(m_pm->get_profile(1)->m_name, "Ann");

    // Saving writes each active index to its own slot number, and nothing for an index without one.
    m_pm->slot_profile(1)->m_name = "Cid II";
    ASSERT_TRUE(m_pm->save());
    EXPECT_NE(read(PM::profile_path(2)).find("m_name=Cid II\r\n"), std::string::npos);
    EXPECT_NE(read(PM::profile_path(2)).find("m_player_file=Saves/player_02.seria\r\n"), std::string::npos);
    EXPECT_NE(read(PM::profile_path(3)).find("m_name=Cid\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(PM::profile_path(4)));
}

// The files in the Saves folder, by name, with their texts.
std::map<std::string, std::string> saves_folder() {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator("Saves"))
        files[e.path().filename().string()] = TempGameDir::file_text(e.path());
    return files;
}

// A profile file that cannot be read is the player's all the same: it and its machine are set aside
// under a name that says so, one error line names them, the slot plays from the default profile, and
// no save touches them.
TEST_F(PMTest, AnUnreadableProfileIsSetAsideWithItsMachine) {
    struct Case {
        const char* what;
        std::function<std::string(std::string)> spoil;
    };
    const Case cases[] = {
        {"a statistic that is no number",
         [](std::string t) { return std::regex_replace(t, std::regex("\nFUNS=[^\r]*"), "\nFUNS=x"); }},
        {"fame that is no number",
         [](std::string t) {
             return std::regex_replace(t, std::regex("\nm_scores=[^\r]*"), "\nm_scores=1e");
         }},
        {"a file cut inside the relations",
         [](std::string t) { return t.substr(0, t.find("m_relations") + 30); }},
        {"a file cut before its end", [](std::string t) { return t.substr(0, t.size() / 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("Saves");
        ship_default();
        write_slot(1, "Ann");
        write_slot(2, "Bea");
        const std::string broken = c.spoil(read(PM::profile_path(1)));
        TempGameDir::write_file(PM::profile_path(1), broken);
        TempGameDir::write_file(PM::player_path(1), "Ann's machine\r\n");
        TempGameDir::write_file(PM::player_path(2), "Bea's machine\r\n");
        m_log.errors();

        ASSERT_TRUE(m_pm->load());
        const std::string errors = m_log.errors();
        // One line names the file and where it went.
        std::smatch line;
        ASSERT_TRUE(
            std::regex_search(errors, line,
                              std::regex("ERROR: Saves/profile_01\\.seria could not be read: kept as "
                                         "(Saves/profile_01\\.seria\\.broken-[0-9-]+) and its machine "
                                         "as (Saves/player_01\\.seria\\.broken-[0-9-]+), slot 1 starts "
                                         "from the default profile\\.")))
            << errors;
        const std::string profile_aside = line[1], player_aside = line[2];
        EXPECT_EQ(read(profile_aside), broken);
        EXPECT_EQ(read(player_aside), "Ann's machine\r\n");
        // The slot plays from the default profile.
        ASSERT_EQ(m_pm->profiles().size(), 5u);
        EXPECT_EQ(m_pm->slot_profile(0)->m_name, "");
        EXPECT_FALSE(m_pm->slot_profile(0)->m_active);
        EXPECT_EQ(m_pm->slot_profile(1)->m_name, "Bea");

        // Saving the active slots (the fresh one is no game in progress and drops its slot's files)
        // and loading again touch neither file, and name them no more.
        m_pm->activate_slot(0, nullptr);
        m_pm->activate_slot(1, nullptr);
        ASSERT_TRUE(m_pm->save());
        ASSERT_TRUE(m_pm->load());
        EXPECT_EQ(m_log.errors(), "");
        const auto files = saves_folder();
        EXPECT_EQ(files.at(fs::path(profile_aside).filename().string()), broken);
        EXPECT_EQ(files.at(fs::path(player_aside).filename().string()), "Ann's machine\r\n");
        EXPECT_EQ(files.count("profile_01.seria"), 0u);
        EXPECT_EQ(files.at("player_02.seria"), "Bea's machine\r\n");
        EXPECT_EQ(files.size(), 5u) << "default, two set aside, Bea's two";
        m_pm->clear();
    }
}

// Where the file cannot even be renamed (a read-only Saves folder), the slot still plays from the default
// profile, and no save deletes or writes over the file or its machine.
TEST_F(PMTest, AnUnreadableProfileThatCannotBeSetAsideIsNeverSaved) {
    ship_default();
    write_slot(1, "Ann");
    const std::string broken =
        std::regex_replace(read(PM::profile_path(1)), std::regex("\nFUNS=[^\r]*"), "\nFUNS=x");
    TempGameDir::write_file(PM::profile_path(1), broken);
    TempGameDir::write_file(PM::player_path(1), "Ann's machine\r\n");
    fs::permissions(m_log.dir(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    fs::permissions("Saves", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    m_log.errors();
    // The superuser may rename anything: the game runs in a child that gives that right up.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(9);
        int code = m_pm->load() ? 0 : 1;
        if (m_pm->slot_profile(0)->m_name != "") code |= 2;
        // A game in progress in that slot, and then one that was left: neither touches the files.
        m_pm->activate_slot(0, nullptr);
        m_pm->slot_profile(0)->m_active = true;
        if (!m_pm->save()) code |= 4;
        m_pm->slot_profile(0)->m_active = false;
        if (!m_pm->save()) code |= 8;
        _exit(code);
    }
    int status = -1;
    waitpid(child, &status, 0);
    fs::permissions("Saves", fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read(PM::profile_path(1)), broken);
    EXPECT_EQ(read(PM::player_path(1)), "Ann's machine\r\n");
    const std::string errors = test_support::strip_stamps(m_log.errors());
    EXPECT_NE(errors.find("ERROR: Saves/profile_01.seria could not be read and could not be set aside "
                          "(Permission denied): slot 1 starts from the default profile and is not saved.\n"),
              std::string::npos)
        << errors;
    EXPECT_NE(
        errors.find("ERROR: profile[1] not saved: Saves/profile_01.seria could not be read and stays as "
                    "it is.\n"),
        std::string::npos)
        << errors;
}

// A profile whose file was set aside in the same second as an earlier one gets a name of its own.
TEST_F(PMTest, SettingAsideNeverWritesOverAnEarlierBrokenFile) {
    ship_default();
    std::set<std::string> texts;
    for (int round = 0; round < 3; ++round) {
        TempGameDir::write_file(PM::profile_path(4), "broken " + std::to_string(round));
        ASSERT_TRUE(m_pm->load());
    }
    for (const auto& [name, text] : saves_folder())
        if (name.rfind("profile_04.seria.broken-", 0) == 0) texts.insert(text);
    EXPECT_EQ(texts, (std::set<std::string>{"broken 0", "broken 1", "broken 2"}));
    EXPECT_FALSE(fs::exists(PM::profile_path(4)));
}

// The profile and its machine are written first and replaced together: a machine that cannot be
// written leaves both old files as they were, and no temporary file.
TEST_F(PMTest, AProfileAndItsMachineAreReplacedTogether) {
    write_slot(1, "Ann");
    TempGameDir::write_file(PM::player_path(1), "old machine\r\n");
    ASSERT_TRUE(m_pm->load());
    const std::string old_profile = read(PM::profile_path(1));
    m_pm->activate_slot(0, nullptr);
    Profile* ann = m_pm->slot_profile(0);
    ann->m_name = "Ann II";
    Node pilot;
    ann->m_pilot.set(&pilot);
    HookTablesScope hooks;
    // The disk fills up halfway through the machine.
    g_application_hooks.save_machine = [](Node*, const std::string& path) {
        AtomicFile file(path);
        std::fputs("half a mach", file.file());
        return false;
    };
    EXPECT_FALSE(m_pm->save());
    EXPECT_NE(m_log.errors().find("ERROR: player saving failed in profile[1]"), std::string::npos);
    EXPECT_EQ(read(PM::profile_path(1)), old_profile);
    EXPECT_EQ(read(PM::player_path(1)), "old machine\r\n");
    EXPECT_EQ(saves_folder().size(), 2u);

    g_application_hooks.save_machine = [](Node*, const std::string& path) {
        return write_file_atomic(path, "new machine\r\n");
    };
    ASSERT_TRUE(m_pm->save());
    EXPECT_NE(read(PM::profile_path(1)).find("m_name=Ann II\r\n"), std::string::npos);
    EXPECT_EQ(read(PM::player_path(1)), "new machine\r\n");
    EXPECT_EQ(saves_folder().size(), 2u);
    ann->m_pilot.set(nullptr);
}

TEST_F(PMTest, AProfileCutInsideTheRelationsFallsBackToTheDefault) {
    ship_default();
    write_slot(1, "Broken");
    std::string text = read(PM::profile_path(1));
    size_t at = text.find("m_relations\r\n");
    ASSERT_NE(at, std::string::npos);
    TempGameDir::write_file(PM::profile_path(1), text.substr(0, at + 13 + 5 * 6));
    ASSERT_TRUE(m_pm->load());
    EXPECT_NE(m_log.errors().find("ERROR: Deser failed, script ends incorrect (array cut)."),
              std::string::npos);
    Profile* p = m_pm->slot_profile(0);
    ASSERT_NE(p, nullptr);
    // A fresh profile read the default: nothing of the half-read file is left in it.
    EXPECT_EQ(p->m_name, "");
    EXPECT_FALSE(p->m_active);
    EXPECT_EQ(p->relation(7, 7), 100);
}

TEST_F(PMTest, AFailedLoadKeepsTheProfilesItHad) {
    write_slot(2, "Bea");
    ASSERT_TRUE(m_pm->load());
    fs::remove_all("Saves");
    EXPECT_FALSE(m_pm->load());
    EXPECT_NE(m_log.errors().find("ERROR: PM load failed, no profiles been loaded"), std::string::npos);
    ASSERT_NE(m_pm->get_profile(0), nullptr);
    EXPECT_EQ(m_pm->get_profile(0)->m_name, "Bea");

    // Nothing loaded at all: no profile, and asking for one is safe.
    PM* none = m_pm.release();
    delete none;
    m_pm = std::make_unique<PM>();
    EXPECT_FALSE(m_pm->load());
    EXPECT_EQ(m_pm->get_profile(0), nullptr);
    EXPECT_EQ(m_pm->find_character(1), nullptr);
}

TEST_F(PMTest, ActiveSlotsChooseTheProfiles) {
    for (int n = 1; n <= 5; ++n) write_slot(n, "P" + std::to_string(n));
    ASSERT_TRUE(m_pm->load());
    EXPECT_EQ(m_pm->get_profile(0)->m_name, "P1"); // no active list
    int out = -7;
    m_pm->activate_slot(3, &out);
    m_pm->activate_slot(1, nullptr);
    EXPECT_EQ(out, 3);
    m_pm->activate_slot(3, &out); // already active: only the out value
    EXPECT_EQ(m_pm->active_slots(), (std::vector<int>{3, 1}));
    m_pm->activate_slot(5, &out); // no such slot
    EXPECT_EQ(out, 5);
    EXPECT_EQ(m_pm->active_slots(), (std::vector<int>{3, 1}));
    EXPECT_NE(m_log.errors().find("ERROR: PM::activate_slot failed, 5 is no profile slot."),
              std::string::npos);
    EXPECT_EQ(m_pm->get_profile(0)->m_name, "P4");
    EXPECT_EQ(m_pm->get_profile(1)->m_name, "P2");
    for (int i : {-1, 2, 5}) EXPECT_EQ(m_pm->get_profile(i)->m_name, "P1") << i;
    m_pm->remove_active_slot(3);
    EXPECT_EQ(m_pm->get_profile(0)->m_name, "P2");
}

TEST_F(PMTest, SavingWritesOnlyActiveSlotsAndDropsTheFilesOfLeftGames) {
    for (int n = 1; n <= 3; ++n) write_slot(n, "P" + std::to_string(n));
    TempGameDir::write_file(PM::player_path(2), "machine");
    TempGameDir::write_file(PM::player_path(3), "machine");
    ASSERT_TRUE(m_pm->load());
    m_pm->activate_slot(0, nullptr);
    m_pm->activate_slot(1, nullptr);
    m_pm->slot_profile(0)->m_name = "changed";
    m_pm->slot_profile(1)->m_active = false; // the game in slot 2 was left
    m_pm->slot_profile(2)->m_name = "not active";
    ASSERT_TRUE(m_pm->save());
    EXPECT_NE(read(PM::profile_path(1)).find("m_name=changed\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(PM::profile_path(2)));
    EXPECT_FALSE(fs::exists(PM::player_path(2)));
    // The slot that is not active keeps its files as they were.
    EXPECT_NE(read(PM::profile_path(3)).find("m_name=P3\r\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(PM::player_path(3)));
    // No temporary file is left beside the saves.
    for (const auto& e : fs::directory_iterator("Saves"))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

// A hand-edited or cut m_active ("True", "1", "yes", "true " with a blank, an empty value, the line
// gone) once read as false without a word, and the save at exit deleted the player's profile and
// machine. Each spelling is named with its file and line, and the slot's files outlive the menu's
// clearing and the save.
TEST_F(PMTest, AMisspeltActiveFlagNeverDeletesThePlayer) {
    ship_default();
    for (const char* flag : std::initializer_list<const char*>{"True", "1", "yes", "true ", "", nullptr}) {
        SCOPED_TRACE(flag ? std::string("m_active=") + flag : "no m_active line");
        fs::remove_all("Saves/profile_01.seria");
        write_slot(1, "Ann");
        const std::string line = flag ? std::string("m_active=") + flag + "\r\n" : "";
        const std::string text =
            std::regex_replace(read(PM::profile_path(1)), std::regex("m_active=true\r\n"), line);
        ASSERT_NE(text, read(PM::profile_path(1)));
        TempGameDir::write_file(PM::profile_path(1), text);
        TempGameDir::write_file(PM::player_path(1), "Ann's machine\r\n");
        m_log.errors();
        ASSERT_TRUE(m_pm->load());
        EXPECT_EQ(m_pm->slot_profile(0)->m_name, "Ann");
        EXPECT_FALSE(m_pm->slot_profile(0)->m_active);
        const std::string errors = test_support::strip_stamps(m_log.errors());
        if (flag)
            EXPECT_EQ(errors, std::string("ERROR: Saves/profile_01.seria, line 5: m_active=") + flag +
                                  " is neither true nor false; m_active keeps its value.\n");
        else
            EXPECT_EQ(errors,
                      "ERROR: Saves/profile_01.seria does not say m_active=true: slot 1 shows as empty "
                      "and its files stay as they are.\n");
        // The menu shows the slot as empty (and drops a left game's files), then the game ends.
        m_pm->activate_slot(0, nullptr);
        m_pm->drop_slot_files(0);
        ASSERT_TRUE(m_pm->save());
        EXPECT_EQ(read(PM::profile_path(1)), text);
        EXPECT_EQ(read(PM::player_path(1)), "Ann's machine\r\n");
        EXPECT_EQ(m_log.errors(), "");
        // The next level's load reads the file again without saying it again.
        ASSERT_TRUE(m_pm->load());
        EXPECT_FALSE(m_pm->slot_profile(0)->m_active);
        EXPECT_EQ(m_log.errors(), "");
        m_pm->clear();
    }
}

// A game played in a slot whose file held a value that could not be read sets that file aside before
// it writes the slot anew; the slot's next save writes over its own file as usual.
TEST_F(PMTest, AProfileWithAnUnreadableValueIsSetAsideBeforeItIsWrittenOver) {
    ship_default();
    write_slot(1, "Ann");
    const std::string text =
        std::regex_replace(read(PM::profile_path(1)), std::regex("m_active=true"), "m_active=TRUE");
    TempGameDir::write_file(PM::profile_path(1), text);
    TempGameDir::write_file(PM::player_path(1), "Ann's machine\r\n");
    ASSERT_TRUE(m_pm->load());
    m_log.errors();
    // The player takes the slot up again (the menu's new game or continue).
    m_pm->activate_slot(0, nullptr);
    m_pm->slot_profile(0)->m_active = true;
    ASSERT_TRUE(m_pm->save());
    std::smatch found;
    const std::string errors = m_log.errors();
    ASSERT_TRUE(
        std::regex_search(errors, found,
                          std::regex("ERROR: Saves/profile_01\\.seria held values that could not be read: "
                                     "kept as (Saves/profile_01\\.seria\\.broken-[0-9-]+) and its "
                                     "machine as (Saves/player_01\\.seria\\.broken-[0-9-]+) before slot 1 "
                                     "is saved\\.")))
        << errors;
    EXPECT_EQ(read(found[1]), text);
    EXPECT_EQ(read(found[2]), "Ann's machine\r\n");
    EXPECT_NE(read(PM::profile_path(1)).find("m_active=true\r\n"), std::string::npos);
    ASSERT_TRUE(m_pm->save());
    EXPECT_EQ(m_log.errors(), "");
}

TEST_F(PMTest, SavingMakesTheSavesFolder) {
    ship_default();
    ASSERT_TRUE(m_pm->load());
    fs::remove_all("Saves");
    m_pm->slot_profile(0)->m_active = true;
    m_pm->activate_slot(0, nullptr);
    ASSERT_TRUE(m_pm->save());
    EXPECT_TRUE(fs::exists(PM::profile_path(1)));
}

TEST_F(PMTest, NewIdsDifferFromTheProfilesThatExist) {
    ship_default();
    ASSERT_TRUE(m_pm->load());
    // Each id draw reseeds with the same whole second: without the check all five ids would be equal.
    std::set<uint64_t> ids;
    for (Profile* p : m_pm->profiles()) ids.insert(p->new_id());
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(ids.count(0), 0u);
}

// ---- the profile's own file ----

class ProfileFileTest : public ::testing::Test {
  protected:
    TempGameDir m_log;
};

TEST_F(ProfileFileTest, FameForRank) {
    const int table[][2] = {{0, 0},    {1, 500},   {2, 1000},  {3, 2000},   {4, 3000}, {5, 4000}, {6, 6000},
                            {7, 9000}, {8, 12000}, {9, 16000}, {10, 30000}, {11, 0},   {-1, 0}};
    for (const auto& row : table) EXPECT_EQ(Profile::fame_for_rank(row[0]), row[1]) << row[0];
}

TEST_F(ProfileFileTest, EveryGemRowIsKeptAndOlderFilesStillRead) {
    Profile p;
    p.m_stones[0][0] = 17;
    p.m_stones[42][2] = 18;
    p.m_stones[43][0] = 19; // weapon 242
    p.m_stones[45][2] = 20; // weapon 244
    p.m_keybinds.clear();
    std::string text = test_support::to_text(p);
    Profile back;
    ASSERT_TRUE(test_support::from_text(back, text));
    EXPECT_EQ(back.m_stones[0][0], 17);
    EXPECT_EQ(back.m_stones[42][2], 18);
    EXPECT_EQ(back.m_stones[43][0], 19);
    EXPECT_EQ(back.m_stones[45][2], 20);

    // A file written before the last rows had their key: 43 rows, read as before.
    size_t at = text.find("m_stones_last\r\n");
    ASSERT_NE(at, std::string::npos);
    std::string older = text.substr(0, at) + "}\r\n";
    Profile old;
    ASSERT_TRUE(test_support::from_text(old, older));
    EXPECT_EQ(old.m_stones[42][2], 18);
    EXPECT_EQ(old.m_stones[43][0], 0);
    EXPECT_EQ(m_log.errors(), "");
}

TEST_F(ProfileFileTest, TheFileIsCheckedWhereItCouldMisleadTheGame) {
    Profile p;
    p.m_taunt_type = 57;
    p.m_level_file = "../../home/x.seria";
    std::string text = test_support::to_text(p);
    Profile back;
    ASSERT_TRUE(test_support::from_text(back, text));
    EXPECT_EQ(back.m_taunt_type, 0);
    EXPECT_EQ(back.m_level_file, "");
    std::string errors = m_log.errors();
    EXPECT_NE(errors.find("ERROR: Profile  has the title 57, which is no title; it is set to 0."),
              std::string::npos);
    EXPECT_NE(errors.find("which is no level file name"), std::string::npos);

    for (const char* name : {"ARIA.seria", "MENUE.seria"}) EXPECT_TRUE(is_bare_level_name(name)) << name;
    for (const char* name : {"", ".", "..", "a/b.seria", "a\\b", "C:x.seria", "/x"})
        EXPECT_FALSE(is_bare_level_name(name)) << name;
}

TEST_F(ProfileFileTest, NoNumberIsWrittenThatCannotBeReadBack) {
    Profile p;
    p.GREED = INFINITY;
    p.IRON = NAN;
    p.m_relations[1][2] = -INFINITY;
    p.FUNS = 3;
    Profile back;
    ASSERT_TRUE(test_support::from_text(back, test_support::to_text(p)));
    EXPECT_EQ(back.GREED, 0);
    EXPECT_EQ(back.IRON, 0);
    EXPECT_EQ(back.m_relations[1][2], 0);
    EXPECT_EQ(back.FUNS, 3);
}

TEST_F(ProfileFileTest, RecordsRoundTripThroughTheFile) {
    Profile p;
    p.m_biography.push_back(new Biography(3, 2, "Rank two", "text"));
    p.m_id = 0xfedcba9876543210ull;
    p.m_weapon_lock = 1ull << 46;
    Script_ID* s = new Script_ID();
    s->ID = 10;
    s->m_level_id = 10;
    p.m_scripts.push_back(s);
    Profile back;
    ASSERT_TRUE(test_support::from_text(back, test_support::to_text(p)));
    ASSERT_EQ(back.m_biography.size(), 1u);
    EXPECT_EQ(back.m_biography[0]->m_param2, "Rank two");
    EXPECT_EQ(back.m_id, 0xfedcba9876543210ull);
    EXPECT_EQ(back.m_weapon_lock, 1ull << 46);
    ASSERT_NE(back.find_script(10), nullptr);
    EXPECT_EQ(back.find_script(11), nullptr);
    EXPECT_EQ(m_log.errors(), "");
}

} // namespace

} // namespace profile_test
