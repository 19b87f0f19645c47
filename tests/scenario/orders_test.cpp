// The scenes' orders and the fight bookkeeping: when a go-for or approach order is given, how two groups
// pair up, which member a wave loses in a call and what prune_wave answers, and the three results of a
// duel to the end.
#include "scenario/orders.h"

#include "arena_fighters.h"
#include "../support/fresh_level.h"

#include "actors/npc.h"
#include "core/stage.h"
#include "scenario/arena.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orders_test {

namespace {

// Adds to the arena fixture one lookup by order type, so that the tests can compare the target's
// pointer without relying on where the order stands in the creature's list.
class OrdersTest : public ArenaFightersTest {
  protected:
    // The target of the creature's order of the type, or null without one.
    static Node* order_target(Creature* c, int type) {
        // The first order of the type decides. An order whose target link is empty gives null as
        // well, so a null answer alone does not prove that the list holds no such order.
        for (const Order& o : c->orders)
            if (o.type == type) return o.target.get();
        return nullptr;
    }
};

} // namespace

// The distances are 50 to the near fighter and 300 to the far one. A true answer does not mean
// that an order was given, so the order list is checked apart from the result.
TEST_F(OrdersTest, GoForAndApproachOrdersFollowTheDistance) {
    NPC* c = fighter(0, 0);
    NPC* near = fighter(50, 0);
    NPC* far = fighter(300, 0);
    EXPECT_TRUE(order_go_for(link_to(c), link_to(near), 5, 1));
    EXPECT_TRUE(c->orders.empty()) << "within 80: no order, still true";
    EXPECT_TRUE(order_go_for(link_to(c), link_to(far), 5, 1));
    EXPECT_EQ(order_target(c, ORDER_ROUTE), far);
    // A null link on either side answers false, unlike the near target above, which answers true
    // without an order.
    EXPECT_FALSE(order_go_for(link_to(c), Link(), 5, 1));
    EXPECT_FALSE(order_go_for(Link(), link_to(far), 5, 1));

    // The route order given above has to go first, or the check for an empty list would fail.
    c->orders.clear();
    // A negative range turns the condition round: at 300 nothing is given, at 50 one order is, and
    // it carries the range with its sign, -200, as its param.
    EXPECT_TRUE(order_approach(link_to(c), link_to(far), -200, 5, nullptr));
    EXPECT_TRUE(c->orders.empty()) << "range -200: only while nearer than 200";
    EXPECT_TRUE(order_approach(link_to(c), link_to(near), -200, 5, nullptr));
    ASSERT_EQ(c->orders.size(), 1u);
    EXPECT_EQ(c->orders[0].param, -200);
    c->orders.clear();
    const Vec2 offset(3, 4);
    // With a positive range the order is given while farther off: 300 is beyond 100. The optional
    // offset arrives as the order's point.
    EXPECT_TRUE(order_approach(link_to(c), link_to(far), 100, 5, &offset));
    ASSERT_EQ(c->orders.size(), 1u);
    EXPECT_EQ(c->orders[0].point, offset);
    c->orders.clear();
    EXPECT_TRUE(order_approach(link_to(c), link_to(far), 0, 5, nullptr));
    EXPECT_TRUE(c->orders.empty()) << "range 0 gives no order";
}

// With three attackers and two targets the pairs run 0 to 0, 1 to 1 and 2 back to 0, so no
// attacker is left without a target.
TEST_F(OrdersTest, PairedGroupsWrapRoundTheSecondGroup) {
    std::vector<NPC*> attackers = {fighter(-400, 0), fighter(-400, 100), fighter(-400, 200)};
    std::vector<NPC*> targets = {fighter(400, 0), fighter(400, 100)};
    std::vector<Link> a, b;
    for (NPC* n : attackers) a.push_back(link_to(n));
    for (NPC* n : targets) b.push_back(link_to(n));
    EXPECT_TRUE(groups_pair_go_for(a, b, 5, 1));
    EXPECT_EQ(order_target(attackers[0], ORDER_ROUTE), targets[0]);
    EXPECT_EQ(order_target(attackers[1], ORDER_ROUTE), targets[1]);
    EXPECT_EQ(order_target(attackers[2], ORDER_ROUTE), targets[0]);

    std::vector<Link> none;
    EXPECT_TRUE(groups_pair_approach(a, none, 50, 5, nullptr)) << "nobody to pair with";
    // A null target is refused, while an empty second group just above still answers true.
    EXPECT_FALSE(group_go_for(a, Link(), 5, 1));
    sg_kill(attackers[1]);
    group_go_for(a, link_to(targets[1]), 5, 1);
    EXPECT_EQ(a.size(), 2u) << "the group is pruned of the removed";
}

// One member of three is beaten in each case. The call that finds it takes it off the list and
// raises STAGE_DEFEATED by one, and the next call must neither drop nor count anyone further.
TEST_F(OrdersTest, PruneWaveTakesOffOneMemberACall) {
    struct Case {
        const char* what;
        std::function<void(NPC*)> make;
        bool counted_at_once; // else the member is removed from the level first
    };
    const Case cases[] = {
        {"gone from the level", [](NPC* m) { sg_kill(m); }, true},
        {"critically shocked", [](NPC* m) { m->m_shock = 1e6f; }, true},
        {"fled out of the arena",
         [](NPC* m) {
             // The last argument of prune_wave is false in this test, and the fled member still
             // leaves the list in the first call.
             m->attack_phase = 7;
             m->position() = m->old_position() = Vec2(900, 0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a renewed level, since STAGE_DEFEATED is expected to be exactly 1 every
        // time and would otherwise add up over the cases.
        test_support::FreshLevel::renew();
        arena();
        NPC* opponent = fighter(0, 0);
        std::vector<NPC*> members = {fighter(-100, 0), fighter(100, 0), fighter(0, 100)};
        std::vector<Link> wave;
        for (NPC* m : members) wave.push_back(link_to(m));
        // The middle member is the beaten one, so the one before it shows that orders are given up
        // to the point where the loss is found.
        c.make(members[1]);
        EXPECT_TRUE(prune_wave(wave, link_to(opponent), false, 10, false)) << "the first member is ordered";
        EXPECT_EQ(wave.size(), 2u);
        EXPECT_EQ(STAGE_DEFEATED, 1);
        EXPECT_EQ(order_target(members[0], ORDER_ATTACK), opponent);
        // Cleared so that the attack order found below can only come from the second call.
        members[0]->orders.clear();
        EXPECT_TRUE(prune_wave(wave, link_to(opponent), false, 10, false));
        EXPECT_EQ(wave.size(), 2u) << "the next call orders the remaining two";
        EXPECT_EQ(order_target(members[0], ORDER_ATTACK), opponent);
        EXPECT_EQ(order_target(members[2], ORDER_ATTACK), opponent);
        EXPECT_EQ(STAGE_DEFEATED, 1);
    }
}

// The answer depends on both sides: one member is enough against an opponent, two are needed
// without one, and an empty wave answers false even with an opponent.
TEST_F(OrdersTest, PruneWaveResultRule) {
    NPC* opponent = fighter(0, 0);
    std::vector<Link> wave = {link_to(fighter(100, 0))};
    EXPECT_TRUE(prune_wave(wave, link_to(opponent), false, 10, false)) << "one member against an opponent";
    EXPECT_FALSE(prune_wave(wave, Link(), false, 10, false)) << "no opponent and fewer than two";
    wave.push_back(link_to(fighter(-100, 0)));
    EXPECT_TRUE(prune_wave(wave, Link(), false, 10, false));
    std::vector<Link> empty;
    EXPECT_FALSE(prune_wave(empty, link_to(opponent), false, 10, false)) << "an empty wave";

    // The opponent is beaten but still in the level, so its link is not null and the answer stays
    // true; only the orders stop. The member's old orders are cleared first, as they would hide
    // that.
    opponent->health = 0;
    as_creature(wave[0].get())->orders.clear();
    EXPECT_TRUE(prune_wave(wave, link_to(opponent), false, 10, false));
    EXPECT_EQ(order_target(as_creature(wave[0].get()), ORDER_ATTACK), nullptr)
        << "a beaten opponent: no orders";

    // A member outside the arena is removed from the level, and dropped from the list a call later.
    opponent->set_health(100);
    // The cast relies on fighter() having made this member; as_body only shows that the link still
    // leads to a body.
    NPC* stray = as_body(wave[0].get()) ? static_cast<NPC*>(wave[0].get()) : nullptr;
    ASSERT_NE(stray, nullptr);
    stray->position() = stray->old_position() = Vec2(700, 0);
    EXPECT_TRUE(prune_wave(wave, link_to(opponent), false, 10, true));
    EXPECT_EQ(wave.size(), 2u);
    EXPECT_TRUE(prune_wave(wave, link_to(opponent), false, 10, true));
    EXPECT_EQ(wave.size(), 1u);
}

// Beaten opponents leave their own list, both in a single call here. Once none is left the answer
// is false, though the wave still has its members.
TEST_F(OrdersTest, PruneWaveAllRunsAgainstEveryStandingOpponent) {
    std::vector<Link> opponents = {link_to(fighter(0, 0)), link_to(fighter(0, 200))};
    std::vector<Link> wave = {link_to(fighter(100, 0)), link_to(fighter(-100, 0))};
    EXPECT_TRUE(prune_wave_all(wave, opponents, false, 10, false));
    as_body(opponents[0].get())->health = 0;
    as_body(opponents[1].get())->health = 0;
    EXPECT_FALSE(prune_wave_all(wave, opponents, false, 10, false));
    EXPECT_TRUE(opponents.empty());
}

// The three answers are 0 while the fight goes on, 1 when the opponent is missing or beaten, and 2
// when the wave is empty.
TEST_F(OrdersTest, PruneWaveTwoAnswersBeatenEmptyOrFighting) {
    NPC* opponent = fighter(0, 0);
    std::vector<Link> wave = {link_to(fighter(100, 0))};
    EXPECT_EQ(prune_wave_2(wave, Link(), 50, false), 1) << "no opponent";
    EXPECT_EQ(prune_wave_2(wave, link_to(opponent), 50, false), 1) << "a machine without weapons is beaten";
    // A plain creature (no machine) is beaten only by health and shock.
    Creature* foe = new Creature();
    foe->set_shape(0, 50, 20, 20, 1, 1, -1);
    sg_add(foe, 0);
    foe->set_max_health(100);
    foe->set_health(100);
    // From here on this name hides the fixture's fighter() in the test, so any machine has to be
    // made before this line.
    Creature* fighter = new Creature();
    fighter->set_shape(50, 50, 20, 20, 1, 1, -1);
    sg_add(fighter, 0);
    fighter->set_max_health(100);
    fighter->set_health(100);
    std::vector<Link> duel = {link_to(fighter)};
    EXPECT_EQ(prune_wave_2(duel, link_to(foe), 50, false), 0);
    EXPECT_EQ(order_target(fighter, ORDER_ATTACK), foe);
    // Health 10 is under the threshold of 50. The call that drops the member still answers 0; the
    // empty wave is reported only by the next one.
    fighter->set_health(10);
    EXPECT_EQ(prune_wave_2(duel, link_to(foe), 50, false), 0);
    EXPECT_TRUE(duel.empty()) << "below the threshold: out";
    EXPECT_EQ(prune_wave_2(duel, link_to(foe), 50, false), 2) << "the wave is empty";
    // The wave is still empty here, yet the answer is 1 and not 2: a beaten opponent is looked at
    // before an empty wave.
    foe->m_shock = 151;
    EXPECT_EQ(prune_wave_2(duel, link_to(foe), 50, false), 1);
}

TEST_F(OrdersTest, DuelStepOrdersBothAndLetsTheBeatenGo) {
    NPC* opponent = fighter(0, 0);
    NPC* f = fighter(100, 0);
    Link fighter = link_to(f);
    EXPECT_FALSE(duel_step(fighter, Link(), false, 10, false));
    opponent->m_ai = true;
    EXPECT_TRUE(duel_step(fighter, link_to(opponent), false, 10, false));
    EXPECT_EQ(order_target(f, ORDER_ATTACK), opponent);
    EXPECT_EQ(order_target(opponent, ORDER_ATTACK), f) << "a scripted opponent answers";
    // The step that finds the fighter beaten still answers true and empties the caller's own link,
    // so the link has to be checked after each step.
    f->m_shock = 1e6f;
    EXPECT_TRUE(duel_step(fighter, link_to(opponent), false, 10, false));
    EXPECT_TRUE(fighter.is_null());
}

TEST_F(OrdersTest, AttachAndAddPart) {
    Body* post = new Body();
    post->set_shape(200, 100, 20, 20, 0, 0, -1);
    sg_add(post, 0);
    NPC* c = fighter(0, 0);
    // Id 0 and an id that no object bears are both refused with false.
    EXPECT_FALSE(attach_to_object(c, 0, 0, 0));
    EXPECT_FALSE(attach_to_object(c, 987654, 0, 0));
    ASSERT_NE(sg_find(post->m_iId), nullptr) << post->m_iId;
    // The post stands at (200, 100), so an offset of 10 puts the creature at x 210. Its y is the
    // post's plus its own mesh radius plus 2, which keeps it clear of the post's centre whatever
    // its size.
    ASSERT_TRUE(attach_to_object(c, post->m_iId, 10, 0));
    EXPECT_NEAR(c->position().x, 210, 0.01f);
    EXPECT_NEAR(c->position().y, 100 + c->mesh_radius() + 2, 0.01f);
    EXPECT_EQ(c->position(), c->old_position());
    EXPECT_TRUE(post->has_joint_to(c->m_iId));
    // A body that is no creature (a weapon on its shelf) hangs the same way.
    Body* item = new Body();
    item->set_shape(0, 0, 8, 8, 1, 0, -1);
    sg_add(item, 0);
    ASSERT_TRUE(attach_to_object(item, post->m_iId, 0, 0));
    EXPECT_NEAR(item->position().x, 200, 0.01f);
    EXPECT_NEAR(item->position().y, 100 + item->mesh_radius() + 2, 0.01f);
    EXPECT_TRUE(post->has_joint_to(item->m_iId));

    // Without an owner no part is made and the answer is null.
    EXPECT_EQ(add_part(nullptr, 0, 0, 1, 1, 1, "", "", 0, 0, 0, 0), nullptr);
    c->m_ambient = 0.25f;
    Body* part = add_part(c, 5, 6, 10, 10, 2, "gear", "", 0.5f, 1, 3, 0);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->m_owner.get(), c);
    EXPECT_EQ(part->m_meta, 12);
    EXPECT_FLOAT_EQ(part->m_ambient, 0.75f);
    EXPECT_FLOAT_EQ(part->m_scale_x, 2);
    EXPECT_FLOAT_EQ(part->m_fxwidth_opacity, 0.7f);
}

} // namespace orders_test
