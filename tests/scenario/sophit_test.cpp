// The sophit's night, run frame by frame on a small plain: how each part ends (the player catches up
// with the rider or the night falls, the sophit killed or the rider lost, a death with the paid continue
// or the free retry) and what level each asks for; the duel ground's record choosing the part; the
// alert once per approach.
#include "scenario/scene_table.h"

#include "cut_scene_fixture.h"

#include "actors/human.h"
#include "actors/pc.h"
#include "actors/polypod.h"
#include "core/character.h"
#include "core/config.h"
#include "core/input_task.h"
#include "core/level_state.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/arena.h"
#include "scenario/campaign/gaiar.h"
#include "scenario/create_player.h"
#include "scenario/fighter_hooks.h"
#include "scenario/game_task.h"
#include "scenario/scenario_script.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "ui/dm.h"

#include <gtest/gtest.h>

#include <string>

namespace sophit_test {

namespace {

Node* fresh_machine(const Vec2& at, Profile* profile, Node* sibling, bool, bool, int number) {
    return Create_player(at, profile, 199, 0, 0, sibling, 0, 0, number);
}

class SophitTest : public CutSceneTest {
  protected:
    SophitTest() : CutSceneTest(207) {
        g_fighter_hooks.load_player = fresh_machine;
        use_shipped_dialogs(m_dm);
        m_profile = new Profile();
        for (int id : {1, 4, 6}) {
            Character* c = new Character();
            c->m_id = id;
            m_profile->m_characters.push_back(c);
        }
        m_duel_ground = new Script_ID();
        m_duel_ground->ID = 202;
        m_profile->m_scripts.push_back(m_duel_ground);
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        g_current_level = "GAIAR_sophit.seria";
        g_running_scripts.push_back(&m_record);
        lay_out();
    }
    ~SophitTest() override {
        g_running_scripts.clear();
        g_current_level.clear();
        g_death_count = 0;
        g_key_enter = false;
    }
    void lay_out() {
        place(night_plain::WORM_PLACE, {0, 300});
        place(night_plain::FIRST_DESTINATION, {1000, 300});
        place(night_plain::PLAYER_START, {-1500, 300});
        place(night_plain::FIGHT_START, {-1200, 200});
        for (int64_t id : {night_plain::FIGURE_0, night_plain::FIGURE_1, night_plain::FIGURE_2}) {
            Human* h = new Human();
            h->set_shape(-200, 340, 20, 40, 1, 0, -1);
            h->set_id(id);
            sg_add(h, 0);
        }
        place(night_plain::SPEAKER_3, {150, 330});
        place(night_plain::SPEAKER_4, {250, 330});
    }
    Body* place(int64_t id, Vec2 at) {
        Body* b = new Body();
        b->set_shape(at.x, at.y, 8, 8, 0, 0, -1);
        b->m_layer = 0;
        b->set_id(id);
        sg_add(b, 0);
        return b;
    }
    // A level load: what the last case made goes, the stage starts again.
    void reload() {
        for (Node* n : std::vector<Node*>(world()->m_children.begin(), world()->m_children.end()))
            if (as_creature(n) && !as_human(n)) sg_kill(n);
        test_support::FreshLevel::renew();
        g_running_scripts.assign(1, &m_record);
        m_record.m_step = 0;
        CORE_LOAD_LEVEL.clear();
        STATE = 0;
    }
    // One frame of the scene, its lines clicked away as the player does; a caption on the glass overlay
    // and the big letters have had their time (its own clock does not run here) and what died in the frame
    // goes at its end.
    void frame() {
        m_scene->run(m_record);
        click_through();
        // The big letters have had their time (their own clock does not run here either).
        if (g_big_letters_time > 3.0f)
            for (Link& l : g_big_letters)
                if (l.get()) sg_kill(l.get());
        world()->purge_dead();
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
    }
    bool run_until(const std::function<bool()>& done, int frames = 16 * 40) {
        for (int i = 0; i < frames && !done(); ++i) frame();
        return done();
    }
    Node* rider() { return LIST5.size() > 5 ? LIST5[5].get() : nullptr; }
    Node* player() { return g_players.empty() ? nullptr : g_players.front().m_creature.get(); }
    std::string score_screen_continued() {
        for (int i = 0; i < 16 * 15 && CORE_LOAD_LEVEL.empty(); ++i) {
            frame();
            if (STATE >= 1 && STATE <= 9) STATE = 99; // the player moves it on
        }
        return CORE_LOAD_LEVEL;
    }

    DM m_dm;
    Profile* m_profile = nullptr;
    Script_ID* m_duel_ground = nullptr;
    const SceneEntry* m_scene = find_scene(207);
    GameTask m_task;
};

// How the fight ends: the sophit killed wins (the score screen leads on to the invasion and the next
// visit plays the part beside the worm); the rider lost fades out to the fight again; both in one frame
// still win. A death in the fight: the paid continue skips on to the invasion, the free retry plays the
// fight again.
TEST_F(SophitTest, TheFightEndsByTheSophitOrTheRiderAndAsksForItsLevel) {
    enum Event { SOPHIT_KILLED, RIDER_LOST, BOTH, PLAYER_DIES_PAID, PLAYER_DIES_FREE };
    struct Case {
        Event event;
        int state_after;
        const char* asked;
    } cases[] = {
        {SOPHIT_KILLED, 1, "GAIAR_invasion.seria"},  {RIDER_LOST, 2, "GAIAR_sophit.seria"},
        {BOTH, 1, "GAIAR_invasion.seria"},           {PLAYER_DIES_PAID, 2, "GAIAR_invasion.seria"},
        {PLAYER_DIES_FREE, 2, "GAIAR_sophit.seria"},
    };
    ASSERT_TRUE(m_scene);
    ASSERT_EQ(m_scene->parts, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE("event " + std::to_string(c.event));
        reload();
        m_record.m_state = 2;
        m_profile->m_level_file = "GAIAR_sophit.seria";
        g_death_count = c.event == PLAYER_DIES_PAID ? 2 : 0;
        m_profile->m_coins = std::string(c.event == PLAYER_DIES_PAID ? 11 : 0, 'A');
        frame();
        EXPECT_EQ(NEXT_LEVEL, "GAIAR_invasion.seria");
        EXPECT_FLOAT_EQ(DAY_TIME, 22);
        ASSERT_TRUE(run_until([&] { return m_record.m_step == 5; })) << "after the veil";
        ASSERT_TRUE(rider() && player() && LINK12.get() && LINK7.get());
        EXPECT_EQ(as_body(rider())->m_belongs, 7);
        if (c.event == SOPHIT_KILLED || c.event == BOTH) as_body(LINK12.get())->destroy();
        if (c.event == RIDER_LOST || c.event == BOTH) as_body(rider())->destroy();
        world()->purge_dead(); // the frame of the blows ends
        if (c.event == PLAYER_DIES_PAID || c.event == PLAYER_DIES_FREE) {
            as_body(player())->destroy();
            ASSERT_TRUE(PLAYER_DEATH);
            for (int i = 0; i < 6 && CORE_LOAD_LEVEL.empty(); ++i) {
                if (c.event == PLAYER_DIES_PAID && STATE == 2) g_key_enter = true;
                if (c.event == PLAYER_DIES_FREE && STATE == 1) STATE = 99;
                m_task.player_death();
            }
            g_key_enter = false;
        } else {
            frame();
            EXPECT_EQ(m_record.m_step, c.event == RIDER_LOST ? 7 : 6);
            if (c.event == RIDER_LOST)
                run_until([&] { return !CORE_LOAD_LEVEL.empty(); }, 16 * 20);
            else
                score_screen_continued();
        }
        EXPECT_EQ(CORE_LOAD_LEVEL, c.asked);
        EXPECT_EQ(m_record.m_state, c.state_after);
    }
}

// The opening: after the veils and the talks the worm sets out and the player comes at the distant
// place; catching up with the rider starts the fight in the same load, the night falling first fades out
// to the fight's own load. The duel ground's record puts the player beside the worm instead; a saved
// fight stays the fight; parts the scene does not have only build.
TEST_F(SophitTest, TheOpeningEndsInTheFightByCatchingUpOrByNightfall) {
    ASSERT_TRUE(m_scene);
    struct Case {
        int state;
        int duel_ground;
        bool catch_up; // the player reaches the rider; else the night falls
        int state_at_build;
    } cases[] = {
        {0, 0, true, 0},
        {0, 0, false, 0},
        {0, 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("part " + std::to_string(c.state) + " duel " + std::to_string(c.duel_ground) +
                     (c.catch_up ? " catching up" : " nightfall"));
        reload();
        m_record.m_state = c.state;
        m_duel_ground->m_state = c.duel_ground;
        frame();
        EXPECT_EQ(m_record.m_state, c.state_at_build);
        EXPECT_FLOAT_EQ(DAY_TIME, 21);
        ASSERT_TRUE(run_until([&] { return m_record.m_step >= 4; }, 16 * 20)) << "the veils and the story";
        ASSERT_TRUE(rider() && LINK7.get());
        if (c.state_at_build == 1) {
            ASSERT_TRUE(player()) << "beside the worm";
            EXPECT_LT((as_body(player())->position() - as_body(LINK7.get())->position()).length(), 600);
            ASSERT_TRUE(run_until([&] { return m_record.m_state == 2; }, 16 * 5));
            EXPECT_EQ(m_record.m_step, 5);
            EXPECT_TRUE(LINK12.get()) << "the sophit comes";
            continue;
        }
        ASSERT_TRUE(run_until([&] { return m_record.m_step == 5; }, 16 * 5));
        ASSERT_TRUE(player());
        EXPECT_EQ(LIST6.size(), 1u);
        if (c.catch_up) {
            Body* p = as_body(player());
            p->position() = p->old_position() = as_body(rider())->position() + Vec2(0, -100);
            ASSERT_TRUE(run_until([&] { return m_record.m_state == 2; }, 16 * 5))
                << "the talk, then the rider";
            EXPECT_EQ(m_record.m_step, 5);
            EXPECT_TRUE(LINK12.get()) << "the sophit comes";
            EXPECT_TRUE(CORE_LOAD_LEVEL.empty());
        } else {
            DAY_TIME = 22.1f;
            ASSERT_TRUE(run_until([&] { return !CORE_LOAD_LEVEL.empty(); }, 16 * 5));
            EXPECT_EQ(CORE_LOAD_LEVEL, "GAIAR_sophit.seria");
            EXPECT_EQ(m_record.m_state, 2);
            EXPECT_FALSE(LINK12.get());
        }
    }
    // The duel ground's record moves neither a saved fight nor a part the scene does not have.
    for (int state : {2, 3, -1}) {
        reload();
        m_record.m_state = state;
        m_duel_ground->m_state = state == -1 ? 0 : 1;
        frame();
        EXPECT_EQ(m_record.m_state, state);
        if (state == 2) continue;
        for (int i = 0; i < 16 * 5; ++i) frame();
        EXPECT_EQ(m_record.m_step, 0);
        EXPECT_FALSE(LINK7.get());
    }
}

// The alert: it sounds when the sophit comes within 500 of the worm and again only after the sophit has
// been farther than 600.
TEST_F(SophitTest, TheAlertSoundsOncePerApproach) {
    ASSERT_TRUE(m_scene);
    m_record.m_state = 2;
    frame();
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 5; }));
    Body* beast = as_body(LINK12.get());
    Body* w = as_body(LINK7.get());
    ASSERT_TRUE(beast && w);
    const float distances[] = {1000, 450, 550, 450, 700, 450};
    const int latched[] = {0, 1, 1, 1, 0, 1};
    for (size_t i = 0; i < std::size(distances); ++i) {
        const Vec2 at = w->position() + Vec2(0, -distances[i]);
        beast->position() = beast->old_position() = at;
        frame();
        EXPECT_EQ(INT1, latched[i]) << distances[i];
    }
}

} // namespace

} // namespace sophit_test
