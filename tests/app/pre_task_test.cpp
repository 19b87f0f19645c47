// The pre-physics frame: bodies falling out of the world, the simulation centre, the buffers and the
// small services of bodies that the frame relies on (speech, twins, playback).
#include "../physics/physics_world.h"

#include "core/config.h"
#include "physics/replayer.h"
#include "scenario/stage.h"
#include "scene/sky.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

namespace pre_task_test {

using physics_test::World;

// Height grows downward here, so 1100 lies below the limit of 1000. The loose rock is destroyed
// there, while a weapon with an owner is spared at 1100 but not at 4100. The static body stays
// even at 5000.
TEST(PreTaskTest, FallenBodiesLeaveTheWorld) {
    World world;
    LOW_ATITUDE = 1000;
    Body* rock = world.add(0, 1100, 10, 10, 1);
    Body* owner = world.add(0, -500, 10, 10, 0);
    Body* weapon = world.add(0, 1100, 10, 10, 1);
    weapon->m_owner.set(owner);
    Body* deep_weapon = world.add(0, 4100, 10, 10, 1);
    deep_weapon->m_owner.set(owner);
    Body* fixed = world.add(0, 5000, 10, 10, 0);
    for (Body* b : {rock, weapon, deep_weapon, fixed}) b->m_layer = 0;
    // Links show whether a body is gone; the raw pointers must not be followed once the sweep has
    // deleted their bodies.
    Link l_rock(rock), l_weapon(weapon), l_deep(deep_weapon), l_fixed(fixed);
    world.step(1); // fills the buffers
    world.step(1); // the fall test reads last frame's buffer; the sweep destroys what it killed
    EXPECT_TRUE(l_rock.is_null());
    EXPECT_FALSE(l_weapon.is_null());
    EXPECT_TRUE(l_deep.is_null());
    EXPECT_FALSE(l_fixed.is_null());
    // Five bodies less the rock and the deep weapon leave the owner, the weapon and the fixed
    // body.
    EXPECT_EQ(g_physics_body_count, 3);
}

TEST(PreTaskTest, SimulationCentreFollowsTheCameraOnAGridOrTheArena) {
    World world;
    // A global shared with the other tests, so it is put back at the end; the checks between are
    // EXPECTs, which do not leave the test early.
    float trash = CORE_SIM_TRASHHOLD;
    CORE_SIM_TRASHHOLD = 100;
    g_camera = Vec2(250, -250);
    world.step(1);
    // On a grid of 100 the camera's 250 becomes 200 and its -250 becomes -200; rounding down would
    // have given -300 for the second.
    EXPECT_EQ(g_sim_centre.x, 200);
    EXPECT_EQ(g_sim_centre.y, -200);
    // The arena takes over from the camera, which still stands at (250, -250): opposite bounds
    // cancel out, so the middle is (0, 0).
    g_arena_bounds[0] = -1000;
    g_arena_bounds[1] = -500;
    g_arena_bounds[2] = 1000;
    g_arena_bounds[3] = 500;
    world.step(1);
    EXPECT_EQ(g_sim_centre.x, 0);
    EXPECT_EQ(g_sim_centre.y, 0);
    CORE_SIM_TRASHHOLD = trash;
}

TEST(PreTaskTest, BuffersHoldTheWorldBodiesAndTheirJoints) {
    World world;
    Body* a = world.add(0, 0, 10, 10, 1);
    Body* b = world.add(20, 0, 10, 10, 1);
    a->m_layer = b->m_layer = 0;
    world.join(a, b, 0, 20, Vec2(), Vec2());
    b->m_brightness = 5;
    world.step(1);
    ASSERT_EQ(g_physics_body_count, 2);
    EXPECT_EQ(g_physics_bodies[0], a);
    // The joint ties two bodies but is counted once.
    EXPECT_EQ(g_physics_joint_count, 1);
    ASSERT_EQ(g_bright_bodies.size(), 1u);
    EXPECT_EQ(g_bright_bodies[0], b);
}

TEST(BodyServices, SayShowsOneBubbleForItsTime) {
    World world;
    Body* b = world.add(0, 0, 10, 10, 1);
    b->say("abc", 0, false);
    Replica* bubble = dynamic_cast<Replica*>(b->m_bubble.get());
    ASSERT_NE(bubble, nullptr);
    // The time passed is 0, yet the bubble gets a computed lifetime and does not vanish at once.
    EXPECT_FLOAT_EQ(bubble->m_lifetime, 1 + 0.15f * CORE_SUBTEXT_TIMEOUT);
    EXPECT_EQ(bubble->m_maxlength, 190);
    b->say("other", 5, false); // shown already: nothing
    EXPECT_EQ(b->m_bubble.get(), bubble);
    b->say("other", 5, true);
    EXPECT_NE(b->m_bubble.get(), bubble);
    // The replaced bubble is only marked dead; no step has run since to sweep it, so it can still
    // be read.
    EXPECT_EQ(bubble->m_active, -1);
}

TEST(BodyServices, TwinIsAStaticShadowThatOutlivesItsBody) {
    World world;
    Body* b = world.add(30, 40, 20, 10, 1);
    // With false the call only looks for a twin and makes none; the same call finds it once it has
    // been made.
    EXPECT_EQ(b->get_twin(nullptr, false), nullptr);
    Body* twin = b->get_twin(b, true);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(b->get_twin(nullptr, false), twin);
    EXPECT_TRUE(twin->is_static());
    EXPECT_EQ(twin->m_layer, 0);
    EXPECT_EQ(twin->m_fx_host_state, 1);
    EXPECT_EQ(twin->position().x, 30);
    // The body is taken out of the world before it is deleted; its end moves the twin's
    // m_fx_host_state from 1 to 2.
    world.world()->remove(b);
    delete b;
    EXPECT_EQ(twin->m_fx_host_state, 2);
}

TEST(BodyServices, SmileNeedsASmileBody) {
    Body b;
    EXPECT_FALSE(b.set_smile("grin"));
    EXPECT_FALSE(b.set_smile(nullptr));
}

TEST(BodyServices, PlaybackShowsEachFrameUntilTheLast) {
    World world;
    Body* b = world.add(0, 0, 10, 10, 1);
    b->m_layer = 0;
    b->m_replayer->record(0.02f, 10, 20, 0.5f);
    b->m_replayer->record(0.02f, 30, 40, 0.7f);
    b->m_replayer->record(0.02f, 50, 60, 0.9f);
    world.step(1); // the body joins the frame's buffer
    // Rewinding places the body on the first record at once, before any step. The next step still
    // shows (10, 20), and three more run past the last of the three records and end the playback.
    b->replay_rewind();
    EXPECT_TRUE(b->is_replaying());
    EXPECT_EQ(b->position().x, 10);
    world.step(1);
    EXPECT_TRUE(b->is_replaying());
    EXPECT_EQ(b->position().x, 10);
    EXPECT_EQ(b->position().y, 20);
    world.step(3);
    EXPECT_FALSE(b->is_replaying());
}

} // namespace pre_task_test
