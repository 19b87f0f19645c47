// Shape, mass, frames, children and the geometric questions asked of a body.
#include "physics_world.h"

#include "core/mesh.h"
#include "scene/sky.h"

#include <gtest/gtest.h>

#include <cmath>

namespace geometry_test {

using physics_test::World;

namespace {
// Checks a body's mass, frames and hit areas against results worked out by hand. googletest builds
// the fixture anew for each test, so no body placed by one test is met by the next. Bodies
// declared on the stack stay outside this world.
class GeometryTest : public ::testing::Test {
  protected:
    World world;
};
} // namespace

TEST_F(GeometryTest, BoxShapeGivesMassAndInertia) {
    Body b;
    b.set_shape(0, 0, 40, 20, 1, 0, -1);
    ASSERT_EQ(b.m_mesh->m_size, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(std::fabs(b.m_mesh->m_vertices[i].x), 20, 0.01f);
        EXPECT_NEAR(std::fabs(b.m_mesh->m_vertices[i].y), 10, 0.01f);
    }
    EXPECT_NEAR(b.m_mass, 800, 1);
    // A solid box has inertia m(w² + h²) / 12: 800 * 2000 / 12 is about 133333, hence the wide
    // tolerance.
    EXPECT_NEAR(b.m_inertia, 800.0f * (40 * 40 + 20 * 20) / 12, 300);
    EXPECT_NEAR(b.m_inv_mass, 1.0f / b.m_mass, 1e-9f);
    EXPECT_FALSE(b.is_static());
}

TEST_F(GeometryTest, NoDensityMakesAStaticBody) {
    // A negative density counts as none, just like zero.
    for (float density : {0.0f, -2.0f}) {
        Body b;
        b.set_shape(0, 0, 40, 20, density, 0, -1);
        EXPECT_EQ(b.m_mass, 0);
        EXPECT_EQ(b.m_inertia, 0);
        EXPECT_EQ(b.m_inv_mass, 0);
        EXPECT_EQ(b.m_inv_inertia, 0);
        EXPECT_TRUE(b.is_static());
    }
}

TEST_F(GeometryTest, ChildComesBackToItsWorldPose) {
    Body* holder = world.add(100, 0, 20, 20, 1);
    // Both angles are set together so that the turn does not read as spin.
    holder->angle() = holder->old_angle() = float(M_PI / 2);
    holder->update_rotation();
    Body* child = world.add(130, 40, 10, 10, 1);
    child->angle() = child->old_angle() = 0.3f;
    Vec2 before = child->position();
    ASSERT_TRUE(holder->add(child, 0));
    Vec2 p(0, 0);
    child->local_to_world(p);
    EXPECT_NEAR(p.x, before.x, 1e-3f);
    EXPECT_NEAR(p.y, before.y, 1e-3f);
    ASSERT_EQ(holder->remove(child), child);
    EXPECT_NEAR(child->position().x, before.x, 1e-3f);
    EXPECT_NEAR(child->position().y, before.y, 1e-3f);
    EXPECT_NEAR(child->angle(), 0.3f, 1e-5f);
    // Removal hands the child back without a holder, so the test has to free it.
    delete child;
}

TEST_F(GeometryTest, AddingANonBodyIsRefused) {
    Body* holder = world.add(0, 0, 20, 20, 1);
    Node plain;
    EXPECT_FALSE(holder->add(&plain, 0));
    EXPECT_EQ(holder->remove(&plain), nullptr);
    EXPECT_TRUE(holder->m_children.empty());
}

TEST_F(GeometryTest, HitTestUsesTheMeshBoxOrThreeUnits) {
    Body* b = world.add(50, 50, 40, 20, 1);
    EXPECT_EQ(b->hit_test(Vec2(69, 59), false, false), b);
    // The box spans x 30 to 70, and a point right on its edge is outside.
    EXPECT_EQ(b->hit_test(Vec2(70, 50), false, false), nullptr);
    EXPECT_EQ(b->hit_test(Vec2(55, 55), false, true), nullptr); // only bodies with help
    Body* point = world.add(0, 0, 10, 10, 1, 1);                // one vertex: a zero-size box
    // The three units count along each axis: this point is about 4.1 away and still hits.
    EXPECT_EQ(point->hit_test(Vec2(2.9f, -2.9f), false, false), point);
    EXPECT_EQ(point->hit_test(Vec2(3.1f, 0), false, false), nullptr);
    Body empty;
    EXPECT_EQ(empty.hit_test(Vec2(0, 0), false, false), nullptr);
}

TEST_F(GeometryTest, SimRectWrapsARoundWorld) {
    ROUND_WORLD = true;
    WORLD_RADIUS = 1000;
    Body* b = world.add(1990, 0, 10, 10, 1);
    b->old_position() = Vec2(1985, 0);
    // Across the seam it is inside; without move it stays where it is.
    EXPECT_TRUE(b->in_sim_rect(Vec2(0, 0), 200, 200, false));
    EXPECT_NEAR(b->position().x, 1990, 1e-3f);
    EXPECT_NEAR(b->old_position().x, 1985, 1e-3f);
    // The wrapped offset is 1990 - 2000 = -10, while a width of 20 reaches only 10 to each side,
    // edge excluded.
    EXPECT_FALSE(b->in_sim_rect(Vec2(0, 0), 20, 20, false)) << "the wrapped offset passes the same test";
    // With move it crosses the seam and keeps its velocity.
    EXPECT_TRUE(b->in_sim_rect(Vec2(0, 0), 200, 200, true));
    EXPECT_NEAR(b->position().x, -10, 1e-3f);
    // The old position shifts by the same 2000, from 1985 to -15; otherwise the jump would read as
    // a huge velocity.
    EXPECT_NEAR(b->position().x - b->old_position().x, 5, 1e-3f);
    ROUND_WORLD = false;
    WORLD_RADIUS = 2000;
    Body* far = world.add(1990, 0, 10, 10, 1);
    EXPECT_FALSE(far->in_sim_rect(Vec2(0, 0), 200, 200, true));
}

TEST_F(GeometryTest, WakeRestoresOrKeepsTheDensity) {
    Body* b = world.add(0, 0, 10, 10, 0);
    // With no saved density to restore, waking with true falls back to 30, while false leaves the
    // body static.
    b->wake(true);
    EXPECT_EQ(b->m_fDensity, 30);
    EXPECT_FALSE(b->is_static());
    Body* c = world.add(0, 0, 10, 10, 0);
    c->wake(false);
    EXPECT_TRUE(c->is_static());
    EXPECT_EQ(c->m_fDensity2, 0);
}

TEST_F(GeometryTest, HealthHelpers) {
    Body b;
    b.set_max_health(10);
    EXPECT_EQ(b.health, 10);
    EXPECT_EQ(b.health_low, 5);
    b.health = 4;
    EXPECT_FLOAT_EQ(b.health_fraction(0), 0.4f);
    // Health is 4 of 10, yet an argument of 5 gives 5 / 10.
    EXPECT_FLOAT_EQ(b.health_fraction(5), 0.5f);
}

TEST_F(GeometryTest, QueryFindsBodiesInsideTheRectangle) {
    Body* b = world.add(10, 10, 4, 4, 1);
    std::vector<Node*> out;
    b->query(Vec2(0, 0), Vec2(30, 30), out);
    // The body spans 8 to 12, outside this second rectangle. Results are appended to the list, so
    // the first find must remain alone.
    b->query(Vec2(20, 20), Vec2(30, 30), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], b);
}

} // namespace geometry_test
