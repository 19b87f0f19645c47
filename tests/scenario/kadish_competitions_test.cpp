// KADISH's competitions and rings, frame by frame on their own objects: the ways out of each part (a
// contest or a fight won, lost, a death with the paid continue or the free retry) and the level each asks
// for; the seven targets of the throwing field and how a throw counts them; the basket defence's ramp of
// chance and speed, its lost game and the throw that has no direction; the rotors' spin-up and spin-down;
// the white hall's trophy.
#include "scenario/scene_table.h"

#include "cut_scene_fixture.h"

#include "actors/bonus.h"
#include "actors/floater.h"
#include "actors/weapon.h"
#include "actors/human.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "core/character.h"
#include "core/config.h"
#include "core/input_task.h"
#include "core/level_state.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body_random.h"
#include "physics/physics_world.h"
#include "scenario/campaign/kadish.h"
#include "scenario/campaign_table.h"
#include "scenario/create_player.h"
#include "scenario/fighter_hooks.h"
#include "scenario/game_task.h"
#include "scenario/scenario_script.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "ui/dm.h"
#include "ui/overlays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace kadish_competitions_test {

namespace {

constexpr const char* FIELD = "KADISH_comp1.seria";
constexpr const char* COURT = "KADISH_comp2.seria";
constexpr const char* STADIUM = "HAMMERBALL.seria";
constexpr const char* SMALL = "KADISH_small.seria";
constexpr const char* LARGE = "KADISH_large.seria";
constexpr const char* WHITE_HALL = "KADISH_whitehall.seria";
constexpr const char* HALL = "KADISH_hall.seria";

// Float draws between 0 and 1 given in advance; once they run out, and for any other range, the low end.
class ScriptedDraws : public RandomScript {
  public:
    std::deque<float> floats;
    int next_int(int lo, int) override { return lo; }
    // The draws between 0 and 1 come from the queue, every other draw is its low end.
    float next_float(float lo, float hi) override {
        if (floats.empty() || lo != 0 || hi != 1) return lo;
        const float v = floats.front();
        floats.pop_front();
        return v;
    }
};

// The player's saved machine, as the game loads it: here a fresh one with a hammer.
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
        for (int id : {11, 16, 17, 19}) {
            Character* c = new Character();
            c->m_id = id;
            c->m_name = "c" + std::to_string(id);
            if (id == 11) c->m_weap1 = 229;
            if (id == 17) c->m_weap1 = 212;
            m_profile->m_characters.push_back(c);
        }
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        m_profile->m_level_file = level;
        g_current_level = level;
        m_record.m_level_id = scene;
        g_running_scripts.push_back(&m_record);
        lay_out();
    }
    ~KadishTest() override {
        g_running_scripts.clear();
        g_current_level.clear();
        g_death_count = 0;
        g_key_enter = false;
        g_random_script = nullptr;
        g_fighter_hooks.load_player = m_load_player;
    }
    // The level's objects where its row places them (those not there already, as a broken target):
    // figures as figures, the rest as bodies of their size, weight and turn.
    void lay_out() {
        const CampaignLevel* level = find_campaign_level(m_level);
        ASSERT_NE(level, nullptr);
        for (const CampaignObject& o : level->objects) {
            if (g_sg && g_sg->find(o.id)) continue;
            Body* b = o.class_code == HUMAN_CODE ? new Human() : new Body();
            b->set_shape(o.x, o.y, o.width, o.height, o.density, 0, -1);
            b->m_layer = o.class_code == HUMAN_CODE ? 0 : o.layer;
            b->m_fDensity2 = o.density2;
            if (o.health > 0) b->m_max_health = b->health = o.health;
            b->m_scale_x = o.mirrored ? -5.0f : 5.0f;
            b->set_id(o.id);
            sg_add(b, 0);
        }
    }
    // A level load between cases: the fighters go, the stage and the program start again, the objects
    // stay.
    void reload(int state) {
        for (Node* n : std::vector<Node*>(world()->m_children.begin(), world()->m_children.end()))
            if (Body* b = as_body(n); b && !dynamic_cast<Human*>(n) && !find_object(b->m_iId)) sg_kill(n);
        world()->purge_dead();
        test_support::FreshLevel::renew();
        lay_out();
        g_running_scripts.assign(1, &m_record);
        m_profile->m_level_file = m_level;
        m_record.m_state = state;
        m_record.m_step = 0;
        CORE_LOAD_LEVEL.clear();
        STATE = 0;
        g_death_count = 0;
    }
    bool find_object(int64_t id) const {
        const CampaignLevel* level = find_campaign_level(m_level);
        for (const CampaignObject& o : level->objects)
            if (o.id == id) return true;
        return false;
    }
    void frame() {
        m_scene->run(m_record);
        click_through();
        click_stage_dialog();
        purge();
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
        if (g_big_letters_state == 1 && g_big_letters_time > 1)
            for (Link& l : g_big_letters)
                if (!l.is_null()) sg_kill(l.get());
    }
    // The announcer's speech, the stage's own dialog, clicked away too.
    static void click_stage_dialog() {
        if (Dialog* d = stage_dialog())
            for (int guard = 0; d->m_play_state == 1 && guard < 20; ++guard) {
                if (d->m_line_timer <= 0 && !d->show_line()) break;
                d->next(true);
            }
    }
    void purge() {
        world()->purge_dead();
        g_physics_body_count = 0;
    }
    void destroy(Node* fighter) {
        g_physics_body_count = 0;
        if (Creature* c = as_creature(fighter))
            c->destroy();
        else if (Body* b = as_body(fighter))
            b->destroy();
        purge();
    }
    bool run_to_step(int step, int frames = 16 * 40) {
        for (int i = 0; i < frames && m_record.m_step != step; ++i) frame();
        return m_record.m_step == step;
    }
    PC* player() {
        return g_players.empty() ? nullptr : dynamic_cast<PC*>(g_players.front().m_creature.get());
    }
    std::string score_screen_continued() {
        for (int i = 0; i < 16 * 30 && CORE_LOAD_LEVEL.empty(); ++i) {
            frame();
            if (STATE >= 1 && STATE <= 9) STATE = 99; // the player moves it on
        }
        return CORE_LOAD_LEVEL;
    }
    // After the player's machine was destroyed: the paid continue held on with Enter after two deaths with
    // more than ten coins, or the death text clicked (the free retry).
    std::string death_sequence(bool paid) {
        if (!PLAYER_DEATH) return "no death";
        for (int i = 0; i < 8 && CORE_LOAD_LEVEL.empty(); ++i) {
            if (paid && STATE == 2) g_key_enter = true;
            if (!paid && STATE == 1) STATE = 99;
            m_task.player_death();
        }
        g_key_enter = false;
        return CORE_LOAD_LEVEL;
    }
    void ready_to_die(bool paid) {
        g_death_count = paid ? 2 : 0;
        m_profile->m_coins = std::string(paid ? 11 : 0, 'A');
    }
    std::string died(bool paid) {
        ready_to_die(paid);
        destroy(player());
        return death_sequence(paid);
    }
    // Every member of the list destroyed, as blows do.
    void beat(std::vector<Link>& list) {
        for (const Link& l : std::vector<Link>(list)) destroy(l.get());
    }

    const char* m_level;
    DM m_dm;
    Profile* m_profile = nullptr;
    const SceneEntry* m_scene = find_scene(m_record.ID);
    GameTask m_task;
    decltype(g_fighter_hooks.load_player) m_load_player = g_fighter_hooks.load_player;
};

enum class End { won, lost, death_paid, death_free };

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

// ---- scene 230 ----

class ThrowingTest : public KadishTest {
  protected:
    ThrowingTest() : KadishTest(230, FIELD) {}
    Body* mace() { return LIST8.empty() ? nullptr : as_body(LIST8[0].get()); }
    // The mace let go from the machine, as the player's throw does.
    void throw_mace() {
        PC* pc = player();
        ASSERT_NE(pc, nullptr);
        ASSERT_NE(mace(), nullptr);
        ASSERT_TRUE(pc->drop(mace()));
    }
    void catch_mace() {
        PC* pc = player();
        ASSERT_TRUE(pc && mace());
        ASSERT_TRUE(pc->take_weapon(mace(), false));
    }
    void knock_down(int n) {
        std::vector<Node*> standing;
        for (const Link& l : LIST10)
            if (Node* t = l.get(); t && int(standing.size()) < n) standing.push_back(t);
        for (Node* t : standing) destroy(t);
    }
};

class ThrowingExits : public ThrowingTest, public ::testing::WithParamInterface<Exit> {};

// The interlude leads to the contest in the same load; the contest won (at most one target left while
// the mace is held) asks for the basket court through the score screen; lost (the thrown mace gone), the
// judge says so and the machine is destroyed: the free retry plays the field again, the paid continue
// goes on to the court, the part unchanged (there is no part past the contest).
TEST_P(ThrowingExits, EachWayOutAsksItsLevel) {
    const Exit& e = GetParam();
    ASSERT_TRUE(m_scene);
    EXPECT_EQ(m_scene->parts, 2);
    reload(e.state);
    frame();
    ASSERT_TRUE(LEVEL_INIT);
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(NEXT_LEVEL, COURT);
    if (e.state == 0) {
        for (int i = 0; i < 16 * 60 && m_record.m_state == 0; ++i) frame();
        ASSERT_EQ(m_record.m_state, 1) << "the interlude's four captions lead to the contest";
        EXPECT_EQ(m_record.m_step, 0);
        EXPECT_TRUE(LINK7.is_null() && LINK6.is_null() && LINK10.is_null()) << "the decors go";
    }
    ASSERT_TRUE(run_to_step(2)) << "the caption, the rules and the judge";
    std::string asked;
    switch (e.end) {
    case End::won:
        knock_down(6);
        frame();
        EXPECT_EQ(m_record.m_step, 5);
        asked = score_screen_continued();
        break;
    case End::lost:
    case End::death_paid:
    case End::death_free: {
        const bool paid = e.end == End::death_paid;
        ready_to_die(paid);
        throw_mace();
        frame();
        ASSERT_EQ(m_record.m_step, 3);
        destroy(mace());
        for (int i = 0; i < 16 * 20 && !PLAYER_DEATH; ++i) frame();
        EXPECT_EQ(m_record.m_step, 6);
        asked = death_sequence(paid);
        break;
    }
    }
    EXPECT_EQ(asked, e.asked);
    EXPECT_EQ(m_record.m_state, e.state_after);
}

const Exit THROWING_EXITS[] = {
    {"InterludeThenContestWon", 0, End::won, 1, COURT},
    {"ContestWon", 1, End::won, 1, COURT},
    {"MaceLostRetriedFree", 1, End::death_free, 1, FIELD},
    {"MaceLostContinuedPaid", 1, End::death_paid, 1, COURT},
};
INSTANTIATE_TEST_SUITE_P(Kadish, ThrowingExits, ::testing::ValuesIn(THROWING_EXITS), exit_name);

// The seven targets are found and counted; a throw counts what it knocked down when the mace falls (two
// at once lower the count by two), and the win is seen only once the mace is in hand again.
TEST_F(ThrowingTest, SevenTargetsCountedAsTheMaceFalls) {
    struct Case {
        const char* name;
        int knocked;
        int count_after;
        int step_after_catch;
    } cases[] = {
        {"Missed", 0, 7, 2},
        {"TwoAtOnce", 2, 5, 2},
        {"SixAtOnceWinsInHand", 6, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reload(1);
        frame();
        ASSERT_EQ(LIST10.size(), 7u);
        for (size_t i = 0; i < 7; ++i) EXPECT_EQ(LIST10[i].get()->m_iId, throwing_field::TARGETS[i]);
        EXPECT_EQ(INT1, 7);
        ASSERT_TRUE(run_to_step(2));
        throw_mace();
        frame();
        ASSERT_EQ(m_record.m_step, 3);
        knock_down(c.knocked);
        mace()->velocity() = Vec2(0, -50);
        frame();
        EXPECT_EQ(m_record.m_step, 3) << "still rising";
        EXPECT_EQ(INT1, 7);
        mace()->velocity() = Vec2(0, 50);
        frame();
        EXPECT_EQ(m_record.m_step, 4) << "fallen";
        EXPECT_EQ(INT1, c.count_after);
        catch_mace();
        frame();
        EXPECT_EQ(m_record.m_step, 2);
        frame();
        EXPECT_EQ(m_record.m_step, c.step_after_catch);
    }
}

// ---- scene 231 ----

class BasketTest : public KadishTest {
  protected:
    BasketTest() : KadishTest(231, COURT) {}
    // The game running, the baskets' draws given: a throw each frame the court is empty, plain baskets.
    void to_game() {
        reload(1);
        g_random_script = &m_draws;
        frame();
        ASSERT_TRUE(run_to_step(2));
    }
    // One frame in which a basket is thrown: the throw's draw, the point, the size, plain or explosive
    // (0: plain, 1: explosive) and its spin.
    Body* throw_one(float kind = 0) {
        m_draws.floats = {1.0f, kind};
        const size_t before = LIST10.size();
        frame();
        return LIST10.size() > before ? as_body(LIST10.back().get()) : nullptr;
    }
    // The basket smashed; the next frame drops it from the flight list (nothing is thrown in it).
    void smash(Body* basket) {
        destroy(basket);
        m_draws.floats.clear();
        frame();
    }
    float speed(Body& basket) { return (basket.position() - basket.old_position()).length() / g_game_dt; }
    ScriptedDraws m_draws;
};

class BasketExits : public BasketTest, public ::testing::WithParamInterface<Exit> {};

// The rules with the first caption pass to the game in the same load; the fame reaching the goal wins
// and asks for the stadium; eleven baskets missed lose, and the machine is destroyed: the free retry
// plays the court again, the paid continue goes on to the stadium.
TEST_P(BasketExits, EachWayOutAsksItsLevel) {
    const Exit& e = GetParam();
    ASSERT_TRUE(m_scene);
    EXPECT_EQ(m_scene->parts, 2);
    reload(e.state);
    g_random_script = &m_draws;
    frame();
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(NEXT_LEVEL, STADIUM);
    if (e.state == 0) {
        for (int i = 0; i < 16 * 20 && m_record.m_state == 0; ++i) frame();
        ASSERT_EQ(m_record.m_state, 1);
    }
    ASSERT_TRUE(run_to_step(2));
    std::string asked;
    if (e.end == End::won) {
        STAGE_SCORE = 25;
        frame();
        EXPECT_EQ(m_record.m_step, 3);
        asked = score_screen_continued();
    } else {
        const bool paid = e.end == End::death_paid;
        ready_to_die(paid);
        for (int miss = 0; miss < 11; ++miss) {
            Body* basket = throw_one();
            ASSERT_NE(basket, nullptr);
            basket->position().y = 400;
            m_draws.floats.clear();
            frame(); // it has passed: taken away, the goal raised
            frame(); // and dropped from the flight list
        }
        EXPECT_EQ(INT1, 36);
        for (int i = 0; i < 16 * 20 && !PLAYER_DEATH; ++i) frame();
        EXPECT_EQ(m_record.m_step, 4);
        asked = death_sequence(paid);
    }
    EXPECT_EQ(asked, e.asked);
    EXPECT_EQ(m_record.m_state, e.state_after);
}

const Exit BASKET_EXITS[] = {
    {"RulesThenGameWon", 0, End::won, 1, STADIUM},
    {"GameWon", 1, End::won, 1, STADIUM},
    {"GameLostRetriedFree", 1, End::death_free, 1, COURT},
    {"GameLostContinuedPaid", 1, End::death_paid, 1, STADIUM},
};
INSTANTIATE_TEST_SUITE_P(Kadish, BasketExits, ::testing::ValuesIn(BASKET_EXITS), exit_name);

// The ramp: the n-th plain basket flies at 253.5 + 2.8 n; explosive ones at 350; the chance of a plain
// basket falls by 0.005 a basket until it is no longer above 0.75, 0.745 after 49 baskets, and stays.
TEST_F(BasketTest, TheBasketsComeFasterAndMoreOftenExplosive) {
    to_game();
    struct Case {
        int n;
        float kind;
        float speed;
    } cases[] = {{0, 0, 253.5f}, {1, 0, 256.3f}, {10, 0, 281.5f}, {11, 1, 350.0f}, {12, 0, 287.1f}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        for (; n < c.n; ++n) {
            Body* basket = throw_one();
            ASSERT_NE(basket, nullptr);
            smash(basket);
        }
        Body* basket = throw_one(c.kind);
        ASSERT_NE(basket, nullptr);
        EXPECT_NEAR(speed(*basket), c.speed, 0.05f);
        EXPECT_EQ(basket->m_explosive != 0, c.kind > 0);
        EXPECT_NEAR(FLOAT1, 0.995f - 0.004f * float(c.n + 1), 1e-4f);
        smash(basket);
        ++n;
    }
    for (; n < 48; ++n) {
        Body* basket = throw_one();
        ASSERT_NE(basket, nullptr);
        smash(basket);
    }
    EXPECT_NEAR(FLOAT2, 0.75f, 1e-4f);
    smash(throw_one());
    EXPECT_NEAR(FLOAT2, 0.745f, 1e-4f) << "after 49 baskets";
    for (n = 49; n < 60; ++n) smash(throw_one());
    EXPECT_NEAR(FLOAT2, 0.745f, 1e-4f) << "no lower once it is 0.75 or below";
    EXPECT_EQ(INT1, 25) << "every basket smashed, none missed";
}

// With the machine on the throwing point itself there is no direction to throw in: no basket, and the
// chances stay as they were; a step off the point, the basket comes.
TEST_F(BasketTest, NoThrowFromThePlayersOwnPoint) {
    to_game();
    PC* pc = player();
    ASSERT_NE(pc, nullptr);
    pc->position() = Vec2(-365, -298);
    EXPECT_EQ(throw_one(), nullptr);
    EXPECT_FLOAT_EQ(FLOAT1, 0.995f);
    pc->position() = Vec2(-365, -200);
    Body* basket = throw_one();
    ASSERT_NE(basket, nullptr);
    EXPECT_TRUE(std::isfinite(basket->old_position().x) && std::isfinite(basket->old_position().y));
}

// ---- scene 250 ----

class TournamentTest : public KadishTest {
  protected:
    TournamentTest() : KadishTest(250, SMALL) {}
};
class TournamentExits : public TournamentTest, public ::testing::WithParamInterface<Exit> {};

// Each bout won asks for its level through the score screen: bout 1 the ring again for bout 2, bout 2
// the rotor arena, bout 3 the great hall (keeping its part). A death in bout 1 with the paid continue
// skips to bout 2; the free retry plays the bout again.
TEST_P(TournamentExits, EachWayOutAsksItsLevel) {
    const Exit& e = GetParam();
    ASSERT_TRUE(m_scene);
    EXPECT_EQ(m_scene->parts, 3);
    reload(e.state);
    frame();
    ASSERT_NE(player(), nullptr);
    ASSERT_TRUE(run_to_step(2)) << "the caption and the host's talk, at " << m_record.m_step;
    std::string asked;
    if (e.end == End::won) {
        beat(LIST5);
        for (int i = 0; i < 10 && m_record.m_step == 2; ++i) frame();
        if (e.state < 2) {
            ASSERT_EQ(m_record.m_step, 3) << "the second wave";
            EXPECT_EQ(LIST5.size(), e.state == 0 ? 2u : 3u);
            beat(LIST5);
            frame();
        }
        for (int i = 0; i < 16 * 30 && m_record.m_step < (e.state < 2 ? 4 : 3); ++i) frame();
        asked = score_screen_continued();
    } else {
        asked = died(e.end == End::death_paid);
    }
    EXPECT_EQ(asked, e.asked);
    EXPECT_EQ(m_record.m_state, e.state_after);
}

const Exit TOURNAMENT_EXITS[] = {
    {"Bout1Won", 0, End::won, 1, SMALL},
    {"Bout1DeathContinuedPaidSkipsToBout2", 0, End::death_paid, 1, SMALL},
    {"Bout1DeathRetriedFree", 0, End::death_free, 0, SMALL},
    {"Bout2Won", 1, End::won, 2, LARGE},
    {"Bout2DeathContinuedPaid", 1, End::death_paid, 1, LARGE},
    {"Bout3Won", 2, End::won, 2, HALL},
    {"Bout3DeathContinuedPaid", 2, End::death_paid, 2, HALL},
};
INSTANTIATE_TEST_SUITE_P(Kadish, TournamentExits, ::testing::ValuesIn(TOURNAMENT_EXITS), exit_name);

// Bout 1's ally stands apart (faction 3) through the opening talk and joins the player's side (the
// players' faction, 7) as the fight starts; the champions of bout 3 carry an emerald in their last weapon.
TEST_F(TournamentTest, TheAllyJoinsAndTheChampionsCarryEmeralds) {
    reload(0);
    frame();
    ASSERT_EQ(LIST6.size(), 2u);
    Creature* ally = as_creature(LIST6[1].get());
    ASSERT_NE(ally, nullptr);
    EXPECT_EQ(ally->m_belongs, 3);
    EXPECT_EQ(STATE_SKIP, 0);
    ASSERT_TRUE(run_to_step(2));
    EXPECT_EQ(ally->m_belongs, 7);
    EXPECT_EQ(STATE_SKIP, 1);
    EXPECT_EQ(NEXT_LEVEL, SMALL);
    EXPECT_GE(m_profile->m_stage_count, 13);

    reload(2);
    frame();
    ASSERT_EQ(LIST5.size(), 2u);
    for (const Link& l : LIST5) {
        NPC* champion = dynamic_cast<NPC*>(l.get());
        ASSERT_NE(champion, nullptr);
        Weapon* weapon = as_weapon(champion->last_weapon());
        ASSERT_NE(weapon, nullptr);
        bool emerald = false;
        for (Node* child : weapon->m_children)
            if (Bonus* gem = as_bonus(child); gem && (gem->m_type & ITEM_GEM) && gem->m_owner.get() == weapon)
                emerald = true;
        EXPECT_TRUE(emerald);
    }
}

// ---- scene 240 ----

class RotorTest : public KadishTest {
  protected:
    RotorTest() : KadishTest(240, LARGE) {}
};
class RotorExits : public RotorTest, public ::testing::WithParamInterface<Exit> {};

// Duel 1 won asks for the arena again (duel 2), duel 2 the small ring; duel 3 leads back to the small
// ring too, keeping its part. A death in duel 1 with the paid continue skips to duel 2; the free retry
// plays the duel again.
TEST_P(RotorExits, EachWayOutAsksItsLevel) {
    const Exit& e = GetParam();
    ASSERT_TRUE(m_scene);
    EXPECT_EQ(m_scene->parts, 3);
    reload(e.state);
    frame();
    ASSERT_NE(player(), nullptr);
    ASSERT_EQ(LIST10.size(), 5u) << "the rotors";
    ASSERT_TRUE(run_to_step(2)) << "the caption and the commentator, at " << m_record.m_step;
    std::string asked;
    if (e.end == End::won) {
        beat(LIST6);
        for (int i = 0; i < 16 * 30 && m_record.m_step < 4; ++i) frame();
        asked = score_screen_continued();
    } else {
        asked = died(e.end == End::death_paid);
    }
    EXPECT_EQ(asked, e.asked);
    EXPECT_EQ(m_record.m_state, e.state_after);
}

const Exit ROTOR_EXITS[] = {
    {"Duel1Won", 0, End::won, 1, LARGE},
    {"Duel1DeathContinuedPaidSkipsToDuel2", 0, End::death_paid, 1, LARGE},
    {"Duel1DeathRetriedFree", 0, End::death_free, 0, LARGE},
    {"Duel2Won", 1, End::won, 2, SMALL},
    {"Duel2DeathContinuedPaid", 1, End::death_paid, 1, SMALL},
    {"Duel3WonLeadsBackToTheRing", 2, End::won, 2, SMALL},
    {"Duel3DeathRetriedFree", 2, End::death_free, 2, LARGE},
};
INSTANTIATE_TEST_SUITE_P(Kadish, RotorExits, ::testing::ValuesIn(ROTOR_EXITS), exit_name);

// While the duel runs every rotor below the top spin is pushed on by its scale's share of the frame in
// its own direction (a mirrored one the other way); one at the top spin is not. After the victory each
// is slowed by the same share down to rest, and none starts turning backwards.
TEST_F(RotorTest, RotorsSpinUpAndComeToRest) {
    reload(0);
    frame();
    ASSERT_EQ(LIST10.size(), 5u);
    Body* forward = as_body(LIST10[0].get());
    Body* mirrored = as_body(LIST10[1].get());
    ASSERT_TRUE(forward && mirrored);
    EXPECT_TRUE(forward->m_stuck);
    EXPECT_GT(forward->m_fDensity, 0) << "given its weight";
    ASSERT_TRUE(run_to_step(1));
    const float k = 5 * g_game_dt * 0.02f;
    struct Case {
        const char* name;
        Body* rotor;
        float turn_before;
        float turn_after;
    } cases[] = {
        {"ForwardFromRest", forward, 0, k},
        {"MirroredFromRest", mirrored, 0, -k},
        {"AtTopSpinNoPush", forward, 16 * g_game_dt, 16 * g_game_dt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.rotor->old_angle() = c.rotor->angle() - c.turn_before;
        c.rotor->angular_velocity() = c.turn_before / g_game_dt;
        frame();
        EXPECT_NEAR(c.rotor->angle() - c.rotor->old_angle(), c.turn_after, 1e-6f);
        c.rotor->old_angle() = c.rotor->angle();
        c.rotor->angular_velocity() = 0;
    }
    ASSERT_TRUE(run_to_step(2));
    beat(LIST6);
    ASSERT_TRUE(run_to_step(3));
    struct Down {
        const char* name;
        float turn_before;
        float turn_after;
    } downs[] = {{"Slowed", 3 * k, 2 * k},
                 {"BackwardsSlowed", -3 * k, -2 * k},
                 {"StopsAtRest", k / 2, 0},
                 {"AtRest", 0, 0}};
    for (const Down& d : downs) {
        SCOPED_TRACE(d.name);
        forward->old_angle() = forward->angle() - d.turn_before;
        frame();
        EXPECT_NEAR(forward->angle() - forward->old_angle(), d.turn_after, 1e-6f);
    }
}

// ---- scene 255 ----

class WhiteHallTest : public KadishTest {
  protected:
    WhiteHallTest() : KadishTest(255, WHITE_HALL) {}
};
class WhiteHallExits : public WhiteHallTest, public ::testing::WithParamInterface<Exit> {};

// The machine beaten asks for the great hall, the part unchanged (every visit replays the fight); a
// death names no retry level: the free retry plays the hall again, the paid continue has nowhere to go.
TEST_P(WhiteHallExits, EachWayOutAsksItsLevel) {
    const Exit& e = GetParam();
    ASSERT_TRUE(m_scene);
    EXPECT_EQ(m_scene->parts, 1);
    reload(e.state);
    frame();
    ASSERT_NE(player(), nullptr);
    ASSERT_TRUE(run_to_step(2)) << "the caption and the host";
    ASSERT_EQ(LIST5.size(), 1u) << "the wheeled machine";
    EXPECT_TRUE(NEXT_LEVEL.empty());
    std::string asked;
    if (e.end == End::won) {
        beat(LIST5);
        frame();
        EXPECT_EQ(m_record.m_step, 3);
        asked = score_screen_continued();
    } else {
        asked = died(e.end == End::death_paid);
    }
    EXPECT_EQ(asked, e.asked);
    EXPECT_EQ(m_record.m_state, e.state_after);
}

const Exit WHITE_HALL_EXITS[] = {
    {"MachineBeaten", 0, End::won, 0, HALL},
    {"DeathRetriedFree", 0, End::death_free, 0, WHITE_HALL},
    {"DeathContinuedPaid", 0, End::death_paid, 0, ""},
};
INSTANTIATE_TEST_SUITE_P(Kadish, WhiteHallExits, ::testing::ValuesIn(WHITE_HALL_EXITS), exit_name);

// The beaten machine leaves its trophy, the weapon 242, in the player's records with its history entry
// and the hall's own; the item itself does not stay in the hall.
TEST_F(WhiteHallTest, TheTrophyIsNotedAndNotKept) {
    reload(0);
    frame();
    ASSERT_TRUE(run_to_step(2));
    const unsigned long long locks = m_profile->m_weapon_lock;
    EXPECT_FALSE(m_profile->has_weapon_entry(242));
    beat(LIST5);
    frame();
    ASSERT_EQ(m_record.m_step, 3);
    EXPECT_TRUE(m_profile->has_weapon_entry(242));
    EXPECT_NE(m_profile->m_weapon_lock, locks);
    for (Node* n : world()->m_children) {
        const Body* b = as_body(n);
        if (b && b->m_fx_host_state == 0) {
            EXPECT_NE(b->m_spritename, "tribun");
        }
    }
}

} // namespace

} // namespace kadish_competitions_test
