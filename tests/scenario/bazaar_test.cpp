// MELKA's bazaar and the merchants' yard on a small level whose talk passes at once: the weapon of the
// day drawn from a generator of its own (a scripted one here) and its offer text; the shelves stocked
// with the profile's gems; each visit's way out with the training ground's part raised from the second
// visit on, the shop flag, the farewell's crossroad; the BUY box; and the yard's way out by game mode.
#include "scenario/bazaar.h"
#include "scenario/scene_table.h"
#include "scenario/weapon_of_the_day.h"

#include "cut_scene_fixture.h"

#include "../support/answered_question.h"

#include "actors/bonus.h"
#include "actors/floater.h"
#include "actors/human.h"
#include "actors/pc.h"
#include "actors/weapon.h"
#include "content/item_build.h"
#include "core/character.h"
#include "core/config.h"
#include "core/input_task.h"
#include "core/players.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body_random.h"
#include "scenario/campaign/melka.h"
#include "scenario/fighter_hooks.h"
#include "scenario/shop.h"
#include "scenario/stage.h"
#include "ui/dialog_panel.h"
#include "ui/menus.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bazaar_test {

namespace {

using namespace melka_bazaar;

// Draws given in advance, then always the last one; counts the draws.
struct Script {
    std::vector<int> values;
    int calls = 0;
    OfferDraw draw() {
        return [this](int n) {
            const int v = values.empty() ? 0 : values[std::min(size_t(calls), values.size() - 1)];
            ++calls;
            return v % n;
        };
    }
};

int pool_index(int id) {
    return int(std::find(g_offer_pool.begin(), g_offer_pool.end(), id) - g_offer_pool.begin());
}

std::string line(int dialog, int n) {
    return content_test::text_of(dialog, n);
}

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

class WeaponOfTheDayTest : public content_test::ContentTest {
  protected:
    WeaponOfTheDayTest() {
        player();
        m_pm.activate_slot(0, nullptr);
    }
    ~WeaponOfTheDayTest() override { offer_date_release(); }
    test_support::FreshLevel m_fresh;
};

// Every weapon of the pool unlocked: the hundred draws run out on an unlocked one, which is offered with
// "come back tomorrow" and cannot be bought.
TEST_F(WeaponOfTheDayTest, WithThePoolUnlockedTheLastDrawIsOfferedAsOwned) {
    for (int id : g_offer_pool) m_profile->m_weapon_lock |= weapon_lock_bit(id);
    Script script{.values = {3, 7, 11}};
    EXPECT_EQ(draw_offer(m_profile, 10, script.draw()), g_offer_pool[11]);
    EXPECT_EQ(script.calls, 100);
    const WeaponOffer offer = offer_text(m_profile, 10, g_offer_pool[11], "", script.draw());
    EXPECT_TRUE(offer.blocked);
    EXPECT_TRUE(offer.text.ends_with(line(1, 14))) << offer.text;
}

// A rank too low for thirty draws: patience runs out and the last weapon drawn is offered with the rank
// it needs and its insignia; it cannot be bought.
TEST_F(WeaponOfTheDayTest, ARankTooLowThirtyTimesOffersTheInsignia) {
    const int id = 202; // needs rank 2
    ASSERT_EQ(weapon_min_rank(id - 199), 2);
    Script script{.values = {pool_index(id)}};
    EXPECT_EQ(draw_offer(m_profile, 0, script.draw()), id);
    EXPECT_EQ(script.calls, 30);
    const WeaponOffer offer = offer_text(m_profile, 0, id, "icon_202", script.draw());
    EXPECT_TRUE(offer.blocked);
    EXPECT_TRUE(offer.text.starts_with(line(1, 10) + "{sprite=icon_202}@")) << offer.text;
    EXPECT_TRUE(offer.text.ends_with("@10{max=0}" + line(1, 7) + "@8{sprite=prefix_nuker}")) << offer.text;
    // With the rank the first draw is taken.
    Script first{.values = {pool_index(id)}};
    EXPECT_EQ(draw_offer(m_profile, 2, first.draw()), id);
    EXPECT_EQ(first.calls, 1);
}

// The price against the purse: equal is affordable; a coin short tells what is missing.
TEST_F(WeaponOfTheDayTest, APriceEqualToThePurseIsAffordable) {
    const int id = 200, price = g_shop_prices[size_t(id - 199)];
    ASSERT_EQ(weapon_min_rank(id - 199), 0);
    Script script{.values = {0}};
    m_profile->m_coins = std::string(size_t(price), 'A');
    WeaponOffer offer = offer_text(m_profile, 0, id, "", script.draw());
    EXPECT_FALSE(offer.blocked);
    EXPECT_EQ(count_of(offer.text, "{sprite=au_01}"), size_t(price));
    EXPECT_TRUE(offer.text.ends_with("@10{obj_scale=1.0}{track=0}" + line(1, 13))) << offer.text;
    m_profile->m_coins.pop_back();
    m_profile->m_coins += "M"; // a quarter short
    offer = offer_text(m_profile, 0, id, "", script.draw());
    EXPECT_TRUE(offer.blocked);
    EXPECT_TRUE(offer.text.ends_with(line(1, 9) + "0" + line(1, 12) + "@10")) << offer.text;
}

// Seventeen coins: a row of sixteen, a line break, one more.
TEST_F(WeaponOfTheDayTest, SeventeenCoinsMakeARowOfSixteenAndOne) {
    Script script{.values = {4}};
    const std::string coin = "{sprite=au_05}";
    std::string expected;
    for (int i = 0; i < 16; ++i) expected += coin;
    expected += "@" + coin;
    EXPECT_EQ(offer_coins(17, script.draw()), expected);
    EXPECT_EQ(offer_coins(16, script.draw()), expected.substr(0, 16 * coin.size()) + "@");
}

// The offer is the same for every date of the same day plus month, and drawing it leaves the game's own
// generator alone.
TEST_F(WeaponOfTheDayTest, TheSameDayPlusMonthGivesTheSameOffer) {
    struct CountingScript : RandomScript {
        int draws = 0;
        int next_int(int lo, int) override { return ++draws, lo; }
        float next_float(float lo, float) override { return ++draws, lo; }
    } shared;
    RandomScript* kept = g_random_script;
    g_random_script = &shared;
    struct Day {
        int day, month;
    };
    std::vector<std::pair<int, std::string>> offers;
    for (Day d : {Day{3, 5}, Day{5, 3}, Day{4, 4}, Day{20, 1}}) {
        offer_date_hold({.day = d.day, .month = d.month});
        const std::string text = make_weapon_of_the_day();
        offers.emplace_back(INT2, text);
    }
    g_random_script = kept;
    EXPECT_EQ(offers[0], offers[1]);
    EXPECT_EQ(offers[0], offers[2]);
    EXPECT_EQ(shared.draws, 0) << "the shared generator is not drawn from";
    const int id = offers[0].first + 199;
    EXPECT_NE(std::find(g_offer_pool.begin(), g_offer_pool.end(), id), g_offer_pool.end());
    EXPECT_EQ(INT10, 1) << "an empty purse buys nothing";
}

// The bazaar on a small level: the spawn points by the guide, whose exit question is answered before it
// is asked, the host, the shopkeeper, the merchant and the shelves; the players' machines as the game
// loads them.
class BazaarTest : public CutSceneTest {
  protected:
    BazaarTest() : CutSceneTest(200) {
        // A store that holds only a line of dialog 0: the scene's talk is missing and passes at once.
        auto* d = new Dialog();
        d->m_lines.push_back("x");
        DM::dialogs().push_back(d);
        m_profile = new Profile();
        for (int id : {HOST_CHARACTER, GUIDE_CHARACTER, SHOPKEEPER_CHARACTER}) {
            auto* c = new Character();
            c->m_id = id;
            m_profile->m_characters.push_back(c);
        }
        for (int id : {199, 201}) {
            m_profile->m_scripts.push_back(new Script_ID());
            m_profile->m_scripts.back()->ID = id;
        }
        m_pm.set_slot(0, m_profile);
        m_pm.activate_slot(0, nullptr);
        m_world.add(0, 400, 3000, 40, 0);
        for (int i = 0; i < 4; ++i) place(SPAWN_POINTS[i], -90 + 60.0f * float(i), 300);
        for (int64_t id : CAST) place(id, 0, 100);
        for (int64_t id : BYSTANDERS) place(id, 500, 300);
        place(HINT_STAND, -700, 340);
        place(GUARDED, -800, 340);
        for (int i = 0; i < SHELVES; ++i) place(FIRST_SHELF + i, -1150 + 50.0f * float(i), 250);
        human(HOST, -400);
        human(GUIDE, -60);
        human(SHOPKEEPER, 1250);
        g_fighter_hooks.load_player = [](const Vec2& at, Profile* profile, Node*, bool, bool, int) -> Node* {
            PC* pc = new PC();
            pc->set_shape(at.x, at.y, 40, 30, 1, 0, -1);
            pc->m_profile = profile;
            sg_add(pc, 0);
            pc->set_active(1);
            return pc;
        };
        offer_date_hold({.day = 1, .month = 1});
    }
    ~BazaarTest() override {
        g_players.clear();
        g_fighter_hooks.load_player = m_load_player;
        offer_date_release();
        g_key_enter = false;
    }
    void place(int64_t id, float x, float y) { m_world.add(x, y, 8, 8, 0)->set_id(id); }
    void human(int64_t id, float x) {
        Human* h = new Human();
        h->set_shape(x, 340, 20, 40, 1, 1, -1);
        h->set_id(id);
        sg_add(h, 0);
    }
    void frame() {
        m_scene->run(m_record);
        for (int piece : {1, 2}) {
            if (!g_glass_overlay[piece].is_null()) sg_kill(g_glass_overlay[piece].get());
            g_glass_overlay[piece].set(nullptr);
        }
    }
    bool run_to(int step, int frames = 16 * 60) {
        for (int f = 0; f < frames && m_record.m_step != step && CORE_LOAD_LEVEL.empty(); ++f) frame();
        return m_record.m_step == step;
    }
    Script_ID* record(int id) { return m_profile->find_script(id); }

    DM m_dm;
    Profile* m_profile = nullptr;
    const SceneEntry* m_scene = find_scene(200);
    Node* (*m_load_player)(const Vec2&, Profile*, Node*, bool, bool, int) = g_fighter_hooks.load_player;
};

// The ways out of the visits: (part, the training's part) -> the part saved, the training's part and the
// level asked. The first arrival ends in the first visit's hand-over; the farewell opens the crossroad.
TEST_F(BazaarTest, EachVisitLeavesByItsExit) {
    ASSERT_NE(m_scene, nullptr);
    EXPECT_EQ(m_scene->parts, 6);
    struct Case {
        int state;
        int training;      // the scene-201 record's part when the bazaar is built
        int exit_question; // the dialog the guide's sign asks
        int state_after;
        int training_after;
    } cases[] = {
        {1, 0, 7, 2, 0},  {2, 1, 23, 3, 2}, {3, 2, 23, 4, 3},
        {4, 3, 23, 5, 4}, {2, 0, 7, 3, 1}, // no bout yet: the first visit's question
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        test_support::FreshLevel::renew();
        g_players.clear();
        CORE_LOAD_LEVEL.clear();
        m_record.m_state = c.state;
        m_record.m_step = 0;
        record(201)->m_state = c.training;
        test_support::AnsweredQuestion exit(c.exit_question, 1);
        ASSERT_TRUE(run_to(3));
        ASSERT_EQ(g_players.size(), 1u);
        EXPECT_TRUE(as_body(g_players[0].m_creature.get())->m_invulnerable);
        EXPECT_EQ(as_floater(g_players[0].m_creature.get())->m_weapon_capacity, 2);
        for (int f = 0; f < 8; ++f) frame();
        ASSERT_EQ(m_record.m_step, 3) << "nothing leaves before the question is answered";
        exit.answer(2);
        frame();
        EXPECT_EQ(m_record.m_step, 5) << "the exit sign answered";
        for (int f = 0; f < 16 * 20 && CORE_LOAD_LEVEL.empty(); ++f) frame();
        EXPECT_EQ(m_record.m_state, c.state_after);
        EXPECT_EQ(record(201)->m_state, c.training_after);
        EXPECT_EQ(CORE_LOAD_LEVEL, "MELKA_fight1.seria");
        EXPECT_EQ(m_profile->m_level_file, "MELKA_fight1.seria");
    }
}

// The first arrival runs its titles and talk into the first visit, where the players get their hands.
TEST_F(BazaarTest, TheFirstArrivalEndsInTheFirstVisitsRoam) {
    m_record.m_state = 0;
    ASSERT_TRUE(run_to(3));
    EXPECT_EQ(m_record.m_state, 1);
    EXPECT_EQ(INT7, 1);
    EXPECT_TRUE(CORE_LOAD_LEVEL.empty());
}

// The farewell: no player's machine, evening light, and the crossroad's pick asked for after the fade.
TEST_F(BazaarTest, TheFarewellLeavesByTheCrossroad) {
    m_record.m_state = 5;
    frame();
    EXPECT_TRUE(g_players.empty());
    EXPECT_FLOAT_EQ(DAY_TIME, 19.0f);
    for (int f = 0; f < 16 * 30 && CROSSROAD_STEP != 1; ++f) frame();
    ASSERT_EQ(m_record.m_step, 2);
    ASSERT_EQ(CROSSROAD_STEP, 1);
    // The player's click on the siege's way, as the crossroad's button takes it.
    NEXT_LEVEL = "MELKA_assault1.seria";
    CROSSROAD_STEP = 99;
    for (int f = 0; f < 16 * 20 && CORE_LOAD_LEVEL.empty(); ++f) frame();
    EXPECT_EQ(CORE_LOAD_LEVEL, "MELKA_assault1.seria");
    EXPECT_EQ(m_record.m_state, 5);
}

// Past the farewell the level is built and nothing is played.
TEST_F(BazaarTest, APartPastTheFarewellDoesNothing) {
    m_record.m_state = 6;
    for (int f = 0; f < 16 * 10; ++f) frame();
    EXPECT_TRUE(LEVEL_INIT);
    EXPECT_EQ(m_record.m_step, 0);
    EXPECT_TRUE(CORE_LOAD_LEVEL.empty());
}

// The shop sign: yes opens the shop and keeps the flag in record 199; the next visit skips the greeting.
TEST_F(BazaarTest, TheShopSignKeepsTheShopFlag) {
    m_record.m_state = 2;
    test_support::AnsweredQuestion shop(184, 3);
    ASSERT_TRUE(run_to(3));
    EXPECT_FALSE(bazaar::shop_visited());
    shop.answer(2);
    frame();
    EXPECT_EQ(m_record.m_step, 4);
    EXPECT_EQ(record(199)->m_state, 1);
    EXPECT_TRUE(bazaar::shop_visited());
    EXPECT_EQ(INT5, 1);
}

// Enter beside the merchant opens the BUY box for the offer when it can be bought, not when it cannot.
TEST_F(BazaarTest, EnterBesideTheMerchantOpensTheBuyBox) {
    // The merchant beside the spawn points.
    Body* merchant = as_body(sg_find(MERCHANT));
    merchant->position() = merchant->old_position() = Vec2(-60, 300);
    m_record.m_state = 2;
    ASSERT_TRUE(run_to(3));
    INT10 = 1;
    g_key_enter = true;
    frame();
    EXPECT_TRUE(g_speech_bubble.is_null());
    INT10 = 0;
    frame();
    auto* box = dynamic_cast<Replica*>(g_speech_bubble.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_action, INT2);
    EXPECT_TRUE(g_menu_mode);
    leave_menu("BUY");
    g_speech_bubble.set(nullptr);
}

// Shelves: every unlocked weapon no player carries hangs on its shelf with the profile's gems; a stone
// value that names no gem sets nothing.
TEST_F(BazaarTest, ShelvesHoldTheUnlockedWeaponsWithTheirGems) {
    m_profile->m_weapon_lock = weapon_lock_bit(200) | weapon_lock_bit(205);
    m_profile->m_stones[1][0] = 24; // a gem
    m_profile->m_stones[1][1] = 47; // no gem
    m_profile->m_stones[6][0] = -3.5f;
    m_record.m_state = 1;
    frame();
    std::vector<Bonus*> weapons;
    for (Node* n : m_world.world()->m_children)
        if (Bonus* b = as_bonus(n); b && b->m_active >= 0 && b->m_itemcode >= 199 && b->m_itemcode <= 244)
            weapons.push_back(b);
    ASSERT_EQ(weapons.size(), 2u);
    for (Bonus* w : weapons) {
        SCOPED_TRACE(w->m_itemcode);
        Body* shelf = as_body(sg_find(FIRST_SHELF + (w->m_itemcode - 199)));
        EXPECT_TRUE(shelf->has_joint_to(w->m_iId));
        int gems = 0;
        std::vector<Node*> open(w->m_children.begin(), w->m_children.end());
        while (!open.empty()) {
            Node* n = open.back();
            open.pop_back();
            if (Bonus* gem = as_bonus(n); gem && (gem->m_type & ITEM_KIND_MASK) == ITEM_GEM) ++gems;
            open.insert(open.end(), n->m_children.begin(), n->m_children.end());
        }
        EXPECT_EQ(gems, w->m_itemcode == 200 ? 1 : 0);
    }
}

// The merchants' yard leaves for the campaign's level in the campaign, else for the main menu.
class MerchantYardTest : public BazaarTest {
  protected:
    MerchantYardTest() {
        m_record.ID = 111;
        m_scene = find_scene(111);
    }
    ~MerchantYardTest() override { GAME_MODE = 0; }
};

TEST_F(MerchantYardTest, TheExitLeadsByTheGameMode) {
    ASSERT_NE(m_scene, nullptr);
    struct Case {
        int mode;
        const char* level_file;
        const char* asked;
    } cases[] = {{0, "MELKA_pit2.seria", "MELKA_pit2.seria"},
                 {1, "MELKA_pit2.seria", "MENUE.seria"},
                 {0, "", "MENUE.seria"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        test_support::FreshLevel::renew();
        g_players.clear();
        CORE_LOAD_LEVEL.clear();
        GAME_MODE = c.mode;
        m_profile->m_level_file = c.level_file;
        m_record.m_step = 0;
        test_support::AnsweredQuestion exit(47, 1);
        ASSERT_TRUE(run_to(1));
        ASSERT_EQ(m_record.m_step, 1);
        EXPECT_EQ(g_players.size(), 1u);
        EXPECT_FLOAT_EQ(DAY_TIME, 8.6f);
        exit.answer(2);
        for (int f = 0; f < 16 * 20 && CORE_LOAD_LEVEL.empty(); ++f) frame();
        EXPECT_EQ(CORE_LOAD_LEVEL, c.asked);
    }
}

} // namespace

} // namespace bazaar_test
