// Whether a body is inside the arena: the rectangle of the bounds (hight_* the largest x and y, low_*
// the smallest, 0 an open side), the wider rectangle of a computer pilot with the margin, and the round
// arena that replaces the rectangle while a scene has one.
#include "scenario/arena.h"

#include "core/maths.h"
#include "physics/body.h"
#include "scenario/stage.h"

#include "../support/fresh_level.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arena_test {

namespace {

class ArenaTest : public ::testing::Test {
  protected:
    void SetUp() override { sqrt_cash_create(); }
    static void bounds(float hight_x, float hight_y, float low_x, float low_y) {
        g_arena_bounds[0] = hight_x;
        g_arena_bounds[1] = hight_y;
        g_arena_bounds[2] = low_x;
        g_arena_bounds[3] = low_y;
    }
    // A square body of side 20 (radius about 14) centred at (x, y).
    static void place(Body& b, float x, float y) {
        ASSERT_TRUE(b.set_shape(x, y, 20, 20, 1, 0, -1));
        ASSERT_NEAR(b.position().x, x, 0.01f);
        ASSERT_NEAR(b.position().y, y, 0.01f);
    }
    // The bounds and the round arena are the level's: every test starts from none.
    test_support::FreshLevel m_level;
};

} // namespace

TEST_F(ArenaTest, TheRectangleRunsFromTheLowBoundsToTheHighOnes) {
    bounds(1000, 800, -1000, 100);
    Body b;
    place(b, 0, 400);
    const float r = b.mesh_radius();
    ASSERT_GT(r, 10);
    EXPECT_TRUE(is_in_arena(&b, false)) << "a body in the middle of the arena";
    struct Case {
        float x, y;
        bool inside;
    } cases[] = {
        {1000 + r - 1, 400, true},  {1000 + r + 1, 400, false}, // right: touching still counts
        {-1000 - r + 1, 400, true}, {-1000 - r - 1, 400, false}, {0, 800 + r - 1, true},
        {0, 800 + r + 1, false},    {0, 100 - r + 1, true},      {0, 100 - r - 1, false},
    };
    for (const Case& c : cases) {
        place(b, c.x, c.y);
        EXPECT_EQ(is_in_arena(&b, false), c.inside) << c.x << ", " << c.y;
    }
    EXPECT_FALSE(is_in_arena(nullptr, false));
}

TEST_F(ArenaTest, OpenSidesAndTheComputerPilotsMargin) {
    bounds(1000, 0, -1000, 0); // only x is limited
    Body b;
    place(b, 0, 5000);
    EXPECT_TRUE(is_in_arena(&b, false));
    place(b, 0, -5000);
    EXPECT_TRUE(is_in_arena(&b, false));

    Body npc;
    npc.m_code = NPC_CODE;
    place(npc, 1050 + npc.mesh_radius(), 0);
    EXPECT_FALSE(is_in_arena(&npc, false)) << "outside without the margin";
    EXPECT_TRUE(is_in_arena(&npc, true)) << "inside with it";
    place(npc, -1050 - npc.mesh_radius(), 0);
    EXPECT_TRUE(is_in_arena(&npc, true));
    place(npc, 1101 + npc.mesh_radius(), 0);
    EXPECT_FALSE(is_in_arena(&npc, true));
    place(b, 1050 + b.mesh_radius(), 0);
    EXPECT_FALSE(is_in_arena(&b, true)) << "the margin is for computer pilots only";
}

TEST_F(ArenaTest, TheRoundArenaReplacesTheRectangle) {
    bounds(10, 10, -10, -10); // a rectangle the bodies below are all outside of
    Body ring;
    g_round_arena.set(&ring);
    g_round_arena_centre = Vec2(500, 300);
    Body b;
    place(b, 500 + 279, 300);
    EXPECT_TRUE(is_in_arena(&b, false));
    place(b, 500, 300 - 279);
    EXPECT_TRUE(is_in_arena(&b, false));
    place(b, 500 + 200, 300 + 200); // 283 from the centre: the radius is not added
    EXPECT_FALSE(is_in_arena(&b, false));
    g_round_arena.set(nullptr);
    place(b, 0, 0);
    EXPECT_TRUE(is_in_arena(&b, false)) << "without the round arena the rectangle holds again";
}

} // namespace arena_test
