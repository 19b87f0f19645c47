// The cut-scenes: players frozen and given back (a player that was not frozen only joins the camera
// watch), the victory jingle without sound, the boss bar that goes with its body, and the sweep of
// bodies far outside the arena box with its open sides.
#include "scenario/cutscenes.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "core/config.h"
#include "core/kernel.h"
#include "core/players.h"
#include "scenario/arena.h"
#include "scenario/stage.h"
#include "scene/camera.h"
#include "scene/sg.h"
#include "scene/sound_levels.h"
#include "ui/dialog_panel.h"
#include "ui/hud.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The panel's top bar, built whether or not the curtains are asked for.
constexpr int TOP_BAR_PIECE = 5;

class CutscenesTest : public content_test::ContentTest {
  protected:
    ~CutscenesTest() override { g_players.clear(); }
    Body* body(float x, float y, float size = 10) {
        Body* b = new Body();
        b->set_shape(x, y, size, size, 1, 1, -1);
        sg_add(b, 0);
        b->set_active(1);
        return b;
    }
    static bool alive(Body* b) { return b->m_active >= 0; }
    test_support::FreshLevel m_fresh;
};

} // namespace

TEST_F(CutscenesTest, FreezeHandsThePlayersToTheirAIAndReleaseGivesThemBack) {
    PC* frozen = player(0, 0);
    g_players.push_back(PlayerRow{});
    g_players.back().m_creature.set(frozen);
    frozen->m_energy = 5;
    freeze_players(0.6f, true);
    EXPECT_EQ(frozen->input_lock, 1);
    EXPECT_TRUE(frozen->m_ai);
    EXPECT_EQ(frozen->m_energy, 0);
    EXPECT_NE(g_dialog_panel[TOP_BAR_PIECE].get(), nullptr) << "the panel opens";

    frozen->m_layer = 0;
    frozen->m_fDensity2 = 0;
    release_players(true);
    EXPECT_EQ(frozen->input_lock, 0);
    EXPECT_FALSE(frozen->m_ai);
    EXPECT_EQ(frozen->m_layer, 3);
    EXPECT_EQ(frozen->m_fDensity2, frozen->m_fDensity);
    EXPECT_EQ(g_camera_watch[0].get(), frozen);
    EXPECT_EQ(g_dialog_panel[TOP_BAR_PIECE].get(), nullptr) << "the panel closes";

    // A player that was not frozen is only watched: collisions and densities stay.
    camera_watch(body(500, 500));
    frozen->m_layer = 1;
    frozen->m_fDensity2 = 0.5f;
    release_players(false);
    EXPECT_EQ(frozen->m_layer, 1);
    EXPECT_EQ(frozen->m_fDensity2, 0.5f);
    EXPECT_EQ(g_camera_watch[0].get(), frozen) << "the watch list starts afresh";
    EXPECT_TRUE(g_camera_watch[1].is_null());
}

TEST_F(CutscenesTest, VictoryWithoutSoundGoesToTheFadeAtOnceAndWaitsForTheLevels) {
    // No sound manager: the harp reports that nothing plays.
    g_effect_volume = SFX_VOLUME;
    g_music_volume = SFX_VOLUME_MUSIC;
    g_real_dt = 0.1f;
    g_game_dt = 0.1f;
    EXPECT_FALSE(victory_step());
    EXPECT_LT(g_scenario_level.victory_slot, 0);
    EXPECT_FALSE(victory_step()); // the negative report: on to the fade, the levels dip once
    EXPECT_EQ(g_scenario_level.victory_state, 2);
    EXPECT_LT(g_effect_volume, SFX_VOLUME);
    int frames = 0;
    while (!victory_step() && frames < 1000) ++frames;
    EXPECT_LT(frames, 1000);
    EXPECT_GE(frames, 2) << "the levels take their time back";
    EXPECT_EQ(g_effect_volume, SFX_VOLUME);
    EXPECT_EQ(g_music_volume, SFX_VOLUME_MUSIC);
    EXPECT_TRUE(victory_step()) << "and stays over";
}

TEST_F(CutscenesTest, KillOutsideBoxLeavesOpenSidesAndTheUntouchable) {
    Body* inside = body(0, 0);
    Body* right = body(2000, 0);
    Body* below = body(0, -5000); // the low y bound is 0: open
    Body* near_edge = body(1000 + 30 + 5, 0);
    Body* fixed = body(3000, 0);
    fixed->m_fDensity = 0;
    Body* ghost = body(3000, 100);
    ghost->m_layer = 0;
    Body* owned = body(3000, 200);
    owned->m_owner.set(inside);
    m_world.begin_frame();
    kill_outside_box(Vec2(1000, 1000), Vec2(-1000, 0), 30);
    EXPECT_TRUE(alive(inside));
    EXPECT_FALSE(alive(right));
    EXPECT_TRUE(alive(below));
    EXPECT_TRUE(alive(near_edge)) << "its circle still touches the margin";
    EXPECT_TRUE(alive(fixed));
    EXPECT_TRUE(alive(ghost));
    EXPECT_TRUE(alive(owned));
}

TEST_F(CutscenesTest, TheBossBarGoesWithItsBody) {
    Body* boss = body(0, 0, 40);
    boss->set_max_health(100);
    boss->set_health(100);
    ASSERT_TRUE(show_extra_hp_bar(boss));
    ASSERT_NE(g_extra_hp_bar[1].get(), nullptr);
    g_real_dt = 0.1f;
    EXPECT_FALSE(update_extra_hp_bar());
    EXPECT_EQ(g_extra_hp_shown[0], 1.0f) << "the health fraction is read";
    boss->set_health(50);
    for (int i = 0; i < 300; ++i) update_extra_hp_bar();
    EXPECT_NEAR(g_extra_hp_shown[3], 0.5f, 0.011f) << "the shown value has followed the health";
    EXPECT_NEAR(as_body(g_extra_hp_bar[2].get())->m_scale_x, 0.5f, 0.02f);
    sg_kill(boss);
    EXPECT_TRUE(update_extra_hp_bar());
    for (const Link& l : g_extra_hp_bar) EXPECT_TRUE(l.is_null());
    for (float v : g_extra_hp_shown) EXPECT_EQ(v, 0);
}
