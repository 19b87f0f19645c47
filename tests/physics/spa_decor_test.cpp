// The vine decoration: its stems, its bounds, and vines that grow a segment only once the tip is grown.
#include "physics_world.h"

#include "core/kernel.h"
#include "physics/physics_world.h"
#include "physics/spa_decor.h"
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace spa_decor_test {

using physics_test::World;

TEST(SpaDecor, SetupMakesAtMostThirtyStems) {
    World w;
    SpaDecor* d = new SpaDecor();
    w.world()->add(d, 0);
    d->setup(40, 6, 1, Vec2(0, 0), Vec2(300, 200), Vec2(-300, -200));
    EXPECT_EQ(d->m_vines.size(), 30u);
    EXPECT_EQ(d->m_children.size(), 30u);
    EXPECT_TRUE(d->is_static());
    EXPECT_EQ(d->m_layer, 0);
    for (int k = 0; k < 30; ++k) {
        EXPECT_TRUE(d->m_vine_curl[k] >= 50 && d->m_vine_curl[k] <= 200);
        EXPECT_EQ(d->m_vine_size[k], 1);
    }
    // A second call starts new stems; the old ones stay as children.
    d->setup(2, 6, 1, Vec2(0, 0), Vec2(300, 200), Vec2(-300, -200));
    EXPECT_EQ(d->m_vines.size(), 2u);
    EXPECT_EQ(d->m_children.size(), 32u);
}

TEST(SpaDecor, ABoundOfZeroLeavesItsSideOpen) {
    SpaDecor d;
    d.m_bound_max = Vec2(100, 0);
    d.m_bound_min = Vec2(0, -50);
    EXPECT_TRUE(d.in_bounds(Vec2(50, 1e6f)));
    EXPECT_TRUE(d.in_bounds(Vec2(-1e6f, 0)));
    EXPECT_FALSE(d.in_bounds(Vec2(101, 0)));
    EXPECT_FALSE(d.in_bounds(Vec2(0, -51)));
}

TEST(SpaDecor, VinesGrowSegmentByTheirTipAndStopAtTheBounds) {
    World w;
    SpaDecor* d = new SpaDecor();
    w.world()->add(d, 0);
    d->setup(3, 6, 1, Vec2(0, 0), Vec2(2000, 2000), Vec2(-2000, -2000));
    const float real = g_real_dt;
    g_real_dt = 0.05f;
    d->render();
    // The tips are still smaller than their size: no segment yet.
    EXPECT_EQ(d->m_children.size(), 3u);
    for (int i = 0; i < 3; ++i) d->render();
    EXPECT_GT(d->m_children.size(), 3u);
    // Tight curls (below half a segment) still give a segment at a finite angle.
    for (int k = 0; k < int(d->m_vines.size()); ++k) d->m_vine_curl[k] = 1;
    for (int i = 0; i < 200; ++i) d->render();
    for (Node* n : d->m_children) ASSERT_TRUE(std::isfinite(as_body(n)->angle()));
    // Every vine ends: its size falls below a tenth, or it leaves the bounds.
    for (int i = 0; i < 2000 && !d->m_vines.empty(); ++i) d->render();
    EXPECT_TRUE(d->m_vines.empty() ||
                std::all_of(d->m_vines.begin(), d->m_vines.end(), [](const Link& l) { return l.is_null(); }));
    g_real_dt = real;
}

// A decor that dies leaves its plain pieces to the world, which frees them a few at a time while the game's
// frames run (the world's pre-physics task keeps them); a piece that something still names (here a link,
// a child of its own) goes with the decor at once, and so does every piece when no task keeps them.
TEST(SpaDecor, ADeadDecorsPlainPiecesAreFreedAFewAFrame) {
    World w;
    ASSERT_TRUE(g_physics_world.keeps_fallen());
    auto grown = [&](int stems) {
        SpaDecor* d = new SpaDecor();
        w.world()->add(d, 0);
        d->setup(stems, 6, 1, Vec2(0, 0), Vec2(2000, 2000), Vec2(-2000, -2000));
        return d;
    };
    SpaDecor* d = grown(5);
    auto children = d->m_children;
    Link named(children.front());
    Body* parent = as_body(children.back());
    parent->add(new Body(), 0);
    ASSERT_TRUE(w.world()->remove(d));
    delete d;
    EXPECT_TRUE(named.is_null()) << "a named piece is freed with the decor";
    ASSERT_EQ(g_physics_world.fallen_count(), 3u);
    g_physics_world.free_fallen(2);
    EXPECT_EQ(g_physics_world.fallen_count(), 1u);
    w.step(); // the frame frees the rest
    EXPECT_EQ(g_physics_world.fallen_count(), 0u);

    // Kept, then freed whole when the keeping stops; none kept while it is off.
    d = grown(4);
    ASSERT_TRUE(w.world()->remove(d));
    delete d;
    EXPECT_EQ(g_physics_world.fallen_count(), 4u);
    g_physics_world.keep_fallen(false);
    EXPECT_EQ(g_physics_world.fallen_count(), 0u);
    d = grown(4);
    ASSERT_TRUE(w.world()->remove(d));
    delete d;
    EXPECT_EQ(g_physics_world.fallen_count(), 0u);
    g_physics_world.keep_fallen(true);
}

} // namespace spa_decor_test
