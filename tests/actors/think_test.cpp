// Thinking: the behaviours' steering, sight, routes, noticing enemies and dropping a lost attack.
#include "creature_world.h"

#include "actors/ai_scratch.h"
#include "core/config.h"
#include "core/link.h"
#include "scene/sg.h"
#include "physics/body_render.h"
#include "ui/replica.h"
#include "../support/frame_calls.h"

#include <gtest/gtest.h>

#include <cmath>

using actors_test::CreatureWorld;

namespace {

class ThinkTest : public ::testing::Test {
  protected:
    CreatureWorld world;
};

float length(const Vec2& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

TEST_F(ThinkTest, ApproachSettlesAtTheKeepRadius) {
    struct Case {
        float distance;
        float strength; // signed: toward the point is positive
    };
    const Case cases[] = {{400, 1.7f}, {200, 1.3f}, {150, 1.0f}, {80, 20.0f / 60}, {40, -20.0f / 60}};
    for (const Case& c : cases) {
        Creature* a = world.creature(0, 0);
        a->current_order = Order(ORDER_APPROACH, 10, 60, nullptr, nullptr, 0, 0);
        a->goal = Vec2(c.distance, 0);
        EXPECT_TRUE(a->approach());
        EXPECT_NEAR(a->steering.x, c.strength, 1e-4) << c.distance;
        EXPECT_FLOAT_EQ(a->steering.y, 0);
        a->kill();
    }
    // A negative radius keeps away only inside it.
    Creature* b = world.creature(0, 0);
    b->current_order = Order(ORDER_APPROACH, 10, -100, nullptr, nullptr, 0, 0);
    b->goal = Vec2(50, 0);
    b->approach();
    EXPECT_NEAR(b->steering.x, -1.3f, 1e-5);
    b->steering = Vec2();
    b->goal = Vec2(150, 0);
    b->approach();
    EXPECT_EQ(b->steering, Vec2());
}

TEST_F(ThinkTest, AnApproachOrderHeadsForItsVisibleTargetPlusTheOrdersPoint) {
    Creature* a = world.creature(0, 0);
    Body* spot = world.add(500, 0, 10, 10, 1);
    Vec2 point(0, 300);
    a->give_order(Order(ORDER_APPROACH, 50, 60, spot, &point, 0, 0));
    world.think();
    EXPECT_EQ(a->target.get(), spot);
    EXPECT_NEAR(a->goal.x, 500, 1e-3);
    // 1.7 along (500, 300) / |(500, 300)|.
    EXPECT_NEAR(a->steering.x, 1.7f * 500 / std::sqrt(500.f * 500 + 300 * 300), 1e-3);
    EXPECT_NEAR(a->steering.y, 1.7f * 300 / std::sqrt(500.f * 500 + 300 * 300), 1e-3);
}

TEST_F(ThinkTest, AnEmptyListIdlesWithoutSteeringAndAnOwnerlessCreatureFalls) {
    Creature* a = world.creature(0, 0);
    world.think();
    EXPECT_EQ(a->previous_order.type, ORDER_IDLE);
    EXPECT_EQ(a->steering, Vec2());
    a->m_owner.set(nullptr);
    a->think();
    EXPECT_EQ(a->steering, Vec2(0, 1));
}

TEST_F(ThinkTest, SightIsCutByWallsButNotByCreaturesItemsOrItsOwnParts) {
    Creature* a = world.creature(0, 0);
    Body* target = world.add(300, 0, 10, 10, 1);
    Creature* other = world.creature(150, 0, 40);
    Body* own_part = world.add(60, 0, 20, 40, 1);
    own_part->m_owner.set(a);
    world.think();
    EXPECT_TRUE(a->can_see(target, 0));
    EXPECT_FALSE(a->can_see(nullptr, 0));
    (void)other;

    Body* wall = world.wall(200, 0, 20, 200);
    world.think();
    EXPECT_FALSE(a->can_see(target, 0));
    // A wall on layers the mask does not name lets the sight through.
    wall->m_layer = 16;
    EXPECT_TRUE(a->can_see(target, 0));
    wall->m_layer = 3;
    // A wall off the line does not matter.
    Body* above = world.add(300, -200, 10, 10, 1);
    world.think();
    EXPECT_TRUE(a->can_see(above, 0));
}

TEST_F(ThinkTest, AnAttackBehindAWallIsDroppedAfterSevenSeconds) {
    Creature* a = world.creature(0, 0);
    a->m_fDensity = 0; // notices nothing by itself
    a->m_fDensity2 = 0;
    Body* foe = world.add(300, 0, 10, 10, 1);
    a->give_order(Order(ORDER_ATTACK, 1e6f, 0, foe, nullptr, 0, 0));
    world.think();
    // Seen: the goal is the target and the order is marked fresh.
    EXPECT_EQ(a->target.get(), foe);
    EXPECT_NEAR(a->goal.x, 300, 1e-3);
    EXPECT_EQ(a->previous_order.fresh, 1);
    EXPECT_EQ(g_ai_scratch.target, foe);

    // The target slips behind a wall: the last goal stays until the attack is dropped.
    foe->position() = Vec2(300, 200);
    world.wall(150, 100, 20, 120);
    world.think();
    EXPECT_EQ(a->previous_order.fresh, 0);
    EXPECT_NEAR(a->goal.x, 300, 1e-3);
    EXPECT_NEAR(a->goal.y, 0, 1e-3);
    int frames = 1;
    while (!a->orders.empty() && frames < 1000) {
        world.think();
        ++frames;
    }
    EXPECT_NEAR(frames * 0.02f, 7.0f, 0.05f);
    EXPECT_EQ(a->unseen_time, 0);
}

TEST_F(ThinkTest, AnEnemyWithinAScreenBecomesAnAttackLimitedByTheRoomAroundIt) {
    world.relation(0, 1, -100);
    Creature* a = world.creature(0, 0);
    Creature* b = world.creature(30, 0);
    Body* foe = world.add(400, 0, 10, 10, 1);
    foe->m_belongs = 1;
    foe->m_priority = 20;
    Body* far_foe = world.add(0, 700, 10, 10, 1);
    far_foe->m_belongs = 1;
    far_foe->m_priority = 20;
    world.think();
    ASSERT_EQ(a->orders.size(), 1u);
    EXPECT_EQ(a->orders[0].target.get(), foe);
    EXPECT_EQ(a->previous_order.type, ORDER_ATTACK);
    // The first attacker took half the room: the second gives itself half the weight.
    float closeness = 1 - 400.0f / 800 * 0.5f;
    EXPECT_NEAR(a->previous_order.weight, 20 * closeness, 1e-3);
    float closeness_b = 1 - 370.0f / 800 * 0.5f;
    EXPECT_NEAR(b->previous_order.weight, 0.5f * 20 * closeness_b, 1e-3);
    EXPECT_EQ(foe->m_actor_counter, 2);

    // Knocked out foes and friends are left alone.
    EXPECT_FALSE(a->react_to_hit(b, 30));
    foe->m_shock = 50;
    EXPECT_FALSE(a->react_to_hit(foe, 400));
}

TEST_F(ThinkTest, RouteFollowingStopsInsideEightyAndWalksThePoints) {
    Creature* a = world.creature(0, 0);
    Body* dest = world.add(120, 0, 10, 10, 0);
    Link to(dest);
    EXPECT_TRUE(a->follow_route(to, 1, 0.5f));
    EXPECT_NEAR(a->steering.x, 0.5f, 1e-5);
    dest->position() = Vec2(50, 0);
    EXPECT_TRUE(a->follow_route(to, 1, 0.5f));
    EXPECT_EQ(a->steering, Vec2());

    // A route p1 -> p2 toward a far destination.
    dest->position() = Vec2(2000, 0);
    Body* p1 = world.add(20, 0, 4, 4, 0);
    Body* p2 = world.add(300, 0, 4, 4, 0);
    p1->m_routs.push_back(new SLink(p2));
    p1->m_routs.back()->m_rout = 1;
    p2->m_routs.push_back(new SLink(p1));
    p2->m_routs.back()->m_rout = 1;
    world.think();
    EXPECT_FALSE(a->follow_route(to, 1, 1));
    // p1 was reached at once (within 30): the next point is p2 and p1 is remembered.
    EXPECT_EQ(a->route_point.get(), p2);
    EXPECT_EQ(a->route_history[0], p1->m_iId);
    EXPECT_NEAR(a->goal.x, 300, 1e-3);
    // The points reached last are not chosen again.
    a->route_history[1] = p2->m_iId;
    EXPECT_EQ(a->nearest_route_point(1), nullptr);
    a->route_history[0] = a->route_history[1] = 0;
    EXPECT_EQ(a->nearest_route_point(1), p1);
    EXPECT_EQ(a->nearest_route_point(2), nullptr);
}

TEST_F(ThinkTest, RallyHeadsForTheRallyTargetFromTheSideAwayFromTheOrdersBody) {
    Creature* a = world.creature(0, 0);
    // Far from the goal: straight for it.
    g_ai_scratch.to_goal = Vec2(1000, 0);
    g_ai_scratch.goal_distance = 1000;
    a->goal = Vec2(1000, 0);
    Body* enemy = world.add(1000, 100, 10, 10, 1);
    g_ai_scratch.target = enemy;
    a->rally_steer();
    EXPECT_NEAR(length(a->steering), 2 - 0.3f + 0.3f * 0, 0.35f);
    EXPECT_GT(a->steering.x, 1.5f);

    // Without a body of the order's own: a unit vector at the resolved rally target.
    Body* flag = world.add(0, 500, 10, 10, 0);
    a->target.set(flag);
    g_ai_scratch.target = nullptr;
    a->rally_steer();
    EXPECT_NEAR(a->steering.x, 0, 1e-5);
    EXPECT_NEAR(a->steering.y, 1, 1e-5);
    a->target.set(nullptr);
    a->steering = Vec2(5, 5);
    EXPECT_TRUE(a->rally());
    EXPECT_EQ(a->steering, Vec2());
}

TEST_F(ThinkTest, AvoidancePushesAwayFromNearBodiesOnly) {
    Creature* a = world.creature(0, 0);
    world.think();
    EXPECT_FALSE(a->avoid(100));
    EXPECT_EQ(a->avoidance, Vec2());
    world.add(-40, 0, 10, 10, 1);
    world.add(1000, 0, 10, 10, 1);
    world.think();
    EXPECT_TRUE(a->avoid(100));
    EXPECT_GT(a->avoidance.x, 0);
    EXPECT_NEAR(a->avoidance.y, 0, 1e-5);
    EXPECT_LE(length(a->avoidance), 1.0f + 1e-5f);
}

TEST_F(ThinkTest, SayShowsABubbleDressedForTheCreature) {
    Creature* a = world.creature(0, 0);
    a->m_portray = 7;
    a->say("Halt!", 0, false);
    auto* bubble = dynamic_cast<Replica*>(a->m_bubble.get());
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->m_text, "Halt!");
    EXPECT_FLOAT_EQ(bubble->m_lifetime, 5 * CORE_SUBTEXT_TIMEOUT * 0.05f + 1);
    EXPECT_TRUE(bubble->m_centered);
    EXPECT_EQ(bubble->m_maxlength, 190);
    EXPECT_EQ(bubble->m_portray, 7);
    EXPECT_EQ(bubble->m_background, STD_BACKGROUND);
    // Without force a showing bubble stays; with force it is replaced.
    a->say("Again", 2, false);
    EXPECT_EQ(a->m_bubble.get(), bubble);
    a->say("Now", 2, true);
    ASSERT_NE(a->m_bubble.get(), nullptr);
    EXPECT_EQ(static_cast<Replica*>(a->m_bubble.get())->m_text, "Now");
}

TEST_F(ThinkTest, TheDebugViewDrawsSteeringAvoidanceAndItsRadiusOnlyWhenSwitchedOn) {
    HeadlessEngineScope engine;
    Creature* a = world.creature(0, 0);
    a->steering = Vec2(1, 0);
    a->avoidance = Vec2(0, -1);
    a->avoidance_radius = 30;
    auto lines = [&] {
        return test_support::only(
            test_support::draw_calls(engine.get(), [&] { a->render_debug(Vec2(100, 100), Mat22()); }),
            EngineCall::Line);
    };
    EXPECT_TRUE(lines().empty());
    g_creature_debug = true;
    std::vector<EngineCall> drawn = lines();
    g_creature_debug = false;
    ASSERT_GE(drawn.size(), 18u);
    EXPECT_EQ(drawn[0].color, 0xaace1a1au);
    EXPECT_FLOAT_EQ(drawn[0].v[1].x, 150);
    EXPECT_FLOAT_EQ(drawn[0].v[0].z, 0.5f);
    EXPECT_EQ(drawn[1].color, 0xaabffd00u);
    EXPECT_FLOAT_EQ(drawn[1].v[1].y, 50);
    for (int i = 2; i < 18; ++i) EXPECT_EQ(drawn[size_t(i)].color, 0x99bffd00u);
    EXPECT_FLOAT_EQ(drawn[2].v[0].x, 130);
}
