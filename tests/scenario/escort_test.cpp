// The worm escort, run frame by frame on a small plain: how each part ends (the worm at its goal, the
// rider lost, a death with the paid continue or the free retry) and what level each asks for; the furies
// by the hour of the day; a worm that is missing.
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
#include "scenario/game_task.h"
#include "scenario/scenario_script.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "ui/dm.h"

#include <gtest/gtest.h>

#include <string>

namespace escort_test {

namespace {

class EscortTest : public CutSceneTest {
  protected:
    EscortTest() : CutSceneTest(204) {
        use_shipped_dialogs(m_dm);
        m_profile = new Profile();
        for (int id : {2, 4}) {
            Character* c = new Character();
            c->m_id = id;
            m_profile->m_characters.push_back(c);
        }
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        m_profile->m_level_file = "GAIAR_escort.seria";
        g_current_level = "GAIAR_escort.seria";
        g_running_scripts.push_back(&m_record);
        place(worm_escort::COMPANION_POST, {-200, 300});
        place(worm_escort::PLAYER_POST, {200, 300});
        place(worm_escort::WORM_START, {0, 350});
        m_goal = place(worm_escort::GOAL, {-8000, 300});
    }
    ~EscortTest() override {
        g_running_scripts.clear();
        g_current_level.clear();
        g_death_count = 0;
        g_key_enter = false;
    }
    Body* place(int64_t id, Vec2 at) {
        Body* b = new Body();
        b->set_shape(at.x, at.y, 8, 8, 0, 0, -1);
        b->m_layer = 0;
        b->set_id(id);
        sg_add(b, 0);
        return b;
    }
    // One frame of the scene, its lines clicked away as the player does; a caption on the glass overlay
    // has had its time (its own clock does not run here) and what died in the frame goes at its end.
    void frame() {
        m_scene->run(m_record);
        click_through();
        world()->purge_dead();
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
    }
    // Frames until the step is reached; false when it never comes.
    bool run_to_step(int step, int frames = 16 * 20) {
        for (int i = 0; i < frames && m_record.m_step != step; ++i) frame();
        return m_record.m_step == step;
    }
    Node* rider() { return LIST5.empty() ? nullptr : LIST5[0].get(); }
    Node* worm() { return LIST13.empty() ? nullptr : LIST13[0].get(); }
    // The goal brought within `distance` of the worm.
    void goal_at(float distance) {
        const Vec2 at = as_body(worm())->position() + Vec2(distance - 100, 0);
        m_goal->position() = at;
        m_goal->old_position() = at;
    }
    int furies() {
        int n = 0;
        for (const Link& l : LIST10) n += l.get() != nullptr;
        return n;
    }
    // The score screen moved on by the player; the level it asks for.
    std::string score_screen_continued() {
        for (int i = 0; i < 16 * 10 && CORE_LOAD_LEVEL.empty(); ++i) {
            frame();
            if (STATE >= 1 && STATE <= 9) STATE = 99; // the player moves it on
        }
        return CORE_LOAD_LEVEL;
    }
    // The rider lost: the step that follows, then the death once the player has gone down.
    bool player_went_down() {
        for (int i = 0; i < 16 * 10; ++i) {
            frame();
            if (PLAYER_DEATH) return true;
        }
        return false;
    }

    DM m_dm;
    Profile* m_profile = nullptr;
    Body* m_goal = nullptr;
    const SceneEntry* m_scene = find_scene(204);
    GameTask m_task;
};

// How the runs end: the worm at its goal wins (the first run asks for the escort again at its second
// part, the second run for the sophit's night); a rider lost takes the player down, and the death's
// paid continue (more than ten coins after two deaths) skips on to the sophit's night while the free
// retry plays the escort again at the same part. A rider lost in the frame the worm arrives still wins.
TEST_F(EscortTest, EachRunEndsByTheWormOrTheRiderAndAsksForItsLevel) {
    enum Event { ARRIVES, RIDER_LOST, BOTH };
    enum Death { NONE, PAID_CONTINUE, FREE_RETRY };
    struct Case {
        int state;
        Event event;
        Death death;
        int state_after;
        const char* asked;
    } cases[] = {
        {1, ARRIVES, NONE, 2, "GAIAR_escort.seria"},
        {2, ARRIVES, NONE, 2, "GAIAR_sophit.seria"},
        {1, BOTH, NONE, 2, "GAIAR_escort.seria"},
        {1, RIDER_LOST, PAID_CONTINUE, 1, "GAIAR_sophit.seria"},
        {2, RIDER_LOST, FREE_RETRY, 2, "GAIAR_escort.seria"},
    };
    ASSERT_TRUE(m_scene);
    ASSERT_EQ(m_scene->parts, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE("part " + std::to_string(c.state) + " event " + std::to_string(c.event));
        // A level load between the cases.
        for (Node* n : std::vector<Node*>(world()->m_children.begin(), world()->m_children.end()))
            if (as_creature(n)) sg_kill(n);
        test_support::FreshLevel::renew();
        g_running_scripts.assign(1, &m_record);
        g_death_count = c.death == PAID_CONTINUE ? 2 : 0;
        m_profile->m_coins = std::string(c.death == PAID_CONTINUE ? 11 : 0, 'A');
        m_profile->m_level_file = "GAIAR_escort.seria";
        m_goal->position() = m_goal->old_position() = Vec2(-8000, 300);
        m_record.m_state = c.state;
        m_record.m_step = 0;
        frame();
        ASSERT_TRUE(LEVEL_INIT);
        EXPECT_EQ(NEXT_LEVEL, "GAIAR_sophit.seria");
        EXPECT_FLOAT_EQ(DAY_TIME, 20);
        ASSERT_TRUE(rider() && worm());
        const int run_step = c.state == 1 ? 3 : 4;
        ASSERT_TRUE(run_to_step(run_step)) << "after the veil";
        if (c.event != RIDER_LOST) goal_at(c.state == 1 ? 5600 : 5700);
        if (c.event != ARRIVES) as_body(rider())->destroy();
        world()->purge_dead(); // the frame of the blows ends
        frame();
        if (c.event != RIDER_LOST) {
            EXPECT_EQ(m_record.m_step, 5);
            EXPECT_EQ(score_screen_continued(), c.asked);
        } else {
            EXPECT_EQ(m_record.m_step, 6);
            ASSERT_TRUE(player_went_down());
            EXPECT_TRUE(CORE_LOAD_LEVEL.empty());
            for (int i = 0; i < 4 && CORE_LOAD_LEVEL.empty(); ++i) {
                if (c.death == PAID_CONTINUE && STATE == 2) g_key_enter = true; // Enter: continue
                if (c.death == FREE_RETRY && STATE == 1) STATE = 99;            // the click on the text
                m_task.player_death();
            }
            g_key_enter = false;
            EXPECT_EQ(CORE_LOAD_LEVEL, c.asked);
        }
        EXPECT_EQ(m_record.m_state, c.state_after);
        CORE_LOAD_LEVEL.clear();
        STATE = 0;
    }
}

// The first visit: the worm comes from its far point; once it is near the companion the talk ends and
// the first run goes on in the same load, without the first run's veil. Parts the scene does not have
// only build.
TEST_F(EscortTest, TheFirstVisitGoesOnToTheFirstRunAndOtherPartsOnlyBuild) {
    ASSERT_TRUE(m_scene);
    frame();
    ASSERT_TRUE(worm());
    EXPECT_NEAR(as_body(worm())->position().x, 9000, 200);
    EXPECT_FLOAT_EQ(DAY_TIME, 19);
    ASSERT_TRUE(run_to_step(1));
    // The worm is brought to the companion.
    Body* w = as_body(worm());
    const Vec2 at = link_position(LIST6[0]) + Vec2(100, 0);
    w->position() = w->old_position() = at;
    ASSERT_TRUE(run_to_step(3, 16 * 5));
    EXPECT_EQ(m_record.m_state, 1);
    for (int i = 0; i < 16; ++i) frame();
    EXPECT_EQ(m_record.m_step, 3) << "the run goes on";

    for (int state : {-1, 3}) {
        test_support::FreshLevel::renew();
        m_record.m_state = state;
        m_record.m_step = 0;
        for (int i = 0; i < 16 * 5; ++i) frame();
        EXPECT_TRUE(LEVEL_INIT) << state;
        EXPECT_EQ(m_record.m_step, 0) << state;
        EXPECT_EQ(m_record.m_state, state);
        EXPECT_TRUE(CORE_LOAD_LEVEL.empty()) << state;
    }
}

// The furies by the hour: far from the goal the first run adds one now and then (a chance a frame)
// up to (DAY_TIME - 19) x 6 + 4, the second one each frame up to (DAY_TIME - 20) x 3 + 4; none at an
// hour that allows none. Within 6000 of the goal the first run adds none and the second fills up to 7.
TEST_F(EscortTest, TheFuriesComeByTheHourOfTheDay) {
    struct Case {
        int state;
        float hour;
        float distance; // of the worm from its goal
        int frames;
        int expected;
    } cases[] = {
        {1, 19.0f, 8000, 16 * 40, 4}, {1, 20.0f, 8000, 16 * 60, 10}, {1, 18.0f, 8000, 16 * 20, 0},
        {1, 20.0f, 5900, 16 * 20, 0}, {2, 20.0f, 8000, 12, 4},       {2, 21.0f, 8000, 12, 7},
        {2, 20.5f, 8000, 12, 6},      {2, 18.5f, 8000, 12, 0},       {2, 18.0f, 5900, 12, 7},
    };
    ASSERT_TRUE(m_scene);
    for (const Case& c : cases) {
        SCOPED_TRACE("part " + std::to_string(c.state) + " at " + std::to_string(c.hour) + " h, " +
                     std::to_string(int(c.distance)) + " away");
        for (Node* n : std::vector<Node*>(world()->m_children.begin(), world()->m_children.end()))
            if (as_creature(n)) sg_kill(n);
        test_support::FreshLevel::renew();
        m_record.m_state = c.state;
        m_record.m_step = 0;
        frame();
        m_record.m_step = c.state == 1 ? 3 : 4;
        goal_at(c.distance);
        DAY_TIME = c.hour;
        int most = 0;
        for (int i = 0; i < c.frames; ++i) {
            // The worm and its goal keep their distance; the player stays out of the fight.
            goal_at(c.distance);
            frame();
            most = std::max(most, furies());
        }
        EXPECT_EQ(most, c.expected);
        EXPECT_EQ(m_record.m_step, c.state == 1 ? 3 : 4);
    }
}

// A level without its worm's goal: the lookup tells it, and the run ends as when the rider is lost (it
// would otherwise wait for an arrival that never comes).
TEST_F(EscortTest, WithoutTheGoalTheRunEndsAsWhenTheRiderIsLost) {
    ASSERT_TRUE(m_scene);
    m_goal->set_id(1234);
    m_record.m_state = 1;
    m_record.m_step = 3;
    frame();
    frame();
    EXPECT_EQ(m_record.m_step, 6);
    EXPECT_NE(m_dir.errors().find("has no object " + std::to_string(worm_escort::GOAL)), std::string::npos)
        << m_dir.errors();
    EXPECT_TRUE(player_went_down());
}

} // namespace

} // namespace escort_test
