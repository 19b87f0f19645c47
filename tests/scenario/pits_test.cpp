// MELKA's two pits, frame by frame on their own objects: the ways out of each part (a bout won, lost by a
// heavy hit, a death with the paid continue or the free retry) and the level each asks for; the heavy-hit
// rule of the endurance bout; the host's consoling lines on the first loss of the run only; the coin
// pit's coin table, its time label and the ends of its coin fight; the champion bound by the garland.
#include "scenario/scene_table.h"

#include "cut_scene_fixture.h"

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
#include "content/spawners.h"
#include "ui/overlays.h"
#include "physics/body_random.h"
#include "physics/joint.h"
#include "physics/physics_world.h"
#include "scenario/campaign/melka.h"
#include "scenario/campaign_table.h"
#include "scenario/coins.h"
#include "scenario/game_task.h"
#include "scenario/scenario_script.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "ui/barometer.h"
#include "ui/button.h"
#include "ui/dm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace pits_test {

namespace {

constexpr const char* WIDE_PIT = "MELKA_pit2.seria";
constexpr const char* NIGHT_PIT = "MELKA_pit.seria";
constexpr const char* COIN_PIT = "MELKA_pit3.seria";
constexpr const char* BAZAAR = "MELKA_bazaar.seria";

// Draws given in advance; once they run out, the low end.
class ScriptedDraws : public RandomScript {
  public:
    std::vector<int> ints;
    int next_int(int lo, int) override {
        if (ints.empty()) return lo;
        const int v = ints.front();
        ints.erase(ints.begin());
        return v;
    }
    float next_float(float lo, float) override { return lo; }
};

class PitTest : public CutSceneTest {
  protected:
    PitTest(int scene, const char* level) : CutSceneTest(scene), m_level(level) {
        use_shipped_dialogs(m_dm);
        m_profile = new Profile();
        m_profile->m_name = "Ilmar";
        for (int id : {7, 28, 29}) {
            Character* c = new Character();
            c->m_id = id;
            c->m_name = "c" + std::to_string(id);
            if (id == 29) c->m_weap1 = 202;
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
    ~PitTest() override {
        g_running_scripts.clear();
        g_current_level.clear();
        g_death_count = 0;
        g_key_enter = false;
        g_random_script = nullptr;
        PIT_FIRST_LOSS = true;
    }
    // The level's objects where its row places them: its figures as figures, the rest as anchors.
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
    // A level load between cases: the fighters go, the stage starts again, the objects stay. With
    // `restart` the program starts again too (nothing kept across loads stays).
    void reload(int state, bool restart = true) {
        for (Node* n : std::vector<Node*>(world()->m_children.begin(), world()->m_children.end()))
            if (as_creature(n) && !dynamic_cast<Human*>(n)) sg_kill(n);
        world()->purge_dead();
        if (restart)
            test_support::FreshLevel::renew();
        else
            g_level.reset(LevelReset::load);
        g_running_scripts.assign(1, &m_record);
        m_profile->m_level_file = m_level;
        m_record.m_state = state;
        m_record.m_step = 0;
        CORE_LOAD_LEVEL.clear();
        STATE = 0;
        g_death_count = 0;
    }
    // One frame of the scene, its lines clicked away as the player does; a caption on the glass overlay
    // has had its time, and what died in the frame goes at its end.
    void frame() {
        m_scene->run(m_record);
        click_through();
        purge();
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
        // No task ages the victory's big letters either: they go a second after they came.
        if (g_big_letters_state == 1 && g_big_letters_time > 1)
            for (Link& l : g_big_letters)
                if (!l.is_null()) sg_kill(l.get());
    }
    // The end of a frame: what died goes. No pre-task fills the frame's body table here: it is emptied,
    // so that nothing reads a body that went.
    void purge() {
        world()->purge_dead();
        g_physics_body_count = 0;
    }
    // The fighter destroyed as a blow does, and the frame of the blow ends.
    void destroy(Node* fighter) {
        g_physics_body_count = 0;
        if (Creature* c = as_creature(fighter)) c->destroy();
        purge();
    }
    bool run_to_step(int step, int frames = 16 * 30) {
        for (int i = 0; i < frames && m_record.m_step != step; ++i) frame();
        return m_record.m_step == step;
    }
    PC* player() {
        return g_players.empty() ? nullptr : dynamic_cast<PC*>(g_players.front().m_creature.get());
    }
    Body* opponent(size_t i = 0) { return i < LIST5.size() ? as_body(LIST5[i].get()) : nullptr; }
    // The score screen moved on by the player; the level it asks for.
    std::string score_screen_continued() {
        for (int i = 0; i < 16 * 20 && CORE_LOAD_LEVEL.empty(); ++i) {
            frame();
            if (STATE >= 1 && STATE <= 9) STATE = 99; // the player moves it on
        }
        return CORE_LOAD_LEVEL;
    }
    // The player's machine destroyed, then the death sequence: the paid continue held on with Enter after
    // two deaths with more than ten coins, or the death text clicked (the free retry).
    std::string died(bool paid) {
        g_death_count = paid ? 2 : 0;
        m_profile->m_coins = std::string(paid ? 11 : 0, 'A');
        destroy(player());
        if (!PLAYER_DEATH) return "no death";
        for (int i = 0; i < 8 && CORE_LOAD_LEVEL.empty(); ++i) {
            if (paid && STATE == 2) g_key_enter = true; // Enter: continue
            if (!paid && STATE == 1) STATE = 99;        // the click on the text
            m_task.player_death();
        }
        g_key_enter = false;
        return CORE_LOAD_LEVEL;
    }
    // The player's machine hit down to the fraction of its health, by the opponent when `struck`.
    void hit_to(float fraction, bool struck = true) {
        PC* pc = player();
        ASSERT_NE(pc, nullptr);
        pc->health = fraction * pc->m_max_health;
        // A blow's author: the opponent, or once he has gone, any body of the pit.
        Node* author = opponent() ? static_cast<Node*>(opponent()) : LIST9.empty() ? nullptr : LIST9[0].get();
        pc->m_attacker.set(struck ? author : nullptr);
    }

    const char* m_level;
    DM m_dm;
    Profile* m_profile = nullptr;
    const SceneEntry* m_scene = find_scene(m_record.ID);
    GameTask m_task;
};

class WidePitTest : public PitTest {
  protected:
    WidePitTest() : PitTest(220, WIDE_PIT) {}
};

class CoinPitTest : public PitTest {
  protected:
    CoinPitTest() : PitTest(221, COIN_PIT) {}
};

enum class End { opponent_beaten, time_out, heavy_hit, death_paid, death_free };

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

// ---- scene 220 ----

class WidePitExits : public WidePitTest, public ::testing::WithParamInterface<Exit> {};

// Each bout's ways out: the endurance bout won (the champion down or the clock out) brings the pit back
// at the scum bout through the score screen; lost by a heavy hit, the pit again at the same bout after
// the fade; a death retries the pit freely, or with the paid continue goes on to the scum bout (the same
// level, so the part is raised). The scum bout won, or paid on after a death, leads to the night pit.
TEST_P(WidePitExits, EachWayOutAsksItsLevel) {
    const Exit& e = GetParam();
    ASSERT_TRUE(m_scene);
    EXPECT_EQ(m_scene->parts, 2);
    reload(e.state);
    frame();
    ASSERT_TRUE(LEVEL_INIT);
    ASSERT_NE(player(), nullptr);
    ASSERT_NE(opponent(), nullptr);
    ASSERT_TRUE(run_to_step(2)) << "the caption and the pit master's lines";
    EXPECT_EQ(NEXT_LEVEL, e.state == 0 ? WIDE_PIT : NIGHT_PIT);
    std::string asked;
    switch (e.end) {
    case End::opponent_beaten:
        destroy(opponent());
        for (int i = 0; i < 3 && m_record.m_step == 2; ++i) frame();
        EXPECT_EQ(m_record.m_step, 3);
        asked = score_screen_continued();
        break;
    case End::time_out:
        frame(); // the clock comes up at fifty seconds
        TIMER = 0.01f;
        frame();
        EXPECT_EQ(m_record.m_step, 3);
        asked = score_screen_continued();
        break;
    case End::heavy_hit:
        hit_to(0.7f);
        frame();
        EXPECT_EQ(m_record.m_step, 4);
        for (int i = 0; i < 16 * 30 && CORE_LOAD_LEVEL.empty(); ++i) frame();
        asked = CORE_LOAD_LEVEL;
        break;
    case End::death_paid:
    case End::death_free:
        asked = died(e.end == End::death_paid);
        break;
    }
    EXPECT_EQ(asked, e.asked);
    EXPECT_EQ(m_record.m_state, e.state_after);
}

const Exit WIDE_PIT_EXITS[] = {
    {"EnduranceChampionBeaten", 0, End::opponent_beaten, 1, WIDE_PIT},
    {"EnduranceClockOut", 0, End::time_out, 1, WIDE_PIT},
    {"EnduranceHeavyHit", 0, End::heavy_hit, 0, WIDE_PIT},
    {"EnduranceDeathRetriedFree", 0, End::death_free, 0, WIDE_PIT},
    {"EnduranceDeathContinuedPaid", 0, End::death_paid, 1, WIDE_PIT},
    {"ScumBeaten", 1, End::opponent_beaten, 1, NIGHT_PIT},
    {"ScumDeathRetriedFree", 1, End::death_free, 1, WIDE_PIT},
    {"ScumDeathContinuedPaid", 1, End::death_paid, 1, NIGHT_PIT},
};
INSTANTIATE_TEST_SUITE_P(MelkaPits, WidePitExits, ::testing::ValuesIn(WIDE_PIT_EXITS),
                         [](const ::testing::TestParamInfo<Exit>& info) {
                             return std::string(info.param.name);
                         });

// The endurance bout's fresh machine without a weapon, tethered to the post, against the champion (200
// health, of the hosts' enemies, his last weapon sharpened); the scum bout's machine with the hammer.
TEST_F(WidePitTest, TheBoutsBuildTheirFighters) {
    reload(0);
    frame();
    PC* pc = player();
    ASSERT_NE(pc, nullptr);
    EXPECT_TRUE(pc->m_weapons.empty());
    Body* post = as_body(LIST9[0].get());
    ASSERT_NE(post, nullptr);
    bool tethered = false;
    for (Joint* j : pc->m_joints) tethered = tethered || (j->m_b.get() == post && j->m_type == 3);
    EXPECT_TRUE(tethered);
    NPC* champion = dynamic_cast<NPC*>(opponent());
    ASSERT_NE(champion, nullptr);
    EXPECT_EQ(champion->m_belongs, 3);
    EXPECT_FLOAT_EQ(champion->m_max_health, 200);
    ASSERT_FALSE(champion->m_weapons.empty());
    NPC* plain = spawn_character(Vec2(0, -500), m_profile->find_character(29), true, nullptr, false);
    ASSERT_TRUE(plain && !plain->m_weapons.empty());
    EXPECT_FLOAT_EQ(as_body(champion->m_weapons.back().get())->m_sharpness,
                    as_body(plain->m_weapons.back().get())->m_sharpness + 1.5f)
        << "sharper than the same champion's weapon unsharpened";
    destroy(plain);
    EXPECT_EQ(STAGE_SCORE, 6);
    EXPECT_FLOAT_EQ(FAME_EFFECT, 2.5f);
    EXPECT_FLOAT_EQ(FLOAT1, 1.0f);
    ASSERT_EQ(LIST4.size(), 2u);
    EXPECT_NE(dynamic_cast<Human*>(LIST4[0].get()), nullptr);

    reload(1);
    frame();
    ASSERT_NE(player(), nullptr);
    EXPECT_FALSE(player()->m_weapons.empty()) << "the hammer";
    for (Joint* j : player()->m_joints) EXPECT_NE(j->m_b.get(), LIST9[0].get()) << "no tether";
    ASSERT_NE(opponent(), nullptr);
    EXPECT_EQ(opponent()->m_belongs, 3);
    EXPECT_EQ(STAGE_SCORE, 0);
}

// The heavy-hit rule: a fall of more than 0.2 below the mark by a blow loses; smaller falls lower the
// mark, so two falls of 0.15 go on; healing does not raise the mark; a fall without an attacker is not
// counted. A heavy hit in the frame the champion falls still loses.
TEST_F(WidePitTest, OnlyAHeavyHitLosesTheEnduranceBout) {
    struct Hit {
        float to;
        bool struck;
    };
    struct Case {
        const char* name;
        std::vector<Hit> hits;
        int step;
        float mark;
    } cases[] = {
        {"TwoFallsOfFifteen", {{0.85f, true}, {0.7f, true}}, 2, 0.7f},
        {"OneFallOfTwentyFive", {{0.75f, true}}, 4, 1.0f},
        {"HealedThenFallen", {{0.85f, true}, {1.0f, true}, {0.7f, true}}, 2, 0.7f},
        {"UnstruckFallNotCounted", {{0.9f, false}, {0.75f, true}}, 4, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reload(0);
        frame();
        ASSERT_TRUE(run_to_step(2));
        for (const Hit& h : c.hits) {
            hit_to(h.to, h.struck);
            frame();
        }
        EXPECT_EQ(m_record.m_step, c.step);
        EXPECT_NEAR(FLOAT1, c.mark, 1e-4f);
    }
    for (bool heavy : {false, true}) {
        SCOPED_TRACE(heavy ? "with a heavy hit" : "without");
        reload(0);
        frame();
        ASSERT_TRUE(run_to_step(2));
        destroy(opponent());
        frame(); // the fallen champion leaves the list
        EXPECT_EQ(m_record.m_step, 2);
        if (heavy) hit_to(0.7f);
        TIMER = 0.01f;
        frame(); // the champion's list found empty, the clock out and maybe the heavy hit, in one frame
        EXPECT_EQ(m_record.m_step, heavy ? 4 : 3);
    }
}

// The host consoles the first lost bout of the program's run (lines 0 to 5 of dialog 187) before the
// fade; a second loss goes straight to the fade.
TEST_F(WidePitTest, TheHostConsolesOnlyTheFirstLoss) {
    Dialog* host_lines = m_dm.get_dialog(187);
    ASSERT_NE(host_lines, nullptr);
    for (int loss = 0; loss < 2; ++loss) {
        SCOPED_TRACE(loss);
        host_lines->m_line = 0;
        reload(0, loss == 0);
        frame();
        ASSERT_TRUE(run_to_step(2));
        EXPECT_EQ(PIT_FIRST_LOSS, loss == 0);
        hit_to(0.5f);
        for (int i = 0; i < 16 * 30 && CORE_LOAD_LEVEL.empty(); ++i) frame();
        EXPECT_EQ(CORE_LOAD_LEVEL, WIDE_PIT);
        EXPECT_EQ(host_lines->m_line >= 5, loss == 0) << host_lines->m_line;
        EXPECT_FALSE(PIT_FIRST_LOSS);
    }
}

// ---- scene 221 ----

class CoinPitExits : public CoinPitTest, public ::testing::WithParamInterface<Exit> {};

// The titles go on to the coin fight in the same load; the coin fight ends in the score screen, which
// brings the pit back for the champion; the champion beaten leads to the bazaar. A death retries the pit
// freely, or paid goes on to the champion (the same level, so the part is raised) or to the bazaar.
TEST_P(CoinPitExits, EachWayOutAsksItsLevel) {
    const Exit& e = GetParam();
    ASSERT_TRUE(m_scene);
    EXPECT_EQ(m_scene->parts, 3);
    reload(e.state);
    frame();
    ASSERT_TRUE(LEVEL_INIT);
    if (e.state == 0) {
        for (int i = 0; i < 16 * 30 && m_record.m_state == 0; ++i) frame();
        ASSERT_EQ(m_record.m_state, 1) << "the titles lead to the coin fight";
        EXPECT_EQ(m_record.m_step, 0);
    }
    ASSERT_TRUE(run_to_step(2)) << "the caption and the pit master's lines";
    EXPECT_EQ(NEXT_LEVEL, m_record.m_state == 1 ? COIN_PIT : BAZAAR);
    std::string asked;
    if (e.end == End::opponent_beaten) {
        for (const Link& l : std::vector<Link>(LIST5)) destroy(l.get());
        for (int i = 0; i < 3 && m_record.m_step == 2; ++i) frame();
        EXPECT_EQ(m_record.m_step, 3);
        asked = score_screen_continued();
    } else {
        asked = died(e.end == End::death_paid);
    }
    EXPECT_EQ(asked, e.asked);
    EXPECT_EQ(m_record.m_state, e.state_after);
}

const Exit COIN_PIT_EXITS[] = {
    {"TitlesThenTheCoinFightWon", 0, End::opponent_beaten, 2, COIN_PIT},
    {"CoinFightDeathRetriedFree", 1, End::death_free, 1, COIN_PIT},
    {"CoinFightDeathContinuedPaid", 1, End::death_paid, 2, COIN_PIT},
    {"ChampionBeaten", 2, End::opponent_beaten, 2, BAZAAR},
    {"ChampionDeathRetriedFree", 2, End::death_free, 2, COIN_PIT},
    {"ChampionDeathContinuedPaid", 2, End::death_paid, 2, BAZAAR},
};
INSTANTIATE_TEST_SUITE_P(MelkaPits, CoinPitExits, ::testing::ValuesIn(COIN_PIT_EXITS),
                         [](const ::testing::TestParamInfo<Exit>& info) {
                             return std::string(info.param.name);
                         });

// The coin table: the band drawn and the number give the letter, the picture and the counter raised.
TEST(PitCoins, TheBandAndTheNumberGiveTheCoin) {
    struct Case {
        int band, n;
        char letter;
        const char* sprite;
        int counter, value;
    } cases[] = {
        {0, 7, 'H', "au_07", 0, 20}, {1, 10, 'K', "au_10", 0, 10}, {2, 12, 'M', "ar_01", 1, 4},
        {3, 21, 'V', "ar_10", 1, 2}, {4, 22, 'W', "ae_01", 2, 1},  {5, 30, '_', "ae_09", -1, 0},
        {0, 1, 'B', "au_01", 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.band) + " " + std::to_string(c.n));
        const PitCoin coin = pit_coin(c.band, c.n);
        EXPECT_EQ(coin.letter, c.letter);
        EXPECT_EQ(coin.sprite, c.sprite);
        EXPECT_EQ(coin.counter, c.counter);
        EXPECT_EQ(coin.value, c.value);
    }
}

// A second into the fight a coin falls: drawn band 0 with number 7 it adds 'H' and 20 to the gold
// counter and flies up as "au_07" into the player's coin wheels; band 5 adds its letter alone.
TEST_F(CoinPitTest, EachSecondACoinFallsIntoThePurse) {
    reload(1);
    frame();
    ASSERT_TRUE(run_to_step(2));
    Barometer* panel = panel_of(m_profile);
    ASSERT_NE(panel, nullptr) << "the player's coin wheels";
    struct Case {
        std::vector<int> draws;
        char letter;
        int gold, copper;
        const char* sprite;
    } cases[] = {{{0, 7}, 'H', 20, 0, "au_07"}, {{4, 22}, 'W', 0, 1, "ae_01"}, {{5, 30}, '_', 0, 0, "ae_09"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        STAGE_COINS.clear();
        for (int& v : STAGE_KILLS) v = 0;
        panel->m_incoming_coins.clear();
        ScriptedDraws draws;
        draws.ints = c.draws;
        FLOAT2 = 1;
        g_random_script = &draws;
        frame();
        g_random_script = nullptr;
        EXPECT_EQ(STAGE_COINS, std::string(1, c.letter));
        EXPECT_EQ(STAGE_KILLS[0], c.gold);
        EXPECT_EQ(STAGE_KILLS[1], 0);
        EXPECT_EQ(STAGE_KILLS[2], c.copper);
        ASSERT_EQ(panel->m_incoming_coins.size(), 1u);
        Body* coin = as_body(panel->m_incoming_coins[0].get());
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->m_spritename, c.sprite);
        EXPECT_TRUE(coin->m_gui);
        EXPECT_FLOAT_EQ(coin->m_ttl, 3);
        EXPECT_FLOAT_EQ(FLOAT2, 0);
    }
}

// The time label shows the whole minutes and the whole seconds left over (cut, not rounded), red in the
// first half minute, blue from then on.
TEST_F(CoinPitTest, TheTimeLabelShowsMinutesAndSeconds) {
    reload(1);
    frame();
    ASSERT_TRUE(run_to_step(2));
    frame();
    struct Case {
        float seconds;
        const char* text;
        uint32_t colour;
    } cases[] = {{59.5f, "0:59", 0x055CB5},
                 {65, "1:5", 0x055CB5},
                 {29.5f, "0:29", 0xB51105},
                 {125.9f, "2:5", 0x055CB5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FLOAT1 = c.seconds - g_game_dt;
        frame();
        Button* label = dynamic_cast<Button*>(LINK12.get());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->m_text, c.text);
        EXPECT_EQ(label->m_color, c.colour);
    }
    Body* purse = as_body(LINK7.get());
    ASSERT_NE(purse, nullptr);
    EXPECT_EQ(purse->m_spritename, "purse");
    EXPECT_GT(purse->m_opacity, 0);
}

// The coin fight's ends: after 180 seconds with every opponent alive; two opponents down (fewer than two
// left), several ends in one frame counting once; the player weak after half time. Each adds six points
// and 0.3 a second fought once: 36 after 100 seconds.
TEST_F(CoinPitTest, TheCoinFightEndsByTimeLossesOrWeaknessAndScoresOnce) {
    struct Case {
        const char* name;
        float fought;
        int beaten;
        float health;
        int score;
    } cases[] = {
        {"ThreeMinutes", 180, 0, 1, 60},
        {"TwoBeaten", 100, 2, 1, 36},
        {"AllBeatenAndWeak", 100, 3, 0.1f, 36},
        {"WeakAfterHalfTime", 40, 0, 0.1f, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reload(1);
        frame();
        ASSERT_TRUE(run_to_step(2));
        ASSERT_EQ(LIST5.size(), 3u);
        STAGE_SCORE = 0;
        FLOAT1 = c.fought;
        for (const Link& l : std::vector<Link>(LIST5.begin(), LIST5.begin() + c.beaten)) destroy(l.get());
        player()->health = c.health * player()->m_max_health;
        for (int i = 0; i < 3 && m_record.m_step == 2; ++i) frame(); // the fallen leave the list one a frame
        ASSERT_EQ(m_record.m_step, 3);
        frame();
        EXPECT_EQ(m_record.m_step, 4);
        EXPECT_EQ(STAGE_SCORE, c.score);
    }
    // Weak before half time: the fight goes on.
    reload(1);
    frame();
    ASSERT_TRUE(run_to_step(2));
    FLOAT1 = 20;
    player()->health = 0.1f * player()->m_max_health;
    frame();
    EXPECT_EQ(m_record.m_step, 2);
}

// The coin fight's fresh machine has no weapon and is tethered, against three scum machines of level
// 0.5 (then held between 1 and 2); the champion's bout gives the player the hammer and binds him to the
// champion (level 5, 300 health) by a garland.
TEST_F(CoinPitTest, TheCoinFightAndTheChampionBuildTheirFighters) {
    reload(1);
    frame();
    ASSERT_NE(player(), nullptr);
    EXPECT_TRUE(player()->m_weapons.empty());
    ASSERT_EQ(LIST5.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(opponent(i), nullptr);
        EXPECT_FLOAT_EQ(opponent(i)->m_level, 0.5f);
    }
    Body* post = as_body(LIST9[1].get());
    bool tethered = false;
    for (Joint* j : player()->m_joints) tethered = tethered || j->m_b.get() == post;
    EXPECT_TRUE(tethered);

    reload(2);
    frame();
    ASSERT_NE(player(), nullptr);
    EXPECT_FALSE(player()->m_weapons.empty());
    ASSERT_EQ(LIST5.size(), 1u);
    NPC* champion = dynamic_cast<NPC*>(opponent());
    ASSERT_NE(champion, nullptr);
    EXPECT_FLOAT_EQ(champion->m_level, 5);
    EXPECT_FLOAT_EQ(champion->m_max_health, 300);
    EXPECT_FLOAT_EQ(champion->m_spin_limit, 300);
    ASSERT_GT(champion->m_joints.size(), 1u) << "the garland hangs on the champion";
    EXPECT_FLOAT_EQ(champion->m_joints.back()->m_fake, 0.7f);
}

// The main road's champion ground is the coin pit: each of its places is the coin pit's object of the
// same id, where the coin pit puts it, and they are the places the champion's scene finds.
TEST(CoinPitGround, TheChampionGroundIsTheCoinPit) {
    const CampaignLevel* champion = find_campaign_level("CHAMPION.seria");
    const CampaignLevel* pit = find_campaign_level(COIN_PIT);
    ASSERT_TRUE(champion && pit);
    const SceneEntry* scene = find_scene(113);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(champion->objects.size(), scene->objects.size());
    for (size_t i = 0; i < champion->objects.size(); ++i) {
        const CampaignObject& o = champion->objects[i];
        EXPECT_EQ(o.id, scene->objects[i]);
        const CampaignObject* same = nullptr;
        for (const CampaignObject& p : pit->objects)
            if (p.id == o.id) same = &p;
        ASSERT_NE(same, nullptr) << o.id;
        EXPECT_EQ(o.class_code, same->class_code) << o.id;
        EXPECT_EQ(o.x, same->x) << o.id;
        EXPECT_EQ(o.y, same->y) << o.id;
        EXPECT_EQ(o.layer, same->layer) << o.id;
    }
    EXPECT_EQ(std::memcmp(champion->bounds, pit->bounds, sizeof pit->bounds), 0);
}

// A part the scenes do not have builds the pit and does nothing more.
TEST_F(CoinPitTest, APartTheSceneHasNotBuildsAndWaits) {
    reload(3);
    for (int i = 0; i < 16 * 5; ++i) frame();
    EXPECT_TRUE(LEVEL_INIT);
    EXPECT_EQ(m_record.m_step, 0);
    EXPECT_TRUE(CORE_LOAD_LEVEL.empty());
}

} // namespace

} // namespace pits_test
