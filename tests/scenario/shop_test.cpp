// The shop: its tables, the offers drawn, the screen from opening to a purchase, the chest and the close,
// and the merchant's weapon purchase paid only for a weapon made.
#include "scenario/shop.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "core/kernel.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body_random.h"
#include "scenario/stage.h"
#include "ui/button.h"
#include "ui/dm.h"
#include "ui/menu_actions.h"
#include "ui/menus.h"
#include "ui/overlays.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace shop_test {

namespace {

// Draws given in advance; once they run out, a small generator takes over.
class ScriptedDraws : public RandomScript {
  public:
    std::vector<int> ints;
    std::vector<float> floats;
    unsigned state = 12345;
    int next_int(int lo, int hi) override {
        if (!ints.empty()) {
            const int v = ints.front();
            ints.erase(ints.begin());
            return v;
        }
        return int(int64_t(lo) + int64_t(next() % uint64_t(int64_t(hi) - int64_t(lo) + 1)));
    }
    float next_float(float lo, float hi) override {
        if (!floats.empty()) {
            const float v = floats.front();
            floats.erase(floats.begin());
            return v;
        }
        return lo + (hi - lo) * float(next() % 10000) / 10000.0f;
    }
    unsigned next() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
};

// A purse of n whole coins.
std::string coins(int n) {
    return std::string(size_t(n), 'A');
}

} // namespace

TEST(ShopTables, PricesRanksAndGuardedIndices) {
    EXPECT_EQ(g_shop_prices[6], 20);   // weapon 205
    EXPECT_EQ(g_shop_prices[46], 0);   // weapon 245
    EXPECT_EQ(weapon_min_rank(46), 0); // no entry for 245
    EXPECT_EQ(weapon_min_rank(5), 6);  // weapon 204
    EXPECT_EQ(weapon_min_rank(-1), 0);
    EXPECT_EQ(std::count(g_offer_pool.begin(), g_offer_pool.end(), 245), 0);
    const struct {
        int id, price;
    } prices[] = {{44, 30}, {46, 8},  {47, 30}, {48, 2},   {49, 3},   {50, 8},  {51, 10},
                  {52, 5},  {53, 10}, {184, 2}, {186, 3},  {189, 2},  {190, 3}, {193, 4},
                  {194, 5}, {195, 6}, {54, -1}, {100, -1}, {177, -1}, {23, -1}, {200, -1}};
    for (const auto& p : prices) EXPECT_EQ(shop_item_price(p.id), p.price) << p.id;
}

TEST(ShopOffers, ItemFortyFourFirstNoRepeatsAndTheChestAboutFourInTen) {
    ScriptedDraws draws;
    g_random_script = &draws;
    int chests = 0;
    const int openings = 1000;
    for (int i = 0; i < openings; ++i) {
        int offers[4];
        draw_shop_offers(offers);
        EXPECT_EQ(offers[0], 44);
        EXPECT_EQ(std::set<int>(offers, offers + 4).size(), 4u);
        if (offers[3] == 0) ++chests;
        for (int j = 1; j < 4; ++j) {
            if (offers[j] == 0) continue;
            EXPECT_NE(std::find(g_shop_stock.begin(), g_shop_stock.end(), offers[j]), g_shop_stock.end());
        }
    }
    EXPECT_NEAR(double(chests) / openings, 0.4, 0.05);
    g_random_script = nullptr;
}

TEST(ShopOffers, ADrawOfFifteenStartsAtTheFirstStockItem) {
    ScriptedDraws draws;
    draws.ints = {15, 0, 3};
    draws.floats = {0.5f};
    g_random_script = &draws;
    int offers[4];
    draw_shop_offers(offers);
    g_random_script = nullptr;
    EXPECT_EQ(offers[1], 46);
    EXPECT_EQ(offers[2], 47); // 0 is taken by 46: the next try is 0 + 1
    EXPECT_EQ(offers[3], 49);
}

class ShopTest : public content_test::ContentTest {
  protected:
    ShopTest() {
        g_real_dt = 0.05f;
        g_game_dt = 0.05f;
        player();
        g_players.push_back(PlayerRow{});
        g_players.back().m_creature.set(m_pilot.get());
        draws.floats = {0.5f}; // no chest: items 46, 47 and 49
        draws.ints = {0, 1, 3};
        g_random_script = &draws;
    }
    ~ShopTest() override {
        g_real_dt = m_real_dt;
        g_game_dt = m_game_dt;
        g_random_script = nullptr;
        g_players.clear();
        leave_menu(nullptr);
        for (Link& l : g_glass_overlay) l.set(nullptr);
    }
    // Runs the screen until STATE is reached (at most 400 frames).
    bool run_to(int state, bool fade = false) {
        for (int frame = 0; frame < 400; ++frame) {
            if (STATE == state) return true;
            if (shop_screen(fade)) return false;
        }
        return STATE == state;
    }
    Button* slot(int k) { return dynamic_cast<Button*>(LIST10[size_t(k)].get()); }

    float m_real_dt = g_real_dt;
    float m_game_dt = g_game_dt;
    test_support::FreshLevel level;
    ScriptedDraws draws;
};

TEST_F(ShopTest, OpensBuysAnItemAndCloses) {
    m_profile->m_coins = coins(20);
    STATE = 0;
    EXPECT_FALSE(shop_screen(false));
    EXPECT_EQ(STATE, 1);
    EXPECT_EQ(LIST13.size(), 13u);
    EXPECT_EQ(INT5, 4);
    EXPECT_TRUE(static_cast<Body*>(m_pilot.get())->m_stuck);
    ASSERT_TRUE(run_to(3));
    ASSERT_EQ(LIST10.size(), 4u);
    ASSERT_EQ(LIST14.size(), 4u);
    EXPECT_EQ(slot(0)->m_action, 44);
    EXPECT_EQ(slot(0)->m_param2, 30);
    auto* purse = dynamic_cast<Replica*>(LINK9.get());
    ASSERT_NE(purse, nullptr);
    EXPECT_NE(purse->m_text.find("20{obj_scale=0.5}"), std::string::npos);

    // Slot 1 holds item 46 for 8: a click buys it and the screen refreshes the purse only.
    ASSERT_EQ(slot(1)->m_action, 46);
    Body* const first_slot = slot(0);
    menu_click(slot(1), nullptr);
    EXPECT_FLOAT_EQ(purse_value(m_profile->m_coins), 12);
    EXPECT_EQ(STATE, 2);
    EXPECT_FALSE(shop_screen(false));
    EXPECT_EQ(slot(0), first_slot);
    EXPECT_NE(purse->m_text.find("12{obj_scale=0.5}"), std::string::npos);

    STATE = 101;
    EXPECT_TRUE(shop_screen(false));
    EXPECT_TRUE(LIST10.empty());
    EXPECT_TRUE(LIST13.empty());
    EXPECT_TRUE(LIST14.empty());
    EXPECT_EQ(LINK9.get(), nullptr);
    EXPECT_FALSE(static_cast<Body*>(m_pilot.get())->m_stuck);
}

TEST_F(ShopTest, TheChestOpensAndTheKeeperRemarks) {
    draws.floats = {0.9f, 0.6f}; // the chest in the last slot; it gives a consumable (grade 1)
    draws.ints = {0, 1};
    m_profile->m_coins = coins(60);
    STATE = 0;
    ASSERT_TRUE(run_to(3));
    ASSERT_EQ(LIST10.size(), 4u);
    EXPECT_EQ(slot(3)->m_action, 0);
    EXPECT_EQ(slot(3)->m_param2, 50);
    EXPECT_EQ(slot(3)->m_spritename, "larec");
    Button* const chest = slot(3);
    menu_click(chest, nullptr);
    // The chest is paid and opened; the keeper's remark plays while the screen waits in 100.
    ASSERT_EQ(STATE, 100);
    EXPECT_FLOAT_EQ(purse_value(m_profile->m_coins), 10);
    EXPECT_EQ(chest->m_action, -1);
    EXPECT_EQ(chest->m_param2, 0);
    // Frame by frame: the screen, then the playing dialog's update (the dialog store's part of a frame),
    // which shows the line and times it.
    int frames = 0;
    while (STATE == 100 && frames < 2000) {
        EXPECT_FALSE(shop_screen(false));
        if (Dialog* d = stage_dialog()) d->update();
        ++frames;
    }
    EXPECT_GT(frames, 20) << "the remark is shown for a while";
    // Once it has passed the screen refreshes and waits for the next choice, the slots left as they were.
    ASSERT_EQ(STATE, 2);
    EXPECT_FALSE(shop_screen(false));
    EXPECT_EQ(STATE, 3);
    ASSERT_EQ(LIST10.size(), 4u);
    EXPECT_EQ(slot(3), chest);
    auto* purse = dynamic_cast<Replica*>(LINK9.get());
    ASSERT_NE(purse, nullptr);
    EXPECT_NE(purse->m_text.find("10{obj_scale=0.5}"), std::string::npos);
    // An opened chest sells nothing more.
    menu_click(chest, nullptr);
    EXPECT_FLOAT_EQ(purse_value(m_profile->m_coins), 10);
}

TEST_F(ShopTest, AFadeOutCloseWaitsForBlack) {
    STATE = 0;
    ASSERT_TRUE(run_to(3));
    // The opening's veil has faded away by the time the player leaves.
    if (Body* veil = as_body(g_glass_overlay[0].get())) veil->m_opacity = 0;
    STATE = 101;
    int frames = 0;
    while (!shop_screen(true) && frames < 400) {
        ++frames;
        EXPECT_EQ(LIST13.size(), 13u);
    }
    EXPECT_NEAR(frames, 40, 1); // 2 s of 0.05 s frames
    EXPECT_TRUE(LIST13.empty());
}

TEST_F(ShopTest, TheNextVisitSkipsTheGreetingRecord) {
    m_profile->m_scripts.push_back(new Script_ID());
    m_profile->m_scripts.back()->ID = 199;
    STATE = 0;
    ASSERT_TRUE(run_to(3));
    STATE = 101;
    EXPECT_TRUE(shop_screen(false));
    EXPECT_EQ(m_profile->find_script(199)->m_state, 1);
}

class ShopBuyTest : public ShopTest {
  protected:
    ShopBuyTest() {
        for (int i = 0; i < 46; ++i) {
            Body* shelf = m_world.add(float(10 * i), -100, 10, 10, 0);
            LIST9.emplace_back(shelf);
        }
        m_shelf = m_world.add(300, -200, 10, 10, 0);
        m_shelf->m_iId = 1006;
    }
    Body* m_shelf = nullptr;
};

TEST_F(ShopBuyTest, PaysExactlyThePriceOfAWeaponMade) {
    m_profile->m_coins = coins(19);
    EXPECT_FALSE(shop_buy(6));
    EXPECT_EQ(m_profile->m_coins, coins(19));
    m_profile->m_coins = coins(20) + "M"; // 20.25
    const std::vector<Node*> before = layer();
    EXPECT_TRUE(shop_buy(6));
    EXPECT_FLOAT_EQ(purse_value(m_profile->m_coins), 0.25f);
    Bonus* weapon = nullptr;
    for (Body* b : new_bodies(before))
        if (Bonus* item = as_bonus(b); item && item->m_itemcode == 205) weapon = item;
    ASSERT_NE(weapon, nullptr);
    // Made at LIST9[6] (x 60), then hung on shelf 1006: upright, just above it, and held by a joint.
    EXPECT_NEAR(weapon->position().x, 300, 0.01f);
    EXPECT_NEAR(weapon->position().y, -200 + weapon->mesh_radius() + 2, 0.01f);
    EXPECT_EQ(weapon->position(), weapon->old_position());
    EXPECT_TRUE(m_shelf->has_joint_to(weapon->m_iId));
    EXPECT_TRUE(m_profile->has_weapon_entry(205) || m_profile->m_weapon_lock != 0);
    EXPECT_NE(LINK2.get(), nullptr);
}

TEST_F(ShopBuyTest, RefusalsTakeNothing) {
    m_profile->m_coins = coins(500);
    EXPECT_FALSE(shop_buy(5)); // rank 6 needed, none held
    EXPECT_FALSE(shop_buy(-1));
    EXPECT_FALSE(shop_buy(47));
    LIST9.resize(3);
    EXPECT_FALSE(shop_buy(6)); // no shelf
    EXPECT_EQ(m_profile->m_coins, coins(500));
    history(3, 6);
    LIST9.clear();
    for (int i = 0; i < 46; ++i) LIST9.emplace_back(m_shelf);
    EXPECT_TRUE(shop_buy(5));
}

// A profile without the weapon files: no weapon can be built.
class ShopNoWeaponFilesTest : public content_test::ContentTest {
  protected:
    ShopNoWeaponFilesTest() : ContentTest(no_weapon_files) { player(); }
    test_support::FreshLevel level;
};

TEST_F(ShopNoWeaponFilesTest, AFailedBuildCostsNothing) {
    for (int i = 0; i < 46; ++i) LIST9.emplace_back(m_world.add(0, 0, 10, 10, 0));
    m_profile->m_coins = coins(40);
    history(3, 4);
    EXPECT_FALSE(shop_buy(221 - 199)); // built from its file, which is missing
    EXPECT_EQ(m_profile->m_coins, coins(40));
}

} // namespace shop_test
