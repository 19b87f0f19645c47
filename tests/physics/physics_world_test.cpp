// The physics world is emptied with the level it holds: when the scene graph goes and when another level
// is read, nothing keeps the freed bodies, their joints or what the step remembered of them.
#include "physics_world.h"

#include "../support/temp_game_dir.h"
#include "core/serializable.h"
#include "physics/registration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>

namespace physics_world_test {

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

// The place query finds exactly the bodies a walk over the buffer would find, layerless and very wide
// bodies included, and sees the places of the latest step and of a refilled buffer.
// The frame's purge walks the whole tree only when something died, or came into the tree, since the
// last one. A node marked dead behind the game's back shows which frames walked: it stays until a real
// death makes the purge due, and then goes with it.
TEST(PhysicsWorld, ThePurgeFollowsEveryWayOfDyingAndRestsOtherwise) {
    struct Case {
        const char* name;
        void (*kill)(Body* a, Body* b, Joint* joint);
    };
    const Case cases[] = {
        {"killed by the level", [](Body* a, Body*, Joint*) { g_sg->kill(a); }},
        {"made inactive for good", [](Body* a, Body*, Joint*) { a->set_active(-1); }},
        {"a joint dropped by its body", [](Body* a, Body*, Joint* joint) { a->drop_joint(joint); }},
        {"a buffered joint dropped by the level",
         [](Body* a, Body* b, Joint*) { g_sg->remove_joints(a->m_iId, b->m_iId); }},
        {"a dead node put into the tree",
         [](Body*, Body*, Joint*) {
             Body* late = new Body();
             late->set_shape(0, 200, 10, 10, 1, 0, -1);
             late->m_active = -1;
             g_sg->add(late, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        physics_test::World world;
        Body* a = world.add(0, 0, 10, 10, 1);
        Body* b = world.add(40, 0, 10, 10, 1);
        Body* hidden = world.add(80, 0, 10, 10, 1);
        for (Body* body : {a, b, hidden}) body->m_layer = 0;
        Joint* joint = world.join(a, b, 0, 40, Vec2(), Vec2());
        world.step(2);
        Link seen(hidden), first(a);
        hidden->m_active = -1; // nobody is told
        world.step(2);
        EXPECT_FALSE(seen.is_null()) << "a frame with nothing dead walked the tree";
        c.kill(a, b, joint);
        world.step(1);
        EXPECT_TRUE(seen.is_null());
        // Whatever died went too: the body, or the joint.
        if (first.get()) {
            for (Joint* left : a->m_joints) EXPECT_NE(left->m_state, -1);
        }
    }
}

TEST(PhysicsWorld, BodiesInABoxAreTheOnesAWalkFinds) {
    SteppedLevel level;
    Body* wide = level.add(0, 400, 1400, 20, 0);
    Body* ghost = level.add(-200, 0, 10, 10, 1);
    ghost->m_layer = 0;
    for (int k = 0; k < 40; ++k) level.add(float(k % 8) * 45 - 180, float(k / 8) * 40 - 150, 12, 12, 1);
    level.pre.update();
    ASSERT_GT(g_physics_body_count, 40);

    auto walk = [](float lo_x, float hi_x, float lo_y, float hi_y) {
        std::vector<int> found;
        for (int i = 0; i < g_physics_body_count; ++i) {
            Body* b = g_physics_bodies[i];
            if (!b) continue;
            float r = b->mesh_radius() + 1;
            Vec2 p = b->position();
            if (p.x + r >= lo_x && p.x - r <= hi_x && p.y + r >= lo_y && p.y - r <= hi_y) found.push_back(i);
        }
        return found;
    };
    const float boxes[][4] = {
        {-1000, 1000, -1000, 1000}, // everything
        {-210, -190, -10, 10},      // the layerless body alone (and the wide floor's reach)
        {-50, 50, 390, 410},        // on the wide floor
        {500, 600, -600, -500},     // nothing near
        {-100, -60, -120, -100},    // a corner of the grid of boxes
        {290, 310, -310, -290},     // where the layerless body is moved to
    };
    std::vector<int> got;
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const auto& q : boxes) {
            g_physics_world.bodies_in_box(q[0], q[1], q[2], q[3], got);
            std::vector<int> want = walk(q[0], q[1], q[2], q[3]);
            // The query may add only the very wide bodies it always hands out.
            std::vector<int> extra;
            std::set_difference(got.begin(), got.end(), want.begin(), want.end(), std::back_inserter(extra));
            for (int i : extra) EXPECT_EQ(g_physics_bodies[i], wide);
            EXPECT_TRUE(std::includes(got.begin(), got.end(), want.begin(), want.end()));
        }
    };
    check("after the buffer was filled");
    g_physics_world.bodies_in_box(-210, -190, -10, 10, got);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));

    for (int s = 0; s < 10; ++s) level.physics.update(); // the boxes fall
    check("after steps");
    ghost->position() = ghost->old_position() = Vec2(300, -300);
    g_physics_world.places_changed();
    check("after a body was moved outside the step");
    g_physics_bodies[g_physics_body_count - 1] = nullptr;
    --g_physics_body_count;
    check("after the buffer shrank behind the world's back");
}

namespace {

// Rays cast both ways, through the world's place index and walking every body, and how they ended.
struct RayTally {
    int rays = 0, stopped = 0, differ = 0;
};

bool same_bits(const Vec2& a, const Vec2& b) {
    return std::memcmp(&a, &b, sizeof(Vec2)) == 0;
}

void compare_rays(Body* from_body, std::mt19937& rng, RayTally& tally, int count) {
    std::uniform_real_distribution<float> turn(0, 6.2831853f), reach(20, 500);
    const bool kept = g_physics_broad_phase;
    for (int k = 0; k < count; ++k) {
        const float a = turn(rng);
        const Vec2 from = from_body->position();
        const Vec2 to = from + Vec2(std::cos(a), std::sin(a)) * reach(rng);
        Vec2 by_index = to, by_walk = to;
        g_physics_broad_phase = true;
        cast_ray(from_body, from, by_index);
        g_physics_broad_phase = false;
        cast_ray(from_body, from, by_walk);
        ++tally.rays;
        tally.stopped += !same_bits(by_walk, to);
        tally.differ += !same_bits(by_index, by_walk);
    }
    g_physics_broad_phase = kept;
}

// A pilot's look ahead in its forces: rays both ways from where it is.
class Prober : public Body {
  public:
    std::mt19937* rng = nullptr;
    RayTally* tally = nullptr;
    void apply_forces(const StepContext& step) override {
        Body::apply_forces(step);
        compare_rays(this, *rng, *tally, 3);
    }
};

// A walker's stride: its forces move it without speed.
class Walker : public Body {
  public:
    Vec2 stride;
    void apply_forces(const StepContext& step) override {
        position() += stride;
        old_position() += stride;
        Body::apply_forces(step);
    }
};

} // namespace

// Over a seeded scene of boxes and polygons on several layers, a floor wider than the index's rows,
// walkers moved by their own forces and bodies moved between the steps, every ray cast through the place
// index (by thinking, and by forces inside the step) ends where a walk over every body ends it.
TEST(PhysicsWorld, RaysThroughThePlaceIndexEndWhereAWalkOfEveryBodyEnds) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        physics_test::World w{int(seed)};
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> place(-500, 500), size(6, 40), unit(0, 1);
        RayTally thinking, forces;
        w.wall(0, 700, 1600, 20);
        const int layers[] = {1, 1, 1, 2, 3, 0};
        for (int k = 0; k < 300; ++k) {
            const float x = place(rng), y = place(rng), wd = size(rng), ht = size(rng);
            const float kind = unit(rng);
            Body* b = nullptr;
            if (kind < 0.07f) {
                Walker* walker = w.adopt(new Walker());
                walker->set_shape(x, y, wd, ht, 0, 0, -1);
                walker->stride = Vec2(unit(rng) * 40 - 20, unit(rng) * 40 - 20);
                b = walker;
            } else if (kind < 0.14f) {
                Prober* prober = w.adopt(new Prober());
                prober->set_shape(x, y, wd, ht, 1, 0, -1);
                prober->rng = &rng;
                prober->tally = &forces;
                b = prober;
            } else {
                const int sides = unit(rng) < 0.5f ? -1 : 3 + int(unit(rng) * 6);
                b = w.add(x, y, wd, ht, unit(rng) < 0.25f ? 0.0f : 1.0f, sides);
            }
            b->m_layer = layers[int(unit(rng) * 6) % 6];
            if (b->m_layer == 0 && dynamic_cast<Prober*>(b)) b->m_layer = 1;
        }
        for (int frame = 0; frame < 15; ++frame) {
            w.begin_frame();
            ASSERT_GT(g_physics_body_count, 64);
            auto any_body = [&] {
                return g_physics_bodies[size_t(unit(rng) * float(g_physics_body_count)) %
                                        size_t(g_physics_body_count)];
            };
            for (int k = 0; k < 10; ++k) compare_rays(any_body(), rng, thinking, 4);
            // A body moved by a script between the steps: the world is told.
            for (int k = 0; k < 3; ++k) {
                Body* b = any_body();
                b->position() += Vec2(place(rng) * 0.1f, place(rng) * 0.1f);
                b->old_position() = b->position();
            }
            g_physics_world.places_changed();
            for (int k = 0; k < 10; ++k) compare_rays(any_body(), rng, thinking, 4);
            // Bodies moved after thinking's last query and before the step (an item taken into a
            // machine): the forces' rays must still see where they are.
            for (int k = 0; k < 3; ++k) {
                Body* b = any_body();
                b->position() += Vec2(place(rng) * 0.1f, place(rng) * 0.1f);
                b->old_position() = b->position();
            }
            w.run_physics();
        }
        EXPECT_EQ(thinking.differ, 0) << "of " << thinking.rays << " rays cast between the steps";
        EXPECT_EQ(forces.differ, 0) << "of " << forces.rays << " rays cast by forces";
        // The scene is dense enough that many rays are stopped: the comparison means something.
        EXPECT_GT(thinking.stopped, thinking.rays / 10);
        EXPECT_GT(forces.stopped, forces.rays / 10);
    }
}

} // namespace physics_world_test
