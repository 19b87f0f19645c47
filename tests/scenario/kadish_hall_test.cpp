// KADISH's hammer-ball series, great hall, dawn duel and departure, frame by frame on their levels' own
// objects with the shipped dialogs: the ways out of each part and the level each asks for (a death with
// the paid continue and the free retry among them); the series' ball choice and its pay; the hall
// master's gems and the cannon; the duel's taunts by the opponent's health and the cage's bars; the
// departure's question and the weapon it unlocks once.
#include "scenario/scene_table.h"

#include "cut_scene_fixture.h"

#include "../support/top_draws.h"

#include "actors/bonus.h"
#include "actors/human.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/weapon.h"
#include "core/character.h"
#include "core/config.h"
#include "core/input_task.h"
#include "core/level_state.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body_random.h"
#include "scenario/campaign/kadish.h"
#include "scenario/arena.h"
#include "scenario/campaign_table.h"
#include "scenario/create_player.h"
#include "scenario/fighter_hooks.h"
#include "scenario/game_task.h"
#include "scenario/hammerball_team.h"
#include "scenario/scenario_script.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "scene/video_task.h"
#include "ui/dm.h"
#include "ui/overlays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kadish_hall_test {

namespace {

constexpr const char* SERIES = "KADISH_hammerball.seria";
constexpr const char* WHITEHALL = "KADISH_whitehall.seria";
constexpr const char* HALL = "KADISH_hall.seria";
constexpr const char* WIND = "KADISH_wind.seria";
constexpr const char* SENEHIRIM = "KADISH_senehirim.seria";

Node* fresh_machine(const Vec2& at, Profile* profile, Node* sibling, bool, bool, int number) {
    return Create_player(at, profile, 199, 0, 0, sibling, 0, 0, number);
}

class KadishTest : public CutSceneTest {
  protected:
    KadishTest(int scene, const char* level) : CutSceneTest(scene), m_level(level) {
        g_fighter_hooks.load_player = fresh_machine;
        use_shipped_dialogs(m_dm);
        m_profile = new Profile();
        m_profile->m_name = "Ilmar";
        for (const CampaignCharacter& row : campaign_character_records()) {
            Character* c = new Character();
            c->m_id = row.id;
            c->m_name = "c" + std::to_string(row.id);
            c->m_weap1 = row.weap1;
            c->m_plates = row.plates;
            c->m_plates_type = row.plates_type;
            c->m_level = row.level;
            m_profile->m_characters.push_back(c);
        }
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        m_record.m_level_id = scene;
        lay_out();
    }
    ~KadishTest() override {
        g_fighter_hooks.load_player = m_load_player;
        g_running_scripts.clear();
        g_current_level.clear();
        g_death_count = 0;
        g_key_enter = false;
        g_random_script = nullptr;
        g_players.clear();
    }
    // The level's objects where its row places them: its figures as figures, the rest as anchors, and a
    // floor under them.
    void lay_out() {
        const CampaignLevel* level = find_campaign_level(m_level);
        ASSERT_NE(level, nullptr);
        for (const CampaignObject& o : level->objects) {
            Body* b = o.class_code == HUMAN_CODE ? new Human() : new Body();
            b->set_shape(o.x, o.y, o.width, o.height, 0, 0, -1);
            b->m_layer = 0;
            b->set_id(o.id);
            sg_add(b, 0);
        }
    }
    // A level load between cases: the fighters go, the stage starts again, the objects stay.
    void reload(int state) {
        for (Node* n : std::vector<Node*>(world()->m_children.begin(), world()->m_children.end()))
            if (as_creature(n) && !dynamic_cast<Human*>(n)) sg_kill(n);
        world()->purge_dead();
        test_support::FreshLevel::renew();
        g_players.clear();
        g_running_scripts.assign(1, &m_record);
        g_current_level = m_level;
        m_profile->m_level_file = m_level;
        m_record.m_state = state;
        m_record.m_step = 0;
        CORE_LOAD_LEVEL.clear();
        STATE = 0;
        g_death_count = 0;
        // The dialogs as a fresh load finds them: not playing, at their first line.
        for (Dialog* d : DM::dialogs()) {
            d->m_line = 0;
            d->m_play_state = 0;
            d->m_result = 0;
        }
    }
    void frame() {
        m_scene->run(m_record);
        click_through();
        // The announcer's own dialog too, as the clicks move it on.
        for (Dialog* d = stage_dialog(); d && d->m_play_state == 1;) {
            if (d->m_line_timer <= 0 && !d->show_line()) break;
            d->next(true);
            if (d->m_line > int(d->m_lines.size())) break;
        }
        world()->purge_dead();
        g_physics_body_count = 0;
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
        if (g_big_letters_state == 1 && g_big_letters_time > 1)
            for (Link& l : g_big_letters)
                if (!l.is_null()) sg_kill(l.get());
    }
    bool run_to_step(int step, int frames = 16 * 40) {
        for (int i = 0; i < frames && m_record.m_step != step; ++i) frame();
        return m_record.m_step == step;
    }
    PC* player() {
        return g_players.empty() ? nullptr : dynamic_cast<PC*>(g_players.front().m_creature.get());
    }
    void destroy(Node* fighter) {
        g_physics_body_count = 0;
        if (Creature* c = as_creature(fighter)) c->destroy();
        world()->purge_dead();
    }
    // Every fighter of the list destroyed, as the player's blows do.
    void destroy_all(std::vector<Link>& list) {
        for (Link l : std::vector<Link>(list)) destroy(l.get());
    }
    // The score screen moved on by the player; the level it asks for.
    std::string score_screen_continued() {
        for (int i = 0; i < 16 * 30 && CORE_LOAD_LEVEL.empty(); ++i) {
            frame();
            if (STATE >= 1 && STATE <= 9) STATE = 99;
        }
        return CORE_LOAD_LEVEL;
    }
    // The player's machine destroyed, then the death sequence: the paid continue (Enter after two deaths
    // with more than ten coins), or the death text clicked (the free retry).
    std::string died(bool paid) {
        g_death_count = paid ? 2 : 0;
        m_profile->m_coins = std::string(paid ? 11 : 0, 'A');
        destroy(player());
        if (!PLAYER_DEATH) return "no death";
        for (int i = 0; i < 8 && CORE_LOAD_LEVEL.empty(); ++i) {
            if (paid && STATE == 2) g_key_enter = true;
            if (!paid && STATE == 1) STATE = 99;
            m_task.player_death();
        }
        g_key_enter = false;
        return CORE_LOAD_LEVEL;
    }

    Node* (*m_load_player)(const Vec2&, Profile*, Node*, bool, bool, int) = g_fighter_hooks.load_player;
    const char* m_level;
    DM m_dm;
    Profile* m_profile = nullptr;
    const SceneEntry* m_scene = find_scene(m_record.ID);
    GameTask m_task;
};

enum class End { won, wiped_out, death_paid, death_free };

struct Exit {
    const char* name;
    int state;
    End end;
    int state_after;
    const char* asked;
};

std::ostream& operator<<(std::ostream& out, const Exit& e) {
    return out << e.name;
}
std::string exit_name(const ::testing::TestParamInfo<Exit>& info) {
    return info.param.name;
}

// ---- 245: the hammer-ball series ----

class SeriesTest : public KadishTest {
  protected:
    SeriesTest() : KadishTest(245, SERIES) {}
    Body* ball() { return as_body(RALLY_TARGET.get()); }
    // The ball carried over the left goal line: a goal for team A.
    void goal_for_a() {
        ASSERT_TRUE(run_to_step(4));
        ASSERT_NE(ball(), nullptr);
        ball()->position() = ball()->old_position() = Vec2(-700, 300);
        frame();
    }
};

class SeriesExits : public SeriesTest, public ::testing::WithParamInterface<Exit> {};

// A match won on points pays and brings the field back for the next match, the third leads to the white
// hall and keeps its part; a team left without fighters during play ends the match at once on to the
// next; a death retries the match freely, and its paid continue has no level to go on to.
TEST_P(SeriesExits, EachWayOutAsksItsLevel) {
    const Exit& e = GetParam();
    ASSERT_TRUE(m_scene);
    EXPECT_EQ(m_scene->parts, 3);
    reload(e.state);
    frame();
    ASSERT_NE(player(), nullptr);
    ASSERT_FALSE(LIST1.empty());
    std::string asked;
    switch (e.end) {
    case End::won:
        goal_for_a();
        EXPECT_EQ(INT1, 1);
        ASSERT_TRUE(run_to_step(4)) << "the goal's talk and a new ball";
        TIMER = 0.01f;
        frame();
        ASSERT_TRUE(run_to_step(11) || m_record.m_step > 11) << m_record.m_step;
        asked = score_screen_continued();
        EXPECT_EQ(STAGE_COINS, std::string(size_t(series_pay(e.state)), 'L'));
        break;
    case End::wiped_out:
        ASSERT_TRUE(run_to_step(4));
        destroy_all(LIST1);
        frame();
        EXPECT_EQ(m_record.m_step, e.state < 2 ? 13 : 10);
        asked = score_screen_continued();
        // The first two end at once, without pay; the third plays its end and pays.
        EXPECT_EQ(STAGE_COINS.size(), e.state < 2 ? 0u : size_t(series_pay(2)));
        break;
    case End::death_paid:
    case End::death_free:
        ASSERT_TRUE(run_to_step(4));
        asked = died(e.end == End::death_paid);
        break;
    }
    EXPECT_EQ(asked, e.asked);
    EXPECT_EQ(m_record.m_state, e.state_after);
}

const Exit SERIES_EXITS[] = {
    {"FirstMatchWon", 0, End::won, 1, SERIES},
    {"SecondMatchWon", 1, End::won, 2, SERIES},
    {"ThirdMatchWon", 2, End::won, 2, WHITEHALL},
    {"TeamBWipedOut", 1, End::wiped_out, 2, SERIES},
    {"ThirdMatchTeamBWipedOutEndsTheSeries", 2, End::wiped_out, 2, WHITEHALL},
    {"DeathRetriedFree", 1, End::death_free, 1, SERIES},
    {"DeathHasNoPaidContinue", 1, End::death_paid, 1, ""},
};
INSTANTIATE_TEST_SUITE_P(KadishSeries, SeriesExits, ::testing::ValuesIn(SERIES_EXITS), exit_name);

// The draw's top m = (goals)/6 within 0.5 .. 1: at 0:0 only the stone, the hot pot from four goals, the
// glitch from five; the ball the scene puts into play at the top of the draw is worth its kind.
TEST_F(SeriesTest, TheBallKindsOpenUpWithTheGoals) {
    struct Case {
        int total;
        float range;
        BallKind best;
    };
    for (const Case& c :
         {Case{0, 0.5f, BallKind::stone}, Case{3, 0.5f, BallKind::stone}, Case{4, 4.0f / 6, BallKind::hotpot},
          Case{5, 5.0f / 6, BallKind::glitch}, Case{12, 1.0f, BallKind::glitch}}) {
        EXPECT_FLOAT_EQ(series_ball_range(c.total), c.range) << c.total;
        EXPECT_EQ(series_ball_kind(series_ball_range(c.total)), c.best) << c.total;
    }
    EXPECT_EQ(series_ball_kind(0.5f), BallKind::stone);
    EXPECT_EQ(series_ball_kind(0.78f), BallKind::hotpot);
    EXPECT_EQ(series_ball_kind(0.99f), BallKind::glitch) << "no gold ball in the series";

    test_support::TopDraws top;
    g_random_script = &top;
    reload(0);
    frame();
    for (auto [a, b, scores] : {std::tuple{0, 0, 1}, std::tuple{2, 2, 2}, std::tuple{3, 2, 3}}) {
        INT1 = a;
        INT2 = b;
        m_record.m_step = 3;
        frame();
        ASSERT_NE(ball(), nullptr) << scores;
        EXPECT_EQ(ball()->m_scores, scores);
        EXPECT_TRUE(ball()->m_importent);
        EXPECT_EQ(m_record.m_step, 4);
    }
}

// The pay of a won match: 2(m+1)² + 2 coins 'L' (4, 10, 20), twenty times that to the stage's gold and
// its first purse tier; the third opens the hammer-ball mode and writes its entry once, also on a replay.
TEST_F(SeriesTest, AWonMatchPaysAndTheThirdOpensTheModeOnce) {
    const int pays[] = {4, 10, 20};
    for (int match : {0, 1, 2, 2}) {
        SCOPED_TRACE(match);
        reload(match);
        frame();
        ASSERT_NE(player(), nullptr);
        m_record.m_step = 11;
        frame();
        const int n = pays[match];
        EXPECT_EQ(series_pay(match), n);
        EXPECT_EQ(STAGE_COINS, std::string(size_t(n), 'L'));
        EXPECT_EQ(STAGE_GOLD, 20 * n);
        EXPECT_EQ(STAGE_KILLS[0], 20 * n);
        EXPECT_EQ(m_record.m_step, match < 2 ? 13 : 12);
        EXPECT_EQ((m_profile->m_mode_lock & 0x20) != 0, match == 2);
    }
    int entries = 0;
    for (const Biography* b : m_profile->m_biography) entries += b->m_type == 7 && b->m_param1 == 4;
    EXPECT_EQ(entries, 1);

    // A match lost (the player's machine gone) pays nothing.
    reload(1);
    frame();
    g_players.clear();
    m_record.m_step = 11;
    frame();
    EXPECT_TRUE(STAGE_COINS.empty());
    EXPECT_EQ(m_record.m_step, 13);
}

// ---- 260: the great hall ----

class HallTest : public KadishTest {
  protected:
    HallTest() : KadishTest(260, HALL) {}
};

class HallExits : public HallTest, public ::testing::WithParamInterface<Exit> {};

// Each part's fight won goes on through the score screen; part 3 is a talk that runs into the final
// challenge in the same visit; the final leads to the dawn terrace. A death in part 0 continued with pay
// skips part 1 (the part is raised by two); in the knights' part by one; after the final the continue
// leaves for the terrace; the free retry plays the part again.
TEST_P(HallExits, EachWayOutAsksItsLevel) {
    const Exit& e = GetParam();
    ASSERT_TRUE(m_scene);
    EXPECT_EQ(m_scene->parts, 5);
    reload(e.state);
    frame();
    ASSERT_NE(player(), nullptr);
    ASSERT_FALSE(LIST5.empty());
    EXPECT_EQ(m_profile->m_stage_count, 15);
    if (e.state == 3) {
        // The talk: no fight, no release; the final challenge's talk follows in the next frame.
        EXPECT_TRUE(NEXT_LEVEL.empty());
        for (int i = 0; i < 16 * 60 && m_record.m_state == 3; ++i) frame();
        EXPECT_EQ(m_record.m_state, 4);
        EXPECT_EQ(m_record.m_step, 1);
    }
    ASSERT_TRUE(run_to_step(2)) << "the talk before the fight " << m_record.m_step;
    EXPECT_EQ(NEXT_LEVEL, m_record.m_state == 4 ? WIND : HALL);
    EXPECT_EQ(STATE_SKIP, e.state == 0 ? 2 : 0);
    std::string asked;
    switch (e.end) {
    case End::won:
        destroy_all(LIST5);
        ASSERT_TRUE(run_to_step(3));
        asked = score_screen_continued();
        break;
    case End::death_paid:
    case End::death_free:
        asked = died(e.end == End::death_paid);
        break;
    default:
        break;
    }
    EXPECT_EQ(asked, e.asked);
    EXPECT_EQ(m_record.m_state, e.state_after);
}

const Exit HALL_EXITS[] = {
    {"FirstChallengeWon", 0, End::won, 2, HALL},
    {"CannonChallengeWon", 1, End::won, 2, HALL},
    {"KnightsWon", 2, End::won, 3, HALL},
    {"TalkThenFinalWon", 3, End::won, 4, WIND},
    {"FinalWon", 4, End::won, 4, WIND},
    {"FirstChallengeDeathPaidSkipsTheCannon", 0, End::death_paid, 2, HALL},
    {"FirstChallengeDeathRetriedFree", 0, End::death_free, 0, HALL},
    {"KnightsDeathPaid", 2, End::death_paid, 3, HALL},
    {"FinalDeathPaidLeavesForTheTerrace", 4, End::death_paid, 4, WIND},
};
INSTANTIATE_TEST_SUITE_P(KadishHall, HallExits, ::testing::ValuesIn(HALL_EXITS), exit_name);

// The opponents of the parts: character 15; 18 with the cannon on its machine; two knights, each with a
// topaz in its weapon and the flag; the hall master 14 with both sapphires set into its blade.
TEST_F(HallTest, EachPartBuildsItsOpponents) {
    reload(0);
    frame();
    ASSERT_EQ(LIST5.size(), 1u);

    reload(1);
    frame();
    ASSERT_EQ(LIST5.size(), 1u);
    NPC* veteran = dynamic_cast<NPC*>(LIST5[0].get());
    ASSERT_NE(veteran, nullptr);
    EXPECT_EQ(veteran->m_tactics, 0x100);
    Body* cannon = nullptr;
    for (Node* n : world()->m_children)
        if (Body* b = as_body(n); b && b->m_spritename == "cannon3") cannon = b;
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->m_spritename_glare, "cannon3_gl");
    EXPECT_EQ(cannon->m_ammoclip_size, 1);
    EXPECT_EQ(cannon->m_recoil_time, 7);

    auto stones = [](NPC* n) {
        int set = 0;
        if (Body* w = n ? n->last_weapon() : nullptr)
            for (Node* child : w->m_children)
                if (Bonus* s = dynamic_cast<Bonus*>(child); s && (s->m_type & ITEM_GEM)) ++set;
        return set;
    };
    reload(2);
    frame();
    ASSERT_EQ(LIST5.size(), 2u);
    for (Link& l : LIST5) {
        NPC* knight = dynamic_cast<NPC*>(l.get());
        ASSERT_NE(knight, nullptr);
        EXPECT_FALSE(knight->m_flags.empty());
    }

    reload(4);
    frame();
    ASSERT_EQ(LIST5.size(), 1u);
    EXPECT_EQ(stones(dynamic_cast<NPC*>(LIST5[0].get())), 2);
}

// ---- 270: the dawn terrace ----

class WindTest : public KadishTest {
  protected:
    WindTest() : KadishTest(270, WIND) {}
    Dialog* taunts() { return DM::instance()->get_dialog(199); }
};

class WindExits : public WindTest, public ::testing::WithParamInterface<Exit> {};

// The arrival runs into the duel in the same visit; the duel won drops the cage and the score screen leads
// on to the departure; a death continued with pay goes there too, the free retry plays the terrace again.
TEST_P(WindExits, EachWayOutAsksItsLevel) {
    const Exit& e = GetParam();
    ASSERT_TRUE(m_scene);
    EXPECT_EQ(m_scene->parts, 2);
    reload(e.state);
    frame();
    ASSERT_NE(player(), nullptr);
    ASSERT_EQ(LIST5.size(), 1u);
    EXPECT_EQ(m_profile->m_stage_count, 16);
    if (e.state == 0) {
        // The first figure is brought to the meeting point, as its walk does.
        ASSERT_TRUE(run_to_step(2));
        for (int i = 0; i < 16 * 60 && m_record.m_state == 0; ++i) {
            if (Body* f = as_body(LIST10[0].get()))
                f->position() = f->old_position() = link_position(LIST9[2]);
            frame();
        }
        EXPECT_EQ(m_record.m_state, 1);
        EXPECT_EQ(m_record.m_step, 2);
    }
    ASSERT_TRUE(run_to_step(3)) << "the talk before the duel";
    EXPECT_EQ(NEXT_LEVEL, SENEHIRIM);
    std::string asked;
    if (e.end == End::won) {
        destroy_all(LIST5);
        ASSERT_TRUE(run_to_step(4));
        ASSERT_TRUE(run_to_step(5));
        EXPECT_FALSE(LINK7.is_null());
        asked = score_screen_continued();
    } else {
        asked = died(e.end == End::death_paid);
    }
    EXPECT_EQ(asked, e.asked);
    EXPECT_EQ(m_record.m_state, e.state_after);
}

const Exit WIND_EXITS[] = {
    {"ArrivalThenDuelWon", 0, End::won, 1, SENEHIRIM},
    {"DuelWon", 1, End::won, 1, SENEHIRIM},
    {"DuelDeathPaid", 1, End::death_paid, 1, SENEHIRIM},
    {"DuelDeathRetriedFree", 1, End::death_free, 1, WIND},
};
INSTANTIATE_TEST_SUITE_P(KadishWind, WindExits, ::testing::ValuesIn(WIND_EXITS), exit_name);

// The taunts follow the elder's failing health: the line the dialog has reached after a while at each
// health, a range playing only once the one before has passed; from full to 0.2 in one blow they run
// up to the elder's lines 8 to 9 and the last waits for health below 0.15; once the elder is beaten the
// rest is not played.
TEST_F(WindTest, TheTauntsFollowTheOpponentsHealth) {
    // At a health held for ten seconds: the end of the last range that has passed (-1: the dialog's end;
    // none: nothing played) and the end of the next, which has not.
    constexpr int NONE = -2;
    struct Step {
        float health;
        int passed, waiting;
    };
    const std::vector<std::vector<Step>> roads = {
        {{1.0f, NONE, 1}, {0.55f, 2, 4}, {0.45f, 4, 5}, {0.35f, 7, 8}, {0.25f, 9, -1}, {0.1f, -1, NONE}},
        {{1.0f, NONE, 1}, {0.2f, 9, -1}, {0.1f, -1, NONE}},
        {{0.55f, 2, 4}, {0.7f, 2, 4}},
    };
    for (const std::vector<Step>& road : roads) {
        reload(1);
        frame();
        ASSERT_TRUE(run_to_step(3));
        Body* elder = as_body(LIST5.back().get());
        ASSERT_NE(elder, nullptr);
        for (const Step& s : road) {
            SCOPED_TRACE(s.health);
            elder->health = s.health * elder->m_max_health;
            for (int i = 0; i < 16 * 10; ++i) frame();
            if (s.passed != NONE) {
                EXPECT_TRUE(taunts()->has_passed(s.passed));
            }
            if (s.waiting != NONE) {
                EXPECT_FALSE(taunts()->has_passed(s.waiting));
            }
        }
    }
    // Beaten: the fight ends, and no taunt plays.
    reload(1);
    frame();
    ASSERT_TRUE(run_to_step(3));
    destroy_all(LIST5);
    for (int i = 0; i < 16 * 5; ++i) frame();
    EXPECT_FALSE(taunts()->has_passed(1));
}

// The cage: a falling screen-space frame over the screen with 18 x 7 = 126 bars of the cage cell as its
// children, laid 60 apart from the left edge, and the static floor bar across the lower part.
TEST_F(WindTest, TheCageHoldsItsBarsOverTheScreen) {
    reload(1);
    frame();
    ASSERT_TRUE(run_to_step(3));
    destroy_all(LIST5);
    ASSERT_TRUE(run_to_step(5));
    Body* frame_body = as_body(LINK7.get());
    ASSERT_NE(frame_body, nullptr);
    EXPECT_TRUE(frame_body->m_gui);
    EXPECT_EQ(frame_body->m_layer, 32);
    EXPECT_NEAR(frame_body->position().y, -390, 1);
    EXPECT_LT(frame_body->old_position().y, frame_body->position().y + 1) << "it starts to fall";
    std::vector<Vec2> bars;
    for (Node* child : frame_body->m_children)
        if (Body* b = as_body(child); b && b->m_spritename == "cage_cell_01") bars.push_back(b->position());
    ASSERT_EQ(bars.size(), 126u);
    EXPECT_FLOAT_EQ(bars.front().x, -370);
    EXPECT_FLOAT_EQ(bars.front().y, -267);
    EXPECT_FLOAT_EQ(bars.back().x, 60 * 17 - 370);
    EXPECT_FLOAT_EQ(bars.back().y, 66 * 6 - 267);
    bool floor_bar = false;
    for (Node* n : world()->m_children)
        if (Body* b = as_body(n); b && b->m_gui && b != frame_body && b->m_layer == 32)
            floor_bar = floor_bar || (std::abs(b->position().y - 250) < 1 && b->is_static());
    EXPECT_TRUE(floor_bar);
}

// ---- 280: the departure ----

class FarewellTest : public KadishTest {
  protected:
    FarewellTest() : KadishTest(280, SENEHIRIM) {}
    Dialog* question() { return DM::instance()->get_dialog(95); }
    // Runs until a level is asked for, answering the question with `answer` (0: never) once it is shown;
    // the other lines are clicked away.
    std::string run(int answer) {
        for (int i = 0; i < (answer ? 16 * 600 : 16 * 120) && CORE_LOAD_LEVEL.empty(); ++i) {
            m_scene->run(m_record);
            Dialog* q = question();
            if (q->m_play_state == 1) {
                if (!answer) continue;
                std::erase(g_dialog_queue, q);
                q->m_play_state = 0;
                q->m_result = answer;
                q->m_line = int(q->m_lines.size()) + 1;
            }
            click_through();
            for (int piece : {1, 2}) {
                if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
                g_glass_overlay[piece].set(nullptr);
            }
        }
        return CORE_LOAD_LEVEL;
    }
};

// Yes: KELETE's entrance, the record at 1, the sun blade's bit and the entry; no: KELETE's yard, the
// record stays 0; the part the yes left plays nothing more.
TEST_F(FarewellTest, TheAnswerChoosesTheRoad) {
    ASSERT_TRUE(m_scene);
    struct Case {
        const char* name;
        int answer;
        const char* asked;
        int state_after;
        bool blade;
    } cases[] = {
        {"no", 4, "KELETE_yard.seria", 0, false},
        {"yes", 2, "KELETE_entrance.seria", 1, true},
        {"yes again", 2, "KELETE_entrance.seria", 1, true},
    };
    const uint64_t blade = uint64_t(1) << (239 - 198);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reload(0);
        const uint64_t before = m_profile->m_weapon_lock;
        EXPECT_EQ(run(c.answer), c.asked);
        EXPECT_EQ(m_record.m_state, c.state_after);
        EXPECT_EQ((m_profile->m_weapon_lock & blade) != 0, c.blade);
        EXPECT_EQ(m_profile->m_weapon_lock & ~blade, before & ~blade) << "no other weapon";
        EXPECT_FLOAT_EQ(g_bloom_opacity, GFX_BLOOM_OPACITY);
    }
    int entries = 0;
    for (const Biography* b : m_profile->m_biography) entries += b->m_type == 9 && b->m_param1 == 1;
    EXPECT_EQ(entries, 1);

    // Left at 1: the scene builds and plays nothing.
    reload(1);
    for (int i = 0; i < 16 * 10; ++i) frame();
    EXPECT_TRUE(CORE_LOAD_LEVEL.empty());
    EXPECT_EQ(m_record.m_step, 0);

    // No answer yet keeps the question waiting.
    reload(0);
    EXPECT_EQ(run(0), "");
    EXPECT_EQ(m_record.m_step, 1);
}

} // namespace

} // namespace kadish_hall_test
