// The physics world is emptied with the level it holds: when the scene graph goes and when another level
// is read, nothing keeps the freed bodies, their joints or what the step remembered of them.
#include "physics_world.h"

#include "../support/temp_game_dir.h"
#include "core/serializable.h"
#include "physics/registration.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A level scene with two boxes resting on a floor, joined, and stepped until the world holds them,
// their joint, their contacts and a woken body's count.
struct SteppedLevel {
    std::unique_ptr<SG> sg;
    PreTask pre;
    PhysicTask physics;
    Body* floor = nullptr;
    Body* box = nullptr;

    SteppedLevel() {
        sqrt_cash_create();
        register_physics_classes();
        g_physics_world.clear();
        sg = std::make_unique<SG>();
        Node* world = new Node();
        world->set_id(2);
        sg->add_to_root(world);
        floor = add(0, 100, 400, 20, 0);
        floor->set_id(10);
        box = add(0, 80, 20, 20, 1);
        box->set_id(11);
        Body* other = add(30, 80, 20, 20, 1);
        other->set_id(
            12); // no engine here to draw a random id, and the joint is saved by the ids of its ends
        box->create_joint(box, other, 0, 30, 0, 1.0f, 0, 0, 0, 0, 0, 0, 0, 999, true, Joint::FOREVER, false,
                          "", false);
        g_game_dt = g_prev_game_dt = 0.02f;
        for (int i = 0; i < 5; ++i) {
            pre.update();
            physics.update();
        }
        ++g_awake_count; // as a hit that woke a sleeping body leaves it
    }
    ~SteppedLevel() { g_physics_world.clear(); }

    Body* add(float x, float y, float w, float h, float density) {
        Body* b = new Body();
        b->set_shape(x, y, w, h, density, 0, -1);
        sg->add(b, 0);
        return b;
    }
};

void expect_empty(const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(g_physics_body_count, 0);
    EXPECT_EQ(g_physics_joint_count, 0);
    EXPECT_EQ(g_physics_bodies[0], nullptr);
    EXPECT_EQ(g_physics_joints[0], nullptr);
    EXPECT_EQ(g_contact_settling.count(), 0);
    EXPECT_EQ(g_awake_count, 0);
    EXPECT_EQ(g_physics_stats.contacts, 0u);
}

} // namespace

TEST(PhysicsWorld, TheSceneGraphTakesItsBodiesOutOfTheWorldWhenItGoes) {
    SteppedLevel level;
    ASSERT_EQ(g_physics_body_count, 3);
    ASSERT_EQ(g_physics_joint_count, 1);
    ASSERT_GT(g_contact_settling.count(), 0);
    level.sg.reset();
    expect_empty("after the scene graph");
    // The next scene draws and steps only what it holds, never the freed level.
    SG next;
    EXPECT_TRUE(next.render());
    physics_step();
}

TEST(PhysicsWorld, ReadingALevelEmptiesTheWorldAndFindsTheNewBodiesById) {
    test_support::TempGameDir dir;
    SteppedLevel level;
    const std::string text = test_support::to_text(*level.sg);
    test_support::TempGameDir::write_file("Data/Levels/AGAIN.seria", text);
    ASSERT_TRUE(sg_read_level("AGAIN.seria")) << dir.errors();
    expect_empty("after the level is read");
    // The same ids name the new level's bodies, not the freed ones.
    Node* box = level.sg->find(11);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_master.get(), level.sg->world());
    level.pre.update();
    EXPECT_EQ(g_physics_body_count, 3);
    EXPECT_EQ(g_physics_joint_count, 1) << "the joint read with the level holds its two ends";
    level.physics.update();
}
