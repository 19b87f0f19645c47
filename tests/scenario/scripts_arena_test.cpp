// The scripts' arena: on the fixture level a test scene spawns two grunts, gives them their attack orders
// and prunes the wave every frame until the player's scripted blows have beaten both, then runs the
// victory sequence; seeded and headless with the game's media, and drawn through the offscreen driver
// (the picture kept at $ZARVOLETH_SCRIPTS_SCREENSHOT when that is set).
#include "scenario/cutscenes.h"
#include "scenario/orders.h"
#include "scenario/enemy_spawners.h"
#include "scenario/fighter_hooks.h"
#include "scenario/stage.h"
#include "ui/menus.h"

#include "../physics/physics_world.h"
#include "../support/drawn_fixture.h"
#include "../support/fixture_arena_media.h"
#include "../support/hook_tables.h"
#include "../support/offscreen_engine.h"
#include "../support/temp_game_dir.h"

#include "actors/npc.h"
#include "actors/pc.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/stage.h"
#include "engine/engine_backend.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scenario/players.h"
#include "scene/font_table.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace scripts_arena_test {

namespace {

constexpr int64_t PLAYER_SPOT = 3101, GRUNT_SPOTS[2] = {3102, 3103};
// The frames of the player's two blows: each leaves one grunt critically shocked.
constexpr int BLOWS[2] = {90, 160};

class ScriptsArena {
  public:
    ScriptsArena() { precached = m_media.precached; }
    ~ScriptsArena() {
        if (PC* pc = dynamic_cast<PC*>(m_player.get())) pc->m_profile = nullptr;
        g_players.clear();
    }

    // Reads the level and puts the player's machine on its spot.
    bool build() {
        if (!sg_read_level("SCRIPTS_ARENA.seria") || !g_sg->load()) return false;
        Profile* profile = new Profile();
        m_pm.set_slot(0, profile);
        m_pm.activate_slot(0, nullptr);
        Body* spot = as_body(g_sg->find(PLAYER_SPOT));
        if (!spot) return false;
        PC* pc = new PC();
        pc->set_shape(spot->position().x, spot->position().y, 48, 36, 70, 70, -1);
        pc->m_spritename = "copter_grunt";
        pc->m_ambient = 0.8f;
        if (!sg_add(pc, 0)) {
            delete pc;
            return false;
        }
        pc->m_owner.set(pc);
        pc->m_profile = profile;
        profile->m_pilot.set(pc);
        pc->load();
        m_player.set(pc);
        g_players.push_back(PlayerRow{});
        g_players.back().m_creature.set(pc);
        return true;
    }

    // One frame of the test scene: 0 spawns the wave, 1 fights it (the player's blows land on their
    // frames), 2 runs the victory, 3 is over.
    void scene_step(int frame) {
        switch (m_state) {
        case 0:
            for (int64_t id : GRUNT_SPOTS)
                if (Body* spot = as_body(g_sg->find(id)))
                    if (NPC* grunt = spawn_grunt(spot->position(), 1, 3, nullptr, true))
                        wave.emplace_back(grunt);
            m_state = 1;
            break;
        case 1:
            for (int b = 0; b < 2; ++b)
                if (frame == BLOWS[b] && size_t(b) < m_grunts_seen.size())
                    if (Body* grunt = as_body(m_grunts_seen[size_t(b)].get())) grunt->m_shock = 1e6f;
            if (!prune_wave(wave, m_player, true, 5, false)) m_state = 2;
            break;
        case 2:
            if (victory_step()) {
                m_state = 3;
                won_at = frame;
            }
            break;
        default:
            break;
        }
        if (m_grunts_seen.empty())
            for (const Link& l : wave) m_grunts_seen.push_back(l);
    }

    bool precached = false;
    std::vector<Link> wave;
    int won_at = -1;
    Node* player() { return m_player.get(); }
    int state() const { return m_state; }

  private:
    test_support::HookTablesScope m_hooks;
    PM m_pm;
    test_support::FixtureArenaMedia m_media{"SCRIPTS_ARENA.seria"};
    Link m_player;
    int m_state = 0;
    std::vector<Link> m_grunts_seen;
};

bool all_finite() {
    for (Node* n : g_sg->world()->m_children)
        if (Body* b = as_body(n))
            if (!std::isfinite(b->position().x) || !std::isfinite(b->position().y)) return false;
    return true;
}

} // namespace

TEST(ScriptsArena, TheGruntsAreOrderedAndPrunedUntilBeatenThenTheVictoryRuns) {
    test_support::TempGameDir dir;
    ScriptsArena arena;
    ASSERT_TRUE(arena.precached);
    physics_test::World world(11);
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    ASSERT_TRUE(arena.build());
    size_t most = 0;
    for (int frame = 0; frame < 600 && arena.state() != 3; ++frame) {
        world.step();
        g_sg->render();
        arena.scene_step(frame);
        most = std::max(most, arena.wave.size());
    }
    EXPECT_EQ(most, 2u) << "two grunts were spawned";
    EXPECT_EQ(arena.state(), 3) << "the wave was beaten and the victory ran";
    EXPECT_TRUE(arena.wave.empty());
    EXPECT_GT(arena.won_at, BLOWS[1]) << "not before the second blow";
    EXPECT_TRUE(all_finite());
    leave_menu(nullptr);
    const std::string errors = dir.errors();
    EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
}

TEST(ScriptsArena, TheFightIsDrawnThroughTheOffscreenDriver) {
    test_support::TempGameDir dir{test_support::TempGameDir::without_game_log};
    test_support::OffscreenEngine offscreen;
    ASSERT_TRUE(offscreen.created);
    if (!offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    Engine* e = offscreen.engine;
    ScriptsArena arena;
    EXPECT_TRUE(arena.precached);
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    const test_support::KeptView view;
    {
        physics_test::World world(11);
        ASSERT_TRUE(arena.build());
        g_camera = Vec2(0, 0);
        g_view_center = Vec2(400, 300);
        // The fight before the first blow: the player and both grunts in the arena.
        for (int frame = 0; frame < 60; ++frame) {
            world.step();
            arena.scene_step(frame);
            ASSERT_TRUE(test_support::draw_scene(e));
        }
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(engine_read_pixels(0, px, w, h));
        if (const char* keep = std::getenv("ZARVOLETH_SCRIPTS_SCREENSHOT")) engine_write_screenshot(keep);
        std::vector<Node*> fighters = {arena.player()};
        for (const Link& l : arena.wave) fighters.push_back(l.get());
        ASSERT_EQ(fighters.size(), 3u);
        for (Node* n : fighters) {
            Body* b = as_body(n);
            ASSERT_TRUE(b);
            EXPECT_GT(test_support::lit_around(px, w, h, b->position(), 20), 40)
                << "a fighter at " << b->position().x << ", " << b->position().y;
        }
    }
}

} // namespace scripts_arena_test
