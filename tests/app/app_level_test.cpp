// Changing level, placing a player's machine and the quit menu, in a temporary game folder with the
// shipped levels and default profile, on the headless engine.
#include "actors/bonus.h"
#include "actors/weapon.h"
#include "actors/pc.h"
#include "app/app.h"
#include "core/config.h"
#include "core/factory.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/pm.h"
#include "core/quit_request.h"
#include "core/script_id.h"
#include "engine/engine.h"
#include "engine/engine_backend.h"
#include "scenario/stage.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "../support/temp_game_dir.h"
#include "ui/button.h"
#include "ui/dm.h"
#include "ui/menus.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using test_support::TempGameDir;

namespace {

class LevelFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_log.copy_shipped({"Data/Levels", "Saves/default_profile.seria"}));
        // The levels' bodies are drawn with the shipped sprites.
        ASSERT_TRUE(m_log.copy_shipped_media());
        m_saved_resources = g_resources;
        m_resources = std::make_unique<ResourceManager>("media.script");
        g_resources = m_resources.get();
        config_reset_defaults();
        m_app = std::make_unique<APP>();
        m_pm = std::make_unique<PM>();
        m_dm = std::make_unique<DM>();
        m_sg = std::make_unique<SG>();
        ASSERT_TRUE(m_pm->load());
        m_log.errors();
        STAGE_RESULT = -1;
        g_current_level.clear();
    }
    void TearDown() override {
        for (Link& l : g_quit_menu) l.set(nullptr);
        g_quit_requested = g_quit_menu_up = false;
        g_menu_mode = false;
        g_menu_name.clear();
        m_sg.reset();
        // The last level's keys stay after its scene goes: the next test starts from the defaults.
        sg_reset_level_defaults();
        for (float& bound : g_arena_bounds) bound = 0;
        g_current_level.clear();
        m_dm.reset();
        m_pm.reset();
        m_app.reset();
        g_resources = m_saved_resources;
        m_resources.reset();
        g_running_scripts.clear();
        STAGE::clear();
        config_reset_defaults();
    }

    // A pilot with a weapon and an armour plate, flown by the profile of slot 1, saved to its files.
    void save_a_player() {
        Profile* p = m_pm->slot_profile(0);
        p->m_name = "Ann";
        p->m_active = true;
        m_pm->activate_slot(0, nullptr);
        PC* pilot = new PC();
        pilot->set_shape(10, 20, 30, 30, 1, 0, -1);
        pilot->set_id(0);
        ASSERT_TRUE(m_sg->add(pilot));
        pilot->m_owner.set(pilot);
        Weapon* weapon = new Weapon();
        weapon->set_shape(30, 20, 20, 6, 1, 0, -1);
        weapon->m_type = 64;
        weapon->m_itemcode = 205;
        weapon->set_id(0);
        weapon->m_owner.set(pilot);
        ASSERT_TRUE(m_sg->add(weapon));
        Bonus* plate = new Bonus();
        plate->set_shape(10, 40, 20, 6, 1, 0, -1);
        plate->m_type = 32;
        plate->set_id(0);
        plate->m_owner.set(pilot);
        ASSERT_TRUE(m_sg->add(plate));
        p->m_pilot.set(pilot);
        ASSERT_TRUE(m_pm->save());
        ASSERT_TRUE(fs::exists(PM::player_path(1)));
    }

    TempGameDir m_log;
    HeadlessEngineScope m_engine;
    ResourceManager* m_saved_resources = nullptr;
    std::unique_ptr<ResourceManager> m_resources;
    std::unique_ptr<APP> m_app;
    std::unique_ptr<PM> m_pm;
    std::unique_ptr<DM> m_dm;
    std::unique_ptr<SG> m_sg;
};

TEST_F(LevelFlow, TheGameGoesThroughItsLevelsAndPlacesAPlayer) {
    for (const char* name : {"LANGSELECT.seria", "MENUE.seria", "ARIA.seria"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(APP::reload_sg(name));
        EXPECT_EQ(g_current_level, name);
        std::string errors = m_log.errors();
        EXPECT_EQ(errors.find("ERROR: "), std::string::npos) << errors;
    }
    // The default profile's record of the arena runs in the arena.
    ASSERT_EQ(g_running_scripts.size(), 1u);
    EXPECT_EQ(g_running_scripts[0]->m_level_id, 10);

    save_a_player();
    ASSERT_TRUE(APP::reload_sg("ARIA.seria"));
    Profile* ann = m_pm->slot_profile(0);
    ASSERT_EQ(ann->m_name, "Ann");
    EXPECT_EQ(ann->m_player_file, "Saves/player_01.seria");
    PC* pilot = APP::load_player(Vec2(100, -50), ann, nullptr, true, true, 2);
    ASSERT_NE(pilot, nullptr) << m_log.errors() << TempGameDir::file_text(PM::player_path(1));
    EXPECT_EQ(ann->m_pilot.get(), pilot);
    EXPECT_EQ(pilot->m_profile, ann);
    EXPECT_NEAR(pilot->position().x, 100, 1e-3); // the machine is saved about its pilot
    EXPECT_NEAR(pilot->position().y, -50, 1e-3);
    EXPECT_EQ(pilot->m_max_health, 100);
    EXPECT_EQ(pilot->health, 100);
    EXPECT_FLOAT_EQ(pilot->m_thrust_factor, 1.2f);
    EXPECT_TRUE(pilot->m_ai);
    EXPECT_EQ(pilot->m_belongs, 7);
    EXPECT_EQ(pilot->m_owner.get(), pilot);
    ASSERT_EQ(pilot->m_weapons.size(), 1u);
    EXPECT_EQ(static_cast<Bonus*>(pilot->m_weapons[0].get())->m_itemcode, 205);
    EXPECT_EQ(pilot->m_armour.size(), 1u);
    std::string errors = m_log.errors();
    EXPECT_EQ(errors.find("ERROR: "), std::string::npos) << errors;

    // Escape in a fight, through the keyboard handler: four buttons, the game held; again: gone, the
    // game runs.
    InputEvent escape;
    escape.type = INPUT_KEYUP;
    escape.key = 0x1B;
    InputTask::key_up(escape);
    EXPECT_TRUE(g_quit_menu_up);
    EXPECT_TRUE(g_menu_mode);
    const char* names[] = {"QUIT_CANCEL", "QUIT_RESTART", "QUIT_MENUE", "QUIT_WINDOWS"};
    const float ys[] = {-75, -25, 25, 75};
    for (int k = 0; k < 4; ++k) {
        Button* b = dynamic_cast<Button*>(g_quit_menu[k].get());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->m_name, names[k]);
        EXPECT_EQ(b->position().y, ys[k]);
        EXPECT_EQ(b->m_spritename, "button1_free");
    }
    InputTask::key_up(escape);
    EXPECT_FALSE(g_quit_menu_up);
    EXPECT_FALSE(g_quit_requested);
    EXPECT_FALSE(g_menu_mode);
    for (const Link& l : g_quit_menu) EXPECT_TRUE(l.is_null());

    // Leaving writes the configuration and the profiles.
    fs::remove("Config.ini");
    fs::remove(PM::profile_path(1));
    APP::exit_game();
    EXPECT_TRUE(fs::exists("Config.ini"));
    EXPECT_TRUE(fs::exists(PM::profile_path(1)));
    EXPECT_TRUE(fs::exists("SG_out.txt"));
}

TEST_F(LevelFlow, AStageBegunAndNeverScoredCountsAsLostOnce) {
    Profile* p = m_pm->slot_profile(0);
    p->m_active = true;
    m_pm->activate_slot(0, nullptr);
    STAGE_RESULT = 1;
    ASSERT_TRUE(APP::reload_sg("ARIA.seria"));
    EXPECT_EQ(STAGE_RESULT, 0);
    EXPECT_EQ(m_pm->slot_profile(0)->STAGES_LOST, 1);
    ASSERT_TRUE(APP::reload_sg("ARIA.seria"));
    EXPECT_EQ(m_pm->slot_profile(0)->STAGES_LOST, 1);
}

// The score screen fades the machines' engines out and a scene may quiet them; the next level starts
// with them at full volume again, so its machines are heard.
TEST_F(LevelFlow, ALevelLoadBringsTheEnginesBack) {
    for (float quiet : {0.0f, 0.1f}) {
        g_engine_volume = quiet;
        ASSERT_TRUE(APP::reload_sg("ARIA.seria"));
        EXPECT_EQ(g_engine_volume, 1.0f) << quiet;
    }
    Floater* machine = new Floater();
    machine->set_shape(0, 0, 40, 30, 1, 0, -1);
    ASSERT_TRUE(m_sg->add(machine));
    machine->steering = Vec2(2, 0);
    machine->update_engine();
    EXPECT_FLOAT_EQ(machine->m_engine_level.value, 0.5f - g_game_dt) << "the load shows at once";
}

TEST_F(LevelFlow, ALevelThatCannotBeReadEndsTheGame) {
    for (const char* name : {"NOWHERE.seria", "../Saves/default_profile.seria", "Levels/ARIA.seria"}) {
        SCOPED_TRACE(name);
        CORE_LOAD_LEVEL = name;
        EXPECT_FALSE(APP::reload_sg(name));
        EXPECT_EQ(CORE_LOAD_LEVEL, "");
        EXPECT_NE(m_log.errors().find("ERROR: reload_sg failed, for"), std::string::npos);
    }
    EXPECT_TRUE(fs::exists("Config.ini")); // the exit ran
}

TEST_F(LevelFlow, APlayerWithoutMachineOrPilotIsNotPlaced) {
    Profile* p = m_pm->slot_profile(0);
    p->m_name = "Bo";
    EXPECT_EQ(APP::load_player(Vec2(), nullptr, nullptr, false, false, 0), nullptr);
    EXPECT_EQ(APP::load_player(Vec2(), p, nullptr, false, false, 0), nullptr);
    EXPECT_NE(m_log.errors().find("APP::load_player Bo failed (no player_file)."), std::string::npos);

    // A profile from elsewhere names a file of its own: it is never read.
    Profile stray;
    stray.m_name = "stray";
    stray.m_player_file = "Saves/player_01.seria";
    EXPECT_EQ(APP::load_player(Vec2(), &stray, nullptr, false, false, 0), nullptr);

    // A machine without a pilot: its parts are placed, no player is made and the log says so.
    ASSERT_TRUE(APP::reload_sg("ARIA.seria"));
    Node* machine = new Node();
    Body* part = new Body();
    part->set_shape(0, 0, 10, 10, 1, 0, -1);
    machine->add(part, 0);
    ASSERT_TRUE(save_object(machine, PM::player_path(1)));
    delete machine;
    p = m_pm->slot_profile(0);
    p->m_name = "Bo";
    p->m_player_file = "x";
    size_t before = m_sg->world()->m_children.size();
    EXPECT_EQ(APP::load_player(Vec2(), p, nullptr, false, false, 0), nullptr);
    EXPECT_EQ(m_sg->world()->m_children.size(), before + 1);
    std::string errors = m_log.errors();
    EXPECT_NE(errors.find("ERROR: APP::load_player found no pilot in the machine of Bo."), std::string::npos);
    EXPECT_EQ(errors.find("finished successful"), std::string::npos);
}

TEST_F(LevelFlow, APlayerWithoutWeaponGetsTheFirstOne) {
    ASSERT_TRUE(APP::reload_sg("ARIA.seria"));
    Node* machine = new Node();
    PC* pc = new PC();
    pc->set_shape(0, 0, 30, 30, 1, 0, -1);
    pc->set_id(77);
    machine->add(pc, 0);
    ASSERT_TRUE(save_object(machine, PM::player_path(1)));
    delete machine;
    Profile* p = m_pm->slot_profile(0);
    p->m_player_file = "x";
    PC* pilot = APP::load_player(Vec2(5, 5), p, nullptr, false, false, 0);
    ASSERT_NE(pilot, nullptr);
    EXPECT_FLOAT_EQ(pilot->m_thrust_factor, 1.0f);
    ASSERT_EQ(pilot->m_weapons.size(), 1u);
    EXPECT_EQ(static_cast<Bonus*>(pilot->m_weapons[0].get())->m_itemcode, 199);
}

TEST_F(LevelFlow, TheQuitKeyLeavesTheTitleScenesAndStopsAFrozenGame) {
    ASSERT_TRUE(APP::reload_sg("MENUE.seria"));
    EXPECT_TRUE(open_quit_menu());
    EXPECT_FALSE(g_quit_menu_up);
    EXPECT_TRUE(g_quit_menu[0].is_null());

    ASSERT_TRUE(APP::reload_sg("ARIA.seria"));
    float saved = g_game_dt;
    g_game_dt = 0;
    STATE = 0;
    EXPECT_TRUE(open_quit_menu());
    EXPECT_EQ(STATE, 999);
    EXPECT_FALSE(g_quit_menu_up);
    g_game_dt = saved;
}

TEST(LinkFilters, DropTheDeadAndTheDyingInOrder) {
    TempGameDir dir;
    SG sg;
    Node* world = new Node();
    ASSERT_TRUE(sg.add_to_root(world));
    Body* a = new Body();
    Body* dead = new Body();
    Body* b = new Body();
    Body* twin = new Body();
    for (Body* body : {a, dead, b, twin}) world->add(body, 0);
    dead->health = 0;
    twin->m_fx_host_state = 1;
    std::vector<Link> links;
    for (Body* body : {a, dead, b, twin}) links.emplace_back(body);
    links.emplace_back();
    std::vector<Link> zero = links;
    prune_links_zero(zero);
    ASSERT_EQ(zero.size(), 3u);
    EXPECT_EQ(zero[0].get(), a);
    EXPECT_EQ(zero[1].get(), b);
    EXPECT_EQ(zero[2].get(), twin);
    prune_links_nonzero(links);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].get(), a);
    EXPECT_EQ(links[1].get(), dead);
    EXPECT_EQ(links[2].get(), b);
}

} // namespace
