// The finale, frame by frame on its own hall: the ways out of each road (the companion's road to the won
// fight's titles; on the other road the answer yes to the peaceful titles without a fight and the answer
// no through the fight; a later load straight into the fight; a death in the fight, whose continue loads
// no level of its own and so retries the hall), the slow way to the boss, the boss pinned and asleep for
// its first 40 s, the companion's side and health, the biography entry and the closing slow motion; and
// the question asked without a boss, which still gets its answer.
#include "scenario/scene_table.h"

#include "../content/content_world.h"
#include "../support/answered_question.h"
#include "../support/fresh_level.h"

#include "actors/creature.h"
#include "actors/npc.h"
#include "core/character.h"
#include "core/config.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/players.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/campaign/kelete.h"
#include "scenario/campaign_table.h"
#include "scenario/create_player.h"
#include "scenario/fighter_hooks.h"
#include "scenario/game_task.h"
#include "scenario/scenario_script.h"
#include "scene/level_keys.h"
#include "scene/render_state.h"
#include "scene/sg.h"
#include "ui/dm.h"
#include "ui/menus.h"
#include "ui/overlays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Node* fresh_machine(const Vec2& at, Profile* profile, Node* sibling, bool, bool, int number) {
    return Create_player(at, profile, 200, 0, 0, sibling, 0, 0, number);
}

constexpr const char* OWN = "KELETE_finitae.seria";
constexpr int SPEECH = 78, SPEECH_LINES = 62;

// The road out of KADISH: the senehirim's record at 1 (the companion came) or 0, or no record at all.
enum class Road { companion, alone, no_record };
// What the player does: answers the boss's question (yes or no), wins the fight, or dies in it.
enum class Ending { none, yes, no };
enum class Fight { skipped, won, died_paid, died_free };

class FinaleTest : public content_test::ContentTest {
  protected:
    FinaleTest() {
        g_real_dt = g_game_dt = 1.0f / 16;
        g_fighter_hooks.load_player = fresh_machine;
        m_profile = new Profile();
        m_profile->m_name = "Ilmar";
        m_profile->m_level_file = OWN;
        Character* companion = new Character();
        companion->m_id = 21;
        companion->m_name = "c21";
        m_profile->m_characters.push_back(companion);
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        if (const CampaignLevel* level = find_campaign_level(OWN))
            for (const CampaignObject& o : level->objects) m_world.add(o.x, o.y, 8, 8, 0)->set_id(o.id);
        LEVEL_HIGHT_X = 1200, LEVEL_HIGHT_Y = 400, LEVEL_LOW_X = -1200, LEVEL_LOW_Y = -900;
        g_current_level = OWN;
        m_record.ID = 350;
        m_record.m_level_id = 350;
        g_running_scripts.push_back(&m_record);
    }
    ~FinaleTest() override {
        g_running_scripts.clear();
        g_current_level.clear();
        g_death_count = 0;
        g_key_enter = false;
        g_real_dt = m_real_dt;
        g_game_dt = m_game_dt;
        CORE_TIMEWRAP = 1;
        g_slowmo_timer = 0;
        leave_menu(nullptr);
        for (Link& l : g_glass_overlay) l.set(nullptr);
    }
    void road(Road r) {
        if (r == Road::no_record) return;
        Script_ID* senehirim = new Script_ID();
        senehirim->ID = 280;
        senehirim->m_state = r == Road::companion ? 1 : 0;
        m_profile->m_scripts.push_back(senehirim);
    }
    // One frame of the game task: the death sequence or the scene; the veil's caption and ring are taken
    // away as their time would run out.
    void frame() {
        m_task.update();
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
    }
    template <class F> bool until(F done, int most = 16 * 60) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    bool at(int state, int step) {
        return until([&] { return m_record.m_state == state && m_record.m_step == step; });
    }
    Body* player() { return as_body(player_creature()); }
    Body* boss() { return as_body(LINK7.get()); }
    Body* companion() { return as_body(LINK12.get()); }
    // The player's machine set down beside the boss, as its flight there would bring it.
    void beside_the_boss() {
        if (Body* p = player()) p->position() = p->old_position() = Vec2(0, 250);
    }
    // After a death: the death text clicked, or the question after the third death held on with Enter; the
    // level asked for.
    std::string after_death(bool paid) {
        if (!until([] { return PLAYER_DEATH != 0; })) return "no death";
        if (paid) {
            m_profile->m_coins = "ABCDEFGHIJKL";
            g_death_count = 2;
        }
        for (int i = 0; i < 8 && CORE_LOAD_LEVEL.empty(); ++i) {
            if (STATE == 2) g_key_enter = true;
            if (STATE == 1 && !g_death_text.is_null()) STATE = 99; // as the click on the death text sets it
            frame();
        }
        g_key_enter = false;
        return CORE_LOAD_LEVEL;
    }

    float m_real_dt = g_real_dt, m_game_dt = g_game_dt;
    Script_ID m_record;
    GameTask m_task;
    DM m_dm; // a store without the shipped lines: every speech passes at once
    test_support::AnsweredQuestion m_question{SPEECH, SPEECH_LINES};
    test_support::AnsweredQuestion m_death_question{0, 124};
    test_support::FreshLevel m_fresh;
};

struct Exit {
    const char* name;
    Road road;
    int state;         // the part the load finds
    Ending answer;     // the answer to the boss's question
    Fight fight;       // how the fight goes
    int state_after;   // the record's part when the next level is asked for
    const char* level; // the level asked for
};

std::ostream& operator<<(std::ostream& out, const Exit& e) {
    return out << e.name;
}

class FinaleExits : public FinaleTest, public ::testing::WithParamInterface<Exit> {};

TEST_P(FinaleExits, EachRoadAsksItsLevel) {
    const Exit& e = GetParam();
    road(e.road);
    m_record.m_state = e.state;
    if (e.state == 0) {
        ASSERT_TRUE(at(0, 2));
        m_question.answer(e.answer == Ending::yes ? 2 : e.answer == Ending::no ? 4 : 0);
        beside_the_boss();
    }
    if (e.fight != Fight::skipped) {
        ASSERT_TRUE(at(1, 3)) << m_record.m_state << ":" << m_record.m_step;
        EXPECT_EQ(boss()->m_belongs, 1) << "the boss turns on the player";
        if (e.fight == Fight::won) {
            boss()->destroy();
        } else {
            player()->destroy();
            EXPECT_EQ(after_death(e.fight == Fight::died_paid), e.level);
            EXPECT_EQ(m_record.m_state, e.state_after);
            return;
        }
    }
    ASSERT_TRUE(until([] { return !CORE_LOAD_LEVEL.empty(); }, 16 * 60));
    EXPECT_EQ(CORE_LOAD_LEVEL, e.level);
    EXPECT_EQ(m_profile->m_level_file, e.level) << "the titles are the profile's level";
    EXPECT_EQ(m_record.m_state, e.state_after);
}

const Exit EXITS[] = {
    {"TheCompanionsRoadFightsAndWins", Road::companion, 0, Ending::none, Fight::won, 1, "TITRI1.seria"},
    {"TheOtherRoadAnswersYes", Road::alone, 0, Ending::yes, Fight::skipped, 0, "TITRI2.seria"},
    {"TheOtherRoadAnswersNoAndWins", Road::alone, 0, Ending::no, Fight::won, 1, "TITRI1.seria"},
    {"WithoutTheRecordTheOtherRoad", Road::no_record, 0, Ending::yes, Fight::skipped, 0, "TITRI2.seria"},
    {"ALaterLoadGoesIntoTheFight", Road::alone, 1, Ending::none, Fight::won, 1, "TITRI1.seria"},
    // The hall names no level for a continue: both the paid continue and the free retry play it again.
    {"ADeathWithThePaidContinueRetriesTheHall", Road::alone, 1, Ending::none, Fight::died_paid, 1, OWN},
    {"ADeathOnTheCompanionsRoadRetriesTheHall", Road::companion, 0, Ending::none, Fight::died_free, 1, OWN},
};

INSTANTIATE_TEST_SUITE_P(Finale, FinaleExits, ::testing::ValuesIn(EXITS),
                         [](const ::testing::TestParamInfo<Exit>& info) {
                             return std::string(info.param.name);
                         });

// Far from the boss the way there runs at 0.7 of the time, set again every frame; within 450 the talk
// begins. The boss stays at its post, wherever it is pushed.
TEST_F(FinaleTest, TheWayToThePinnedBossIsSlow) {
    road(Road::alone);
    ASSERT_TRUE(at(0, 2));
    // The machine far from the boss.
    player()->position() = player()->old_position() = Vec2(-700, 250);
    frame();
    EXPECT_FLOAT_EQ(CORE_TIMEWRAP, 0.7f);
    EXPECT_GT(g_slowmo_timer, 1.8f) << "set to 2 by the scene, run down a little by the game task";
    ASSERT_TRUE(boss());
    const Vec2 post = boss()->position();
    boss()->position() += Vec2(120, -80);
    frame();
    EXPECT_EQ(boss()->position(), post);
    EXPECT_EQ(boss()->old_position(), post);
    EXPECT_EQ(boss()->m_belongs, 5) << "the boss waits on its own side until the fight";
    EXPECT_EQ(as_creature(boss())->input_lock, 1) << "and does not act meanwhile";
    EXPECT_GE(m_profile->m_stage_count, 22);
}

// The companion's road: the companion waits on the players' side with 30 health and turns to the fight's
// side when it starts; the boss cannot act for its first 40 s of game time.
TEST_F(FinaleTest, TheFightWakesTheBossAfterFortySeconds) {
    road(Road::companion);
    ASSERT_TRUE(at(0, 2));
    ASSERT_TRUE(companion());
    EXPECT_EQ(companion()->m_belongs, 7);
    EXPECT_FLOAT_EQ(companion()->health, 30);
    beside_the_boss();
    ASSERT_TRUE(at(1, 3));
    EXPECT_EQ(companion()->m_belongs, 2);
    Creature* b = as_creature(boss());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->input_lock, 1);
    for (int i = 0; i < 16 * 39; ++i) frame();
    EXPECT_EQ(b->input_lock, 1) << "asleep at 39 s";
    for (int i = 0; i < 16 * 2; ++i) frame();
    EXPECT_EQ(b->input_lock, 0) << "awake after 40 s";
}

// The won fight: the biography's entry of type 5, value 6; then the time scale falls by 0.5 a second to
// 0.6 and stays there while the closing lines play.
TEST_F(FinaleTest, TheWonFightIsWrittenAndClosesInSlowMotion) {
    road(Road::alone);
    m_record.m_state = 1;
    ASSERT_TRUE(at(1, 3));
    // The caption's veil gone, as the interface takes it away once its text has passed.
    sg_kill(g_glass_overlay[0].get());
    g_glass_overlay[0].set(nullptr);
    boss()->destroy();
    ASSERT_TRUE(at(1, 4));
    ASSERT_FALSE(m_profile->m_biography.empty());
    EXPECT_EQ(m_profile->m_biography.back()->m_type, 5);
    EXPECT_EQ(m_profile->m_biography.back()->m_param1, 6);
    CORE_TIMEWRAP = 1;
    float least = 1;
    for (int i = 0; i < 16 && CORE_LOAD_LEVEL.empty(); ++i) {
        frame();
        least = std::min(least, CORE_TIMEWRAP);
        EXPECT_GE(CORE_TIMEWRAP, 0.6f - 0.5f / 16);
    }
    EXPECT_LT(least, 0.9f) << "the closing lines play in slow motion";
}

// Without a boss (gone before its question) the question is asked at a point and still answered: yes
// leads to the peaceful titles, no into a fight whose empty wave is over at once, then the won titles.
class FinaleWithoutBoss : public FinaleTest, public ::testing::WithParamInterface<int> {};

TEST_P(FinaleWithoutBoss, TheQuestionIsStillAnswered) {
    road(Road::alone);
    ASSERT_TRUE(at(0, 2));
    ASSERT_TRUE(boss());
    boss()->destroy();
    sg_kill(boss());
    world()->purge_dead();
    frame();
    EXPECT_FALSE(LINK7.get());
    m_question.answer(GetParam());
    ASSERT_TRUE(until([] { return !CORE_LOAD_LEVEL.empty(); }, 16 * 90))
        << m_record.m_state << ":" << m_record.m_step;
    EXPECT_EQ(CORE_LOAD_LEVEL, GetParam() == 2 ? "TITRI2.seria" : "TITRI1.seria");
}

INSTANTIATE_TEST_SUITE_P(Finale, FinaleWithoutBoss, ::testing::Values(2, 4));

} // namespace
