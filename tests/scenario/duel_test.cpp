// The shipped duel arena opened as the game opens a level: the profile and the level's scenario record
// are read, the game task's scene arms the machines and gives the first profile the level's player
// machine, and the player's mouse, pushed through a real input device, flies it at the two computer
// pilots while they engage, swing, dodge, until one of the machines is destroyed. The same seeded run is
// drawn through the offscreen driver (the picture kept at $ZARVOLETH_DUEL_SCREENSHOT when that is set).
#include "../actors/creature_world.h"
#include "../support/offscreen_engine.h"
#include "../support/temp_game_dir.h"
#include "../support/text_fonts.h"

#include "actors/ai_scratch.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/weapon.h"
#include "core/config.h"
#include "core/input_device.h"
#include "core/pm.h"
#include "core/script_id.h"
#include "physics/physic_task.h"
#include "scenario/game_task.h"
#include "scenario/players.h"
#include "scenario/scenario_script.h"
#include "scenario/stage.h"
#include "scene/camera.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace duel_test {

namespace {

constexpr int64_t DUEL_PLAYER = 200;
constexpr int64_t DUEL_PILOTS[2] = {300, 310}; // their blades have the next ids

// What the run showed.
struct Seen {
    float farthest = 0;      // how far the player's machine flew from its start
    float fastest_blade = 0; // the player's blade about its machine
    int engaged = 0;         // frames a pilot struck from a chosen side
    int swung = 0;           // frames a pilot's weapon flew fast about its machine
    int dodged = 0;          // frames a pilot pushed its plates apart or went ghost
    int64_t destroyed = 0;   // the id of the first machine destroyed
    int frames = 0;          // frames until then
};

// The duel's data in the test's game folder, the game's globals of one level, and the frame as the game
// runs it: input, the game task, the thinking, the physics step, the sound and the picture.
class ShippedDuel {
  public:
    ShippedDuel(const test_support::TempGameDir& dir, int seed)
        : m_clock(g_game_clock), m_dt(g_game_dt), m_prev_dt(g_prev_game_dt), m_scratch(g_ai_scratch) {
        EXPECT_TRUE(dir.copy_shipped(
            {"media.script", "Media", "Data/Levels/DUEL.seria", "Saves/default_profile.seria"}));

        m_world = std::make_unique<actors_test::CreatureWorld>();
        g_game_clock = 0;
        g_game_dt = g_prev_game_dt = 0.02f;
        g_ai_scratch = AIScratch();
        m_resources = std::make_unique<ResourceManager>("media.script");
        m_saved_resources = g_resources;
        g_resources = m_resources.get();
        precached = g_resources->precache(3) && g_resources->precache(1);
        m_fonts = std::make_unique<test_support::TextFonts>();
        DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
        m_sx = std::make_unique<SX>();
        m_pm = std::make_unique<PM>();
        g_input_devices.push_back(InputDevice(1, "test mouse", InputDevice::MOUSE));
        mouse = &g_input_devices.back();
        mouse->m_absolute = false;

        // As the level load does it: the level state, the level, then the profiles and their records.
        g_level.reset();
        loaded = sg_read_level("DUEL.seria") && g_sg->load() && m_pm->load();
        m_seed = seed;
        m_game = std::make_unique<GameTask>();
    }

    ~ShippedDuel() {
        g_running_scripts.clear();
        g_input_devices.clear();
        m_game.reset();
        m_pm.reset();
        m_sx.reset();
        m_world.reset();
        m_fonts.reset();
        g_resources = m_saved_resources;
        g_game_clock = m_clock;
        g_game_dt = m_dt;
        g_prev_game_dt = m_prev_dt;
        g_ai_scratch = m_scratch;
        config_reset_defaults();
        sg_reset_level_defaults();
    }

    PC* player() const { return dynamic_cast<PC*>(g_sg->find(DUEL_PLAYER)); }
    NPC* pilot(int i) const { return dynamic_cast<NPC*>(g_sg->find(DUEL_PILOTS[i])); }

    // The player's hand: the mouse heads for the nearest pilot still fighting and weaves across the
    // way, which swings the blade hung below the machine.
    Vec2 hand(int frame) const {
        PC* pc = player();
        if (!pc) return Vec2();
        Vec2 to(0, 0);
        float nearest = 1e9f;
        for (int i = 0; i < 2; ++i) {
            NPC* n = pilot(i);
            if (!n || n->health <= 0) continue;
            const Vec2 d = n->position() - pc->position();
            if (d.length() < nearest) {
                nearest = d.length();
                to = d;
            }
        }
        const Vec2 ahead = unit(to);
        const Vec2 across(-ahead.y, ahead.x);
        const float weave = (frame / 12) % 2 ? 25.0f : -25.0f;
        return ahead * 15.0f + across * weave;
    }

    // One frame; `draw` draws the scene when given, else the scene renders headless.
    void frame(int f, const std::function<void()>& draw = nullptr) {
        // Each frame draws from its own seed: what the drawing takes of the generator (the particles
        // emit by the wall clock) does not reach the next frame's game.
        g_engine->random_seed(m_seed + f);
        g_prev_game_dt = g_game_dt;
        g_game_dt = 0.02f;
        g_game_clock += 0.02f;
        m_pre.update();
        mouse->m_motion = hand(f);
        mouse->move();
        m_game->update();
        m_ai.update();
        m_physics.update();
        m_sx->update();
        camera_track();
        if (draw)
            draw();
        else
            g_sg->render();
    }

    // Frames until a machine is destroyed (at most `most_frames`), then `after` frames more.
    Seen run(int most_frames, const std::function<void()>& draw = nullptr, int after = 0) {
        Seen seen;
        frame(0, draw);
        PC* pc = player();
        if (!pc) return seen;
        Body* blade = as_body(g_sg->find(DUEL_PLAYER + 1));
        const Vec2 start = pc->position();
        Link machines[3] = {Link(pc), Link(pilot(0)), Link(pilot(1))};
        const int64_t ids[3] = {DUEL_PLAYER, DUEL_PILOTS[0], DUEL_PILOTS[1]};
        for (int f = 1; f < most_frames && !seen.destroyed; ++f) {
            frame(f, draw);
            seen.frames = f;
            for (int i = 0; i < 3; ++i) {
                Body* m = as_body(machines[i].get());
                if (!m || m->health <= 0) {
                    seen.destroyed = ids[i];
                    break;
                }
            }
            if (seen.destroyed) {
                for (int k = 1; k <= after; ++k) frame(f + k, draw);
                break;
            }
            seen.farthest = std::max(seen.farthest, (pc->position() - start).length());
            if (blade)
                seen.fastest_blade =
                    std::max(seen.fastest_blade, (blade->velocity() - pc->velocity()).length());
            for (int i = 0; i < 2; ++i) {
                NPC* n = pilot(i);
                if (n->attack_phase == NPC_ENGAGE && n->strike_side >= 0) ++seen.engaged;
                if (Body* w = n->last_weapon())
                    if ((w->velocity() - n->velocity()).length() > 200) ++seen.swung;
                if (n->m_repel || n->m_ghost != 0) ++seen.dodged;
            }
        }
        return seen;
    }

    InputDevice* mouse = nullptr;
    bool precached = false;
    bool loaded = false;

  private:
    int m_seed = 0;
    double m_clock;
    float m_dt, m_prev_dt;
    AIScratch m_scratch;
    std::unique_ptr<ResourceManager> m_resources;
    ResourceManager* m_saved_resources = nullptr;
    std::unique_ptr<test_support::TextFonts> m_fonts;
    std::unique_ptr<actors_test::CreatureWorld> m_world;
    std::unique_ptr<SX> m_sx;
    std::unique_ptr<PM> m_pm;
    std::unique_ptr<GameTask> m_game;
    PreTask m_pre;
    AITask m_ai;
    PhysicTask m_physics;
};

void expect_a_fought_duel(const Seen& seen) {
    EXPECT_GT(seen.farthest, 100) << "the player's machine flies";
    EXPECT_GT(seen.fastest_blade, 150) << "the player's blade swings";
    EXPECT_GT(seen.engaged, 0) << "the pilots engage";
    EXPECT_GT(seen.swung, 0) << "the pilots swing";
    EXPECT_GT(seen.dodged, 0) << "the pilots dodge";
    EXPECT_TRUE(seen.destroyed == DUEL_PILOTS[0] || seen.destroyed == DUEL_PILOTS[1])
        << "a pilot is destroyed within " << seen.frames << " frames; destroyed: " << seen.destroyed;
}

constexpr int SEED = 7;
constexpr int MOST_FRAMES = 3000;

} // namespace

TEST(ShippedDuel, TheLevelsSceneGivesThePlayerTheMachineAndArmsThePilots) {
    test_support::TempGameDir dir;
    ShippedDuel duel(dir, SEED);
    ASSERT_TRUE(duel.loaded);
    ASSERT_EQ(g_running_scripts.size(), 1u) << "the duel's scenario record runs";
    duel.frame(0);
    PC* pc = duel.player();
    ASSERT_TRUE(pc);
    PM* pm = PM::instance();
    EXPECT_EQ(duel.mouse->m_slot, 0) << "the mouse flies the first profile's pilot";
    EXPECT_EQ(pm->get_profile(0)->m_pilot.get(), pc);
    EXPECT_EQ(pc->m_profile, pm->get_profile(0));
    EXPECT_FALSE(pc->m_ai);
    ASSERT_EQ(g_players.size(), 1u);
    EXPECT_EQ(g_players[0].m_creature.get(), pc);
    EXPECT_EQ(g_camera_watch[0].get(), pc);
    ASSERT_EQ(pc->m_weapons.size(), 1u);
    EXPECT_EQ(pc->m_weapons[0].id(), DUEL_PLAYER + 1);
    for (int i = 0; i < 2; ++i) {
        NPC* n = duel.pilot(i);
        ASSERT_TRUE(n);
        ASSERT_EQ(n->m_weapons.size(), 1u);
        EXPECT_EQ(n->m_weapons[0].id(), DUEL_PILOTS[i] + 1);
    }
    // The scene builds once: a second frame adds nobody.
    duel.frame(1);
    EXPECT_EQ(g_players.size(), 1u);
    EXPECT_EQ(pc->m_weapons.size(), 1u);
    EXPECT_EQ(pc->m_device, InputDevice::MOUSE);
}

TEST(ShippedDuel, ThePlayerAndTwoPilotsFightUntilAPilotIsDestroyed) {
    test_support::TempGameDir dir;
    ShippedDuel duel(dir, SEED);
    ASSERT_TRUE(duel.loaded);
    const Seen seen = duel.run(MOST_FRAMES);
    expect_a_fought_duel(seen);
    const std::string errors = dir.errors();
    EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
}

TEST(ShippedDuel, TheSameRunIsDrawnThroughTheOffscreenDriver) {
    test_support::TempGameDir dir{test_support::TempGameDir::without_game_log};
    test_support::OffscreenEngine offscreen;
    ASSERT_TRUE(offscreen.created);
    if (!offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    Engine* e = offscreen.engine;
    {
        ShippedDuel duel(dir, SEED);
        ASSERT_TRUE(duel.loaded);
        EXPECT_TRUE(duel.precached);
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        bool drawn = true;
        const Seen seen = duel.run(
            MOST_FRAMES,
            [&] {
                drawn = drawn && e->gfx_begin_scene(0);
                e->gfx_clear(0xFF000000);
                g_sg->render();
                e->gfx_end_scene();
            },
            25);
        EXPECT_TRUE(drawn);
        expect_a_fought_duel(seen);
        ASSERT_TRUE(engine_read_pixels(0, px, w, h));
        if (const char* keep = std::getenv("ZARVOLETH_DUEL_SCREENSHOT")) engine_write_screenshot(keep);
        // The player's machine is drawn where it flies: lit pixels around its place on the screen.
        if (PC* pc = duel.player()) {
            const int cx = int(pc->position().x - g_camera.x + g_view_center.x);
            const int cy = int(pc->position().y - g_camera.y + g_view_center.y);
            int lit = 0;
            for (int y = std::max(0, cy - 15); y < std::min(h, cy + 15); ++y)
                for (int x = std::max(0, cx - 15); x < std::min(w, cx + 15); ++x)
                    lit += (px[size_t(y * w + x)] & 0xffffff) != 0;
            EXPECT_GT(lit, 100) << "player at " << cx << ", " << cy;
        }
    }
}

namespace {

// A hand-built level for the scene's play of a level's own machines: the first profile, one mouse
// bound to nobody and one pad bound to another slot, and the machines and weapons the test places.
class OwnMachines : public ::testing::Test {
  protected:
    OwnMachines() {
        m_pm.set_slot(0, new Profile());
        m_pm.set_slot(1, new Profile());
        g_input_devices.push_back(InputDevice(1, "mouse", InputDevice::MOUSE));
        g_input_devices.push_back(InputDevice(0, "GAMEPAD", InputDevice::GAMEPAD));
        g_input_devices.back().m_slot = 1;
    }
    ~OwnMachines() override { g_input_devices.clear(); }

    template <class Machine> Machine* machine(float x) {
        Machine* m = new Machine();
        m->set_shape(x, 0, 40, 30, 1, 0, -1);
        sg_add(m, 0);
        return m;
    }
    Weapon* weapon(Body* owner, int type = ITEM_WEAPON) {
        Weapon* w = new Weapon();
        w->set_shape(owner->position().x, 60, 10, 30, 1, 0, -1);
        w->m_type = type;
        w->m_owner.set(owner);
        sg_add(w, 0);
        return w;
    }

    actors_test::CreatureWorld m_world;
    PM m_pm;
};

} // namespace

TEST_F(OwnMachines, ALevelWithoutAPlayerMachineArmsItsPilotsAndBindsNoDevice) {
    NPC* pilot = machine<NPC>(0);
    Weapon* first = weapon(pilot);
    weapon(pilot); // past the pilot's one weapon
    Weapon* plate = weapon(pilot, ITEM_ARMOUR);
    EXPECT_EQ(play_level_machines(), nullptr);
    ASSERT_EQ(pilot->m_weapons.size(), 1u);
    EXPECT_EQ(pilot->m_weapons[0].get(), first);
    ASSERT_EQ(pilot->m_armour.size(), 1u);
    EXPECT_EQ(pilot->m_armour[0].get(), plate);
    EXPECT_EQ(g_input_devices[0].m_slot, -1);
    EXPECT_TRUE(g_players.empty());
    // Played again, nothing is listed twice.
    play_level_machines();
    EXPECT_EQ(pilot->m_weapons.size(), 1u);
    EXPECT_EQ(pilot->m_armour.size(), 1u);
}

// The level's machine is only lent to the player: saving the profiles keeps the player's own saved
// machine, while a machine of the player's own is still written.
TEST_F(OwnMachines, TheLevelsMachineNeverReplacesTheSavedOne) {
    test_support::TempGameDir dir;
    const std::string own = "{\nm_classname=Node\n}\n";
    dir.write("Saves/player_01.seria", own);
    Profile* profile = m_pm.get_profile(0);
    profile->m_active = true;
    PC* lent = machine<PC>(0);
    ASSERT_EQ(play_level_machines(), lent);
    ASSERT_EQ(m_pm.slot_of(profile), 0);
    ASSERT_TRUE(m_pm.save());
    EXPECT_TRUE(dir.exists("Saves/profile_01.seria"));
    EXPECT_EQ(dir.read("Saves/player_01.seria"), own);

    PC* mine = machine<PC>(100);
    profile->m_pilot.set(mine);
    ASSERT_TRUE(m_pm.save());
    EXPECT_NE(dir.read("Saves/player_01.seria"), own) << "the player's own machine is saved";
}

TEST_F(OwnMachines, TheFirstPlayerMachineGoesToTheFirstProfileAndTheFreeDevices) {
    machine<NPC>(-100);
    PC* first = machine<PC>(0);
    PC* second = machine<PC>(100);
    first->m_ai = true;
    EXPECT_EQ(play_level_machines(), first);
    Profile* profile = m_pm.get_profile(0);
    EXPECT_EQ(profile->m_pilot.get(), first);
    EXPECT_EQ(first->m_profile, profile);
    EXPECT_EQ(first->m_owner.get(), first);
    EXPECT_FALSE(first->m_ai) << "released to its player";
    EXPECT_EQ(first->m_belongs, 7);
    EXPECT_EQ(second->m_profile, nullptr);
    EXPECT_EQ(g_input_devices[0].m_slot, 0) << "the free mouse flies it";
    EXPECT_EQ(g_input_devices[1].m_slot, 1) << "the pad keeps its player";
    ASSERT_EQ(g_players.size(), 1u);
    EXPECT_EQ(g_players[0].m_creature.get(), first);
    EXPECT_EQ(g_camera_watch[0].get(), first);
    // The mouse's motion reaches the machine.
    g_input_devices[0].m_absolute = false;
    g_input_devices[0].m_motion = Vec2(3, 0);
    g_input_devices[0].move();
    EXPECT_GT(first->m_mouse_delta.x, 0);
}

} // namespace duel_test
