// The broad phase's kept pairs against the plain distance rule, while bodies drift, jump, wake, fall
// asleep, lose and regain their collision layer, and the buffer shrinks and grows between steps.
#include "physics_world.h"

#include "physics/broad_phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace broad_phase_test {

using physics_test::World;

namespace {

struct Dice {
    uint32_t seed;
    float operator()(float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
    }
};

// Every pair the collision filter could let through (or pick an item up in) must be a candidate: in the
// row of its first body, or with a loose body.
int missing_pairs(const BroadPhase& bp, const std::vector<Body*>& bodies, int count) {
    int missing = 0;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) {
            Body* a = bodies[size_t(i)];
            Body* b = bodies[size_t(j)];
            if (a->m_layer == 0 || b->m_layer == 0) continue;
            if (a->is_static() && b->is_static()) continue;
            Vec2 d = a->position() - b->position();
            // The filter's reach: both radii + 5, or + 10 where an item may be picked up.
            const bool item = ((a->m_meta | b->m_meta) & META_ITEM) != 0;
            float reach = a->mesh_radius() + b->mesh_radius() + (item ? 10 : 5);
            if (d.x * d.x + d.y * d.y > reach * reach) continue;
            if (bp.is_loose(i) || bp.is_loose(j)) continue;
            if (!std::binary_search(bp.row_begin(i), bp.row_end(i), j)) ++missing;
        }
    return missing;
}

} // namespace

TEST(BroadPhase, KeptPairsCoverEveryPairTheFilterCouldPassAsBodiesChange) {
    World world(5);
    Dice dice{99};
    std::vector<Body*> bodies;
    for (int i = 0; i < 300; ++i) {
        float w = dice(6, 30), h = dice(6, 30);
        Body* b = world.add(dice(-400, 400), dice(-300, 300), w, h, dice(0, 1) < 0.2f ? 0 : 1);
        if (i % 10 == 7) b->m_meta |= META_ITEM; // items reach further: they are picked up
        bodies.push_back(b);
    }
    bodies.push_back(world.wall(0, 320, 900, 20)); // wider than any row
    int count = int(bodies.size());
    BroadPhase bp;
    bp.update(bodies.data(), count);
    EXPECT_EQ(missing_pairs(bp, bodies, count), 0);
    for (int round = 0; round < 60; ++round) {
        for (Body* b : bodies) {
            if (b->is_static()) continue;
            b->position() += Vec2(dice(-2, 2), dice(-2, 2)); // drift, mostly within the margin
        }
        for (int k = 0; k < 3; ++k) {
            Body* b = bodies[size_t(dice(0, 299.99f))];
            b->position() = Vec2(dice(-400, 400), dice(-300, 300)); // a jump
        }
        Body* b = bodies[size_t(dice(0, 299.99f))];
        b->set_density(b->is_static() ? 1 : 0); // woken, or fallen asleep
        Body* c = bodies[size_t(dice(0, 299.99f))];
        c->m_layer = c->m_layer ? 0 : 1;
        if (round % 10 == 3)
            bodies[size_t(dice(0, 299.99f))]->set_shape(dice(-400, 400), 0, 60, 60, 1, 0, -1);
        if (round == 20) count -= 40; // the buffer shrinks
        if (round == 30) count += 40; // and grows again
        if (round == 45) {            // most bodies jump at once: made anew
            for (Body* d : bodies)
                if (!d->is_static()) d->position() += Vec2(dice(-50, 50), dice(-50, 50));
        }
        bp.update(bodies.data(), count);
        ASSERT_EQ(missing_pairs(bp, bodies, count), 0) << "round " << round;
    }
    EXPECT_GE(bp.updates(), 40); // most steps paired only the bodies that moved
    EXPECT_GE(bp.builds(), 2);
}

TEST(BroadPhase, PairsOfTwoSleepingBodiesAreLeftOutUntilOneWakes) {
    World world;
    Body* a = world.add(0, 0, 20, 20, 0);
    Body* b = world.add(15, 0, 20, 20, 0);
    Body* c = world.add(500, 0, 20, 20, 1);
    std::vector<Body*> bodies{a, b, c};
    BroadPhase bp;
    bp.update(bodies.data(), 3);
    EXPECT_EQ(bp.row_begin(0), bp.row_end(0));
    b->set_density(1); // woken between steps
    bp.update(bodies.data(), 3);
    ASSERT_EQ(bp.row_end(0) - bp.row_begin(0), 1);
    EXPECT_EQ(*bp.row_begin(0), 1);
}

// A body pushed loose in the collision phase is tested against every later body except those whose kept
// box lies surely apart from it: none of those may be a pair the filter could let through, wherever the
// loose body went and however far (up to the margin) the others drifted since their pairs were made.
TEST(BroadPhase, ALooseBodySkipsOnlyBodiesTheFilterCouldNotPass) {
    World world(7);
    Dice dice{123};
    std::vector<Body*> bodies;
    for (int i = 0; i < 300; ++i) {
        Body* b =
            world.add(dice(-250, 250), dice(-250, 250), dice(6, 30), dice(6, 30), dice(0, 1) < 0.2f ? 0 : 1);
        if (i % 10 == 3) b->m_meta |= META_ITEM;
        bodies.push_back(b);
    }
    const int count = int(bodies.size());
    BroadPhase bp;
    bp.update(bodies.data(), count);
    std::vector<Vec2> built;
    for (Body* b : bodies) built.push_back(b->position());
    const float m = BroadPhase::MARGIN;
    int near = 0, skipped = 0;
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < count; ++i)
            bodies[size_t(i)]->position() = built[size_t(i)] + Vec2(dice(-m, m), dice(-m, m));
        Body* loose = bodies[size_t(dice(0, 299.99f))];
        loose->position() = Vec2(dice(-250, 250), dice(-250, 250));
        for (int j = 0; j < count; ++j) {
            Body* b = bodies[size_t(j)];
            if (b == loose) continue;
            const bool item = ((loose->m_meta | b->m_meta) & META_ITEM) != 0;
            const float reach = loose->mesh_radius() + b->mesh_radius() + (item ? 10 : 5);
            const Vec2 d = loose->position() - b->position();
            const bool apart = bp.surely_apart(loose, j);
            skipped += apart;
            if (d.x * d.x + d.y * d.y > reach * reach) continue;
            ++near;
            EXPECT_FALSE(apart) << "round " << round << ", body " << j;
        }
    }
    EXPECT_GT(near, 100);
    EXPECT_GT(skipped, count * 30); // most bodies are skipped: the row stays short
}

} // namespace broad_phase_test
