// Thinking: the behaviours' steering, sight, routes, noticing enemies and dropping a lost attack.
#include "creature_world.h"

#include "actors/ai_scratch.h"
#include "core/config.h"
#include "core/level_state.h"
#include "core/profiler.h"
#include "core/link.h"
#include "core/players.h"
#include "scene/sg.h"
#include "physics/body_render.h"
#include "actors/floater.h"
#include "actors/pc.h"
#include "physics/frame.h"
#include "ui/replica.h"
#include "../support/frame_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace think_test {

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

// Held by its input lock, a creature the computer drives does nothing: it notices no enemy, follows no
// order and steers nowhere, and its orders wait unfaded until the lock is lifted. A player's machine
// under the lock (a cut-scene) still thinks: the game flies it.
TEST_F(ThinkTest, AnInputLockHoldsAComputerCreatureButNotAPlayersMachine) {
    world.relation(0, 1, -100);
    Body* foe = world.add(400, 0, 10, 10, 1);
    foe->m_belongs = 1;
    foe->m_priority = 20;
    Body* post = world.add(-300, 0, 10, 10, 0);
    Creature* held = world.creature(0, 0);
    Creature* machine = world.creature(0, 100);
    struct Rows {
        ~Rows() { g_players.clear(); }
    } rows;
    g_players.push_back(PlayerRow{Link(machine)});
    for (Creature* c : {held, machine}) {
        c->input_lock = 1;
        c->give_order(Order(ORDER_APPROACH, 5, 60, post, nullptr, 0, 0));
    }
    world.think(10);

    ASSERT_EQ(held->orders.size(), 1u) << "no attack on the foe in sight";
    EXPECT_FLOAT_EQ(held->orders[0].weight, 5) << "the waiting order does not fade";
    EXPECT_EQ(held->previous_order.type, ORDER_IDLE);
    EXPECT_EQ(held->steering, Vec2());
    EXPECT_EQ(machine->previous_order.type, ORDER_ATTACK) << "the player's machine thinks on";

    held->input_lock = 0;
    world.think();
    EXPECT_EQ(held->previous_order.type, ORDER_ATTACK) << "free again, it turns on the foe";
    EXPECT_EQ(held->target.get(), foe);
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
    // A compound frame out of reach is not looked into, whatever it holds.
    Frame* frame = new Frame();
    frame->set_shape(600, 0, 10, 10, 0, 0, -1);
    sg_add(frame, 0);
    frame->add(world.add(0, 30, 10, 10, 0), 0);
    world.think();
    EXPECT_FALSE(a->avoid(100));
    EXPECT_EQ(a->avoidance, Vec2());
    // One within reach is, and what it holds pushes.
    Frame* near_frame = new Frame();
    near_frame->set_shape(100, 0, 10, 10, 0, 0, -1);
    sg_add(near_frame, 0);
    near_frame->add(world.add(0, -30, 10, 10, 0), 0);
    world.think();
    EXPECT_TRUE(a->avoid(100));
    EXPECT_GT(a->avoidance.y, 0);
    a->avoidance = Vec2();
    // A killed frame pushes no more. What it held falls loose; on a slow machine every loose piece leaves
    // the colliding layer, so nothing is left to push whatever the random draw.
    const float perf = g_perf_factor;
    g_perf_factor = 0.5f;
    near_frame->kill();
    world.think();
    g_perf_factor = perf;
    EXPECT_FALSE(a->avoid(100));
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

namespace {

// A computer pilot as far as thinking is concerned: its class code and a count of its knocked-out talk.
class TalkingPilot : public Creature {
  public:
    TalkingPilot() { m_code = NPC_CODE; }
    void knocked_out_talk() override { ++talks; }
    int talks = 0;
};

} // namespace

TEST_F(ThinkTest, AKnockedOutPilotTalksInsteadOfThinkingUnlessItsKindForbidsIt) {
    struct Case {
        bool pilot;
        float shock_factor; // the shock level as a multiple of the knock-out mark
        float health;       // against a low mark of 2
        int type;
        int talks;
        bool thinks;
    };
    const Case cases[] = {
        {true, 2, 1, 0, 1, false},     {true, 2, 2, 0, 1, false},  {true, 2, 3, 0, 0, false},
        {true, 2, 1, 0x100, 0, false}, {false, 2, 1, 0, 0, false}, {true, 0.5f, 1, 0, 0, true},
        {true, 2, 1, 0x200, 1, false},
    };
    for (const Case& c : cases) {
        Creature* a = c.pilot ? new TalkingPilot() : new Creature();
        a->set_shape(0, 0, 20, 20, 1, 0, -1);
        sg_add(a, 0);
        a->health_low = 2;
        a->health = c.health;
        a->m_type = c.type;
        a->m_shock = a->m_mass * 0.00008f * c.shock_factor;
        a->give_order(Order(ORDER_SEEK, 50, 0, nullptr, nullptr, 0, 0));
        a->goal = Vec2(100, 0);
        world.think();
        if (c.pilot) {
            EXPECT_EQ(static_cast<TalkingPilot*>(a)->talks, c.talks) << c.health << " " << c.type;
        }
        // Thinking would have carried out the order and let it fade.
        EXPECT_EQ(a->previous_order.type == ORDER_SEEK, c.thinks) << c.health << " " << c.type;
        EXPECT_EQ(a->orders[0].weight < 50, c.thinks);
        a->kill();
    }
}

TEST_F(ThinkTest, ARallyOrderHeadsForTheStagesRallyTargetAwayFromItsOwnBody) {
    Creature* a = world.creature(0, 0);
    a->m_fDensity = a->m_fDensity2 = 0;
    Body* enemy = world.add(600, 100, 10, 10, 1);
    Body* flag = world.add(600, 0, 10, 10, 0);
    a->give_order(Order(ORDER_RALLY, 50, 0, enemy, nullptr, 0, 0));
    {
        RALLY_TARGET.set(flag);
        world.think();
        // The goal is the rally target; the order's own body is what the creature keeps away from.
        EXPECT_EQ(a->target.get(), flag);
        EXPECT_NEAR(a->goal.x, 600, 1e-3);
        EXPECT_NEAR(a->goal.y, 0, 1e-3);
        EXPECT_EQ(g_ai_scratch.target, enemy);
        EXPECT_EQ(a->previous_order.fresh, 1);
        EXPECT_GT(a->steering.x, 0);
    }
    // Without a stage rally target the order rallies to its own body.
    RALLY_TARGET.set(nullptr);
    Creature* b = world.creature(0, 200);
    b->m_fDensity = b->m_fDensity2 = 0;
    b->give_order(Order(ORDER_RALLY, 50, 0, enemy, nullptr, 0, 0));
    world.think();
    EXPECT_EQ(b->target.get(), enemy);
    EXPECT_NEAR(b->goal.x, 600, 1e-3);
    EXPECT_NEAR(b->goal.y, 100, 1e-3);
    // A rally without any target stays in the list and steers nowhere.
    Creature* c = world.creature(0, -300);
    c->m_fDensity = c->m_fDensity2 = 0;
    c->give_order(Order(ORDER_RALLY, 50, 0, nullptr, nullptr, 0, 0));
    world.think();
    EXPECT_EQ(c->steering, Vec2());
    EXPECT_EQ(c->orders.size(), 1u);
}

TEST_F(ThinkTest, AnAttackerFollowsItsTargetAroundAWallUntilItIsLostForSevenSeconds) {
    Creature* a = world.creature(0, 0);
    a->m_fDensity = a->m_fDensity2 = 0;
    world.wall(200, 0, 20, 120); // from y -60 to 60
    Body* foe = world.add(400, -300, 10, 10, 0);
    a->give_order(Order(ORDER_ATTACK, 1e6f, 0, foe, nullptr, 0, 0));
    // The foe walks down past the wall's end: while it is seen the creature turns after it.
    float last_angle = -10;
    int seen_frames = 0;
    for (float y = -300; y <= 0; y += 10) {
        foe->position() = Vec2(400, y);
        world.think();
        if (!a->previous_order.fresh) break;
        ++seen_frames;
        float angle = std::atan2(a->goal.y - a->position().y, a->goal.x - a->position().x);
        EXPECT_GT(angle, last_angle) << y;
        last_angle = angle;
        EXPECT_NEAR(a->goal.y, y, 1e-3);
    }
    // Hidden from y of about -120 on (the line over the wall's corner); the goal stays where it was seen.
    EXPECT_GT(seen_frames, 15);
    EXPECT_LT(seen_frames, 21);
    Vec2 last_seen = a->goal;
    foe->position() = Vec2(400, 0);
    int frames = 1;
    while (!a->orders.empty() && frames < 1000) {
        world.think();
        EXPECT_EQ(a->goal, last_seen);
        ++frames;
    }
    EXPECT_NEAR(frames * 0.02f, 7.0f, 0.05f);
    world.think();
    EXPECT_EQ(a->previous_order.type, ORDER_IDLE);
}

namespace {

// Sight and avoidance as a walk over every body of the table, to hold the quick answers against.
bool sees_by_walking(Creature* c, Body* t, int mask) {
    if (!t) return false;
    if (mask == 0) mask = c->m_layer;
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b || !b->is_active() || b->m_iId == c->m_iId || b->m_iId == t->m_iId) continue;
        int64_t owner = b->m_owner.id();
        if (owner != 0 && (owner == c->m_iId || owner == t->m_iId)) continue;
        if (b->m_layer == 0 || is_a(b, BONUS_CODE) || is_a(b, CREATURE_CODE) || !(b->m_layer & mask))
            continue;
        float t_hit = 1;
        if (b->raycast(c->position(), t->position(), 1.0f, nullptr, &t_hit, 0)) return false;
    }
    return true;
}

Vec2 avoidance_by_walking(Creature* c, float radius) {
    Vec2 sum;
    auto within = [&](Body* b, const Vec2& own, const Vec2& its) {
        if (b == c || b->m_owner.get() == c || !(b->m_layer & c->m_layer) || b == c->target.get())
            return false;
        return length(own - its) <= b->mesh_radius() + c->mesh_radius() + radius;
    };
    auto push = [&](const Vec2& own, const Vec2& its) {
        Vec2 v = own - its;
        float d = std::max(v.length(), 1.0f); // short lengths come from the square-root table
        float w = std::clamp(1 - d / radius, 0.0f, 1.0f);
        if (w != 0) sum += v * (w / d);
    };
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b || !b->is_active() || is_a(b, BONUS_CODE) || is_a(b, HUMAN_CODE)) continue;
        if (!within(b, c->position(), b->position())) continue;
        if (is_a(b, FRAME_CODE)) {
            Vec2 local = c->position();
            b->world_to_local(local);
            for (Node* n : b->m_children)
                if (Body* child = as_body(n); child && within(child, local, child->position()))
                    push(local, child->position());
            continue;
        }
        push(c->position(), b->position());
    }
    float len = length(sum);
    return len > 1 ? sum * (1 / len) : sum;
}

} // namespace

TEST_F(ThinkTest, SightAndAvoidanceAnswerAsAWalkOfTheWholeTableWould) {
    uint32_t seed = 99;
    auto rnd = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
    };
    std::vector<Creature*> crowd;
    for (int i = 0; i < 12; ++i) crowd.push_back(world.creature(rnd(-400, 400), rnd(-400, 400), rnd(10, 30)));
    std::vector<Body*> bodies;
    for (int i = 0; i < 300; ++i) {
        bool wall = i % 3 == 0;
        Body* b = world.add(rnd(-500, 500), rnd(-500, 500), wall ? rnd(20, 120) : rnd(4, 16),
                            wall ? 8 : rnd(4, 16), wall ? 0 : 1);
        b->angle() = rnd(-3, 3);
        b->update_rotation();
        bodies.push_back(b);
    }
    // A floor wider than the index's narrow entries; a compound frame within reach of the first creature
    // holding a body beside it, and one far away holding a body beside the second creature.
    world.wall(0, 480, 2000, 20);
    auto frame_holding = [&](Vec2 at, Vec2 held_at) {
        Frame* frame = new Frame();
        frame->set_shape(at.x, at.y, 10, 10, 0, 0, -1);
        sg_add(frame, 0);
        frame->add(world.add(held_at.x, held_at.y, 10, 10, 0), 0);
    };
    Vec2 first = crowd[0]->position(), second = crowd[1]->position();
    frame_holding(first + Vec2(0, 40), first + Vec2(25, 0));
    frame_holding(Vec2(900, 900), second + Vec2(25, 0));
    world.think();

    int seen = 0, pushed = 0;
    for (Creature* c : crowd) {
        for (Body* t : bodies) {
            bool quick = c->can_see(t, 0);
            EXPECT_EQ(quick, sees_by_walking(c, t, 0));
            seen += quick;
        }
        for (float radius : {-50.0f, 0.0f, 15.0f, 60.0f, 150.0f}) {
            bool any = c->avoid(radius);
            Vec2 expected = avoidance_by_walking(c, radius);
            EXPECT_EQ(any, expected != Vec2());
            EXPECT_NEAR(c->avoidance.x, expected.x, 1e-5f);
            EXPECT_NEAR(c->avoidance.y, expected.y, 1e-5f);
            pushed += any;
        }
    }
    // Both answers were given both ways.
    EXPECT_GT(seen, 100);
    EXPECT_LT(seen, 12 * 300 - 100);
    EXPECT_GT(pushed, 10);
    // The held body beside the first creature pushes it.
    crowd[0]->avoid(60);
    EXPECT_LT(crowd[0]->avoidance.x, 0);
}

TEST_F(ThinkTest, AnAttackOnAMachineNotesTheWeaponItMountedLast) {
    Creature* a = world.creature(0, 0);
    a->m_fDensity = a->m_fDensity2 = 0;
    Floater* machine = new Floater();
    machine->set_shape(300, 0, 30, 30, 1, 0, -1);
    sg_add(machine, 0);
    Body* first = world.add(320, -40, 8, 8, 1);
    Body* last = world.add(300, 40, 8, 8, 1);
    for (Body* w : {first, last}) {
        w->m_owner.set(machine);
        machine->m_weapons.emplace_back(w);
    }
    last->velocity() = Vec2(3, 4);
    a->give_order(Order(ORDER_ATTACK, 1e6f, 0, machine, nullptr, 0, 0));
    world.think();
    EXPECT_EQ(g_ai_scratch.target, machine);
    EXPECT_EQ(g_ai_scratch.weapon, last);
    EXPECT_NEAR(g_ai_scratch.weapon_speed, 5, 1e-3);
    EXPECT_NEAR(g_ai_scratch.to_weapon.x, 300, 1e-3);
    EXPECT_NEAR(g_ai_scratch.to_weapon.y, 40, 1e-3);
    EXPECT_NEAR(g_ai_scratch.weapon_distance, std::sqrt(300.f * 300 + 40 * 40), 1e-2);
    // A weapon gone leaves the one before it; a body that is no machine has none.
    last->kill();
    world.think();
    EXPECT_EQ(g_ai_scratch.weapon, first);
    Creature* b = world.creature(0, 100);
    b->m_fDensity = b->m_fDensity2 = 0;
    b->give_order(Order(ORDER_ATTACK, 1e6f, 0, first, nullptr, 0, 0));
    world.think();
    EXPECT_EQ(g_ai_scratch.target, first);
    EXPECT_EQ(g_ai_scratch.weapon, nullptr);
    EXPECT_EQ(g_ai_scratch.weapon_distance, 0);
}

// A player's machine held by a scene (a talk before a fight) follows the scene's orders only: an enemy
// within a screen gives it no attack of its own, or it would leave the mark the scene set it on.
TEST_F(ThinkTest, AHeldPlayersMachinePicksNoFightOfItsOwn) {
    world.relation(7, 1, -100);
    PC* player = new PC();
    player->set_shape(0, 0, 20, 20, 1, 0, -1);
    sg_add(player, 0);
    player->m_ai = true;
    player->m_belongs = 7;
    player->m_owner.set(player);
    Body* foe = world.add(200, 0, 10, 10, 1);
    foe->m_belongs = 1;
    foe->m_priority = 20;
    world.think(5);
    EXPECT_TRUE(player->orders.empty());
    EXPECT_NE(player->previous_order.type, ORDER_ATTACK);
    EXPECT_EQ(foe->m_actor_counter, 0);
}

} // namespace think_test
