// Frames: static boxes taken into one hull, the rebuild threshold, framing of the bodies around a frame,
// rays, and bodies that land on a framed slab.
#include "physics_world.h"

#include "core/config.h"
#include "core/mesh.h"
#include "physics/frame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace frame_test {

using physics_test::World;

namespace {

// A frame in the world layer at the origin holding `count` static 20 × 20 boxes in a row along x,
// spaced 20 apart from (x0, y).
Frame* framed_row(World& w, int count, float x0 = 0, float y = 0) {
    Frame* f = new Frame();
    f->set_shape(0, 0, 1, 1, 0, 0, -1);
    w.world()->add(f, 0);
    for (int i = 0; i < count; ++i) {
        Body* b = new Body();
        b->set_shape(x0 + 20 * float(i), y, 20, 20, 0, 0, -1);
        f->add(b, 0);
    }
    return f;
}

bool hull_has(const Frame* f, Vec2 p) {
    for (const Vec2& v : f->m_mesh->m_vertices)
        if (std::fabs(v.x - p.x) < 0.01f && std::fabs(v.y - p.y) < 0.01f) return true;
    return false;
}

} // namespace

TEST(Frame, SixBoxesMakeOneHullAroundTheirCentre) {
    World w;
    Frame* f = framed_row(w, 6, 100, 50);
    ASSERT_TRUE(f->reframe());
    EXPECT_EQ(f->m_framed_count, 6);
    // The origin moves to the centre of the boxes' positions: x 100..200, y 50.
    EXPECT_NEAR(f->position().x, 150, 1e-3f);
    EXPECT_NEAR(f->position().y, 50, 1e-3f);
    // The outline of all six: the four outer corners, and every hull point on the outline.
    ASSERT_GE(f->m_mesh->m_size, 4);
    for (const Vec2& v : f->m_mesh->m_vertices)
        EXPECT_TRUE(std::fabs(std::fabs(v.x) - 60) < 0.01f || std::fabs(std::fabs(v.y) - 10) < 0.01f);
    for (Vec2 c : {Vec2(-60, -10), Vec2(60, -10), Vec2(60, 10), Vec2(-60, 10)})
        EXPECT_TRUE(hull_has(f, c)) << c.x << " " << c.y;
    EXPECT_NEAR(f->mesh_radius(), std::sqrt(60.0f * 60 + 10 * 10), 1e-2f);
    EXPECT_TRUE(f->is_static());
}

TEST(Frame, TheHullIsRebuiltOnlyWhenEnoughChildrenJoin) {
    World w;
    ASSERT_EQ(CORE_CONSTRUCT_TRASHHOLD, 5);
    Frame* f = framed_row(w, 8);
    ASSERT_TRUE(f->reframe());
    auto join = [f](float x) {
        Body* b = new Body();
        b->set_shape(x, 0, 20, 20, 0, 0, -1);
        f->add(b, 0);
    };
    for (int i = 0; i < 4; ++i) join(500 + 20 * float(i));
    f->reframe();
    EXPECT_EQ(f->m_framed_count, 8);
    join(580);
    f->reframe();
    EXPECT_EQ(f->m_framed_count, 13);
}

TEST(Frame, AFrameWithoutChildrenIsKilled) {
    World w;
    Frame* f = new Frame();
    w.world()->add(f, 0);
    EXPECT_FALSE(f->reframe());
    EXPECT_EQ(f->m_active, -1);
}

TEST(Frame, FramingTakesTheStaticBodiesWithinReach) {
    World w;
    Frame* f = framed_row(w, 6);
    ASSERT_TRUE(f->reframe());
    const float r = f->mesh_radius();
    const Vec2 c = f->position();
    std::vector<Body*> near;
    for (int i = 0; i < 6; ++i) near.push_back(w.wall(c.x, c.y + (r - 0.1f) - float(i) * 0.01f, 4, 4));
    Body* at_edge = w.wall(c.x, c.y + r + 0.001f, 4, 4);
    Body* moving = w.add(c.x, c.y - 1, 4, 4, 1);
    w.step(1);
    for (Body* b : near) EXPECT_EQ(b->m_master.get(), f);
    EXPECT_NE(at_edge->m_master.get(), f);
    EXPECT_NE(moving->m_master.get(), f);
    EXPECT_EQ(f->m_framed_count, 12);
}

TEST(Frame, ARayThatMissesTheHullNeverReachesTheChildren) {
    World w;
    Frame* f = framed_row(w, 6);
    ASSERT_TRUE(f->reframe());
    float t = 0;
    Vec2 n;
    EXPECT_FALSE(f->raycast(Vec2(-200, 100), Vec2(200, 100), 1, &n, &t, 1));
    // A ray across the row leaves the first child it meets.
    EXPECT_TRUE(f->raycast(Vec2(0, -100), Vec2(0, 100), 1, &n, &t, 1));
    EXPECT_NEAR(t, 0.55f, 1e-3f);
    EXPECT_NEAR(f->ray_entry(Vec2(0, -100), Vec2(0, 100)), 0.45f, 1e-3f);
    EXPECT_EQ(f->ray_entry(Vec2(-200, 100), Vec2(200, 100)), 1.0f);
}

TEST(Frame, ABoxDroppedOnAFramedSlabRestsWhereItLanded) {
    // The same fall onto the same slab, once free in the world and once framed: the box comes to rest
    // on top of the slab in both, at the same place.
    Vec2 plain;
    {
        World w;
        Body* box = w.add(10, 40, 20, 20, 1);
        w.wall(0, 100, 200, 20);
        w.step(150);
        plain = box->position();
    }
    World w;
    Frame* f = new Frame();
    w.world()->add(f, 0);
    Body* slab = new Body();
    slab->set_shape(0, 100, 200, 20, 0, 0, -1);
    f->add(slab, 0);
    ASSERT_TRUE(f->reframe());
    Body* box = w.add(10, 40, 20, 20, 1);
    w.step(150);
    // The slab's top is at y 90.
    EXPECT_NEAR(box->position().y, 80, 1.0f);
    EXPECT_NEAR(box->position().y, plain.y, 0.5f);
    EXPECT_NEAR(box->position().x, plain.x, 1.0f);
    EXPECT_LT(box->velocity().length(), 5.0f);
    EXPECT_EQ(box->m_host.get(), nullptr);
    EXPECT_NEAR(f->position().y, 100, 1e-3f);
    EXPECT_NEAR(slab->position().y, 0, 1e-3f);
}

} // namespace frame_test
