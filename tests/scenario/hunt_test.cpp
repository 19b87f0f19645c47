// The hunt: the quota and pace by day and round, the creature a draw brings, the spawn spots used in turn
// with never more than five creatures, the question after a round, the keep that refuses a load from
// anywhere but the hunting ground, and the hunt day raised by the boss with its rewards.
#include "scenario/hunt.h"

#include "../content/content_world.h"
#include "../support/answered_question.h"
#include "../support/fresh_level.h"
#include "../support/top_draws.h"

#include "core/kernel.h"
#include "core/players.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body_random.h"
#include "scene/sg.h"
#include "ui/dm.h"
#include "scenario/script_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace hunt_test {

using test_support::TopDraws;

TEST(HuntRules, QuotaPaceAndDrawFollowTheDayAndTheRound) {
    struct Case {
        int day, round;
        float quota, pace, top;
    };
    for (const Case& c :
         {Case{0, 1, 10, 1, 0.25f}, Case{5, 1, 35, 2, 0.25f}, Case{5, 2, 15, 3, 0.488f},
          Case{5, 3, 15, 4, 0.732f}, Case{10, 1, 60, 2.5f, 0.25f}, Case{30, 2, 15, 3.75f, 0.488f}}) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << " round " << c.round);
        EXPECT_FLOAT_EQ(hunt_quota(c.round, c.day), c.quota);
        EXPECT_FLOAT_EQ(hunt_spawn_pace(c.day, c.round), c.pace);
        EXPECT_NEAR(hunt_draw_top(c.round), c.top, 1e-4f);
    }
}

TEST(HuntRules, EachBandOfTheDrawBringsItsCreature) {
    struct Case {
        float r;
        HuntCreature kind;
        float delay;
    };
    for (const Case& c :
         {Case{0.0f, HuntCreature::worm, 3}, Case{0.16666f, HuntCreature::worm, 3},
          Case{0.2f, HuntCreature::fury2, 3}, Case{0.25f, HuntCreature::fury2, 3},
          Case{0.3f, HuntCreature::fury, 3}, Case{0.4f, HuntCreature::fury3, 3},
          Case{0.45f, HuntCreature::small_sophit, 4}, Case{0.55f, HuntCreature::mid_sophit, 6},
          Case{0.65f, HuntCreature::armored_worm, 5}, Case{0.7f, HuntCreature::armored_worm, 5},
          Case{0.72f, HuntCreature::big_sophit, 20}}) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(hunt_creature_of(c.r), c.kind);
        EXPECT_FLOAT_EQ(hunt_creature_delay(c.kind), c.delay);
    }
    // The biggest creature is out of reach until the third round.
    EXPECT_NE(hunt_creature_of(hunt_draw_top(2)), HuntCreature::big_sophit);
    EXPECT_EQ(hunt_creature_of(hunt_draw_top(3)), HuntCreature::big_sophit);
}

class HuntTest : public content_test::ContentTest {
  protected:
    HuntTest() {
        LEVEL_INIT = true;
        g_game_dt = 0.5f;
    }
    ~HuntTest() override {
        g_game_dt = m_game_dt;
        g_random_script = nullptr;
    }
    void profiles(int count, int day) {
        for (int i = 0; i < count; ++i) {
            Profile* p = new Profile();
            p->m_huntday = day;
            m_pm.set_slot(i, p);
            m_pm.activate_slot(i, nullptr);
        }
    }
    Body* marker(float x, float y) {
        Body* b = new Body();
        b->set_shape(x, y, 10, 10, 0, 0, -1);
        sg_add(b, 0);
        return b;
    }
    void frames(int n, void (*scene)(Script_ID&)) {
        for (int i = 0; i < n; ++i) scene(m_record);
    }

    test_support::FreshLevel m_fresh;
    Script_ID m_record;
    TopDraws m_top;
    float m_game_dt = g_game_dt;
};

TEST_F(HuntTest, CreaturesComeFromTheSpotsInTurnAndNeverMoreThanFive) {
    const float bounds[] = {1750, 1637, 60, 320};
    std::copy(std::begin(bounds), std::end(bounds), g_arena_bounds);
    for (int i = 0; i < 6; ++i) LIST8.emplace_back(marker(200.0f + 250.0f * float(i), 500));
    // The player is not among the fighters, so the creatures have no one to go for.
    g_players.push_back(PlayerRow{Link(player(3000, 3000))});
    g_random_script = &m_top;
    m_record.m_step = 3;
    INT4 = 1;
    INT5 = 0;
    FLOAT3 = 1000;
    std::vector<int> spots, spawn_frames;
    size_t most = 0;
    for (int frame = 0; frame < 80; ++frame) {
        const size_t before = LIST5.size();
        const int spot = INT1;
        scene_hunt(m_record);
        if (LIST5.size() > before) {
            spots.push_back(spot);
            spawn_frames.push_back(frame);
        }
        most = std::max(most, LIST5.size());
    }
    EXPECT_EQ(m_record.m_step, 3);
    EXPECT_EQ(most, 5u);
    ASSERT_GE(spots.size(), 5u);
    for (size_t i = 0; i < spots.size(); ++i) EXPECT_EQ(spots[i], int(i % 6)) << i;
    // A delay of 3 at one unit a second runs out in six frames of half a second; the next frame spawns.
    EXPECT_EQ(spawn_frames[1] - spawn_frames[0], 7);
    // With five alive the spent delay waits for room.
    EXPECT_LE(FLOAT2, 0);
}

TEST_F(HuntTest, LosingEveryPlayerEndsTheHuntInAFade) {
    m_record.m_step = 3;
    INT4 = 1;
    FLOAT2 = 10;
    FLOAT3 = 1000;
    scene_hunt(m_record);
    EXPECT_EQ(m_record.m_step, 8);
}

TEST_F(HuntTest, TheQuestionGoesOnEndsOrLeadsToTheKeep) {
    struct Case {
        int round, answer, step, next_round;
        float quota;
    };
    test_support::AnsweredQuestion question(151, 3);
    for (const Case& c : {Case{1, 4, 7, 1, 35}, Case{1, 2, 3, 2, 15}, Case{2, 2, 3, 3, 15},
                          Case{3, 2, 6, 3, 35}, Case{3, 0, 5, 3, 35}}) {
        SCOPED_TRACE(testing::Message() << "round " << c.round << " answer " << c.answer);
        LIST6.clear();
        LIST6.emplace_back(player(0, 0));
        g_players.assign(1, PlayerRow{LIST6.front()});
        m_record.m_step = 5;
        INT4 = c.round;
        INT5 = 5;
        FLOAT3 = 35;
        question.answer(c.answer);
        scene_hunt(m_record);
        EXPECT_EQ(m_record.m_step, c.step);
        EXPECT_EQ(INT4, c.next_round);
        EXPECT_FLOAT_EQ(FLOAT3, c.quota);
    }
}

// After an answer the question is rewound to its first line: the next round's question is asked anew
// (its lines play) instead of standing passed without an answer for good.
TEST_F(HuntTest, TheNextRoundsQuestionIsAskedAnew) {
    test_support::AnsweredQuestion question(151, 3);
    LIST6.clear();
    LIST6.emplace_back(player(0, 0));
    g_players.assign(1, PlayerRow{LIST6.front()});
    m_record.m_step = 5;
    INT4 = 1;
    INT5 = 5;
    question.answer(2);
    scene_hunt(m_record);
    ASSERT_EQ(m_record.m_step, 3);
    m_record.m_step = 5;
    scene_hunt(m_record);
    const Dialog* d = DM::instance()->get_dialog(151);
    EXPECT_EQ(d->m_play_state, 1) << "the question plays again";
    EXPECT_EQ(m_record.m_step, 5) << "and waits for its answer";
}

TEST_F(HuntTest, TheKeepLoadedAnyOtherWaySendsTheGameToTheMenu) {
    LEVEL_INIT = false;
    MODE_ROUND = 0;
    for (int frame = 0; frame < 2; ++frame) {
        CORE_LOAD_LEVEL = "";
        scene_hunt_keep(m_record);
        EXPECT_EQ(CORE_LOAD_LEVEL, "MENUE.seria");
    }
    EXPECT_TRUE(LIST9.empty());
    EXPECT_TRUE(LIST6.empty());
}

// In the keep the players come in held; the boss waits until the first one has flown 700 away from the
// start, so the caption's end hands the machines back to their players.
TEST_F(HuntTest, TheKeepHandsTheMachinesBackBeforeTheBossWaits) {
    PC* pc = player(0, 0);
    g_players.assign(1, PlayerRow{Link(pc)});
    pc->m_ai = true;
    LIST9.emplace_back(marker(0, 0));
    m_record.m_step = 0;
    const float real_dt = g_real_dt;
    g_real_dt = 0.5f;
    for (int i = 0; i < 40 && m_record.m_step == 0; ++i) scene_hunt_keep(m_record);
    g_real_dt = real_dt;
    EXPECT_EQ(m_record.m_step, 1) << "the boss still sleeps";
    EXPECT_FALSE(pc->m_ai) << "the player flies the machine";
}

TEST_F(HuntTest, BeatingTheBossRaisesTheDayAndPaysOnTheFifthOnce) {
    player();
    m_pm.activate_slot(0, nullptr);
    m_profile->m_huntday = 4;
    m_record.m_step = 4;
    INT5 = 4;
    scene_hunt_keep(m_record);
    EXPECT_EQ(m_record.m_step, 5);
    EXPECT_EQ(INT5, 5);
    EXPECT_EQ(m_profile->m_huntday, 5);
    EXPECT_NE(m_profile->m_weapon_lock & (uint64_t(1) << 27), 0u);
    EXPECT_NE(m_profile->m_mode_lock & 16, 0);
    const auto entries = [&](int type) {
        int n = 0;
        for (Biography* b : m_profile->m_biography) n += b->m_type == type;
        return n;
    };
    EXPECT_EQ(entries(5), 1);
    EXPECT_EQ(entries(7), 1);
    // Day 10 finds both already given: nothing more.
    m_profile->m_huntday = 9;
    EXPECT_EQ(hunt_day_won(9), 10);
    EXPECT_EQ(entries(5), 1);
    EXPECT_EQ(entries(7), 1);
    // Day 6 pays nothing.
    m_profile->m_weapon_lock = 0;
    m_profile->m_huntday = 5;
    EXPECT_EQ(hunt_day_won(5), 6);
    EXPECT_EQ(m_profile->m_weapon_lock, 0u);
}

TEST_F(HuntTest, WithSeveralPlayersOnlyTheDaysRise) {
    profiles(2, 0);
    m_pm.get_profile(0)->m_huntday = 4;
    m_pm.get_profile(1)->m_huntday = 6;
    EXPECT_EQ(hunt_day_won(4), 5);
    EXPECT_EQ(m_pm.get_profile(0)->m_huntday, 5);
    EXPECT_EQ(m_pm.get_profile(1)->m_huntday, 6);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m_pm.get_profile(i)->m_weapon_lock, 0u);
        EXPECT_TRUE(m_pm.get_profile(i)->m_biography.empty());
    }
}

// The line-up is filled up with allies after a round: they stand on the players' side, in the players'
// faction, so the factions' relations make them the players' friends and the creatures' foes.
TEST_F(HuntTest, TheAlliesThatFillTheLineUpJoinThePlayersFaction) {
    PC* pc = player(0, 0);
    pc->m_belongs = 7;
    LIST6.assign(1, Link(pc));
    g_players.assign(1, PlayerRow{Link(pc)});
    LIST9.emplace_back(marker(0, 0));
    INT3 = 3;
    INT4 = 1;
    m_record.m_step = 4;
    scene_hunt(m_record);
    EXPECT_EQ(m_record.m_step, 5);
    ASSERT_EQ(LIST6.size(), 3u);
    for (size_t i = 1; i < LIST6.size(); ++i) {
        const Body* ally = as_body(LIST6[i].get());
        ASSERT_TRUE(ally);
        EXPECT_EQ(ally->m_belongs, pc->m_belongs) << "ally " << i;
    }
}

} // namespace hunt_test
