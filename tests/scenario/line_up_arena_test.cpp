// The line-up arena: one player and two grunts lined up around the arena's centre on the fixture level,
// run seeded and headless with the game's media; the script beats the grunts and the fight list drops
// them one a frame, then the score screen runs to its counter and a continue leads to the menu. The
// line-up and the score screen are drawn through the offscreen driver (kept at
// $ZARVOLETH_LINEUP_SCREENSHOT and $ZARVOLETH_BOARD_SCREENSHOT when those are set).
#include "scenario/fight_steps.h"
#include "scenario/fighter_hooks.h"
#include "scenario/line_up.h"
#include "scenario/score_screen.h"
#include "scenario/stage.h"
#include "ui/menus.h"

#include "../physics/physics_world.h"
#include "../support/drawn_fixture.h"
#include "../support/no_errors.h"
#include "../support/fixture_arena_media.h"
#include "../support/hook_tables.h"
#include "../support/offscreen_engine.h"
#include "../support/temp_game_dir.h"

#include "actors/npc.h"
#include "actors/pc.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/stage.h"
#include "core/pm.h"
#include "core/profile.h"
#include "engine/engine_backend.h"
#include "physics/body.h"
#include "physics/scene_access.h"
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

namespace line_up_arena_test {

namespace {

// The saved player's machine as the tests build it: a grunt's hull flown by the profile.
Node* load_test_player(const Vec2& at, Profile* profile, Node* sibling, bool, bool, int) {
    PC* pc = new PC();
    pc->set_shape(at.x, at.y, 48, 36, 70, 70, -1);
    pc->m_spritename = "copter_grunt";
    pc->m_ambient = 0.8f;
    if (!sg_insert(pc, sibling, false)) {
        delete pc;
        return nullptr;
    }
    pc->m_owner.set(pc);
    pc->m_profile = profile;
    profile->m_pilot.set(pc);
    pc->load();
    return pc;
}

class LineUpArena {
  public:
    LineUpArena() { precached = m_media.precached; }
    ~LineUpArena() {
        for (const Link& l : LIST6)
            if (PC* pc = dynamic_cast<PC*>(l.get())) pc->m_profile = nullptr;
    }

    // Reads the level and lines up one player and two grunts of rank 2 with a sword and two plates.
    bool build() {
        if (!sg_read_level("LINEUP.seria") || !g_sg->load()) return false;
        m_pm.set_slot(0, new Profile());
        m_pm.activate_slot(0, nullptr);
        g_fighter_hooks.load_player = load_test_player;
        line_up_fighters(as_body(g_sg->find(3001)), 220, nullptr, true, false, 2, 2, 0, 3, 205, 190, 2,
                         "copter_grunt", true);
        return LIST6.size() == 3;
    }

    bool precached = false;

  private:
    test_support::HookTablesScope m_hooks;
    PM m_pm;
    test_support::FixtureArenaMedia m_media{"LINEUP.seria"};
};

bool all_finite() {
    for (Node* n : g_sg->world()->m_children)
        if (Body* b = as_body(n))
            if (!std::isfinite(b->position().x) || !std::isfinite(b->position().y)) return false;
    return true;
}

} // namespace

TEST(LineUpArena, TheBeatenGruntsDropOffTheFightListOneAFrame) {
    test_support::TempGameDir dir;
    LineUpArena arena;
    ASSERT_TRUE(arena.precached);
    physics_test::World world(7);
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    ASSERT_TRUE(arena.build());
    Node* player = LIST6[0].get();
    std::vector<Node*> grunts = {LIST6[1].get(), LIST6[2].get()};
    for (Node* g : grunts) ASSERT_TRUE(dynamic_cast<NPC*>(g));
    int dropped_at = -1;
    for (int frame = 0; frame < 400; ++frame) {
        world.step();
        g_sg->render();
        // The script's blow: at frame 200 both grunts are beaten.
        if (frame == 200)
            for (const Link& l : LIST6)
                if (Body* b = as_body(l.get()); b && b != player) b->health = 0;
        if (!drop_defeated(LIST6, true, false) && dropped_at < 0) dropped_at = frame;
    }
    // One grunt a frame: the second goes the frame after the blow, and the frame after that the list of
    // one says the fight is over.
    EXPECT_EQ(dropped_at, 202);
    ASSERT_EQ(LIST6.size(), 1u);
    EXPECT_EQ(LIST6[0].get(), player);
    EXPECT_EQ(STAGE_DROPPED, 2);
    EXPECT_TRUE(all_finite());

    // The fight is won: the score screen runs to its counter, and a continue leads to the menu with the
    // profile credited once.
    STAGE_SCORE = 3;
    STAGE_KILLS[1] = 12;
    Profile* profile = PM::instance()->get_profile(0);
    const int fame = profile->m_scores;
    const float dt = g_real_dt;
    g_real_dt = 0.05f;
    int frame = 0;
    for (; frame < 2000 && !(STATE == 9 && g_scenario_level.score.fame_gain == 0); ++frame) {
        world.step();
        g_sg->render();
        ASSERT_FALSE(score_it(nullptr, 2.0f));
    }
    EXPECT_EQ(STATE, 9);
    EXPECT_EQ(profile->m_scores, fame + 12 * 2 + 30) << "silver 12 rates 2, and 10 x the stage's fame";
    STATE = 99;
    EXPECT_TRUE(score_it(nullptr, 2.0f));
    EXPECT_EQ(std::string(CORE_LOAD_LEVEL), "MENUE.seria");
    EXPECT_EQ(profile->m_scores, fame + 54);
    g_real_dt = dt;
    leave_menu(nullptr);
    const std::string errors = dir.errors();
    EXPECT_TRUE(test_support::no_error_line(errors));
}

TEST(LineUpArena, TheLineUpIsDrawnThroughTheOffscreenDriver) {
    test_support::TempGameDir dir{test_support::TempGameDir::without_game_log};
    test_support::OffscreenEngine offscreen;
    ASSERT_TRUE(offscreen.created);
    if (!offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    Engine* e = offscreen.engine;
    LineUpArena arena;
    EXPECT_TRUE(arena.precached);
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    const test_support::KeptView view;
    {
        physics_test::World world(7);
        ASSERT_TRUE(arena.build());
        g_camera = Vec2(0, 0);
        g_view_center = Vec2(400, 300);
        for (int frame = 0; frame < 20; ++frame) {
            world.step();
            ASSERT_TRUE(test_support::draw_scene(e));
        }
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(engine_read_pixels(0, px, w, h));
        if (const char* keep = std::getenv("ZARVOLETH_LINEUP_SCREENSHOT")) engine_write_screenshot(keep);
        // Each fighter is drawn where it stands.
        for (const Link& l : LIST6) {
            Body* b = as_body(l.get());
            ASSERT_TRUE(b);
            EXPECT_GT(test_support::lit_around(px, w, h, b->position(), 20), 40)
                << "a fighter at " << b->position().x << ", " << b->position().y;
        }
    }
}

TEST(LineUpArena, TheScoreScreensBackdropIsDrawnThroughTheOffscreenDriver) {
    test_support::TempGameDir dir{test_support::TempGameDir::without_game_log};
    test_support::OffscreenEngine offscreen;
    ASSERT_TRUE(offscreen.created);
    if (!offscreen.engine) GTEST_SKIP() << "no offscreen OpenGL context here";
    Engine* e = offscreen.engine;
    LineUpArena arena;
    EXPECT_TRUE(arena.precached);
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    const test_support::KeptView view;
    const float dt = g_real_dt;
    {
        physics_test::World world(7);
        ASSERT_TRUE(arena.build());
        g_camera = Vec2(0, 0);
        g_view_center = Vec2(400, 300);
        g_real_dt = 0.05f;
        STAGE_SCORE = 5;
        STAGE_KILLS[0] = 45;
        STAGE_KILLS[1] = 9;
        STAGE_KILLS[2] = 4;
        STAGE_STATS[7] = 3;
        STAGE_STATS[8] = 2;
        for (int frame = 0; frame < 2000 && !(STATE == 9 && g_scenario_level.score.fame_gain == 0); ++frame) {
            world.step();
            score_it(nullptr, 2.0f);
            ASSERT_TRUE(test_support::draw_scene(e, true));
        }
        EXPECT_EQ(STATE, 9);
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(engine_read_pixels(0, px, w, h));
        if (const char* keep = std::getenv("ZARVOLETH_BOARD_SCREENSHOT")) engine_write_screenshot(keep);
        // The backdrop darkens the scene and the board's text and icons light the middle of it.
        int lit = 0;
        for (int y = 100; y < 500; ++y)
            for (int x = 100; x < 700; ++x) lit += (px[size_t(y * w + x)] & 0xffffff) > 0x303030;
        EXPECT_GT(lit, 200);
        leave_menu(nullptr);
    }
    g_real_dt = dt;
}

} // namespace line_up_arena_test
