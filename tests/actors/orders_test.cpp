// A creature's orders: giving, merging, removing, choosing, fading, and the small tests other parts ask.
#include "creature_world.h"

#include "core/character.h"
#include "core/property.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace orders_test {

using actors_test::CreatureWorld;

namespace {

// Googletest builds a new fixture object for each test, so orders, bodies and creatures made
// through one test's world are not carried in the fixture to the next.
class OrdersTest : public ::testing::Test {
  protected:
    CreatureWorld world;
};

// Point is null and fresh is 0, and faction and param default to 0, so two calls with the same
// target give orders that match and merge in give_order.
Order attack_on(Body* target, float weight, int faction = 0, int param = 0) {
    return Order(ORDER_ATTACK, weight, param, target, nullptr, faction, 0);
}

} // namespace

TEST_F(OrdersTest, ARepeatAddsItsWeightScaledByTheRelationToTheOrdersFaction) {
    struct Case {
        float relation;
        float added;
    };
    // The added weights fit a factor of (relation + 30) / 100 held between 0 and 1, times the
    // weight of 10: at -20 the factor is 0.1 and adds 1, at 69 it is 0.99 and adds 9.9. From 70 up
    // the full weight goes in, from -30 down nothing does.
    const Case cases[] = {{-100, 0}, {-30, 0}, {-20, 1}, {20, 5}, {69, 9.9f}, {70, 10}, {100, 10}};
    for (const Case& c : cases) {
        // A new creature for each relation starts with an empty list, so the first order is always
        // a first and the second always a repeat.
        Creature* a = world.creature(0, 0);
        Body* foe = world.add(100, 0, 10, 10, 1);
        a->m_belongs = 2;
        world.relation(2, 5, c.relation);
        a->give_order(attack_on(foe, 10, 5));
        // The first order goes in unscaled whatever the relation.
        ASSERT_EQ(a->orders.size(), 1u);
        EXPECT_FLOAT_EQ(a->orders[0].weight, 10);
        a->give_order(attack_on(foe, 10, 5));
        ASSERT_EQ(a->orders.size(), 1u);
        EXPECT_NEAR(a->orders[0].weight, 10 + c.added, 1e-4) << "relation " << c.relation;
    }
}

TEST_F(OrdersTest, AnotherParameterTypeOrTargetMakesASecondOrderAndTheFirstMatchKeepsItsFields) {
    Creature* a = world.creature(0, 0);
    Body* foe = world.add(100, 0, 10, 10, 1);
    Body* other = world.add(200, 0, 10, 10, 1);
    world.relation(0, 0, 100);
    Vec2 point(3, 4);
    a->give_order(Order(ORDER_APPROACH, 5, 60, foe, &point, 0, 1));
    a->give_order(Order(ORDER_APPROACH, 5, 80, foe, nullptr, 0, 0));
    a->give_order(Order(ORDER_APPROACH, 5, 60, other, nullptr, 0, 0));
    a->give_order(Order(ORDER_FLEE, 5, 60, foe, nullptr, 0, 0));
    // Type, param and target equal those of the first order, so this merges although faction,
    // point and fresh differ. Only the weight changes: 5 + 2 x 0.3 = 5.6.
    a->give_order(Order(ORDER_APPROACH, 2, 60, foe, nullptr, 3, 0));
    ASSERT_EQ(a->orders.size(), 4u);
    // The repeat names faction 3 (relation 0): factor 0.3.
    EXPECT_FLOAT_EQ(a->orders[0].weight, 5.6f);
    EXPECT_EQ(a->orders[0].point, point);
    EXPECT_EQ(a->orders[0].fresh, 1);
    EXPECT_EQ(a->orders[0].faction, 0);
    // Orders without a target match on an id of 0.
    a->give_order(Order(ORDER_IDLE, 1, 0, nullptr, nullptr, 0, 0));
    a->give_order(Order(ORDER_IDLE, 1, 0, nullptr, nullptr, 0, 0));
    EXPECT_EQ(a->orders.size(), 5u);
}

TEST_F(OrdersTest, RemovalMovesTheLastOrderIntoTheFreedPlace) {
    Creature* a = world.creature(0, 0);
    // Fills the list directly, past the merging of give_order, with types 0 to n - 1, so a type
    // tells which original order now sits in a place.
    auto fill = [&](int n) {
        a->orders.clear();
        for (int i = 0; i < n; ++i) a->orders.push_back(Order(i, float(i + 1), 0, nullptr, nullptr, 0, 0));
    };
    fill(1);
    a->remove_order(0);
    EXPECT_TRUE(a->orders.empty());
    fill(3);
    // From types 0, 1, 2 the last one, 2, drops into place 0 and the list becomes 2, 1. List order
    // is therefore not kept by a removal, which matters to code that walks the list while
    // removing.
    a->remove_order(0);
    ASSERT_EQ(a->orders.size(), 2u);
    EXPECT_EQ(a->orders[0].type, 2);
    EXPECT_EQ(a->orders[1].type, 1);
    fill(3);
    // Removing the last place has nothing to move; the others stay where they were.
    a->remove_order(2);
    ASSERT_EQ(a->orders.size(), 2u);
    EXPECT_EQ(a->orders[1].type, 1);
    fill(3);
    // An index one past the end or below 0 leaves the list as it was.
    a->remove_order(3);
    a->remove_order(-1);
    EXPECT_EQ(a->orders.size(), 3u);
}

TEST_F(OrdersTest, TheHeaviestOrderWinsAndTiesGoToTheEarlierOne) {
    struct Case {
        float weights[3];
        int chosen_type; // types are 10, 11, 12 in list order; 6 is the default idle
    };
    // An order must weigh more than 0 to be chosen: with all weights at 0 or below, the default
    // idle stands. In the third case 11 and 12 both weigh 4 and the earlier, 11, wins.
    const Case cases[] = {
        {{5, 9, 3}, 11}, {{9, 9, 3}, 10}, {{1, 4, 4}, 11}, {{0, 0, 0}, 6}, {{-2, -1, 0}, 6}};
    for (const Case& c : cases) {
        Creature* a = world.creature(0, 0);
        a->m_fDensity = 0; // no noticing: only the given orders count
        a->m_fDensity2 = 0;
        for (int i = 0; i < 3; ++i)
            a->orders.push_back(Order(10 + i, c.weights[i], 0, nullptr, nullptr, 0, 0));
        world.think();
        // After a think, previous_order holds the order that was just chosen, so it is the place
        // to read the decision.
        EXPECT_EQ(a->previous_order.type, c.chosen_type) << c.weights[0] << " " << c.weights[1];
        a->kill();
    }
}

TEST_F(OrdersTest, OrdersFadeAnOrderOfOneHundredLastsAboutThreeAndAHalfSeconds) {
    Creature* a = world.creature(0, 0);
    a->orders.push_back(Order(ORDER_IDLE, 100, 0, nullptr, nullptr, 0, 0));
    a->orders.push_back(Order(ORDER_GREET, 0.4f, 0, nullptr, nullptr, 0, 0));
    world.think();
    // An order below 0.5 after one think is gone at once.
    ASSERT_EQ(a->orders.size(), 1u);
    EXPECT_EQ(a->orders[0].type, ORDER_IDLE);
    // One think has already run, so the clock starts at one step of 0.02 s. The limit of 10 s ends
    // the loop even if the order never fades.
    float t = 0.02f;
    while (!a->orders.empty() && t < 10) {
        world.think();
        t += 0.02f;
    }
    // This is the time for weight + 20 to decay exponentially with a time constant of 2 s, from
    // 120 down to 20.5, where the weight reaches the removal mark of 0.5: 2 x ln(5.854) is about
    // 3.53 s.
    float expected = 2 * std::log((100 + 20) / 20.5f);
    EXPECT_NEAR(t, expected, 0.05f);
    EXPECT_NEAR(t, 3.5f, 0.1f);
}

TEST_F(OrdersTest, AttackerCountsFollowTheTargetSwitches) {
    Creature* a = world.creature(0, 0);
    Body* first = world.add(100, 0, 10, 10, 1);
    Body* second = world.add(-100, 0, 10, 10, 1);
    a->m_fDensity = 0;
    a->m_fDensity2 = 0;
    a->give_order(attack_on(first, 50));
    world.think();
    EXPECT_EQ(first->m_actor_counter, 1);
    EXPECT_EQ(a->attack_phase, 0);
    EXPECT_FLOAT_EQ(first->attack_room(2), 0.5f);
    // A phase other than 0 is set so that the later check for 0 shows that the switch of target
    // restarted the attack.
    a->attack_phase = 3;
    a->give_order(attack_on(second, 200));
    // The frame's counts start at 0 each frame; switching lowers the old target's count.
    first->m_actor_counter = 1;
    // Only this creature thinks, not the whole world, so the count set by hand just before is what
    // the switch lowers from 1 to 0.
    a->think();
    EXPECT_EQ(first->m_actor_counter, 0);
    EXPECT_EQ(second->m_actor_counter, 1);
    EXPECT_EQ(a->attack_phase, 0);
    EXPECT_EQ(a->target.get(), second);
    // A destroyed attacker gives its place back.
    a->destroy();
    EXPECT_EQ(second->m_actor_counter, 0);
}

TEST_F(OrdersTest, AttackRoomIsOneTwoAndNoneLeft) {
    Body* b = world.add(0, 0, 10, 10, 1);
    // With a limit of 2 the room fits 1 - n / 2 held at 0: one attacker leaves half, two leave
    // none, and a third does not push it below 0.
    const float expected[] = {1, 0.5f, 0, 0};
    for (int n = 0; n < 4; ++n) {
        b->m_actor_counter = n;
        EXPECT_FLOAT_EQ(b->attack_room(2), expected[n]) << n;
    }
}

TEST_F(OrdersTest, RelationIndexesOutsideTheTableAreClamped) {
    // The two opposite corners get opposite values, so a swap of row and column or a wrong clamp
    // would change the sign of the result.
    world.relation(7, 0, 100);
    world.relation(0, 7, -100);
    Creature* a = world.creature(0, 0);
    Body* foe = world.add(100, 0, 10, 10, 1);
    EXPECT_FLOAT_EQ(faction_relation_clamped(12, -4), 100);
    EXPECT_FLOAT_EQ(faction_relation_clamped(-1, 99), -100);
    a->m_belongs = 40;
    a->give_order(attack_on(foe, 10, -9));
    a->give_order(attack_on(foe, 10, -9));
    EXPECT_FLOAT_EQ(a->orders[0].weight, 20); // row 7, column 0: +100, full weight
    a->m_belongs = -3;
    // Faction is not part of the match, so this still meets the same order even though it names
    // 1000 instead of -9.
    a->give_order(attack_on(foe, 10, 1000));
    EXPECT_FLOAT_EQ(a->orders[0].weight, 20); // row 0, column 7: -100, nothing added
}

TEST_F(OrdersTest, DownAtTheLowHealthMarkAndTheLevelFromLevelAndHealth) {
    Creature* a = world.creature(0, 0);
    a->set_max_health(8);
    a->health_low = 2;
    a->health = 2.01f;
    // The mark itself counts as down: 2.01 is still up, exactly 2 is not.
    EXPECT_FALSE(a->is_down());
    a->health = 2;
    EXPECT_TRUE(a->is_down());

    a->m_level = 10;
    a->health = 8;
    EXPECT_FLOAT_EQ(a->get_level(), 4);
    a->health = 2;
    // A quarter of the health halves the level, from 4 to 2, so the level does not fall in
    // proportion to health. With level and health both 0 the result is 0.1, not 0.
    EXPECT_FLOAT_EQ(a->get_level(), 2);
    a->m_level = 0;
    a->health = 0;
    EXPECT_FLOAT_EQ(a->get_level(), 0.1f);
}

TEST_F(OrdersTest, FriendlyFireUnlessOneOfThemAttacksTheOther) {
    world.relation(0, 1, 60);
    world.relation(1, 0, 60);
    Creature* victim = world.creature(0, 0);
    Creature* friend_ = world.creature(100, 0);
    friend_->m_belongs = 1;
    Body* blade = world.add(50, 0, 5, 5, 1);
    // A weapon is judged by its owner: the blade counts as the friend's, while a body with no
    // owner, or no body at all, is never friendly fire.
    blade->m_owner.set(friend_);
    Body* loose = world.add(60, 0, 5, 5, 1);

    EXPECT_TRUE(victim->is_friendly_fire(blade));
    EXPECT_FALSE(victim->is_friendly_fire(loose));
    EXPECT_FALSE(victim->is_friendly_fire(nullptr));

    friend_->previous_order = attack_on(victim, 1);
    friend_->target.set(victim);
    EXPECT_FALSE(victim->is_friendly_fire(blade));
    // The friend's attack is cleared so that the next check depends on the victim's attack alone;
    // either side attacking the other is enough.
    friend_->previous_order = Order();
    friend_->target.set(nullptr);

    victim->previous_order = attack_on(friend_, 1);
    victim->target.set(friend_);
    EXPECT_FALSE(victim->is_friendly_fire(blade));
    // With the attack order gone, the last check can fail only through the relation. Just the 0 to
    // 1 entry drops to 49 while the way back stays at 60, and that already ends the friendship.
    victim->previous_order = Order();

    // Not friends: never friendly fire.
    world.relation(0, 1, 49);
    EXPECT_FALSE(victim->is_friendly_fire(blade));
}

TEST_F(OrdersTest, DestroyMarksTheRecordDeadAndFlipsTheJoinedLayerBitOfAType512) {
    Character record;
    Creature* a = world.creature(0, 0);
    Body* part = world.add(30, 0, 5, 5, 1);
    part->m_layer = 3;
    world.join(a, part, 0, 30, Vec2(), Vec2());
    a->character = &record;
    a->m_type = 512;
    a->destroy();
    EXPECT_TRUE(record.m_dead);
    // Layer 3 is binary 011 and 7 is 111, so only the bit worth 4 changed on the joined body.
    EXPECT_EQ(part->m_layer, 7);
}

TEST_F(OrdersTest, DefaultsKeysAndCopies) {
    Creature* a = world.creature(0, 0);
    EXPECT_EQ(a->m_classname, "Creature");
    EXPECT_EQ(a->m_code, 0x3f);
    EXPECT_EQ(a->m_layer, 11);
    EXPECT_EQ(a->m_priority, 30);
    EXPECT_EQ(a->m_scores, 3);
    EXPECT_TRUE(a->m_importent);
    EXPECT_FLOAT_EQ(a->m_shock_value, 0.02f);
    EXPECT_EQ(a->m_max_health, DBG_HEALTH);
    EXPECT_EQ(a->m_owner.get(), a);
    EXPECT_TRUE(a->m_ai);
    EXPECT_EQ(a->previous_order.type, ORDER_IDLE);

    const char* keys[] = {"m_type", "m_tactics", "m_ai",    "m_avoid", "m_name",   "m_prefix",
                          "m_sign", "m_portray", "m_voice", "m_tembr", "m_volume", "m_genre"};
    const auto& props = a->properties();
    // The loop below subtracts 12 from an unsigned size, which would wrap round to a huge index if
    // the list were shorter.
    ASSERT_GE(props.size(), 12u);
    // The creature's own keys are the last twelve, in this order; properties listed before them
    // are not checked.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(props[props.size() - 12 + size_t(i)]->key(), keys[i]);

    a->m_name = "Grell";
    a->m_voice = "orc";
    a->m_tembr = 0.8f;
    a->m_ai = false;
    a->m_genre = 4;
    // The order is there so that the empty lists checked later prove that neither saving nor
    // copying carries orders over.
    a->orders.push_back(Order(ORDER_FLEE, 5, 0, nullptr, nullptr, 0, 0));
    std::ostringstream out;
    ASSERT_TRUE(a->Ser(out));
    Creature b;
    std::istringstream in(out.str());
    ASSERT_TRUE(b.Deser(in));
    EXPECT_EQ(b.m_name, "Grell");
    EXPECT_EQ(b.m_voice, "orc");
    EXPECT_FLOAT_EQ(b.m_tembr, 0.8f);
    EXPECT_FALSE(b.m_ai);
    EXPECT_EQ(b.m_genre, 4);
    EXPECT_TRUE(b.orders.empty());

    Creature c(*a);
    EXPECT_EQ(c.m_name, "Grell");
    EXPECT_EQ(c.m_genre, 4);
    // The copy owns itself; a plain copy of the field would have left it owned by the original.
    EXPECT_EQ(c.m_owner.get(), &c);
    EXPECT_TRUE(c.orders.empty());
}

} // namespace orders_test
