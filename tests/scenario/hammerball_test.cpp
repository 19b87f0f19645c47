// The hammer-ball games: the altitude game's strike, flight and settling of a ball and its record in the
// hammer-ball mode; the team match's ball choice, the pay of a won round, the teams of players made
// again, and a frame in which the time runs out as a goal falls.
#include "scenario/hammerball.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"
#include "../support/top_draws.h"

#include "actors/pc.h"
#include "core/character.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/players.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body_random.h"
#include "scenario/hammerball_team.h"
#include "scenario/line_up.h"
#include "ui/button.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace hammerball_test {

using test_support::TopDraws;

class HammerballTest : public content_test::ContentTest {
  protected:
    HammerballTest() {
        LEVEL_INIT = true;
        g_game_dt = 0.5f;
    }
    ~HammerballTest() override {
        g_game_dt = m_game_dt;
        g_random_script = nullptr;
    }
    // Makes `count` active profiles.
    void profiles(int count) {
        for (int i = 0; i < count; ++i) {
            m_pm.set_slot(i, new Profile());
            m_pm.activate_slot(i, nullptr);
        }
    }
    void altitude(int step, int frames = 1) {
        m_record.m_step = step;
        for (int i = 0; i < frames; ++i) scene_hammerball(m_record);
    }
    Body* ball_at(float y, float vy) {
        INT2 = 9;
        Body* ball = hammerball_new_ball(Vec2(0, y));
        ball->velocity() = Vec2(0, vy);
        return ball;
    }

    test_support::FreshLevel m_fresh;
    Script_ID m_record;
    float m_game_dt = g_game_dt;
};

TEST_F(HammerballTest, AStruckBallScoresTheHeightItRoseAboveTheStrike) {
    INT4 = 3000;
    Body* ball = ball_at(600, -100);
    EXPECT_EQ(INT2, 8);
    altitude(3);
    ASSERT_EQ(m_record.m_step, 4);
    EXPECT_FLOAT_EQ(FLOAT1, 600);
    EXPECT_FLOAT_EQ(BALL_TIMER, 20 - 0.5f);

    // Still rising: the readout shows the height so far.
    ball->position().y = 100;
    scene_hammerball(m_record);
    scene_hammerball(m_record);
    EXPECT_EQ(m_record.m_step, 4);
    Button* readout = dynamic_cast<Button*>(LINK7.get());
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->m_text, "500");

    // Past the top at y -150.
    ball->position().y = -150;
    ball->velocity() = Vec2(0, 1);
    scene_hammerball(m_record);
    EXPECT_EQ(m_record.m_step, 1);
    EXPECT_FLOAT_EQ(FLOAT1, 750);
    scene_hammerball(m_record);
    EXPECT_EQ(INT1, 750);
    EXPECT_FLOAT_EQ(FLOAT2, 750);
    EXPECT_EQ(m_record.m_step, 2);
}

TEST_F(HammerballTest, ALevelLoadEndsTheLastVisitsWait) {
    ball_at(600, -100);
    altitude(3);
    ASSERT_FLOAT_EQ(BALL_TIMER, 20 - 0.5f);
    g_level.reset(LevelReset::load);
    EXPECT_FLOAT_EQ(BALL_TIMER, 0);
}

TEST_F(HammerballTest, ABallLeavingTheFieldCountsWhereItLeft) {
    LEVEL_HIGHT_X = 700;
    LEVEL_LOW_X = -700;
    Body* ball = ball_at(600, -100);
    altitude(3);
    ball->position() = Vec2(-701, 200);
    scene_hammerball(m_record);
    EXPECT_EQ(m_record.m_step, 1);
    EXPECT_FLOAT_EQ(FLOAT1, 400);
}

TEST_F(HammerballTest, ABallOnTheGroundOrLeftUnstruckSettlesWithNothing) {
    struct Case {
        float y, vy;
        int step; // after one frame
    };
    // Below 799 it is lost, unless it is struck upward in the same frame (the strike is tested first).
    for (const Case& c : {Case{800, 0, 1}, Case{800, -30, 4}, Case{700, -10, 3}, Case{400, -50, 3}}) {
        LINK12.set(nullptr);
        ball_at(c.y, c.vy);
        FLOAT1 = 0;
        BALL_TIMER = 15;
        altitude(3);
        EXPECT_EQ(m_record.m_step, c.step) << c.y << " " << c.vy;
        if (c.step == 1) {
            EXPECT_FLOAT_EQ(FLOAT1, 0);
        }
    }

    // A ball lying unstruck waits 15 s, then counts as settled.
    LINK12.set(nullptr);
    ball_at(400, 0);
    BALL_TIMER = 15;
    m_record.m_step = 3;
    for (int frame = 0; frame < 31; ++frame) scene_hammerball(m_record);
    EXPECT_EQ(m_record.m_step, 3);
    scene_hammerball(m_record);
    EXPECT_EQ(m_record.m_step, 1);
    EXPECT_FLOAT_EQ(FLOAT1, 0);
}

TEST_F(HammerballTest, TheCampaignEndsAtTheTargetAndTheModePlaysOn) {
    GAME_MODE = 0;
    INT4 = 3000;
    INT1 = 2500;
    INT2 = 4;
    FLOAT1 = 600;
    altitude(1);
    EXPECT_EQ(m_record.m_step, 5);

    // The mode judges the score only once the balls are used up.
    GAME_MODE = 4;
    INT1 = 2500;
    FLOAT1 = 0;
    altitude(1);
    EXPECT_EQ(m_record.m_step, 2);
    INT1 = 3200;
    altitude(1);
    EXPECT_EQ(m_record.m_step, 1); // past the target it waits for its dialog (there is no dialog store here)
    INT2 = 0;
    altitude(1);
    EXPECT_EQ(m_record.m_step, 5);
    INT1 = 100;
    altitude(1);
    EXPECT_EQ(m_record.m_step, 7);
}

TEST_F(HammerballTest, TheModeRecordKeepsTheBestAndUnlocksTheWeaponOnce) {
    const int line = GAME_HAMMER_SCORE; // 4570
    struct Case {
        int best, score;
        bool unlocked;
        int best_after;
        int entry; // the new history entry's value, 0 for none
        bool unlocked_after;
    };
    for (const Case& c :
         {Case{0, line + 1, false, line + 1, 8, true}, Case{9000, line + 1, false, 9000, 8, true},
          Case{0, line + 1, true, line + 1, 0, true}, Case{0, line, false, line, 7, false},
          Case{0, 3428, false, 3428, 7, false}, Case{0, 3427, false, 3427, 0, false}}) {
        Profile profile;
        profile.m_hs = c.best;
        profile.m_weapon_lock = c.unlocked ? 0x100 : 0;
        hammerball_record(&profile, c.score);
        EXPECT_EQ(profile.m_hs, c.best_after) << c.score;
        EXPECT_EQ((profile.m_weapon_lock & 0x100) != 0, c.unlocked_after) << c.score;
        Biography* entry = profile.last_biography(5, 0);
        EXPECT_EQ(entry ? entry->m_param1 : 0, c.entry) << c.score;
    }
}

TEST_F(HammerballTest, EveryPlayerOfTheModeFliesAMachineOfItsOwnProfile) {
    GAME_MODE = 4;
    LEVEL_INIT = false;
    profiles(3);
    m_pm.get_profile(1)->m_hs = 5200;
    scene_hammerball(m_record);
    ASSERT_EQ(g_players.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        PC* pc = dynamic_cast<PC*>(g_players[size_t(i)].m_creature.get());
        ASSERT_NE(pc, nullptr);
        EXPECT_EQ(pc->m_profile, m_pm.get_profile(i)) << i;
    }
    EXPECT_EQ(INT4, 5200);
    EXPECT_EQ(INT2, 9);
    EXPECT_TRUE(NEXT_LEVEL.empty());
}

class HammerballTeamTest : public HammerballTest {
  protected:
    // The field's nine anchors at the origin, and a fighter on each side.
    void field() {
        for (int i = 0; i < 9; ++i) {
            Body* anchor = new Body();
            anchor->set_shape(0, 0, 8, 8, 0, 0, -1);
            anchor->m_layer = 0;
            sg_add(anchor, 0);
            LIST9.emplace_back(anchor);
        }
        LIST12.emplace_back(fighter());
        LIST1.emplace_back(fighter());
    }
    Body* fighter() {
        Body* b = new Body();
        b->set_shape(0, 300, 20, 20, 10, 10, 6);
        b->health = 100;
        sg_add(b, 0);
        return b;
    }
    void team(int step) {
        m_record.m_step = step;
        scene_hammerball_team(m_record);
    }
};

TEST_F(HammerballTeamTest, TheBallKindsOpenUpWithTheGoalsScored) {
    // The top of the draw for a total of goals, and the best ball it can bring.
    struct Case {
        int total;
        float range;
        BallKind best;
    };
    for (const Case& c :
         {Case{0, 0.6f, BallKind::hotpot}, Case{3, 0.6f, BallKind::hotpot}, Case{4, 0.8f, BallKind::glitch},
          Case{5, 1.0f, BallKind::gold}, Case{20, 1.0f, BallKind::gold}}) {
        EXPECT_FLOAT_EQ(team_ball_range(c.total), c.range) << c.total;
        EXPECT_EQ(team_ball_kind(team_ball_range(c.total)), c.best) << c.total;
    }
    EXPECT_EQ(team_ball_kind(0.5f), BallKind::stone);
    EXPECT_EQ(team_ball_kind(0.78f), BallKind::hotpot);
    EXPECT_EQ(team_ball_kind(0.92f), BallKind::glitch);

    // Put into play by the match: the worth of each ball, and the gold ball rides a robot and stops the
    // clock's regeneration flag.
    TopDraws top;
    g_random_script = &top;
    field();
    for (const auto& [a, b, scores] : {std::tuple{0, 0, 2}, std::tuple{2, 2, 3}, std::tuple{3, 2, 10}}) {
        INT1 = a;
        INT2 = b;
        INT4 = 0;
        LINK12.set(nullptr);
        team(3);
        Body* ball = as_body(RALLY_TARGET.get());
        ASSERT_NE(ball, nullptr) << scores;
        EXPECT_EQ(ball->m_scores, scores);
        EXPECT_TRUE(ball->m_importent);
        EXPECT_EQ(m_record.m_step, 4);
        EXPECT_EQ(INT4, scores == 10 ? 1 : 0);
        EXPECT_EQ(!LINK12.is_null(), scores == 10);
    }
}

TEST_F(HammerballTeamTest, AWonRoundPaysCoinsAndTheThirdLetsTheHammerFall) {
    PC* pc = player();
    m_pm.activate_slot(0, nullptr);
    g_players.push_back(PlayerRow{Link(pc)});
    for (int round : {0, 1, 2}) {
        MODE_ROUND = round;
        INT5 = 0;
        STAGE_COINS.clear();
        STAGE_GOLD = 0;
        STAGE_KILLS[0] = 0;
        team(11);
        const int n = 5 * round * round + 5;
        EXPECT_EQ(round_pay(round), n);
        EXPECT_EQ(STAGE_COINS, std::string(size_t(n), 'L')) << round;
        EXPECT_EQ(STAGE_GOLD, 20 * n);
        EXPECT_EQ(STAGE_KILLS[0], 20 * n);
        EXPECT_EQ(MODE_ROUND, round + 1);
        // Without a hammer hanging, the third round also goes on to the score screen.
        EXPECT_EQ(m_record.m_step, 13);
    }

    // Paid once: a second frame of the step pays nothing more.
    STAGE_COINS.clear();
    team(11);
    EXPECT_TRUE(STAGE_COINS.empty());

    // A round without the player's machine is lost: no pay, the fade to the menu.
    g_players.clear();
    MODE_ROUND = 1;
    INT5 = 0;
    team(11);
    EXPECT_TRUE(STAGE_COINS.empty());
    EXPECT_EQ(MODE_ROUND, 1);
    EXPECT_EQ(m_record.m_step, 14);
}

TEST_F(HammerballTeamTest, PlayersMadeAgainRejoinTheTeamTheyWereLinedUpIn) {
    EXPECT_EQ(team_of_player(0, 1), 0);
    for (auto [players, team_b_from] : {std::pair{2, 1}, std::pair{3, 1}, std::pair{4, 2}})
        for (int i = 0; i < players; ++i) EXPECT_EQ(team_of_player(i, players), i < team_b_from ? 0 : 1);

    // Four players, all without a machine: each is made again at its own start marker.
    profiles(4);
    for (int i = 0; i < 4; ++i) {
        Body* marker = new Body();
        marker->set_shape(float(100 * i), 300, 5, 5, 0, 0, 3);
        sg_add(marker, 0);
        LIST3.emplace_back(marker);
    }
    TIMER = 30;
    team(5);
    EXPECT_EQ(m_record.m_step, 6);
    ASSERT_EQ(g_players.size(), 4u);
    ASSERT_EQ(LIST12.size(), 2u);
    ASSERT_EQ(LIST1.size(), 2u);
    auto profile_of = [](const Link& l) { return dynamic_cast<PC*>(l.get())->m_profile; };
    EXPECT_EQ(profile_of(LIST12[0]), m_pm.get_profile(0));
    EXPECT_EQ(profile_of(LIST12[1]), m_pm.get_profile(1));
    EXPECT_EQ(profile_of(LIST1[0]), m_pm.get_profile(2));
    EXPECT_EQ(profile_of(LIST1[1]), m_pm.get_profile(3));
    ASSERT_EQ(LIST6.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(profile_of(LIST6[size_t(i)]), m_pm.get_profile(i));

    // With the time run out nobody is made again.
    g_players.clear();
    for (int i = 0; i < 4; ++i) m_pm.get_profile(i)->m_pilot.set(nullptr);
    TIMER = 0;
    team(5);
    EXPECT_TRUE(g_players.empty());
}

TEST_F(HammerballTeamTest, AGoalAsTheTimeRunsOutEndsTheFrameInTheMatchsEnd) {
    field();
    Body* ball = fighter();
    ball->m_scores = 2;
    RALLY_TARGET.set(ball);
    FLOAT1 = 0; // a clock of no time runs out at once
    ball->position() = Vec2(600, 0);
    team(4);
    EXPECT_EQ(m_record.m_step, 10);
    EXPECT_EQ(INT2, 2);

    // An ordinary goal goes on to the next ball.
    Body* second = fighter();
    second->m_scores = 1;
    RALLY_TARGET.set(second);
    second->position() = Vec2(-700, 0);
    INT4 = 1; // the gold ball is in play: no clock
    TIMER = 12;
    team(4);
    EXPECT_EQ(m_record.m_step, 5);
    EXPECT_EQ(INT1, 1);
    EXPECT_FLOAT_EQ(TIMER, 0); // a goal while the gold ball is in play ends the match
}

} // namespace hammerball_test
