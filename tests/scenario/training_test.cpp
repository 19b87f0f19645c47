// MELKA's training bouts, run frame by frame on a small arena: how each bout ends and what level it asks
// for (a win through the score screen, a death with the paid continue or the free retry), the steps each
// bout passes (bout 1 has no step 3), the booth's heights, the mode notes written once, the stage count
// raised and never lowered, and the champion's stone.
#include "scenario/scene_table.h"

#include "cut_scene_fixture.h"

#include "actors/human.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/bonus.h"
#include "actors/weapon.h"
#include "core/character.h"
#include "core/config.h"
#include "core/dialog_lines.h"
#include "core/input_task.h"
#include "core/level_state.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/physics_world.h"
#include "scenario/campaign/melka.h"
#include "scenario/create_player.h"
#include "scenario/fighter_hooks.h"
#include "scenario/game_task.h"
#include "scenario/scenario_script.h"
#include "scene/sg.h"
#include "ui/dm.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace training_test {

namespace {

Node* fresh_machine(const Vec2& at, Profile* profile, Node* sibling, bool, bool, int number) {
    return Create_player(at, profile, 199, 0, 0, sibling, 0, 0, number);
}

constexpr float TALK_Y = 180 - 400, FIGHT_Y = 120 - 400, AWAY_Y = -(400 + 100);

class TrainingTest : public CutSceneTest {
  protected:
    TrainingTest() : CutSceneTest(201) {
        g_fighter_hooks.load_player = fresh_machine;
        use_shipped_dialogs(m_dm);
        m_profile = new Profile();
        for (int id : {8, 9}) {
            Character* c = new Character();
            c->m_id = id;
            if (id == 9) {
                c->m_weap1 = 229;
                c->m_level = 2;
            }
            m_profile->m_characters.push_back(c);
        }
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        g_current_level = "MELKA_fight1.seria";
        g_running_scripts.push_back(&m_record);
        lay_out();
    }
    ~TrainingTest() override {
        g_running_scripts.clear();
        g_current_level.clear();
        g_death_count = 0;
        g_key_enter = false;
        GAME_MODE = 0;
    }
    void lay_out() {
        for (int64_t id : {training_arena::GUIDE, training_arena::SECOND_SPEAKER}) {
            Human* h = new Human();
            h->set_shape(id == training_arena::GUIDE ? 950 : 1800, 260, 20, 40, 1, 0, -1);
            h->set_id(id);
            sg_add(h, 0);
        }
        place(training_arena::APPROACH, {1367, 250});
        place(training_arena::WAVE_POST_1, {1238, -140});
        place(training_arena::WAVE_POST_2, {1482, -140});
        place(training_arena::KEPT, {1367, -300});
        g_arena_bounds[0] = 1850;
        g_arena_bounds[1] = 300;
        g_arena_bounds[2] = 900;
        g_arena_bounds[3] = -600;
    }
    void place(int64_t id, Vec2 at) {
        Body* b = new Body();
        b->set_shape(at.x, at.y, 8, 8, 0, 0, -1);
        b->m_layer = 0;
        b->set_id(id);
        sg_add(b, 0);
    }
    // A level load: the fighters of the last case go, the stage starts again.
    void reload() {
        for (Node* n : std::vector<Node*>(world()->m_children.begin(), world()->m_children.end()))
            if (as_creature(n) && !as_human(n)) sg_kill(n);
        world()->purge_dead();
        test_support::FreshLevel::renew();
        g_running_scripts.assign(1, &m_record);
        m_record.m_step = 0;
        CORE_LOAD_LEVEL.clear();
        STATE = 0;
        lay_out_bounds();
        // The death question of an earlier case is put away with its answer.
        if (Dialog* d = m_dm.get_dialog(dialog_lines::DEATH_QUESTION.dialog)) {
            d->stop();
            d->m_result = 0;
        }
    }
    void lay_out_bounds() {
        g_arena_bounds[0] = 1850;
        g_arena_bounds[1] = 300;
        g_arena_bounds[2] = 900;
        g_arena_bounds[3] = -600;
    }
    // One frame of the scene, its lines clicked away as the player does; the veils and the big letters
    // have had their time and what died in the frame goes at its end.
    void frame() {
        // No physics step runs here: its body buffer, which a blast walks, holds nothing.
        g_physics_body_count = 0;
        m_scene->run(m_record);
        click_through();
        click_stage_dialog();
        if (g_big_letters_time > 3.0f)
            for (Link& l : g_big_letters)
                if (l.get()) sg_kill(l.get());
        world()->purge_dead();
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
        note();
    }
    void note() {
        if (m_steps.empty() || m_steps.back() != m_record.m_step) m_steps.push_back(m_record.m_step);
        m_lowest_booth = std::min(m_lowest_booth, STAGE_POINT.y);
        if (m_record.m_step >= 0) m_booth_by_step[m_record.m_step] = STAGE_POINT.y;
    }
    // The announcer's speech, the stage's own dialog, clicked away too.
    static void click_stage_dialog() {
        if (Dialog* d = stage_dialog())
            for (int guard = 0; d->m_play_state == 1 && guard < 20; ++guard) {
                if (d->m_line_timer <= 0 && !d->show_line()) break;
                d->next(true);
            }
    }
    bool run_until(const std::function<bool()>& done, int frames = 16 * 60) {
        for (int i = 0; i < frames && !done(); ++i) frame();
        return done();
    }
    Node* player() { return g_players.empty() ? nullptr : g_players.front().m_creature.get(); }
    // The wave of the running step destroyed, as the player's blows would.
    void beat_the_wave() {
        for (Link& l : LIST5)
            if (Body* b = as_body(l.get())) b->destroy();
        world()->purge_dead();
    }
    // Every wave of the bout beaten as it comes, up to the score screen (or up to the step).
    bool fight_through(int up_to_step = -1) {
        return run_until([&] {
            if (STATE >= 1 && STATE <= 9) return true;
            if (up_to_step >= 0 && m_record.m_step == up_to_step) return true;
            if (g_players.size() == 1 && !LIST5.empty() && fighting()) beat_the_wave();
            return false;
        });
    }
    bool fighting() const {
        const int s = m_record.m_step;
        switch (m_record.m_state) {
        case 0:
        case 3:
            return s == 3;
        case 1:
            return s == 2 || s == 5;
        case 2:
            return s == 2 || s == 4;
        default:
            return false;
        }
    }
    std::string score_screen_continued() {
        for (int i = 0; i < 16 * 15 && CORE_LOAD_LEVEL.empty(); ++i) {
            frame();
            if (STATE >= 1 && STATE <= 9) STATE = 99; // the player moves it on
        }
        return CORE_LOAD_LEVEL;
    }

    DM m_dm;
    Profile* m_profile = nullptr;
    const SceneEntry* m_scene = find_scene(201);
    GameTask m_task;
    std::vector<int> m_steps;
    float m_lowest_booth = 1e9f;
    std::map<int, float> m_booth_by_step;
};

// Each bout won goes through the score screen to the hub's alias, the last one to the evening terrace;
// the scene keeps its part. A death: the paid continue skips the bout to the level that follows, the free
// retry plays the arena again. Each bout passes its own steps; bout 1 goes from step 2 to step 4.
TEST_F(TrainingTest, EachBoutEndsAtItsLevelThroughTheScoreScreenOrTheDeath) {
    enum Event { WON, DIES_PAID, DIES_FREE };
    struct Case {
        int bout;
        Event event;
        const char* asked;
        std::vector<int> steps; // the steps of a won bout, in order
    } cases[] = {
        {0, WON, "MELKA_training.seria", {0, 1, 2, 3, 4, 5}},
        {1, WON, "MELKA_training.seria", {0, 1, 2, 4, 5, 6, 7}},
        {2, WON, "MELKA_training.seria", {0, 1, 2, 3, 4, 5, 6}},
        {3, WON, "MELKA_training_humid.seria", {0, 1, 2, 3, 4, 5}},
        {0, DIES_PAID, "MELKA_training.seria", {}},
        {0, DIES_FREE, "MELKA_fight1.seria", {}},
        {3, DIES_PAID, "MELKA_training_humid.seria", {}},
    };
    ASSERT_TRUE(m_scene);
    ASSERT_EQ(m_scene->parts, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE("bout " + std::to_string(c.bout) + " event " + std::to_string(c.event));
        reload();
        m_steps.clear();
        m_record.m_state = c.bout;
        m_profile->m_level_file = "MELKA_fight1.seria";
        g_death_count = c.event == DIES_PAID ? 2 : 0;
        m_profile->m_coins = std::string(c.event == DIES_PAID ? 11 : 0, 'A');
        frame();
        EXPECT_EQ(NEXT_LEVEL, c.bout < 3 ? "MELKA_training.seria" : "MELKA_training_humid.seria");
        EXPECT_TRUE(SUPPLY_STAGE);
        ASSERT_TRUE(player());
        EXPECT_EQ(LIST4.size(), 2u);
        EXPECT_EQ(LIST8.size(), 3u);
        if (c.event == WON) {
            ASSERT_TRUE(fight_through()) << "step " << m_record.m_step;
            EXPECT_EQ(m_steps, c.steps);
            EXPECT_EQ(score_screen_continued(), c.asked);
        } else {
            ASSERT_TRUE(run_until([&] { return fighting(); })) << "the fight begins";
            EXPECT_FALSE(LIST5.empty());
            as_body(player())->destroy();
            ASSERT_TRUE(PLAYER_DEATH);
            for (int i = 0; i < 6 && CORE_LOAD_LEVEL.empty(); ++i) {
                if (c.event == DIES_PAID && STATE == 2) g_key_enter = true;
                if (c.event == DIES_FREE && STATE == 1) STATE = 99;
                m_task.player_death();
            }
            g_key_enter = false;
            EXPECT_EQ(CORE_LOAD_LEVEL, c.asked);
        }
        EXPECT_EQ(m_record.m_state, c.bout) << "the hub raises the bout, not the scene";
    }
}

// The booth comes down for talk, lower for the fight and goes out of sight when the wave is beaten; the
// first bout's wave is one scum pilot released above the arena.
TEST_F(TrainingTest, TheBoothHangsForTalkForTheFightAndGoesAway) {
    ASSERT_TRUE(m_scene);
    m_record.m_state = 0;
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 3; }));
    ASSERT_EQ(LIST5.size(), 1u);
    EXPECT_FLOAT_EQ(m_booth_by_step[2], TALK_Y);
    EXPECT_FLOAT_EQ(STAGE_POINT.y, FIGHT_Y);
    EXPECT_TRUE(INT2) << "the wave is out";
    beat_the_wave();
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 4; }));
    EXPECT_FLOAT_EQ(STAGE_POINT.y, AWAY_Y);
    EXPECT_EQ(INT2, 0);
}

// The hall mode's note after bout 0 and the arena's after bout 2 are written once: a profile that has
// the bit already gets no second entry. The stage count is raised to 7 and never lowered. The champion of
// bout 3 carries a stone in his last weapon.
TEST_F(TrainingTest, ModeNotesAreWrittenOnceAndTheStageCountOnlyRises) {
    ASSERT_TRUE(m_scene);
    struct Case {
        int bout;
        int lock_before;
        int lock_after;
        size_t entries;
        int stage_count_before, stage_count_after;
    } cases[] = {
        {0, 2, 2 | 4, 1, 0, 7},     {0, 2 | 4, 2 | 4, 0, 3, 7}, {2, 2 | 4, 2 | 4 | 8, 1, 9, 9},
        {2, 2 | 8, 2 | 8, 0, 7, 7}, {1, 2, 2, 0, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bout " + std::to_string(c.bout) + " lock " + std::to_string(c.lock_before));
        reload();
        m_record.m_state = c.bout;
        m_profile->m_mode_lock = c.lock_before;
        m_profile->m_stage_count = c.stage_count_before;
        frame();
        EXPECT_EQ(m_profile->m_stage_count, c.stage_count_after);
        const size_t before = STAGE_NEW_ENTRIES.size();
        // Up to the score step, the bout's last.
        ASSERT_TRUE(fight_through(c.bout == 0 ? 5 : c.bout == 1 ? 7 : 6));
        EXPECT_EQ(m_profile->m_mode_lock, c.lock_after);
        EXPECT_EQ(STAGE_NEW_ENTRIES.size() - before, c.entries);
    }
    reload();
    m_record.m_state = 3;
    ASSERT_TRUE(run_until([&] { return m_record.m_step == 3; }));
    ASSERT_EQ(LIST5.size(), 1u);
    NPC* champion = dynamic_cast<NPC*>(LIST5[0].get());
    ASSERT_TRUE(champion);
    Weapon* blade = as_weapon(champion->last_weapon());
    ASSERT_TRUE(blade);
    bool stone = false;
    for (Node* n : blade->m_children)
        if (Bonus* b = as_bonus(n)) stone = stone || ((b->m_type & ITEM_GEM) && b->m_owner.get() == blade);
    EXPECT_TRUE(stone) << "a stone is set in the blade";
}

// A bout the scene does not have only builds; the arena mode with one player lines it up and never
// leaves.
TEST_F(TrainingTest, AnUnknownBoutOnlyBuilds) {
    ASSERT_TRUE(m_scene);
    m_record.m_state = 4;
    for (int i = 0; i < 16 * 5; ++i) frame();
    EXPECT_EQ(m_record.m_step, 0);
    EXPECT_TRUE(LIST5.empty());
    EXPECT_TRUE(CORE_LOAD_LEVEL.empty());
}

} // namespace

} // namespace training_test
