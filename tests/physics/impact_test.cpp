// Impact effects: the particles of a blow by the materials of the pair, the collision countdown, heat
// exchange, what becomes of a projectile, the dents a weapon leaves in wood and blades that stick.
#include "damage_support.h"

#include "core/config.h"
#include "physics/contact.h"
#include "scene/fx.h"

#include <gtest/gtest.h>

#include <cmath>

namespace impact_test {

using damage_test::DamageWorld;
using damage_test::EffectFixture;

namespace {

// A contact between the two bodies at the point, the normal pointing up (from b toward a).
Contact touch(Body* a, Body* b, const Vec2& point, const Vec2& normal = Vec2(0, -1)) {
    const Vec2 p[1] = {point};
    return Contact(p, p, 1, normal, 0.5f, a, b);
}

} // namespace

TEST(Impact, MaterialEffectsByPair) {
    struct Case {
        int a, b;
        float strength;
        std::vector<int> channels; // channels that start an effect
        std::vector<int> quiet;    // channels that do not
        bool chips;                // an effect attached to the body
    };
    const Case cases[] = {
        {4, 4, 50, {9}, {16, 43}, false},    // metal on metal: sparks
        {2, 1, 25, {16, 43}, {9}, false},    // wood on stone: dust and splinters
        {4, 2, 5, {}, {9, 16, 43}, false},   // S = 10: nothing
        {2, 2, 30.5f, {16, 43}, {9}, true},  // S = 61 on wood: chips as well
        {0x200, 4, 50, {16}, {9, 43}, true}, // a soft body: dust and worms
        {6, 4, NAN, {}, {9, 16, 43}, false}, // a blow of no number (a drag past range): nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a * 1000 + c.b);
        EffectFixture fx;
        DamageWorld w;
        Body* a = w.target(0, 0);
        Body* b = w.target(0, 20);
        a->m_meta = c.a;
        b->m_meta = c.b;
        w.step();
        a->on_impact(b, touch(a, b, Vec2(0, 10)), c.strength, true);
        for (int ch : c.channels) EXPECT_GT(fx.emitters(ch), 0u) << ch;
        for (int ch : c.quiet) EXPECT_EQ(fx.emitters(ch), 0u) << ch;
        EXPECT_EQ(!a->m_fx.empty(), c.chips);
        a->release_effects();
    }
}

TEST(Impact, CollisionCountdown) {
    struct Case {
        int collisions, layer;
        int collisions_after, layer_after;
    };
    for (const Case& c : {Case{1, 11, 0, 8}, Case{3, 11, 2, 11}, Case{-1, 11, -1, 11}, Case{1, 3, 0, 0}}) {
        DamageWorld w;
        Body* a = w.target(0, 0);
        Body* b = w.target(0, 20);
        w.step();
        a->m_collisions = c.collisions;
        a->m_layer = c.layer;
        a->on_impact(b, Contact(), 1, false);
        EXPECT_EQ(a->m_collisions, c.collisions_after) << c.collisions;
        EXPECT_EQ(a->m_layer, c.layer_after) << c.collisions;
    }
}

TEST(Impact, HeatPassesBetweenTheBodies) {
    DamageWorld w;
    Body* a = w.target(0, 0);
    Body* b = w.target(0, 20);
    w.step();
    a->m_heat_transfer = 0.02f;
    b->m_heat_transfer = 0.1f;
    b->m_energy = 1000;
    a->m_impact_heat = 0;
    a->on_impact(b, Contact(), 1, false);
    EXPECT_FLOAT_EQ(a->m_energy, 100) << "the larger share of the two";
    // A body that emits on impact radiates its energy and keeps three quarters.
    a->m_impact_emmission = 50;
    a->m_heat_transfer = b->m_heat_transfer = 0;
    b->m_energy = 0;
    a->m_energy = 400;
    a->on_impact(b, Contact(), 1, false);
    EXPECT_FLOAT_EQ(a->m_energy, 300);
    EXPECT_NEAR(b->m_energy, 400 / (b->position() - a->position()).length(), 0.5f);
}

TEST(Impact, WhatBecomesOfAProjectile) {
    struct Case {
        int meta;
        float speed;
        bool killed;
    };
    for (const Case& c : {Case{4, 250, false}, Case{4, 150, true}, Case{0, 250, true}}) {
        SCOPED_TRACE(c.meta * 1000 + int(c.speed));
        DamageWorld w;
        Body* wall = w.target(0, 0);
        Body* bullet = w.target(0, -30, 1000, 4, 4);
        bullet->m_meta = 0x800;
        bullet->m_sharpness = 3;
        bullet->m_energy = 50;
        w.step();
        wall->m_meta = c.meta;
        wall->m_energy = 0;
        wall->m_impact_heat = wall->m_heat_transfer = bullet->m_heat_transfer = 0;
        bullet->velocity() = Vec2(0, c.speed);
        bullet->old_position() = bullet->position() - Vec2(0, 10);
        wall->on_impact(bullet, Contact(), 1, false);
        EXPECT_EQ(bullet->m_active == -1, c.killed);
        EXPECT_FLOAT_EQ(bullet->m_sharpness, 1);
        if (!c.killed) {
            EXPECT_FLOAT_EQ((bullet->position() - bullet->old_position()).y, 5) << "half speed";
        }
        if (c.meta == 0) {
            EXPECT_FLOAT_EQ(wall->m_energy, 50) << "a soft body takes the heat";
        }
    }
}

TEST(Impact, AWeaponDentsWood) {
    DamageWorld w;
    Body* weapon = w.target(0, -40, 1000, 10, 10);
    weapon->m_code = WEAPON_CODE;
    Body* plank = w.target(0, 0, 1000, 60, 60);
    plank->m_meta = 2;
    w.step();
    weapon->on_impact(plank, touch(weapon, plank, plank->position() + Vec2(0, -30)), 40, false);
    ASSERT_EQ(plank->m_decoyes.size(), 2u) << "a dent and a splinter";
    Body* dent = as_body(plank->m_decoyes.front());
    EXPECT_EQ(dent->m_spritename, "wood_gross_04");
    EXPECT_EQ(dent->m_layer, 0);
    EXPECT_LE(std::abs(dent->position().x), 30 - 7 + 1e-3);
    // A weak blow leaves nothing.
    weapon->on_impact(plank, touch(weapon, plank, plank->position()), 20, false);
    EXPECT_EQ(plank->m_decoyes.size(), 2u);
}

TEST(Impact, ABladeSticksInHeavyWoodHeadOn) {
    for (bool head_on : {true, false}) {
        DamageWorld w;
        Body* blade = w.target(0, -60, 1000, 6, 30);
        blade->m_code = BONUS_CODE;
        blade->m_spikeable = 10;
        Body* log = w.target(0, 0, 1000, 100, 60, 10);
        log->m_meta = 2;
        w.step();
        ASSERT_GT(log->m_mass, 34000);
        blade->velocity() = head_on ? Vec2(0, 200) : Vec2(200, 100);
        const int layer = blade->m_layer;
        blade->on_impact(log, touch(blade, log, log->position() + Vec2(0, -30)), 5, false);
        if (head_on) {
            EXPECT_EQ(blade->m_layer, 0);
            EXPECT_EQ(blade->m_saved_layer, layer);
            EXPECT_EQ(blade->m_joints.size(), 2u);
        } else {
            EXPECT_EQ(blade->m_layer, layer) << "bounces off at an angle";
            EXPECT_TRUE(blade->m_joints.empty());
        }
    }
}

} // namespace impact_test
