// Spasm behaviours on a chain of two jointed bodies: which bits act on which body, the cost summed over
// the chain, a ring of joints walked once, the aim that fires, and the menu that stops everything.
#include "physics_world.h"

#include "physics/joint.h"
#include "scene/hooks.h"
#include "scene/screen_effects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace spasm_test {

using physics_test::World;

namespace {

struct Chain {
    World w;
    Body* a;
    Body* b;
    Chain() {
        a = w.add(0, 0, 10, 10, 1);
        b = w.add(30, 40, 10, 10, 1);
        w.join(a, b, 0, 50, Vec2(), Vec2());
    }
};

} // namespace

TEST(Spasm, BehavioursActByTheBitsOfEachBody) {
    const Vec2 target(100, 0);
    struct Case {
        int type_a, type_b, mask;
        bool a_pushed, b_pushed;
    } cases[] = {
        {0x2, 0x2, 0x2, true, true},    // push along the target, on both bodies of the chain
        {0x2, 0, 0x2, true, false},     // only where the body allows it
        {0x2, 0x2, 0x40, false, false}, // and only what the mask asks
        {0x40, 0x40, 0x40, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.type_a << " " << c.type_b << " " << c.mask);
        Chain ch;
        ch.a->m_spasmtype = c.type_a;
        ch.b->m_spasmtype = c.type_b;
        ch.a->spasm(c.mask, 10, &target, nullptr);
        EXPECT_EQ(ch.a->m_force.length() > 0, c.a_pushed);
        EXPECT_EQ(ch.b->m_force.length() > 0, c.b_pushed);
    }
}

TEST(Spasm, JointPushSpinRightingAndCost) {
    Chain ch;
    ch.a->m_spasmtype = 0x1 | 0x10 | 0x8;
    ch.a->m_spasm_vitality = 2;
    ch.b->m_spasm_vitality = 3;
    ch.a->angle() = 0.5f;
    const float old_angle = ch.a->old_angle();
    float cost = ch.a->spasm(0x1 | 0x10 | 0x8, 2, nullptr, nullptr);
    EXPECT_NEAR(cost, ch.a->m_mass * 2 + ch.b->m_mass * 3, 1e-3f);
    // The joint push: B is pushed away along the line between them by P x B's mass / distance.
    const Vec2 f = Vec2(30, 40) * (2 * ch.b->m_mass / 2500);
    EXPECT_NEAR(ch.b->m_force.x, f.x, 1e-4f);
    EXPECT_NEAR(ch.b->m_force.y, f.y, 1e-4f);
    EXPECT_NEAR(ch.a->m_force.x, -f.x, 1e-4f);
    // The spin turns the previous angle back by P x step; the righting torque works against the angle.
    EXPECT_NEAR(ch.a->old_angle(), old_angle - 0.02f * 2, 1e-5f);
    EXPECT_LT(ch.a->m_torque, 0);
    // B allows none of these: it feels only A's push.
    EXPECT_EQ(ch.b->m_torque, 0);
}

TEST(Spasm, ARingOfJointsIsWalkedOnce) {
    Chain ch;
    ch.w.join(ch.b, ch.a, 0, 50, Vec2(), Vec2());
    ch.a->m_spasm_vitality = 1;
    ch.b->m_spasm_vitality = 1;
    float cost = ch.a->spasm(0, 1, nullptr, nullptr);
    EXPECT_NEAR(cost, ch.a->m_mass + ch.b->m_mass, 1e-3f);
}

TEST(Spasm, TheUprightLookMirrorsABodyHangingUpsideDown) {
    Chain ch;
    ch.a->m_spasmtype = 0x4;
    ch.a->angle() = ch.a->old_angle() = 3.0f;
    ch.a->spasm(0, 1, nullptr, nullptr);
    EXPECT_LT(ch.a->m_scale_y, 0);
    EXPECT_EQ(ch.a->angle(), 3.0f);
    ch.a->angle() = 7.0f; // once round: upright again
    ch.a->spasm(0, 1, nullptr, nullptr);
    EXPECT_GT(ch.a->m_scale_y, 0);
}

TEST(Spasm, AnArmedBodyFiresWhenItPointsAtTheTarget) {
    World w;
    Body* gun = w.add(0, 0, 20, 10, 1);
    gun->m_spasmtype = 0x400;
    gun->m_arm = 99;
    gun->m_shot_timer = 0;
    gun->m_shots_left = 1;
    int flags = 0;
    const Vec2 behind(-100, 0);
    gun->spasm(0x400, 1, &behind, &flags);
    EXPECT_EQ(gun->m_shots_left, 1); // pointing away: no shot, but it was ready
    EXPECT_EQ(flags, 1);
    const Vec2 ahead(100, 0);
    gun->spasm(0x400, 1, &ahead, nullptr);
    EXPECT_EQ(gun->m_shots_left, 0);
    EXPECT_TRUE(gun->m_aim_threshold >= 0.98f && gun->m_aim_threshold <= 0.9999f);
}

TEST(Spasm, TheMenuStopsEveryBehaviour) {
    Chain ch;
    ch.a->m_spasmtype = 0x2;
    const MenuHooks saved = g_menu_hooks;
    g_menu_hooks.menu_mode = [] { return true; };
    const Vec2 t(1, 0);
    EXPECT_EQ(ch.a->spasm(0x2, 10, &t, nullptr), 1.0f);
    EXPECT_EQ(ch.a->m_force.length(), 0);
    g_menu_hooks = saved;
}

TEST(Spasm, AFlaringBodyAddsAScreenWave) {
    World w;
    Body* b = w.add(0, 0, 10, 10, 1);
    b->m_spasmtype = 0x1000;
    b->m_glow = 5;
    b->m_charge = 100; // past the pulse's top: the flare goes off
    const Vec2 t(1, 0);
    b->spasm(0x1000, 1, &t, nullptr);
    ASSERT_EQ(g_screen_effects.size(), 1u);
    EXPECT_EQ(g_screen_effects[0].kind, 4);
    EXPECT_EQ(g_screen_effects[0].radius, 16);
    EXPECT_EQ(b->m_glow, 0);
    EXPECT_EQ(b->m_brightness, 75000);
}

} // namespace spasm_test
