// Changing level, placing a player's machine and the quit menu, in a temporary game folder with the
// shipped levels and default profile, on the headless engine.
#include "actors/bonus.h"
#include "actors/floater.h"
#include "actors/npc.h"
#include "actors/weapon.h"
#include "actors/pc.h"
#include "app/app.h"
#include "core/config.h"
#include "core/factory.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "core/pm.h"
#include "core/profiler.h"
#include "core/quit_request.h"
#include "core/script_id.h"
#include "engine/engine.h"
#include "engine/engine_backend.h"
#include "scenario/arena.h"
#include "scenario/scenario_input.h"
#include "scenario/stage.h"
#include "scene/camera.h"
#include "scene/render_state.h"
#include "scene/resource_manager.h"
#include "scene/screen_effects.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"
#include "scene/video_task.h"
#include "ui/overlays.h"
#include "../support/no_errors.h"
#include "../support/fresh_level.h"
#include "../support/temp_game_dir.h"
#include "ui/button.h"
#include "ui/dm.h"
#include "ui/menus.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace app_level_test {

namespace fs = std::filesystem;
using test_support::TempGameDir;

namespace {

class LevelFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_log.copy_shipped({"Data/Levels", "Data/Dialogs", "Saves/default_profile.seria"}));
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
        g_current_level.clear();
    }
    void TearDown() override {
        for (Link& l : g_quit_menu) l.set(nullptr);
        g_quit_menu_up = false;
        g_menu_mode = false;
        m_sg.reset();
        // The last level's keys stay after its scene goes: the next test starts from the defaults.
        sg_reset_level_defaults();
        g_current_level.clear();
        m_dm.reset();
        m_pm.reset();
        m_app.reset();
        g_resources = m_saved_resources;
        m_resources.reset();
        g_running_scripts.clear();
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

    test_support::FreshLevel m_level;
    TempGameDir m_log;
    HeadlessEngineScope m_engine;
    ResourceManager* m_saved_resources = nullptr;
    std::unique_ptr<ResourceManager> m_resources;
    std::unique_ptr<APP> m_app;
    std::unique_ptr<PM> m_pm;
    std::unique_ptr<DM> m_dm;
    std::unique_ptr<SG> m_sg;
};

// Each shipped level activates the one record of its scene in the default profile; the shop flag
// record, whose level is 0, runs in none of them.
TEST_F(LevelFlow, EachShippedLevelRunsTheRecordOfItsScene) {
    const struct {
        const char* file;
        int scene;
    } LEVELS[] = {{"LANGSELECT.seria", 4},
                  {"PRESCREEN.seria", 5},
                  {"MENUE.seria", 3},
                  {"ARIA.seria", 170},
                  {"DUEL.seria", 900}};
    for (const auto& level : LEVELS) {
        SCOPED_TRACE(level.file);
        ASSERT_TRUE(APP::reload_sg(level.file));
        EXPECT_EQ(LEVEL_ID, level.scene);
        ASSERT_EQ(g_running_scripts.size(), 1u);
        EXPECT_EQ(g_running_scripts[0]->ID, level.scene);
        EXPECT_EQ(g_running_scripts[0]->m_level_id, level.scene);
        const std::string errors = m_log.errors();
        EXPECT_TRUE(test_support::no_error_line(errors));
    }
}

TEST_F(LevelFlow, TheGameGoesThroughItsLevelsAndPlacesAPlayer) {
    for (const char* name : {"LANGSELECT.seria", "MENUE.seria", "ARIA.seria"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(APP::reload_sg(name));
        EXPECT_EQ(g_current_level, name);
        std::string errors = m_log.errors();
        EXPECT_TRUE(test_support::no_error_line(errors));
    }
    // The default profile's record of the arena runs in the arena.
    ASSERT_EQ(g_running_scripts.size(), 1u);
    EXPECT_EQ(g_running_scripts[0]->m_level_id, 170);
    EXPECT_EQ(g_running_scripts[0]->ID, 170);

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
    EXPECT_TRUE(test_support::no_error_line(errors));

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

// The sounds a level names are decoded while it loads, not on their first play in a frame: its crowd's
// loop and drum, and the blows of its stone, wooden and metal bodies; a sound it does not name waits.
TEST_F(LevelFlow, TheSoundsALevelNamesAreDecodedWhenItLoads) {
    auto decoded = [&](const char* name) {
        const ResourceEntry* e = m_resources->find(RES_EFFECT, name);
        return e && e->handle != 0;
    };
    EXPECT_FALSE(decoded("stone_01"));
    ASSERT_TRUE(APP::reload_sg("ARIA.seria"));
    for (const char* name :
         {"crowd_arena", "drum_01", "stone_01", "stone_03", "wood_01", "wood_03", "metall_01", "metall_05"})
        EXPECT_TRUE(decoded(name)) << name;
    EXPECT_FALSE(decoded("glass_01")) << "no glass in the arena";
    const std::string errors = m_log.errors();
    EXPECT_TRUE(test_support::no_error_line(errors));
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
        g_engine_sound_level = quiet;
        ASSERT_TRUE(APP::reload_sg("ARIA.seria"));
        EXPECT_EQ(g_engine_sound_level, 1.0f) << quiet;
    }
    Floater* machine = new Floater();
    machine->set_shape(0, 0, 40, 30, 1, 0, -1);
    ASSERT_TRUE(m_sg->add(machine));
    machine->steering = Vec2(2, 0);
    machine->update_engine();
    EXPECT_FLOAT_EQ(machine->m_engine_level.value, 0.5f - g_game_dt) << "the load shows at once";
}

// Every folder's part of the level state is back at a new level's values after a level load, whatever
// the last level left in it; only what the stage keeps across levels stays.
TEST_F(LevelFlow, ALevelLoadPutsEveryPartOfTheLevelStateBack) {
    ASSERT_TRUE(APP::reload_sg("ARIA.seria"));
    Node* world = m_sg->world();
    ASSERT_NE(world, nullptr);
    // The core: the stage, the players, the crowd level, the keys, the quit request, the frame's lists.
    STATE = 5;
    NEXT_LEVEL = "MENUE.seria";
    PLAYER_DEATH = true;
    STAGE_COINS = "AB";
    LINK11.set(world);
    Body* burning = new Body();
    burning->set_shape(0, 0, 10, 10, 1, 0, -1);
    ASSERT_TRUE(m_sg->add(burning));
    add_burning(burning);
    MODE_ROUND = 3;
    g_players.push_back(PlayerRow{Link(world)});
    g_excitement = 50;
    g_key_shift = g_key_down = true;
    g_cursor_scroll = false;
    g_quit_requested = true;
    CORE_TIMEWRAP = 0.3f;
    // The scene: the view, the level's objects, the effects, the blast and the sound levels.
    g_camera = Vec2(10, 20);
    g_shake = Vec2(3, 0);
    g_view_center = Vec2(1, 1);
    g_flash = 0.5f;
    g_bloom_opacity = 0;
    g_offscreen_markers = false;
    g_slowmo_timer = 4;
    g_stun_gauge = 1;
    g_camera_watch[3].set(world);
    g_screen_effects.emplace_back();
    g_blast_time = 2;
    g_music_intensity = 2;
    g_effect_volume = g_effect_volume2 = g_music_volume = 0.1f;
    // The actors, the interface and the scenario.
    g_engine_sound_level = 0;
    g_weapon_flip_cooldown = 1;
    g_menu_name = "HELP";
    g_cursor_name = "QUIT";
    g_help_allowed = false;
    g_dialog_panel_text = "text";
    g_title_state = 2;
    g_health_panels.emplace_back(world);
    g_hit_factor = 2;
    g_victory_time = 3;
    g_excitement_rise = 50; // the last level's crowd was cheering
    g_round_arena.set(world);
    g_message_box.set(world);

    ASSERT_TRUE(APP::reload_sg("ARIA.seria"));
    EXPECT_EQ(STATE, 0);
    EXPECT_EQ(NEXT_LEVEL, "");
    EXPECT_FALSE(PLAYER_DEATH);
    EXPECT_EQ(STAGE_COINS, "");
    EXPECT_TRUE(LINK11.is_null());
    EXPECT_TRUE(g_burn_list.empty());
    EXPECT_EQ(MODE_ROUND, 3) << "the stage keeps its mode round across levels";
    EXPECT_TRUE(g_players.empty());
    EXPECT_EQ(g_excitement, 0);
    EXPECT_FALSE(g_key_shift || g_key_down);
    EXPECT_TRUE(g_cursor_scroll);
    EXPECT_FALSE(g_quit_requested);
    EXPECT_EQ(CORE_TIMEWRAP, 1.0f);
    EXPECT_EQ(g_camera, Vec2());
    EXPECT_EQ(g_shake, Vec2());
    EXPECT_EQ(g_view_center, Vec2(400, 300));
    EXPECT_EQ(g_flash, 0);
    EXPECT_EQ(g_bloom_opacity, GFX_BLOOM_OPACITY);
    EXPECT_TRUE(g_offscreen_markers);
    EXPECT_EQ(g_slowmo_timer, 0);
    EXPECT_EQ(g_stun_gauge, 0);
    EXPECT_TRUE(g_camera_watch[3].is_null());
    EXPECT_TRUE(g_screen_effects.empty());
    EXPECT_EQ(g_blast_time, 0);
    EXPECT_EQ(g_music_intensity, 0);
    EXPECT_EQ(g_effect_volume, SFX_VOLUME);
    EXPECT_EQ(g_effect_volume2, SFX_VOLUME);
    EXPECT_EQ(g_music_volume, SFX_VOLUME_MUSIC);
    EXPECT_EQ(g_engine_sound_level, 1.0f);
    EXPECT_EQ(g_weapon_flip_cooldown, 0);
    EXPECT_EQ(g_menu_name, "");
    EXPECT_EQ(g_cursor_name, "");
    EXPECT_TRUE(g_help_allowed);
    EXPECT_EQ(g_dialog_panel_text, "");
    EXPECT_EQ(g_title_state, 0);
    EXPECT_TRUE(g_health_panels.empty());
    EXPECT_EQ(g_hit_factor, 1.0f);
    EXPECT_EQ(g_victory_time, -1.0f);
    EXPECT_EQ(g_excitement_rise, 0) << "the new level's crowd starts calm";
    EXPECT_TRUE(g_round_arena.is_null());
    EXPECT_TRUE(g_message_box.is_null());
    // What the new level's file sets is the new level's.
    EXPECT_EQ(g_arena_bounds[0], 1200);
    EXPECT_EQ(g_arena_bounds[3], -900);
}

// A level load resets in the order that matters: the old level's sounds go before the level state is
// put back (a sound let go marks the level slot it played into); the stage is cleared before the
// profiles are read, whose load fills the mode unlocks again; the level keys a file may leave out get
// their defaults before the file is read, so the file's own values win; and the sky takes the new
// file's number of clouds.
TEST_F(LevelFlow, ALevelLoadResetsInTheOrderThatMatters) {
    std::string aria = TempGameDir::file_text("Data/Levels/ARIA.seria");
    // The level files end their lines with CR LF.
    for (auto [from, to] : {std::pair<std::string, std::string>{"CLOUDS=100\r\n", "CLOUDS=10\r\n"},
                            {"CLOUDS_WIND=100\r\n", "CLOUDS_WIND=0\r\n"},
                            {"DAY_SPEED=0.01\r\n", ""},
                            {"FAME_EFFECT=1\r\n", "FAME_EFFECT=2\r\n"}}) {
        const size_t at = aria.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        aria.replace(at, from.size(), to);
    }
    TempGameDir::write_file("Data/Levels/ORDER.seria", aria);
    Profile* p = m_pm->slot_profile(0);
    p->m_active = true;
    p->m_mode_lock = 4;
    m_pm->activate_slot(0, nullptr);
    const float perf = g_perf_factor;
    g_perf_factor = 1;
    DBG_SOUND = true;
    SX sx;
    ASSERT_TRUE(APP::reload_sg("ARIA.seria"));
    ASSERT_GE(sx.play_at(17, "crowd_arena", m_sg->world(), 100, 1, &CROWD_VOLUME, nullptr, &g_effect_volume,
                         true, false),
              0.0f);
    g_mode_unlocks = 0x4000; // no profile has it
    DAY_SPEED = 5;
    FAME_EFFECT = 7;
    g_sky.clouds.assign(50, SkyRecord());

    ASSERT_TRUE(APP::reload_sg("ORDER.seria"));
    EXPECT_FLOAT_EQ(CROWD_VOLUME, 1.0f) << "the stage's value, not the mark of the sound let go";
    EXPECT_EQ(g_mode_unlocks, 4);
    EXPECT_FLOAT_EQ(DAY_SPEED, 0.01f) << "left out: its default";
    EXPECT_FLOAT_EQ(FAME_EFFECT, 2) << "the file's own value";
    EXPECT_EQ(CLOUDS, 10);
    EXPECT_GE(g_sky.clouds.size(), 4u) << "0.4 to 0.65 of the file's 10 clouds";
    EXPECT_LE(g_sky.clouds.size(), 7u);
    EXPECT_TRUE(g_sky.wind_clouds.empty());
    g_sky.clouds.clear();
    g_perf_factor = perf;
}

// The level state's parts reset lowest folder first, however the folders registered, and a folder that
// registers again keeps its one place.
TEST(LevelStateOrder, PartsResetLowestFolderFirst) {
    static std::string order;
    order.clear();
    LevelState state;
    state.add(LevelPart{LevelFolder::scenario, [](LevelReset) { order += "scenario "; }, nullptr});
    state.add(LevelPart{LevelFolder::core, [](LevelReset) { order += "core "; }, [] { order += "begin "; }});
    state.add(LevelPart{LevelFolder::ui, [](LevelReset) { order += "ui "; }, nullptr});
    state.add(LevelPart{LevelFolder::scene, [](LevelReset) { order += "scene "; }, nullptr});
    state.add(LevelPart{LevelFolder::ui,
                        [](LevelReset how) { order += how == LevelReset::fresh ? "UI " : "ui "; }, nullptr});
    ASSERT_EQ(state.size(), 4);
    state.reset();
    EXPECT_EQ(order, "core scene ui scenario ");
    order.clear();
    state.reset(LevelReset::fresh);
    EXPECT_EQ(order, "core scene UI scenario ");
    order.clear();
    state.begin();
    EXPECT_EQ(order, "begin ");
    // The game's own: every folder with per-level state, in the folders' order.
    std::vector<LevelFolder> folders;
    for (int i = 0; i < g_level.size(); ++i) folders.push_back(g_level.part(i).folder);
    EXPECT_EQ(folders,
              (std::vector<LevelFolder>{LevelFolder::core, LevelFolder::scene, LevelFolder::actors,
                                        LevelFolder::content, LevelFolder::ui, LevelFolder::scenario}));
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

// A continue or a key that points the profile at a level that is not there must not leave the profile
// pointing at it: the next continue would fail the same way. The profile keeps the level it had, on
// disk and in the save written when the game ends.
TEST_F(LevelFlow, ALevelThatCannotBeLoadedIsNeverWrittenIntoAProfile) {
    Profile* p = m_pm->slot_profile(0);
    p->m_name = "Ann";
    p->m_active = true;
    p->m_level_file = "ARIA.seria";
    m_pm->activate_slot(0, nullptr);
    ASSERT_TRUE(APP::reload_sg("ARIA.seria"));
    ASSERT_EQ(m_pm->get_profile(0)->m_level_file, "ARIA.seria");
    m_pm->get_profile(0)->m_level_file = "NOWHERE.seria";
    CORE_LOAD_LEVEL = "NOWHERE.seria";
    EXPECT_FALSE(APP::reload_sg("NOWHERE.seria"));
    EXPECT_NE(m_log.errors().find("ERROR: reload_sg failed, for"), std::string::npos);
    EXPECT_EQ(m_pm->get_profile(0)->m_level_file, "ARIA.seria");
    Profile saved;
    ASSERT_TRUE(load_object(&saved, PM::profile_path(1)));
    EXPECT_EQ(saved.m_level_file, "ARIA.seria");
}

TEST_F(LevelFlow, APlayerWithoutMachineOrPilotIsNotPlaced) {
    Profile* p = m_pm->slot_profile(0);
    p->m_name = "Bo";
    EXPECT_EQ(APP::load_player(Vec2(), nullptr, nullptr, false, false, 0), nullptr);
    EXPECT_EQ(APP::load_player(Vec2(), p, nullptr, false, false, 0), nullptr);
    // A new profile has no machine yet: the client log tells it, the error log (only "ERROR: " lines)
    // does not.
    EXPECT_EQ(m_log.errors().find("no player_file"), std::string::npos);
    EXPECT_NE(m_log.read("client.log").find("APP::load_player Bo failed (no player_file)."),
              std::string::npos);

    // A profile from elsewhere names a file of its own: it is never read.
    Profile stray;
    stray.m_name = "stray";
    stray.m_player_file = "Saves/player_01.seria";
    EXPECT_EQ(APP::load_player(Vec2(), &stray, nullptr, false, false, 0), nullptr);

    // A profile saved without its machine: the caller makes a fresh one, and one error line names the
    // missing file.
    ASSERT_FALSE(fs::exists(PM::player_path(1)));
    p->m_player_file = PM::player_path(1);
    m_log.errors();
    EXPECT_EQ(APP::load_player(Vec2(), p, nullptr, false, false, 0), nullptr);
    EXPECT_EQ(test_support::strip_stamps(m_log.errors()),
              "ERROR: APP::load_player: the machine file Saves/player_01.seria of Bo is missing, a fresh "
              "machine is made.\n");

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

} // namespace app_level_test
