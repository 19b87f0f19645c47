// MELKA's night pit, run frame by frame on a small pit whose evening runs on as the sky runs it: how
// each part ends and what level it asks for (the beasts or the large beast killed, a death with the paid
// continue or the free retry, leaving the pit), the player tethered to the post, the beasts released as
// the night goes on, the large beast's health bar, height and alarm, and the stage count.
#include "scenario/scene_table.h"

#include "cut_scene_fixture.h"

#include "actors/creature.h"
#include "actors/pc.h"
#include "actors/polypod.h"
#include "core/config.h"
#include "core/dialog_lines.h"
#include "core/input_task.h"
#include "core/level_state.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/physics_world.h"
#include "physics/joint.h"
#include "scenario/campaign/melka.h"
#include "scenario/game_task.h"
#include "scenario/scenario_script.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "scene/sky_math.h"
#include "ui/dm.h"
#include "ui/hud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace night_pit_test {

namespace {

class NightPitTest : public CutSceneTest {
  protected:
    NightPitTest() : CutSceneTest(218) {
        use_shipped_dialogs(m_dm);
        m_profile = new Profile();
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        g_current_level = "MELKA_pit.seria";
        g_running_scripts.push_back(&m_record);
        place(night_pit::POST, {0, 100});
        place(night_pit::SECOND_ANCHOR, {-200, 200});
        place(night_pit::RELEASE_CENTRE, {0, 200});
        bounds();
    }
    ~NightPitTest() override {
        g_running_scripts.clear();
        g_current_level.clear();
        g_death_count = 0;
        g_key_enter = false;
    }
    static void bounds() {
        g_arena_bounds[0] = 400;
        g_arena_bounds[1] = 400;
        g_arena_bounds[2] = -400;
        g_arena_bounds[3] = -400;
        DAY_SPEED = 0.01f;
    }
    void place(int64_t id, Vec2 at) {
        Body* b = new Body();
        b->set_shape(at.x, at.y, 8, 8, 0, 0, -1);
        b->m_layer = 0;
        b->set_id(id);
        sg_add(b, 0);
    }
    void reload() {
        for (Node* n : std::vector<Node*>(world()->m_children.begin(), world()->m_children.end()))
            if (as_creature(n)) sg_kill(n);
        world()->purge_dead();
        test_support::FreshLevel::renew();
        g_running_scripts.assign(1, &m_record);
        m_record.m_step = 0;
        CORE_LOAD_LEVEL.clear();
        STATE = 0;
        bounds();
        // The death question of an earlier case is put away with its answer.
        if (Dialog* d = m_dm.get_dialog(dialog_lines::DEATH_QUESTION.dialog)) {
            d->stop();
            d->m_result = 0;
        }
    }
    // One frame: the scene, its lines clicked away, the evening moved on by the level's day speed, what
    // died removed.
    void frame() {
        // No physics step runs here: its body buffer, which a blast walks, holds nothing.
        g_physics_body_count = 0;
        m_scene->run(m_record);
        click_through();
        click_stage_dialog();
        DAY_TIME = day_time_step(DAY_TIME, DAY_SPEED, g_game_dt);
        if (g_big_letters_time > 3.0f)
            for (Link& l : g_big_letters)
                if (l.get()) sg_kill(l.get());
        world()->purge_dead();
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
    }
    // The announcer's speech, the stage's own dialog, clicked away too.
    static void click_stage_dialog() {
        if (Dialog* d = stage_dialog())
            for (int guard = 0; d->m_play_state == 1 && guard < 20; ++guard) {
                if (d->m_line_timer <= 0 && !d->show_line()) break;
                d->next(true);
            }
    }
    bool run_until(const std::function<bool()>& done, int frames = 16 * 90) {
        for (int i = 0; i < frames && !done(); ++i) frame();
        return done();
    }
    Node* player() { return g_players.empty() ? nullptr : g_players.front().m_creature.get(); }
    // The player's machine held in the middle of the pit, as a player keeps it from the walls.
    void keep_player_in() {
        if (Body* p = as_body(player())) p->position() = p->old_position() = Vec2(0, 100);
    }
    void kill_beasts() {
        for (Link& l : LIST5)
            if (Body* b = as_body(l.get())) b->destroy();
        world()->purge_dead();
    }
    std::string score_screen_continued() {
        for (int i = 0; i < 16 * 15 && CORE_LOAD_LEVEL.empty(); ++i) {
            frame();
            if (STATE >= 1 && STATE <= 9) STATE = 99;
        }
        return CORE_LOAD_LEVEL;
    }
    bool tethered() {
        Node* p = player();
        Node* post = LIST9.empty() ? nullptr : LIST9[0].get();
        if (!p || !post) return false;
        for (Node* n : {p, post})
            for (Joint* j : n->m_joints)
                if ((j->m_a.get() == p && j->m_b.get() == post) ||
                    (j->m_a.get() == post && j->m_b.get() == p))
                    return true;
        return false;
    }

    DM m_dm;
    Profile* m_profile = nullptr;
    const SceneEntry* m_scene = find_scene(218);
    GameTask m_task;
};

// Each part's way out: the beasts killed after the clock lead through the score screen to the coin pit,
// the large beast killed to the training hub; a death skips on with the paid continue and plays the pit
// again with the free retry; leaving the pit destroys the machine. The part stays as it was.
TEST_F(NightPitTest, EachPartEndsAtItsLevel) {
    enum Event { WON, DIES_PAID, DIES_FREE, LEAVES };
    struct Case {
        int part;
        Event event;
        const char* asked;
    } cases[] = {
        {0, WON, "MELKA_pit3.seria"},       {1, WON, "MELKA_training.seria"},
        {0, DIES_PAID, "MELKA_pit3.seria"}, {1, DIES_PAID, "MELKA_training.seria"},
        {0, DIES_FREE, "MELKA_pit.seria"},  {1, LEAVES, "MELKA_pit.seria"},
    };
    ASSERT_TRUE(m_scene);
    ASSERT_EQ(m_scene->parts, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE("part " + std::to_string(c.part) + " event " + std::to_string(c.event));
        reload();
        m_record.m_state = c.part;
        m_profile->m_level_file = "MELKA_pit.seria";
        g_death_count = c.event == DIES_PAID ? 2 : 0;
        m_profile->m_coins = std::string(c.event == DIES_PAID ? 11 : 0, 'A');
        frame();
        ASSERT_TRUE(player());
        EXPECT_TRUE(as_body(player())->m_savable) << "the new machine is the one saved";
        ASSERT_TRUE(run_until([&] { return m_record.m_step >= 2 || (c.part == 0 && m_record.m_step >= 1); }));
        EXPECT_EQ(NEXT_LEVEL, c.part == 0 ? "MELKA_pit3.seria" : "MELKA_training.seria");
        EXPECT_TRUE(tethered());
        if (c.event == WON) {
            ASSERT_TRUE(run_until([&] {
                keep_player_in();
                if (m_record.m_step == 4 || (c.part == 1 && m_record.m_step == 2)) kill_beasts();
                return STATE >= 1 && STATE <= 9;
            })) << "step "
                << m_record.m_step;
            EXPECT_EQ(score_screen_continued(), c.asked);
        } else {
            if (c.event == LEAVES) {
                Body* p = as_body(player());
                p->position() = p->old_position() = Vec2(600, 0);
                frame();
                ASSERT_TRUE(PLAYER_DEATH) << "leaving the pit destroys the machine";
            } else {
                as_body(player())->destroy();
            }
            ASSERT_TRUE(PLAYER_DEATH);
            for (int i = 0; i < 6 && CORE_LOAD_LEVEL.empty(); ++i) {
                if (c.event == DIES_PAID && STATE == 2) g_key_enter = true;
                if (c.event != DIES_PAID && STATE == 1) STATE = 99;
                m_task.player_death();
            }
            g_key_enter = false;
            EXPECT_EQ(CORE_LOAD_LEVEL, c.asked);
        }
        EXPECT_EQ(m_record.m_state, c.part);
    }
}

// At nightfall the gate opens after 22.1 and the crowd after 22.15; then one more beast comes whenever
// (DAY_TIME - 22) x 3 exceeds the beasts listed, the dead counted until the wave check drops them: up to
// two by 22.5. The stage count is raised to 6, never lowered.
TEST_F(NightPitTest, BeastsComeAsTheNightGoesOn) {
    ASSERT_TRUE(m_scene);
    for (int before : {0, 9}) {
        reload();
        m_record.m_state = 0;
        m_profile->m_stage_count = before;
        frame();
        EXPECT_EQ(m_profile->m_stage_count, std::max(before, 6));
    }
    EXPECT_NEAR(DAY_TIME, 22.05f, 0.001f);
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 2; }));
    EXPECT_GT(DAY_TIME, 22.1f);
    EXPECT_LT(DAY_TIME, 22.11f);
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 3; }));
    EXPECT_GT(DAY_TIME, 22.15f);
    size_t most = 0;
    ASSERT_TRUE(run_until([&] {
        keep_player_in();
        most = std::max(most, LIST5.size());
        if (DAY_TIME < 22.5f) {
            EXPECT_LE(float(LIST5.size()), (DAY_TIME - 22) * 3 + 1);
        }
        return DAY_TIME >= 22.5f;
    }));
    EXPECT_EQ(most, 2u);
}

// The large beast: a health bar on the body its first joint holds, its height held at 1000, the alarm once
// per approach (within 350, again after farther than 400), and the reward item when it dies.
TEST_F(NightPitTest, TheLargeBeastHasItsBarItsAlarmAndItsReward) {
    ASSERT_TRUE(m_scene);
    m_record.m_state = 1;
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 2; }));
    EXPECT_EQ(CROWD_MUSIC, "action_boss");
    EXPECT_FLOAT_EQ(CROWD_BPM, 120);
    EXPECT_FLOAT_EQ(FAME_EFFECT, 2.0f);
    Body* beast = as_body(LINK12.get());
    ASSERT_TRUE(beast);
    ASSERT_EQ(LIST5.size(), 1u);
    EXPECT_TRUE(g_extra_hp_bar[0].get() && g_extra_hp_bar[0].get() != beast) << "the bar on a joined body";
    beast->position() = beast->old_position() = Vec2(0, 1500);
    frame();
    EXPECT_LE(beast->position().y, 1000.0f);
    Body* p = as_body(player());
    ASSERT_TRUE(p);
    const float distances[] = {600, 300, 380, 300, 450, 300};
    const int latched[] = {0, 1, 1, 1, 0, 1};
    for (size_t i = 0; i < std::size(distances); ++i) {
        p->position() = p->old_position() = Vec2(100, 150);
        beast->position() = beast->old_position() = Vec2(100, 150) + Vec2(0, -distances[i]);
        frame();
        EXPECT_EQ(INT1, latched[i]) << distances[i];
    }
    const std::vector<Node*> before = layer();
    const size_t items = p->m_children.size();
    kill_beasts();
    keep_player_in();
    // The wave check drops one dead beast a frame and then reports the wave beaten.
    EXPECT_TRUE(run_until([&] { return m_record.m_step == 3; }, 3));
    EXPECT_TRUE(p->m_children.size() > items || new_bodies(before).size() > 0) << "the reward item";
}

// A part the scene does not have only builds.
TEST_F(NightPitTest, AnUnknownPartOnlyBuilds) {
    ASSERT_TRUE(m_scene);
    m_record.m_state = 2;
    for (int i = 0; i < 16 * 5; ++i) frame();
    EXPECT_EQ(m_record.m_step, 0);
    EXPECT_TRUE(LIST5.empty());
    EXPECT_TRUE(CORE_LOAD_LEVEL.empty());
}

} // namespace

} // namespace night_pit_test
