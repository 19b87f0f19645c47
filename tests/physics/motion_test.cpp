// Forces, integration, sleep, contacts and joints of single bodies.
#include "physics_world.h"

#include "physics/contact.h"

#include <gtest/gtest.h>

#include <cmath>

namespace motion_test {

using physics_test::World;

namespace {
class MotionTest : public ::testing::Test {
  protected:
    World world;
};
} // namespace

TEST_F(MotionTest, VerletKeepsVelocityAcrossStepLengths) {
    Body* b = world.add(0, 0, 10, 10, 1);
    b->m_layer = 0;
    b->old_position() = Vec2(-1, 0); // one unit per step
    b->integrate(0.04f, 0.02f);      // no force: the step twice as long moves twice as far
    EXPECT_NEAR(b->position().x, 2, 1e-5f);
    EXPECT_NEAR(b->velocity().x, 50, 1e-3f);
}

TEST_F(MotionTest, StaticBodiesIgnoreForces) {
    Body* b = world.add(0, 0, 10, 10, 0);
    b->add_force(Vec2(1000, 0));
    b->add_force_at(Vec2(0, 1000), Vec2(5, 5));
    EXPECT_EQ(b->m_force.x, 0);
    EXPECT_EQ(b->m_torque, 0);
    b->old_position() = Vec2(-3, 0);
    b->integrate(0.02f, 0.02f);
    EXPECT_EQ(b->position().x, 0);
    EXPECT_EQ(b->velocity().x, 0);
}

TEST_F(MotionTest, TheTurnOfAStepSurvivesTheAngleWrap) {
    Body* b = world.add(0, 0, 10, 10, 1);
    b->angle() = 6.3f;
    b->old_angle() = 6.2f;
    b->integrate(0.02f, 0.02f);
    // wrapped to 0.0168, the previous angle to 0.0168 - 0.1, then one more step of 0.1
    EXPECT_NEAR(b->old_angle(), 0.0168f, 1e-3f);
    EXPECT_NEAR(b->angle(), 0.1168f, 1e-3f);
}

TEST_F(MotionTest, AngularAccelerationIsCapped) {
    Body* b = world.add(0, 0, 10, 10, 1);
    b->m_torque = 1e12f;
    b->integrate(0.1f, 0.1f);
    EXPECT_NEAR(b->angle(), 10 * 0.1f * 0.1f, 1e-5f);
}

TEST_F(MotionTest, StuckBodyStaysButTurns) {
    Body* b = world.add(5, 5, 10, 10, 1);
    b->m_stuck = true;
    b->add_force(Vec2(1e6f, 0));
    b->m_torque = 100;
    b->integrate(0.02f, 0.02f);
    EXPECT_EQ(b->position().x, 5);
    EXPECT_NE(b->angle(), 0);
}

TEST_F(MotionTest, TimeToLiveFadesThenKills) {
    Body* b = world.add(0, 0, 10, 10, 1);
    b->m_ttl = 3;
    b->set_active(1);
    int frames = 0;
    float opacity_at_1s = -1;
    while (b->m_ttl > 0 && frames < 1000) {
        b->apply_forces(StepContext(0.02f));
        ++frames;
        if (frames == 50) opacity_at_1s = b->m_opacity;
    }
    EXPECT_NEAR(opacity_at_1s, 1, 0.02f);
    EXPECT_EQ(b->m_active, -1);
    EXPECT_NEAR(frames, 150, 1);
}

TEST_F(MotionTest, LiftModeSettlesToAQuarterGravity) {
    Body* b = world.add(0, 0, 20, 20, 1);
    b->m_meta |= META_LIFT;
    b->m_layer = 0;
    world.step(300);
    EXPECT_NEAR(b->velocity().y, PH_G / 4, 2);
    EXPECT_NE(b->angular_velocity(), 0);
}

TEST_F(MotionTest, GravityPullsDown) {
    Body* b = world.add(0, 0, 10, 10, 1);
    b->m_layer = 0;
    world.step(50); // one second
    EXPECT_NEAR(b->velocity().y, PH_G, 1);
    EXPECT_NEAR(b->position().y, 0.5f * PH_G, 5);
}

TEST(ContactTest, OverlapIsClosedByHalfShareOfInverseMass) {
    World world;
    Body* a = world.add(0, 0, 10, 10, 1);
    Body* b = world.add(5, 0, 10, 10, 1);
    Vec2 pa(0, 0), pb(2, 0);
    Contact c(&pa, &pb, 1, Vec2(-1, 0), -2, a, b);
    c.resolve_overlap();
    EXPECT_NEAR(a->position().x, 0.5f, 1e-5f);
    EXPECT_NEAR(b->position().x, 4.5f, 1e-5f);
    EXPECT_EQ(a->velocity().x, 0); // the previous positions moved too

    Body* floor = world.wall(100, 0, 10, 10);
    Body* c2 = world.add(105, 0, 10, 10, 1);
    Vec2 qa(100, 0), qb(102, 0);
    Contact d(&qa, &qb, 1, Vec2(-1, 0), -2, floor, c2);
    d.resolve_overlap();
    EXPECT_EQ(floor->position().x, 100);
    EXPECT_NEAR(c2->position().x, 104, 1e-5f);
}

TEST(ContactTest, FallingBodyBouncesWithRestitution) {
    World world;
    Body* floor = world.wall(0, 10, 100, 10);
    Body* ball = world.add(0, 0, 10, 10, 1);
    ball->velocity() = Vec2(0, 100);
    Vec2 pa(0, 5), pb(0, 5);
    // Normal from the floor (B) towards the ball (A): up.
    Contact c(&pa, &pb, 1, Vec2(0, -1), 0, ball, floor);
    c.resolve_collision();
    EXPECT_NEAR(ball->velocity().y, -30, 1e-3f);
    EXPECT_NEAR(ball->angular_velocity(), 0, 1e-6f);
    EXPECT_EQ(floor->velocity().y, 0);
    // The change is carried into the previous position for the next step.
    EXPECT_NEAR(ball->old_position().y, -(-30 - 100) * 0.02f, 1e-3f);

    ball->velocity() = Vec2(0, -50); // separating: nothing
    c.resolve_collision();
    EXPECT_EQ(ball->velocity().y, -50);
}

// A body falling onto the floor turned a hair, its left corner 0.4 deep and its right one 0.1: of the two
// points the deeper is taken first whichever order the contact holds them in, so that its push levels
// the body instead of the shallow end's push tipping it further.
TEST(ContactTest, ATwoPointContactTakesTheDeeperEndFirst) {
    struct Result {
        Vec2 vel;
        float spin;
    };
    const Vec2 deep_a(-5, 5.4f), deep_b(-5, 5), shallow_a(5, 5.1f), shallow_b(5, 5);
    auto fall = [](auto resolve) {
        World world;
        Body* floor = world.wall(0, 10, 100, 10);
        Body* box = world.add(0, 0, 10, 10, 1);
        box->velocity() = Vec2(30, 100);
        resolve(box, floor);
        return Result{box->velocity(), box->angular_velocity()};
    };
    auto held = [&](bool deep_first) {
        return fall([&](Body* box, Body* floor) {
            Vec2 pa[2] = {deep_first ? deep_a : shallow_a, deep_first ? shallow_a : deep_a};
            Vec2 pb[2] = {deep_first ? deep_b : shallow_b, deep_first ? shallow_b : deep_b};
            Contact c(pa, pb, 2, Vec2(0, -1), -0.4f, box, floor);
            c.resolve_collision();
        });
    };
    auto one_by_one = [&](const Vec2& a0, const Vec2& b0, const Vec2& a1, const Vec2& b1) {
        return fall([&](Body* box, Body* floor) {
            Contact c(&a0, &b0, 1, Vec2(0, -1), -0.4f, box, floor);
            c.collide_point(a0, b0);
            c.collide_point(a1, b1);
        });
    };
    const Result want = one_by_one(deep_a, deep_b, shallow_a, shallow_b);
    const Result wrong = one_by_one(shallow_a, shallow_b, deep_a, deep_b);
    ASSERT_GT(std::fabs(want.spin - wrong.spin), 0.01f); // the order matters
    for (bool deep_first : {true, false}) {
        Result r = held(deep_first);
        EXPECT_EQ(r.vel.x, want.vel.x) << deep_first;
        EXPECT_EQ(r.vel.y, want.vel.y) << deep_first;
        EXPECT_EQ(r.spin, want.spin) << deep_first;
    }
}

TEST(ContactTest, KeepsAtMostTwoPairs) {
    Vec2 a[3] = {{0, 0}, {1, 0}, {2, 0}}, b[3] = {{0, 1}, {1, 1}, {2, 1}};
    Contact c(a, b, 3, Vec2(0, 1), 0, nullptr, nullptr);
    EXPECT_EQ(c.m_count, 2);
    c.resolve(); // no bodies: nothing to do
}

TEST(JointTest, RopeOfTypeFiveByDistance) {
    World world;
    struct Case {
        float distance;
        bool moves;
    } cases[] = {{8.5f, false}, {9.5f, false}, {12, true}};
    for (const Case& k : cases) {
        Body* a = world.add(0, 0, 10, 10, 1);
        Body* b = world.add(k.distance, 0, 10, 10, 1);
        Joint* j = world.join(a, b, 5, 10, Vec2(), Vec2());
        j->m_strength = 0.5f;
        ASSERT_TRUE(j->update());
        if (k.moves) {
            // the excess of 2 times the strength, shared by mass
            EXPECT_NEAR(a->position().x, 0.5f, 1e-4f);
            EXPECT_NEAR(b->position().x, k.distance - 0.5f, 1e-4f);
        } else {
            EXPECT_EQ(a->position().x, 0);
            EXPECT_EQ(b->position().x, k.distance);
        }
    }
}

TEST(JointTest, StaticStuckAndFakeMoveOnlyTheOtherBody) {
    World world;
    for (int mode = 0; mode < 3; ++mode) {
        Body* a = world.add(0, 0, 10, 10, mode == 0 ? 0 : 1);
        Body* b = world.add(20, 0, 10, 10, 1);
        Joint* j = world.join(a, b, 0, 10, Vec2(), Vec2());
        j->m_strength = 1;
        if (mode == 1) a->m_stuck = true;
        if (mode == 2) j->m_fake = 1;
        ASSERT_TRUE(j->update());
        EXPECT_EQ(a->position().x, 0) << mode;
        EXPECT_NEAR(b->position().x, 10, 1e-4f) << mode;
    }
}

// A body asleep on the ground still hangs on its joint, which turns it to face its partner (the aim of
// joint type 2 turns even a static body). The turn is the body's motion in the step it happens, and only
// in that step: a sleeping body that kept its old previous angle would read as spinning at that rate for
// ever, and everything lying on it would take the blows of a spinning body (a worm crawling over a fury's
// sleeping wing lost its head to them).
TEST(JointTest, ASleepingBodyTurnedByItsJointSpinsOnlyInTheStepOfTheTurn) {
    World world;
    Body* partner = world.add(10, 0, 10, 10, 1);
    Body* sleeper = world.add(0, 0, 10, 10, 1);
    partner->m_layer = sleeper->m_layer = 0;
    partner->m_stuck = true;
    sleeper->m_fDensity2 = sleeper->m_fDensity; // asleep, as the sleep test leaves a body at rest
    sleeper->set_density(0);
    ASSERT_TRUE(sleeper->is_static());
    // The joint's aim points the sleeper's far side at the partner: half a turn.
    world.join(partner, sleeper, 2, 10, Vec2(), Vec2());
    const float turn = std::fabs(sleeper->angle());
    world.step();
    EXPECT_NEAR(std::fabs(sleeper->angle() - turn), float(M_PI), 1e-3f);
    EXPECT_NEAR(std::fabs(sleeper->angular_velocity()), float(M_PI) / 0.02f, 0.1f);
    for (int i = 0; i < 5; ++i) {
        world.step();
        EXPECT_NEAR(sleeper->angular_velocity(), 0, 1e-3f) << "step " << i + 2;
        EXPECT_EQ(sleeper->velocity().x, 0);
        EXPECT_EQ(sleeper->velocity().y, 0);
    }
}

TEST(JointTest, LimitedLifeBreaksAfterItsTime) {
    World world;
    Body* a = world.add(0, 0, 10, 10, 1);
    Body* b = world.add(10, 0, 10, 10, 1);
    a->m_layer = b->m_layer = 0;
    Joint* j = world.join(a, b, 0, 10, Vec2(), Vec2());
    j->m_life = 1.0f;
    j->m_necess = PH_JOINT_ITTERATIONS;
    world.step(45);
    EXPECT_EQ(a->m_joints.size(), 1u);
    EXPECT_EQ(j->m_state, 1);
    world.step(10);
    EXPECT_TRUE(a->m_joints.empty());
}

TEST(JointTest, SoftStartRampsUpAndGivesBackItsPasses) {
    World world;
    Body* a = world.add(0, 0, 10, 10, 1);
    Body* b = world.add(10, 0, 10, 10, 1);
    a->m_layer = b->m_layer = 0;
    Joint* j = world.join(a, b, 0, 10, Vec2(), Vec2());
    j->m_softup = true;
    j->m_strength = 0.2f;
    world.step(1);
    EXPECT_EQ(j->m_necess, 1);
    EXPECT_NEAR(j->m_strength, 0.2f + 2 * 0.5f * 0.02f, 1e-5f);
    world.step(40); // 0.8 s of game time, and the step that reaches full strength
    EXPECT_EQ(j->m_strength, 1);
    EXPECT_EQ(j->m_necess, 999);
}

} // namespace motion_test
