// The duel ground, frame by frame on its own objects: the ways out of each part (a duel won, the score
// screen clicked on, a defeat followed by the free retry or by the paid continue after the third death),
// the tournament's five duellists in their order with the fought ones held above the floor's health, the
// fame of the tournament's end, and a raid whose leader is missing going on with one "ERROR" line.
#include "scenario/scene_table.h"

#include "../content/content_world.h"
#include "../support/answered_question.h"
#include "../support/fresh_level.h"

#include "actors/npc.h"
#include "core/character.h"
#include "core/config.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/players.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/campaign/gaiar.h"
#include "scenario/arena.h"
#include "scenario/orders.h"
#include "scenario/campaign_table.h"
#include "scenario/create_player.h"
#include "scenario/fighter_hooks.h"
#include "scenario/game_task.h"
#include "scenario/scenario_script.h"
#include "scenario/stage.h"
#include "scene/level_keys.h"
#include "ui/dm.h"
#include "ui/menus.h"
#include "ui/overlays.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace duels_test {

namespace {

Node* fresh_machine(const Vec2& at, Profile* profile, Node* sibling, bool, bool, int number) {
    return Create_player(at, profile, 200, 0, 0, sibling, 0, 0, number);
}

constexpr const char* OWN = "GAIAR_saiady.seria";
constexpr const char* BAY = "GAIAR_bay.seria";
constexpr int MASTER = 26, LEADER = 21;

// How the player leaves a duel.
enum class Duel { won, lost };
// What follows a defeat: the death text clicked (the free retry of the profile's level), or, after two
// deaths in a row and with more than ten coins, the question held on with Enter (the paid continue).
enum class After { nothing, free_retry, paid_continue };

class DuelsTest : public content_test::ContentTest {
  protected:
    explicit DuelsTest(bool with_leader = true) {
        g_real_dt = g_game_dt = 1.0f / 16;
        g_fighter_hooks.load_player = fresh_machine;
        m_profile = new Profile();
        m_profile->m_name = "Ragnar";
        m_profile->m_level_file = OWN;
        for (int id : {MASTER, LEADER}) {
            if (id == LEADER && !with_leader) continue;
            Character* c = new Character();
            c->m_id = id;
            c->m_name = "c" + std::to_string(id);
            m_profile->m_characters.push_back(c);
        }
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        // The ground's objects where its level places them.
        const CampaignLevel* level = find_campaign_level(OWN);
        if (level)
            for (const CampaignObject& o : level->objects) m_world.add(o.x, o.y, 8, 8, 0)->set_id(o.id);
        LEVEL_HIGHT_X = 1000, LEVEL_HIGHT_Y = 400, LEVEL_LOW_X = -1000, LEVEL_LOW_Y = -600;
        g_current_level = OWN;
        m_record.ID = 202;
        m_record.m_level_id = 202;
        g_running_scripts.push_back(&m_record);
    }
    ~DuelsTest() override {
        g_running_scripts.clear();
        g_current_level.clear();
        g_death_count = 0;
        g_key_enter = false;
        g_real_dt = m_real_dt;
        g_game_dt = m_game_dt;
        CORE_TIMEWRAP = 1;
        leave_menu(nullptr);
        for (Link& l : g_glass_overlay) l.set(nullptr);
    }

    // One frame of the game task: the death sequence or the scene. No task ages the veil's caption and
    // ring here: they are taken away as their time would run out.
    void frame() {
        m_task.update();
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
    }
    // Frames until the test holds, at most `most`; whether it held.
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
    Body* running_duellist() { return LIST5.empty() ? nullptr : as_body(LIST5[0].get()); }
    // The duel of the step decided by a blow: the duellist or the player falls below the beaten health.
    bool decide(int state, Duel how) {
        if (!at(state, 2)) {
            ADD_FAILURE() << "at " << m_record.m_state << ":" << m_record.m_step << " STATE " << STATE
                          << " failed " << STAGE_FAILED << "\n"
                          << m_dir.errors();
            return false;
        }
        if (Body* b = how == Duel::won ? running_duellist() : player()) b->health = 10;
        return until([&] { return m_record.m_step != 2; });
    }
    // The score screen clicked on once its board is up; the level it asks for.
    std::string click_score_screen() {
        if (!until([] { return STATE >= 2 && STATE <= 9; })) return "";
        STATE = 99; // as the click on the board's prompt sets it
        until([] { return !CORE_LOAD_LEVEL.empty(); }, 3);
        return CORE_LOAD_LEVEL;
    }
    // After a defeat: the death sequence and the way out the case takes; the level it asks for.
    std::string after_defeat(After after) {
        if (!until([] { return STAGE_FAILED; })) return "";
        if (after == After::paid_continue) {
            m_profile->m_coins = "ABCDEFGHIJKL";
            g_death_count = 2;
            frame(); // the third death asks
            if (STATE != 2) return "no question";
            g_key_enter = true; // the question held on with Enter: continue
        } else {
            frame(); // the death counts
            frame(); // its text comes
            if (STATE != 1 || g_death_text.is_null()) return "no death text";
            STATE = 99; // as the click on the death text sets it
        }
        until([] { return !CORE_LOAD_LEVEL.empty(); }, 5);
        g_key_enter = false;
        return CORE_LOAD_LEVEL;
    }

    float m_real_dt = g_real_dt, m_game_dt = g_game_dt;
    Script_ID m_record;
    GameTask m_task;
    DM m_dm; // a store without the shipped lines: every speech passes at once
    test_support::AnsweredQuestion m_death_question{0, 124};
    test_support::FreshLevel m_fresh;
};

// ---- the ways out ----

struct Exit {
    const char* name;
    int state;               // the saved part the load finds
    std::vector<Duel> duels; // how each duel goes
    After after;             // after a defeat
    int state_after;         // the record's part when the next level is asked for
    const char* level;       // the level asked for
};

std::ostream& operator<<(std::ostream& out, const Exit& e) {
    return out << e.name;
}

class DuelExits : public DuelsTest, public ::testing::WithParamInterface<Exit> {};

TEST_P(DuelExits, EachWayOutAsksItsLevelWithTheRecordAtItsPart) {
    const Exit& e = GetParam();
    m_record.m_state = e.state;
    const int duel_part = e.state == 0 ? 1 : e.state;
    std::string asked;
    for (size_t i = 0; i < e.duels.size(); ++i) {
        ASSERT_TRUE(decide(duel_part, e.duels[i])) << "duel " << i;
        if (e.duels[i] == Duel::lost) break;
    }
    if (e.after != After::nothing) {
        asked = after_defeat(e.after);
    } else {
        asked = click_score_screen();
    }
    EXPECT_EQ(asked, e.level);
    EXPECT_EQ(m_record.m_state, e.state_after);
}

const Exit EXITS[] = {
    {"TalkThenTheDuelWon", 0, {Duel::won}, After::nothing, 2, OWN},
    {"TheDuelWon", 1, {Duel::won}, After::nothing, 2, OWN},
    {"TheDuelLostAndRetriedFree", 1, {Duel::lost}, After::free_retry, 1, OWN},
    // The paid continue of the same level moves the record on: a lost first duel leads to the tournament.
    {"TheDuelLostAndContinuedPaid", 1, {Duel::lost}, After::paid_continue, 2, OWN},
    {"FiveDuelsWonThenTheRaid",
     2,
     {Duel::won, Duel::won, Duel::won, Duel::won, Duel::won},
     After::nothing,
     2,
     BAY},
    {"LostInTheThirdDuelThenTheRaid", 2, {Duel::won, Duel::won, Duel::lost}, After::nothing, 2, BAY},
    {"LostInTheFirstDuelAndContinuedPaid", 2, {Duel::lost}, After::paid_continue, 2, BAY},
    {"LostInTheSecondDuelAndRetriedFree", 2, {Duel::won, Duel::lost}, After::free_retry, 2, OWN},
};
INSTANTIATE_TEST_SUITE_P(DuelGround, DuelExits, ::testing::ValuesIn(EXITS),
                         [](const ::testing::TestParamInfo<Exit>& info) {
                             return std::string(info.param.name);
                         });

// A part the scene does not have builds the tournament's ground and does nothing more.
TEST_F(DuelsTest, APartTheSceneHasNotBuildsAndWaits) {
    m_record.m_state = 3;
    for (int i = 0; i < 16 * 10; ++i) frame();
    EXPECT_TRUE(LEVEL_INIT);
    EXPECT_EQ(LIST10.size(), 6u);
    EXPECT_EQ(m_record.m_step, 0);
    EXPECT_EQ(m_record.m_state, 3);
    EXPECT_TRUE(CORE_LOAD_LEVEL.empty());
    EXPECT_FALSE(STAGE_FAILED);
}

// ---- the tournament ----

// Five duels in the order of the posts: the three copter duellists, then the fourth and the fifth; each
// starts with the player healed and the retry target the bay. Those that fought are held at 25 at least,
// the waiting ones and the master are kept whole, and five won duels give the fame of rank 2.
TEST_F(DuelsTest, TheTournamentsFiveDuelsComeInTheirOrder) {
    m_record.m_state = 2;
    ASSERT_TRUE(at(2, 1));
    ASSERT_EQ(LIST10.size(), 6u) << "five duellists and the master";
    std::vector<Node*> order;
    for (int duel = 1; duel <= 5; ++duel) {
        ASSERT_TRUE(at(2, 2)) << duel;
        EXPECT_EQ(INT1, duel);
        EXPECT_EQ(NEXT_LEVEL, BAY);
        ASSERT_NE(player(), nullptr);
        EXPECT_EQ(player()->health, 100) << "healed before duel " << duel;
        order.push_back(running_duellist());
        if (duel > 1) {
            // The duellist of the duel before, beaten hard, is held at the floor; the next one is kept whole.
            Body* fought = as_body(LIST10[size_t(duel - 2)].get());
            ASSERT_NE(fought, nullptr);
            fought->health = 3;
            if (duel < 5) as_body(LIST10[size_t(duel)].get())->health = 40;
            frame();
            EXPECT_EQ(fought->health, 25);
            if (duel < 5) {
                EXPECT_EQ(as_body(LIST10[size_t(duel)].get())->health, 100);
            }
        }
        ASSERT_TRUE(decide(2, Duel::won)) << duel;
        EXPECT_EQ(m_record.m_step, 1) << "the next duel after duel " << duel;
    }
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(order[k], LIST10[k].get()) << k;
    for (size_t k = 0; k < 3; ++k) {
        NPC* copter = dynamic_cast<NPC*>(LIST10[k].get());
        ASSERT_NE(copter, nullptr);
        EXPECT_NE(copter->m_animationname.find("copter"), std::string::npos) << copter->m_animationname;
    }
    ASSERT_TRUE(at(2, 4)) << "all five fought";
    ASSERT_TRUE(until([&] { return m_record.m_step == 6; }));
    EXPECT_GE(m_profile->m_scores, Profile::fame_for_rank(2));
    EXPECT_EQ(LIST7.size(), 3u) << "the leader and two thugs";
}

// A duellist destroyed while he waits is passed over: the duels keep their order, the master never steps
// in.
TEST_F(DuelsTest, ADestroyedDuellistIsPassedOverAndTheOrderHolds) {
    m_record.m_state = 2;
    ASSERT_TRUE(at(2, 2));
    ASSERT_EQ(LIST13.size(), 6u);
    const std::vector<Link> roster = LIST13;
    as_creature(roster[2].get())->destroy();
    std::vector<Node*> fought;
    for (int duel = 1; duel <= 5; ++duel) {
        ASSERT_TRUE(at(2, 2)) << duel;
        fought.push_back(running_duellist());
        if (running_duellist()) running_duellist()->health = 10;
        ASSERT_TRUE(until([&] { return m_record.m_step != 2; })) << duel;
    }
    ASSERT_EQ(fought.size(), 5u);
    for (size_t k : {0, 1, 3, 4}) EXPECT_EQ(fought[k], roster[k].get()) << k;
    EXPECT_TRUE(fought[2] == nullptr || fought[2] == roster[2].get()) << "the third duel's duellist is gone";
    ASSERT_TRUE(until([&] { return m_record.m_step == 6; }));
    EXPECT_GE(m_profile->m_scores, Profile::fame_for_rank(2));
}

// A defeat after more than two duels gives the fame of rank 1; a fame above it is not lowered.
class LateDefeat : public DuelsTest, public ::testing::WithParamInterface<int> {};

TEST_P(LateDefeat, GivesRankOneFameAndKeepsAHigherFame) {
    const int kept = GetParam();
    m_record.m_state = 2;
    m_profile->m_scores = kept;
    for (Duel d : {Duel::won, Duel::won, Duel::lost}) ASSERT_TRUE(decide(2, d));
    ASSERT_TRUE(until([&] { return m_record.m_step == 6; }));
    EXPECT_FALSE(STAGE_FAILED);
    EXPECT_EQ(m_profile->m_scores, std::max(kept, Profile::fame_for_rank(1)));
}
INSTANTIATE_TEST_SUITE_P(DuelGround, LateDefeat, ::testing::Values(0, 5000));

// ---- the raid ----

// The raiders come 350 above their posts on the master's side and sink slowly; after the raid talk they
// turn hostile, the horn sounds and the score screen comes up.
TEST_F(DuelsTest, TheRaidersComeFromAboveAndTurnHostileAfterTheTalk) {
    m_record.m_state = 2;
    for (int d = 0; d < 5; ++d) ASSERT_TRUE(decide(2, Duel::won));
    ASSERT_TRUE(until([&] { return m_record.m_step == 6; }));
    ASSERT_EQ(LIST7.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        Body* raider = as_body(LIST7[k].get());
        ASSERT_NE(raider, nullptr) << k;
        EXPECT_EQ(raider->m_belongs, 2) << k;
        EXPECT_FLOAT_EQ(raider->m_dump, 2 * raider->m_mass) << k;
        EXPECT_NEAR(raider->position().y, link_position(LIST4[k]).y - 350, 60) << k;
    }
    ASSERT_TRUE(until([&] { return m_record.m_step == 7; }));
    for (const Link& l : LIST7)
        if (Body* raider = as_body(l.get())) {
            EXPECT_EQ(raider->m_belongs, 3);
            EXPECT_EQ(raider->m_dump, 0);
        }
    EXPECT_EQ(click_score_screen(), BAY);
    EXPECT_EQ(m_record.m_state, 2);
}

class DuelsWithoutLeader : public DuelsTest {
  protected:
    DuelsWithoutLeader() : DuelsTest(false) {}
};

// Without the leader's character the raid has no leader: that is told once, the raid goes on as if he
// had come, and the score screen leads to the bay.
TEST_F(DuelsWithoutLeader, AMissingLeaderCountsAsArrivedWithOneErrorLine) {
    m_record.m_state = 2;
    for (int d = 0; d < 5; ++d) ASSERT_TRUE(decide(2, Duel::won));
    ASSERT_TRUE(until([&] { return m_record.m_step == 7; }));
    EXPECT_EQ(LIST7.size(), 2u) << "the two thugs came";
    for (const Link& l : LIST7) EXPECT_EQ(as_body(l.get())->m_belongs, 3) << "and turned hostile";
    for (int i = 0; i < 32; ++i) frame();
    const std::string errors = m_dir.errors();
    const std::string line = "ERROR: scene 202: the raid has no leader";
    const size_t first = errors.find(line);
    ASSERT_NE(first, std::string::npos) << errors;
    EXPECT_EQ(errors.find(line, first + 1), std::string::npos) << "told once";
    EXPECT_EQ(click_score_screen(), BAY);
}

} // namespace

} // namespace duels_test
