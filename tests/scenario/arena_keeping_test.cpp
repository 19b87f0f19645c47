// Keeping fighters in the arena: the confining edges (open sides, the pilots' margin, a fighter that
// starts outside and is not pushed in), strays sent back to the nearest anchor once per cooldown, the
// camera's watch list and the small measures.
#include "scenario/arena.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "actors/npc.h"
#include "scene/camera.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <vector>

namespace arena_keeping_test {

namespace {

// Checks the calls that hold a fighter inside the arena or bring it back, plus the camera watch
// list and a few measuring helpers. The tests drive global arena state directly: they set the
// bounds or the round arena, place a pilot, and teleport it between calls. Order matters, because
// confine_fighter has to see a fighter inside once, which raises its arena_flag, before it or
// return_stray will act on it.
class ArenaKeepingTest : public content_test::ContentTest {
  protected:
    static void bounds(float hight_x, float hight_y, float low_x, float low_y) {
        g_arena_bounds[0] = hight_x;
        g_arena_bounds[1] = hight_y;
        g_arena_bounds[2] = low_x;
        g_arena_bounds[3] = low_y;
    }
    // The pilot is its own owner and starts at full health, since return_stray leaves a beaten
    // fighter where it is.
    NPC* npc(float x, float y) {
        NPC* n = new NPC();
        n->set_shape(x, y, 20, 20, 70, 70, 6);
        sg_add(n, 0);
        n->m_owner.set(n);
        n->set_max_health(100);
        n->set_health(100);
        return n;
    }
    // Current and old position are set together so that the jump itself leaves no speed behind.
    static void move(Body* b, float x, float y) { b->position() = b->old_position() = Vec2(x, y); }
    static Link link_to(Node* n) {
        Link l;
        l.set(n);
        return l;
    }
    // Built before each test body runs, so bounds set there come after the level's reset.
    test_support::FreshLevel m_fresh;
};

} // namespace

TEST_F(ArenaKeepingTest, ConfineKeepsAFighterInOnceItHasEntered) {
    struct Case {
        const char* what;
        float bounds[4];
        bool margin;
        Vec2 start, flown_to, kept_at;
    };
    // Each axis is held separately, and a pair of zero bounds leaves its axis free. The margin
    // widens the sides by 100: x 1500 is cut to 1000 + 100 = 1100, while y 900 just fits 800 + 100
    // and stays.
    const Case cases[] = {
        {"right side", {1000, 800, -1000, -800}, false, {0, 0}, {1500, 10}, {1000, 10}},
        {"low side", {1000, 800, -1000, -800}, false, {0, 0}, {10, -900}, {10, -800}},
        {"open y: only x is held", {1000, 0, -1000, 0}, false, {0, 0}, {-1200, 5000}, {-1000, 5000}},
        {"computer pilot's margin", {1000, 800, -1000, -800}, true, {0, 0}, {1500, 900}, {1100, 900}},
        {"corner", {1000, 800, -1000, -800}, false, {0, 0}, {-3000, 3000}, {-1000, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bounds(c.bounds[0], c.bounds[1], c.bounds[2], c.bounds[3]);
        NPC* f = npc(c.start.x, c.start.y);
        // This first call only marks the fighter as having entered; the one after the flight does
        // the holding.
        confine_fighter(f, c.margin);
        EXPECT_TRUE(f->arena_flag);
        move(f, c.flown_to.x, c.flown_to.y);
        confine_fighter(f, c.margin);
        EXPECT_NEAR(f->position().x, c.kept_at.x, 0.01f);
        EXPECT_NEAR(f->position().y, c.kept_at.y, 0.01f);
        EXPECT_EQ(f->position(), f->old_position()) << "no speed is left outward";
    }
}

TEST_F(ArenaKeepingTest, AFighterOutsideIsNotPushedInUntilItHasFlownIn) {
    bounds(1000, 800, -1000, -800);
    NPC* f = npc(1500, 0);
    confine_fighter(f, false);
    EXPECT_FALSE(f->arena_flag);
    EXPECT_EQ(f->position().x, 1500) << "a start outside is left alone";
    move(f, 900, 0);
    confine_fighter(f, false);
    EXPECT_TRUE(f->arena_flag);
    move(f, 1300, 0);
    confine_fighter(f, false);
    EXPECT_EQ(f->position().x, 1000) << "once inside it can no longer leave";

    NPC* fled = npc(0, 0);
    confine_fighter(fled, true);
    // Phase 7 outweighs the flag raised just before: with the margin on, the pilot is not pulled
    // back to 1100.
    fled->attack_phase = 7;
    move(fled, 3000, 0);
    confine_fighter(fled, true);
    EXPECT_EQ(fled->position().x, 3000) << "a fled computer pilot may go";
    // A null fighter must simply be accepted.
    confine_fighter(nullptr, true);
}

TEST_F(ArenaKeepingTest, TheRoundArenaHoldsOnItsCircle) {
    Body centre_marker;
    // The marker is local to this test, so the global link has to drop it before the test returns.
    // While it is set, the circle is in force.
    g_round_arena.set(&centre_marker);
    g_round_arena_centre = Vec2(100, 100);
    NPC* f = npc(100, 150);
    confine_fighter(f, false);
    move(f, 100 + 600, 100);
    confine_fighter(f, false);
    EXPECT_NEAR(f->position().x, 100 + ROUND_ARENA_RADIUS, 0.5f);
    EXPECT_NEAR(f->position().y, 100, 0.5f);
    g_round_arena.set(nullptr);
}

TEST_F(ArenaKeepingTest, AStrayGoesBackToTheNearestAnchorOncePerCooldown) {
    bounds(1000, 800, -1000, -800);
    NPC* f = npc(0, 0);
    Body* part = new Body();
    part->set_shape(10, 0, 5, 5, 1, 1, -1);
    sg_add(part, 0);
    part->m_owner.set(f);
    // From (1500, 0) the first anchor is 2000 away and the second about 707, so the second is
    // chosen.
    std::vector<Link> anchors = {link_to(npc(-500, 0)), link_to(npc(800, 100))};
    confine_fighter(f, false); // it has been inside
    move(f, 1500, 0);
    move(part, 1510, 0);
    f->m_shock = 0.1f;
    return_stray(f, anchors, 1);
    EXPECT_EQ(f->position().x, 1500) << "the shock cooldown has not risen to 0.3";
    f->m_shock = 0.5f;
    return_stray(f, anchors, 1);
    EXPECT_NEAR(f->position().x, 800, 0.01f);
    EXPECT_NEAR(f->position().y, 100, 0.01f);
    // The part keeps its offset of 10 from its owner: 800 + 10 = 810.
    EXPECT_NEAR(part->position().x, 810, 0.01f) << "what it owns comes along";
    EXPECT_EQ(part->position(), part->old_position());
    // The return leaves the shock at 0.2, under the 0.3 it needs, which is why the next call does
    // nothing.
    EXPECT_FLOAT_EQ(f->m_shock, 0.2f);

    move(f, 1500, 0);
    return_stray(f, anchors, 1);
    EXPECT_EQ(f->position().x, 1500) << "one return until the shock has risen again";

    f->m_shock = 1;
    f->set_health(f->health_low);
    return_stray(f, anchors, 1);
    EXPECT_EQ(f->position().x, 1500) << "a beaten fighter stays where it fell";

    // confine_fighter is not called for this one, so its arena_flag was never raised.
    NPC* never_in = npc(1500, 0);
    never_in->m_shock = 1;
    return_stray(never_in, anchors, 1);
    EXPECT_EQ(never_in->position().x, 1500) << "one that never entered is no stray";
}

TEST_F(ArenaKeepingTest, TheCameraWatchFillsFreeSlotsThenSlotZero) {
    std::vector<NPC*> bodies;
    for (int i = 0; i < CAMERA_WATCH_SIZE + 1; ++i) bodies.push_back(npc(float(i) * 30, 0));
    for (NPC* b : bodies) camera_watch(b);
    for (int i = 1; i < CAMERA_WATCH_SIZE; ++i) EXPECT_EQ(g_camera_watch[i].get(), bodies[size_t(i)]);
    EXPECT_EQ(g_camera_watch[0].get(), bodies.back()) << "the eleventh replaces slot 0";
    // This body already sits in slot 3; watching it again must not leave a copy that survives the
    // unwatch.
    camera_watch(bodies[3]);
    camera_unwatch(bodies[3]);
    for (const Link& l : g_camera_watch) EXPECT_NE(l.get(), bodies[3]);
    camera_watch(nullptr);
    camera_clear_watch();
    for (const Link& l : g_camera_watch) EXPECT_TRUE(l.is_null());
}

TEST_F(ArenaKeepingTest, MeasuresAndSquares) {
    NPC* a = npc(10, 10);
    NPC* b = npc(10, 10);
    // Two creatures on the same spot measure 1, not 0, and a missing one counts as very far away.
    EXPECT_FLOAT_EQ(creature_distance(a, b), 1.0f);
    EXPECT_FLOAT_EQ(creature_distance(a, nullptr), 999999.0f);
    EXPECT_EQ(link_position(Link()), Vec2(0, 0));
    EXPECT_EQ(link_position(link_to(a)), Vec2(10, 10));
    // The second argument is the full side: 10 + 100 = 110 and 10 - 100 = -90.
    set_arena_square(a, 200);
    EXPECT_EQ(g_arena_bounds[0], 110);
    EXPECT_EQ(g_arena_bounds[3], -90);
    float v = 0;
    // The step is rate times time, 2 * 0.25 = 0.5. v carries over, so the next call would reach
    // 2.5 and is cut to 1.
    approach_up(v, 1, 2, 0.25f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    approach_up(v, 1, 2, 1);
    EXPECT_FLOAT_EQ(v, 1) << "stops at the target";
    approach_down(v, 2, 1, 1);
    EXPECT_FLOAT_EQ(v, 1) << "never rises";
    // A step of 10 would take v from 1 to -9; it stops at the target 0.5.
    approach_down(v, 0.5f, 10, 1);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

} // namespace arena_keeping_test
