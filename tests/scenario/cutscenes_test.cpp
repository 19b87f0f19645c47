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
#include "scenario/sequences.h"
#include "scenario/stage.h"
#include "scene/camera.h"
#include "scene/hooks.h"
#include "scene/sg.h"
#include "scene/sound_levels.h"
#include "ui/dialog_panel.h"
#include "ui/dm.h"
#include "ui/replica.h"
#include "ui/commentator.h"
#include "ui/hud.h"
#include "ui/overlays.h"

#include <gtest/gtest.h>

#include <vector>

namespace cutscenes_test {

namespace {

// The panel's top bar, built whether or not the curtains are asked for.
constexpr int TOP_BAR_PIECE = 5;

// The fixture works on global state: the player rows, the camera watch, the sound levels and the
// boss bar's links are globals that a test sets up and the stepped functions read back, so the
// code under test needs no scenario.
class CutscenesTest : public content_test::ContentTest {
  protected:
    // g_players is global, so a row pushed by one test would still be listed, with its link to
    // that test's creature, when the next one starts.
    ~CutscenesTest() override { g_players.clear(); }
    Body* body(float x, float y, float size = 10) {
        Body* b = new Body();
        b->set_shape(x, y, size, size, 1, 1, -1);
        sg_add(b, 0);
        b->set_active(1);
        return b;
    }
    // Reads m_active through the raw pointer even for a killed body, so ask directly after the
    // kill, as the sweep test does; a negative value marks the killed one.
    static bool alive(Body* b) { return b->m_active >= 0; }
    test_support::FreshLevel m_fresh;
};

} // namespace

TEST_F(CutscenesTest, FreezeHandsThePlayersToTheirAIAndReleaseGivesThemBack) {
    PC* frozen = player(0, 0);
    g_players.push_back(PlayerRow{});
    g_players.back().m_creature.set(frozen);
    // Starts above zero so that the zero read after the freeze shows that the energy was taken
    // away.
    frozen->m_energy = 5;
    freeze_players(0.6f, true);
    EXPECT_EQ(frozen->input_lock, 1);
    EXPECT_TRUE(frozen->m_ai);
    EXPECT_EQ(frozen->m_energy, 0);
    EXPECT_NE(g_dialog_panel[TOP_BAR_PIECE].get(), nullptr) << "the panel opens";

    // Both values are moved away from what a release restores; otherwise the checks for layer 3
    // and for the full density could pass without the release writing anything.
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
    // The first release cleared input_lock, so this one meets a player that is not frozen. Layer 1
    // differs from the 3 a restoring release writes, so a wrong restore would show.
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
    // Both levels start at their configured full values, so the dip and the exact return further
    // down are measured against the same constants.
    g_music_volume = SFX_VOLUME_MUSIC;
    g_real_dt = 0.1f;
    g_game_dt = 0.1f;
    EXPECT_FALSE(victory_step());
    EXPECT_LT(g_scenario_level.victory_slot, 0);
    EXPECT_FALSE(victory_step()); // the negative report: on to the fade, the levels dip once
    EXPECT_EQ(g_scenario_level.victory_state, 2);
    EXPECT_LT(g_effect_volume, SFX_VOLUME);
    // Counts the calls that still report false. The cap of 1000 frames, 100 seconds at 0.1 each,
    // turns a fade that never ends into a failed check instead of a hang.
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
    // The plain case: at x 2000 it is far past the high bound plus margin, 1000 + 30, and nothing
    // exempts it. It proves that the sweep does kill.
    Body* right = body(2000, 0);
    Body* below = body(0, -5000); // the low y bound is 0: open
    // The centre at 1035 lies 5 past the margin's edge at 1030, so the body lives only because its
    // size is counted and not its centre alone.
    Body* near_edge = body(1000 + 30 + 5, 0);
    // This body and the next two all lie at x 3000, well outside, so each survives by its one
    // exemption: zero density, layer 0 or an owner.
    Body* fixed = body(3000, 0);
    fixed->m_fDensity = 0;
    Body* ghost = body(3000, 100);
    ghost->m_layer = 0;
    Body* owned = body(3000, 200);
    owned->m_owner.set(inside);
    m_world.begin_frame();
    // The high corner comes first, then the low one, then the margin: x is kept within -1030 to
    // 1030 and y is bounded only at the high side.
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
    // 300 updates of 0.1 make 30 seconds, enough for the shown value to glide from 1 to 50/100 =
    // 0.5. The bar piece's x scale follows that shown value, hence the same target below.
    for (int i = 0; i < 300; ++i) update_extra_hp_bar();
    EXPECT_NEAR(g_extra_hp_shown[3], 0.5f, 0.011f) << "the shown value has followed the health";
    EXPECT_NEAR(as_body(g_extra_hp_bar[2].get())->m_scale_x, 0.5f, 0.02f);
    // The update after the kill notices that the body is gone: it reports the end and clears every
    // link and shown value, so a later bar starts from nothing.
    sg_kill(boss);
    EXPECT_TRUE(update_extra_hp_bar());
    for (const Link& l : g_extra_hp_bar) EXPECT_TRUE(l.is_null());
    for (float v : g_extra_hp_shown) EXPECT_EQ(v, 0);
}

TEST_F(CutscenesTest, TheTeleportRingClosesInHoldsOpensAndFadesTheSoundBack) {
    g_real_dt = 0.05f;
    ASSERT_TRUE(show_glass_overlay("Far away", "glass_01", 0.5f, 3, true));
    ASSERT_NE(g_glass_overlay[2].get(), nullptr);
    EXPECT_EQ(g_effect_volume, 0) << "the overlay silences the game";
    // The ring's states run 0 closing in, 1 holding, 2 opening, 3 fading the sound back. Each wait
    // is capped at about 500 steps, 25 seconds at 0.05, and the check after it tells whether the
    // state was reached.
    int frames = 0;
    while (g_ring_state == 0 && frames++ < 500) teleport_ring_step();
    ASSERT_EQ(g_ring_state, 1);
    EXPECT_NEAR(as_body(g_glass_overlay[2].get())->m_scale_x, 1.0f, 1e-4f);
    EXPECT_NEAR(as_body(g_glass_overlay[3].get())->m_scale_x, 0.75f, 1e-4f);
    EXPECT_NEAR(as_body(g_glass_overlay[4].get())->m_scale_x, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(as_body(g_glass_overlay[5].get())->m_opacity, 1) << "the cover has come in";
    // Reaching state 1 does not yet clear the busy flag; it takes one more step in the holding
    // state.
    teleport_ring_step();
    EXPECT_FALSE(g_scenario_level.ring_busy) << "speech may run while the ring holds";

    for (int i = 0; i < 10; ++i) teleport_ring_step();
    EXPECT_EQ(g_ring_state, 1) << "held while the text is shown";
    // Only the end of the text lets the ring go on from holding, and no task ages it here, so the
    // test removes it by hand.
    sg_kill(g_glass_overlay[1].get()); // the text's lifetime has run out
    frames = 0;
    while (g_ring_state == 1 && frames++ < 500) teleport_ring_step();
    ASSERT_EQ(g_ring_state, 2);
    frames = 0;
    while (g_ring_state == 2 && frames++ < 500) teleport_ring_step();
    ASSERT_EQ(g_ring_state, 3);
    EXPECT_TRUE(g_glass_overlay[2].is_null()) << "the rings have opened and gone";
    frames = 0;
    while (!teleport_ring_step() && frames++ < 500) {
    }
    // Three seconds at 0.05 a step are about 60 steps; asking for more than 30 rules out a jump to
    // full volume without pinning the exact count.
    EXPECT_GT(frames, 30) << "three seconds of fade";
    EXPECT_EQ(g_effect_volume, SFX_VOLUME);
    EXPECT_EQ(g_music_volume, SFX_VOLUME_MUSIC);
    EXPECT_TRUE(g_glass_overlay[0].is_null());
    EXPECT_TRUE(teleport_ring_step()) << "and stays over";
}

// While the rings move the talk stands still: a dialog's line does not run down and a speech box neither
// shows nor ages; once the ring holds they run again. The veil's fade damps the screen's distortions.
TEST_F(CutscenesTest, TheMovingRingHoldsTheTalk) {
    g_real_dt = 0.05f;
    ASSERT_TRUE(show_glass_overlay("Far away", "glass_01", 0.5f, 3, true));
    teleport_ring_step();
    ASSERT_TRUE(g_scenario_level.ring_busy);
    // Both hooks are called next, so the test stops here if either is unset.
    ASSERT_TRUE(g_stage_view_hooks.teleport_ring_busy && g_stage_view_hooks.teleport_ring_timer);
    EXPECT_TRUE(g_stage_view_hooks.teleport_ring_busy());
    EXPECT_EQ(g_stage_view_hooks.teleport_ring_timer(), 3) << "the veil's three seconds";
    Dialog line;
    line.m_lines = {"hello"};
    line.m_play_state = 1;
    line.m_line = 0;
    line.m_end = 1;
    line.m_line_timer = 5;
    EXPECT_TRUE(line.update());
    EXPECT_EQ(line.m_line_timer, 5) << "the line waits for the ring";
    Replica* box = new Replica();
    box->attach(nullptr, 0, "hello", 10);
    sg_add(box, 0);
    box->render();
    EXPECT_EQ(box->m_lifetime, 10) << "the box waits for the ring";
    int frames = 0;
    while (g_ring_state == 0 && frames++ < 500) teleport_ring_step();
    // The loop ends as soon as the state turns to holding; this further step clears the busy flag
    // that the hook reports.
    teleport_ring_step();
    EXPECT_FALSE(g_stage_view_hooks.teleport_ring_busy());
    EXPECT_TRUE(line.update());
    // Exactly one frame's time is taken, 5 - 0.05 = 4.95, so the time spent waiting is not charged
    // afterwards.
    EXPECT_FLOAT_EQ(line.m_line_timer, 5 - 0.05f);
    box->render();
    EXPECT_LT(box->m_lifetime, 10);
    close_glass_overlay();
    EXPECT_EQ(g_stage_view_hooks.teleport_ring_timer(), 0);
}

TEST_F(CutscenesTest, TheBoothFollowsThePointAndOpensWhileTheCommentatorSpeaks) {
    Body* booth = body(0, 300, 40);
    booth->m_mass = 1;
    Body* anchor = body(0, 0);
    Body* side = body(50, 50);
    Body* doors = body(60, 60);
    // The booth's pieces are linked by hand, so plain bodies stand in for them and only the
    // following is tested.
    g_commentator_booth.set(booth);
    g_booth_anchor.set(anchor);
    g_booth_backdrop.set(side);
    g_booth_doors.set(doors);
    g_real_dt = 0.02f;
    EXPECT_FALSE(booth_follow(Vec2(400, 250)));
    EXPECT_EQ(side->position(), booth->position()) << "the side piece is pinned to the booth";
    EXPECT_EQ(doors->position(), booth->position());
    // 3000 calls at 0.02 are 60 seconds, time for the anchor to glide to its target: x 400 and y
    // 250 - 250 = 0. Smaller y is higher on the screen.
    for (int i = 0; i < 3000; ++i) booth_follow(Vec2(400, 250));
    EXPECT_NEAR(anchor->position().x, 400, 1.01f);
    EXPECT_NEAR(anchor->position().y, 0, 1.01f) << "the anchor hangs 250 above the point";
    EXPECT_GE(booth->position().y, anchor->position().y + 235) << "never above 235 under the anchor";

    Body* bubble = body(0, 0);
    // A live link here is what counts as speaking: the next call opens the doors, with the
    // animation running forwards at 15.
    g_commentator_line.set(bubble);
    booth_follow(Vec2(400, 250));
    EXPECT_TRUE(g_booth_doors_open);
    EXPECT_EQ(doors->m_animation_speed, 15);
    EXPECT_EQ(bubble->position(), booth->position()) << "the bubble rides with the booth";
    // With the bubble killed the next call finds nobody speaking and runs the same animation
    // backwards, at -15, to close the doors.
    sg_kill(bubble);
    booth_follow(Vec2(400, 250));
    EXPECT_FALSE(g_booth_doors_open);
    EXPECT_EQ(doors->m_animation_speed, -15);
}

} // namespace cutscenes_test
