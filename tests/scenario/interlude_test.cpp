// GAIAR's meadow, visit by visit, on a small level whose dialogs pass at once: the sparring ends as the
// companion falls and the meadow is asked for again at the duel; a lost duel asks for the meadow again at
// the duel, a won one opens the crossroad; the farewell arms the companion anew for good and makes no
// player. The sparring's remarks follow the companion's health band; a death in the duel offers no paid
// continue (the meadow names no retry target) and goes back to the profile's level.
#include "scenario/scene_table.h"

#include "cut_scene_fixture.h"

#include "../support/answered_question.h"

#include "actors/human.h"
#include "actors/npc.h"
#include "core/character.h"
#include "core/kernel.h"
#include "core/players.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/campaign/gaiar.h"
#include "scenario/create_player.h"
#include "scenario/game_task.h"
#include "scenario/scenario_script.h"
#include "scenario/stage.h"
#include "ui/dm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace interlude_test {

namespace {

class InterludeTest : public CutSceneTest {
  protected:
    InterludeTest() : CutSceneTest(206) {
        // A store that holds only a line of dialog 0: the scene's dialogs are missing and pass at once.
        auto* d = new Dialog();
        d->m_lines.push_back("x");
        DM::dialogs().push_back(d);
        m_profile = new Profile();
        m_profile->m_name = "Ilmar";
        for (int id : {1, 3, 6}) {
            auto* c = new Character();
            c->m_id = id;
            if (id == 3) c->m_weap1 = 200; // the companion's hammer, as the default profile gives it
            m_profile->m_characters.push_back(c);
        }
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        m_world.add(0, 380, 2600, 40, 0); // the ground
        place(gaiar_training::CENTRE, 0, 300);
        place(gaiar_training::COMPANION_START, -300, 300);
        place(gaiar_training::RING, 300, 300);
        place(gaiar_training::FLY_OFF, 1500, -200);
        for (int64_t id : {gaiar_training::MENTOR, gaiar_training::SECOND_FIGURE}) {
            Human* h = new Human();
            h->set_shape(-600, 340, 20, 40, 1, 1, -1);
            h->set_id(id);
            sg_add(h, 0);
        }
    }
    ~InterludeTest() override { g_players.clear(); }
    void place(int64_t id, float x, float y) { m_world.add(x, y, 8, 8, 0)->set_id(id); }
    // Runs frames until the step is reached (or the level asked); true when reached.
    bool run_to(int step, int frames = 16 * 60) {
        for (int f = 0; f < frames && m_record.m_step != step && CORE_LOAD_LEVEL.empty(); ++f) frame();
        return m_record.m_step == step;
    }
    void frame() {
        m_scene->run(m_record);
        // The caption boxes of the veils run out as they are drawn, which no frame does here.
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
    }
    Body* companion() { return LIST6.empty() ? nullptr : as_body(LIST6[0].get()); }

    DM m_dm;
    Profile* m_profile = nullptr;
    const SceneEntry* m_scene = find_scene(206);
};

} // namespace

// The exits of the three visits: (part, what happens) -> the part saved and the level asked.
TEST_F(InterludeTest, EachVisitLeavesByItsExit) {
    ASSERT_NE(m_scene, nullptr);
    EXPECT_EQ(m_scene->parts, 3);
    struct Case {
        const char* what;
        int state;
        int fight_step;       // the step where the event comes (0: none)
        bool companion_falls; // else the player's machine falls
        int state_after;      //
        const char* asked;    // "" for none yet
        int crossroad;        // the crossroad's counter at the end
    } cases[] = {
        {"the sparring partner falls", 0, 4, true, 1, "GAIAR_training.seria", 0},
        {"the duel is lost", 1, 2, false, 1, "GAIAR_training.seria", 0},
        {"the duel is won: the crossroad", 1, 2, true, 1, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::FreshLevel::renew();
        g_players.clear();
        m_record.m_state = c.state;
        m_record.m_step = 0;
        ASSERT_TRUE(run_to(c.fight_step));
        ASSERT_NE(companion(), nullptr);
        ASSERT_EQ(g_players.size(), 1u);
        for (int f = 0; f < 16; ++f) frame();
        ASSERT_EQ(m_record.m_step, c.fight_step) << "nothing decides the fight before its event";
        if (c.companion_falls)
            companion()->destroy();
        else
            as_body(g_players[0].m_creature.get())->destroy();
        for (int f = 0; f < 16 * 20 && CORE_LOAD_LEVEL.empty() && CROSSROAD_STEP < 1; ++f) frame();
        EXPECT_EQ(m_record.m_state, c.state_after);
        EXPECT_EQ(CORE_LOAD_LEVEL, c.asked);
        EXPECT_EQ(CROSSROAD_STEP >= 1, c.crossroad == 1);
        CORE_LOAD_LEVEL.clear();
    }
}

// The sparring without a companion is skipped: the players are held and the meadow asked for at once.
TEST_F(InterludeTest, WithoutTheCompanionTheSparringIsSkipped) {
    std::erase_if(m_profile->m_characters, [](Character* c) {
        if (c->m_id != 3) return false;
        delete c;
        return true;
    });
    ASSERT_TRUE(run_to(4));
    EXPECT_EQ(companion(), nullptr);
    for (int f = 0; f < 16 * 10 && CORE_LOAD_LEVEL.empty(); ++f) frame();
    EXPECT_EQ(m_record.m_state, 1);
    EXPECT_EQ(CORE_LOAD_LEVEL, "GAIAR_training.seria");
}

// The farewell: the companion is spawned with weapon 70 and no plates and the profile then keeps weapon 82
// and three plates; no player is made; the second figure is gone.
TEST_F(InterludeTest, TheFarewellArmsTheCompanionAnewForGood) {
    m_record.m_state = 2;
    frame();
    ASSERT_TRUE(LEVEL_INIT);
    EXPECT_TRUE(g_players.empty());
    ASSERT_NE(companion(), nullptr);
    const Character* record = m_profile->find_character(3);
    EXPECT_EQ(record->m_weap1, 82);
    EXPECT_EQ(record->m_plates, 3);
    EXPECT_EQ(LIST5.size(), 1u) << "the mentor alone";
    Node* second = g_sg->find(gaiar_training::SECOND_FIGURE);
    EXPECT_TRUE(!second || second->m_active < 0) << "the second figure is killed";
    EXPECT_TRUE(run_to(1)) << "the veil passes";
    EXPECT_EQ(m_record.m_state, 2);
}

// The remarks of the sparring follow the companion's health: nothing at 100, a band's own lines below
// 100, 90, 80 and 70, and below 60 the players are held and the sparring ends.
TEST_F(InterludeTest, TheSparringsRemarksFollowTheCompanionsHealth) {
    // Dialog 30 with its lines, so that a remark plays and waits.
    while (DM::dialogs().size() <= 30) DM::dialogs().push_back(new Dialog());
    for (int l = 0; l < 40; ++l) DM::dialogs()[30]->m_lines.push_back("line " + std::to_string(l));
    // The opening's talk passed as the player would.
    ASSERT_TRUE(run_to(3));
    for (int f = 0; f < 16 * 60 && m_record.m_step == 3; ++f) {
        frame();
        Dialog* talk = DM::dialogs()[30];
        for (int guard = 0; talk->m_play_state == 1 && guard < 20; ++guard) talk->next(true);
    }
    ASSERT_EQ(m_record.m_step, 4);
    Body* c = companion();
    ASSERT_NE(c, nullptr);
    struct Band {
        float health;
        int first_line; // -1: nothing said
        int step_after;
    } bands[] = {{100, -1, 4}, {95, 7, 4}, {85, 8, 4}, {75, 9, 4}, {65, 10, 4}, {55, 11, 5}};
    for (const Band& b : bands) {
        SCOPED_TRACE(b.health);
        Dialog* talk = DM::dialogs()[30];
        talk->m_play_state = 0;
        g_dialog_queue.clear();
        c->health = b.health;
        frame();
        if (b.first_line < 0) {
            EXPECT_NE(talk->m_play_state, 1);
        } else {
            EXPECT_EQ(talk->m_play_state, 1);
            EXPECT_EQ(talk->m_line, b.first_line);
        }
        for (int guard = 0; talk->m_play_state == 1 && guard < 20; ++guard) talk->next(true);
        frame();
        EXPECT_EQ(m_record.m_step, b.step_after);
    }
}

// A death in the duel: the meadow names no retry target, so neither a full purse after two deaths offers
// the paid continue, nor does the way back raise the part: the profile's level is loaded again.
TEST_F(InterludeTest, ADeathInTheDuelGoesBackToTheProfilesLevel) {
    GameTask task;
    m_record.m_state = 1;
    ASSERT_TRUE(run_to(2));
    m_profile->m_level_file = "GAIAR_training.seria";
    m_profile->m_coins = std::string(20, 'A');
    g_death_count = 2;
    EXPECT_EQ(NEXT_LEVEL, "");
    task.player_death();
    EXPECT_EQ(STATE, 1) << "the death text, no question";
    STATE = 99; // the click on the death text
    task.player_death();
    EXPECT_EQ(CORE_LOAD_LEVEL, "GAIAR_training.seria");
    EXPECT_EQ(m_record.m_state, 1);
    g_death_count = 0;
}

} // namespace interlude_test
