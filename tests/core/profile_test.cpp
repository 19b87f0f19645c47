// Profiles and PM: the five slots in a temporary game folder, the fallback to the default profile,
// what is saved and what is checked when a profile is read.
#include "core/character.h"
#include "core/factory.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "engine/engine.h"
#include "physics/faction.h"
#include "seria_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;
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
    size_t shipped_levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ZARVOLETH_DATA "/Data/Levels"))
        shipped_levels += entry.path().extension() == ".seria";
    for (Profile* p : m_pm->profiles()) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_scripts.size(), shipped_levels); // one record per shipped level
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

TEST_F(PMTest, SlotsKeepTheirPlacesWhenOneCannotBeRead) {
    // No default profile: a missing slot stays empty instead of moving the later ones up.
    write_slot(1, "Ann", 4, 3);
    write_slot(3, "Cid", 8, 9);
    g_mode_unlocks = 0;
    g_stage_record = 0;
    ASSERT_TRUE(m_pm->load());
    ASSERT_NE(m_pm->slot_profile(0), nullptr);
    EXPECT_EQ(m_pm->slot_profile(1), nullptr);
    ASSERT_NE(m_pm->slot_profile(2), nullptr);
    EXPECT_EQ(m_pm->slot_profile(2)->m_name, "Cid");
    EXPECT_EQ(m_pm->slot_profile(5), nullptr);
    EXPECT_EQ(g_mode_unlocks, 4 | 8);
    EXPECT_EQ(g_stage_record, 9);

    // The active slots name the same players as before; an empty slot gives the first profile.
    m_pm->activate_slot(2, nullptr);
    m_pm->activate_slot(1, nullptr);
    EXPECT_EQ(m_pm->get_profile(0)->m_name, "Cid");
    EXPECT_EQ(m_pm->get_profile(1)->m_name, "Ann");

    // Saving writes the slots' own files and nothing for the empty slot.
    m_pm->slot_profile(2)->m_name = "Cid II";
    fs::remove(PM::profile_path(1));
    ASSERT_TRUE(m_pm->save());
    EXPECT_NE(read(PM::profile_path(3)).find("m_name=Cid II\r\n"), std::string::npos);
    EXPECT_NE(read(PM::profile_path(3)).find("m_player_file=Saves/player_03.seria\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(PM::profile_path(1))); // slot 1 is not active
    EXPECT_FALSE(fs::exists(PM::profile_path(2)));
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
