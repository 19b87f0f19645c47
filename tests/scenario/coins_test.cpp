// Coins: the purse's worth and payments (a price of nothing is paid with nothing), the drops by metal
// with their budget, cap and bad mode, and the prize shower's cap.
#include "scenario/coins.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "core/stage.h"
#include "scenario/stage.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace coins_test {

TEST(Purse, WorthAndPayments) {
    EXPECT_DOUBLE_EQ(purse_value("AMW"), 1.375);
    EXPECT_DOUBLE_EQ(purse_value(""), 0);
    struct Case {
        std::string purse;
        float price;
        bool paid;
        std::string left;
    } cases[] = {
        {"AAA", 1.0f, true, "AA"}, {"MMMMA", 1.0f, true, "A"}, // four silver reach 1.0
        {"MM", 1.0f, false, "MM"}, {"", 1.0f, false, ""},
        {"A", 0.0f, true, "A"},                                  // a price of nothing takes nothing
        {"A", -5.0f, true, "A"},   {"WWWWWWWW", 1.0f, true, ""}, // eight copper
    };
    for (Case& c : cases) {
        // purse_pay edits the string it is given, so it works on a copy and the failure messages
        // can still show the purse as it was.
        std::string purse = c.purse;
        EXPECT_EQ(purse_pay(purse, c.price), c.paid) << c.purse << " " << c.price;
        EXPECT_EQ(purse, c.left) << c.purse << " " << c.price;
    }
}

namespace {

class CoinDropTest : public content_test::ContentTest {
  protected:
    // The coin ids that came into the world layer, with their counts.
    std::map<int, int> dropped(const std::vector<Node*>& before) {
        std::map<int, int> out;
        // Every new body is tallied under its m_scores, so a stray object would show up as an
        // extra key and fail the comparison.
        for (Body* b : new_bodies(before)) ++out[b->m_scores];
        return out;
    }
    test_support::FreshLevel m_level;
};

} // namespace

TEST_F(CoinDropTest, EachMetalPaysOutTheLargestCoinThatFits) {
    std::vector<Node*> before = layer();
    // A budget of 35 in mode 3 gives 20, then 10; the return value is the 30 paid out, not the 35
    // asked for.
    EXPECT_EQ(drop_coins(Vec2(0, 0), Vec2(0, -3), 35, 0, 0, 0, 0, false, 3), 30);
    EXPECT_EQ(dropped(before), (std::map<int, int>{{20, 1}, {10, 1}})) << "the 5 left is not dropped";
    EXPECT_EQ(STAGE_GOLD, 30);
    for (Body* b : new_bodies(before)) {
        EXPECT_EQ(b->m_owner.get(), world()) << "thrown off by the world for a moment";
        // The throw is held as the gap between the two positions, which must equal the second
        // argument.
        EXPECT_EQ(b->position() - b->old_position(), Vec2(0, -3));
    }

    // The layer is listed again before each drop so that coins from earlier calls are not counted.
    before = layer();
    EXPECT_EQ(drop_coins(Vec2(0, 0), Vec2(0, -3), 3, 0, 0, 0, 0, true, 2), 2);
    const std::vector<Body*> silver = new_bodies(before);
    ASSERT_EQ(silver.size(), 1u);
    EXPECT_TRUE(silver[0]->m_salute) << "popped out";
    EXPECT_EQ(silver[0]->m_layer, 0);

    before = layer();
    // These coins take nothing off the budget, so only DROP_COIN_CAP ends the drop.
    EXPECT_EQ(drop_coins(Vec2(0, 0), Vec2(0, -3), 0.7f, 0, 0, 0, 0, false, 1), 0);
    EXPECT_EQ(new_bodies(before).size(), size_t(DROP_COIN_CAP)) << "worthless coins until the cap";

    before = layer();
    EXPECT_EQ(drop_coins(Vec2(0, 0), Vec2(0, -3), 100, 0, 0, 0, 0, false, 7), 0);
    EXPECT_TRUE(new_bodies(before).empty()) << "a bad mode drops nothing";
    // The total runs across all four calls: 30 + 2, with nothing added by the worthless coins or
    // the bad mode.
    EXPECT_EQ(STAGE_GOLD, 32);
}

TEST_F(CoinDropTest, APrizeShowerIsCapped) {
    std::vector<Node*> before = layer();
    drop_loot(Vec2(0, 0), -5, 0, 10, 0.2f, 0);
    EXPECT_TRUE(new_bodies(before).empty()) << "nothing but the sounds";
    // The list in before still holds, because the first call added no body.
    drop_loot(Vec2(0, 0), -5, 100000, 10, 0.2f, 0);
    const std::vector<Body*> coins = new_bodies(before);
    EXPECT_EQ(coins.size(), size_t(LOOT_COIN_CAP));
    for (Body* b : coins) EXPECT_TRUE(b->m_salute);
    EXPECT_EQ(STAGE_GOLD, 0) << "a shower is not counted as stage gold";
}

} // namespace coins_test
