// Two armed computer pilots of hostile camps in a walled arena, run seeded and headless: they notice each
// other, engage, swing their weapons, dodge the other's, and one of them is destroyed. The same duel is
// drawn through the offscreen driver (kept at $ZARVOLETH_SCREENSHOT when that is set).
#include "creature_world.h"

#include "actors/ai_scratch.h"
#include "actors/npc.h"
#include "actors/weapon.h"
#include "core/config.h"
#include "physics/physic_task.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "../support/offscreen_engine.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace npc_duel_test {

namespace {

// What the duel showed, frame by frame.
struct Seen {
    int engaged = 0; // frames a pilot struck from a chosen side
    int swung = 0;   // frames a pilot's weapon flew fast around its machine
    int dodged = 0;  // frames a pilot steered away from the other's weapon or turned ghost
    int frames = 0;  // frames until one was destroyed
    bool destroyed = false;
};

// The walled arena, the two pilots and their blades, built with the game's classes.
class Duel {
  public:
    explicit Duel(int seed)
        : m_clock(g_game_clock), m_dt(g_game_dt), m_prev_dt(g_prev_game_dt), m_scratch(g_ai_scratch) {
        // The duel starts from the same clock and shared state whatever ran before it (the world's
        // level state is fresh).
        g_game_clock = 0;
        g_game_dt = g_prev_game_dt = 0.02f;
        g_ai_scratch = AIScratch();
        g_engine->random_seed(seed);
        world.relation(0, 1, -100);
        world.relation(1, 0, -100);
        // Walls around 760 x 560, the screen's size.
        wall(0, -285, 780, 10);
        wall(0, 285, 780, 10);
        wall(-385, 0, 10, 560);
        wall(385, 0, 10, 560);
        pilots[0] = pilot(-250, 0, 0);
        pilots[1] = pilot(250, 40, 1);
        links[0].set(pilots[0]);
        links[1].set(pilots[1]);
    }

    // One frame as the game runs it: the tables, the thinking, the physics step.
    void frame() {
        g_prev_game_dt = g_game_dt;
        g_game_dt = 0.02f;
        g_game_clock += 0.02f;
        pre.update();
        ai.update();
        physics.update();
    }

    Seen run(int most_frames) {
        Seen seen;
        for (int f = 0; f < most_frames; ++f) {
            frame();
            for (Link& l : links) {
                NPC* n = static_cast<NPC*>(as_creature(l.get()));
                if (!n || n->health <= 0) {
                    seen.destroyed = true;
                    continue;
                }
                if (n->attack_phase == NPC_ENGAGE && n->strike_side >= 0) ++seen.engaged;
                if (Body* w = n->last_weapon())
                    if ((w->velocity() - n->velocity()).length() > 200) ++seen.swung;
                if (n->m_repel || n->m_ghost != 0) ++seen.dodged;
            }
            seen.frames = f + 1;
            if (seen.destroyed) break;
        }
        return seen;
    }

    ~Duel() {
        g_game_clock = m_clock;
        g_game_dt = m_dt;
        g_prev_game_dt = m_prev_dt;
        g_ai_scratch = m_scratch;
    }

    actors_test::CreatureWorld world;
    NPC* pilots[2] = {nullptr, nullptr};
    Link links[2];

  private:
    double m_clock;
    float m_dt, m_prev_dt;
    AIScratch m_scratch;

    void wall(float x, float y, float w, float h) {
        Body* b = world.wall(x, y, w, h);
        b->m_layer = 11;
        b->m_spritename = "rem_metall_03";
        b->m_scale_x = w / 40;
        b->m_scale_y = h / 18;
        b->m_ambient = 0.8f;
        b->load();
    }

    NPC* pilot(float x, float y, int camp) {
        NPC* n = new NPC();
        n->set_shape(x, y, 40, 40, 1, 0, -1);
        n->m_spritename = "rem_robot_01";
        n->m_scale_x = n->m_scale_y = 40.0f / 14; // the sprite's size
        n->m_ambient = 0.8f;
        n->m_belongs = camp;
        n->m_thrust = PH_THRUST_NPC;
        n->set_max_health(60);
        n->health = 60;
        n->m_priority = 30;
        sg_add(n, 0);
        n->load();

        Weapon* w = new Weapon();
        w->set_shape(x + (camp ? -60 : 60), y, 13, 39, 30, 0, -1);
        w->m_type = 0x40;
        w->m_spritename = "rem_robot_08";
        w->m_ambient = 0.8f;
        w->m_sharpness = 30;
        w->m_bladeable = 1;
        w->m_jrad_x = 60;
        w->m_jrad_y = -17;
        sg_add(w, 0);
        w->load();
        w->m_joineer1.set(w);
        EXPECT_TRUE(n->take_weapon(w, false));
        return n;
    }

    PreTask pre;
    AITask ai;
    PhysicTask physics;
};

// The game's media, read from the data folder, for the duration of a test.
class Media {
  public:
    Media() : m_saved(g_resources), m_dir(std::filesystem::current_path()) {
        std::filesystem::current_path(ZARVOLETH_DATA);
        g_resources = new ResourceManager("media.script");
        precached = g_resources->precache(3) && g_resources->precache(1);
        std::filesystem::current_path(m_dir);
    }
    ~Media() {
        delete g_resources;
        g_resources = m_saved;
    }

    bool precached = false;

  private:
    ResourceManager* m_saved;
    std::filesystem::path m_dir;
};

} // namespace

TEST(NpcDuel, TwoArmedPilotsEngageSwingDodgeAndOneIsDestroyed) {
    test_support::TempGameDir dir;
    Media media;
    Duel duel(7);
    const Seen seen = duel.run(3000);
    EXPECT_GT(seen.engaged, 0);
    EXPECT_GT(seen.swung, 0);
    EXPECT_GT(seen.dodged, 0);
    EXPECT_TRUE(seen.destroyed) << "after " << seen.frames << " frames";
    const std::string errors = dir.errors();
    EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
    config_reset_defaults();
}

TEST(NpcDuel, TheDuelIsDrawnThroughTheOffscreenDriver) {
    test_support::TempGameDir dir{test_support::TempGameDir::without_game_log};
    test_support::OffscreenEngine offscreen;
    ASSERT_TRUE(offscreen.created);
    if (!offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    Engine* e = offscreen.engine;
    Media media;
    EXPECT_TRUE(media.precached);
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    {
        Duel duel(7); // its fresh level shows the camera's point, the origin, at the screen's middle
        // Into the fight, then a few drawn frames.
        for (int f = 0; f < 140; ++f) duel.frame();
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        for (int f = 0; f < 5; ++f) {
            duel.frame();
            ASSERT_TRUE(e->gfx_begin_scene(0));
            e->gfx_clear(0xFF000000);
            g_sg->render();
            e->gfx_end_scene();
            ASSERT_TRUE(engine_read_pixels(0, px, w, h));
        }
        if (const char* keep = std::getenv("ZARVOLETH_SCREENSHOT")) engine_write_screenshot(keep);
        // Each pilot is drawn where it flies: lit pixels around its place on the screen.
        for (NPC* n : duel.pilots) {
            const int cx = int(n->position().x - g_camera.x + g_view_center.x);
            const int cy = int(n->position().y - g_camera.y + g_view_center.y);
            int lit = 0;
            for (int y = std::max(0, cy - 20); y < std::min(h, cy + 20); ++y)
                for (int x = std::max(0, cx - 20); x < std::min(w, cx + 20); ++x)
                    lit += (px[size_t(y * w + x)] & 0xffffff) != 0;
            EXPECT_GT(lit, 200) << "pilot at " << cx << ", " << cy;
        }
    }
    config_reset_defaults();
}

} // namespace npc_duel_test
