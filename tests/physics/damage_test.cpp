// Damage and health: the damage of a blow by materials and modifiers, overwhelming and broken blows,
// health bounds, the last stand, crumbling plates, blasts, radiated heat and the debris walk.
#include "damage_support.h"

#include "core/config.h"
#include "physics/physics_world.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace damage_test {

using damage_test::DamageWorld;

namespace {

// Kept as a named object because on_hit takes the direction by address; elsewhere a null direction
// is passed as well.
const Vec2 UP(0, -1);

} // namespace

TEST(Damage, FormulaOverMaterialsModifiersAndPowers) {
    struct Case {
        const char* name;
        int meta;
        int attacker_meta;
        float sharpness;
        int explosive_type;
        float collision_effect;
        float power;
        float damage;
    };
    // Expected damage is a tenth of the power, cut to a whole number: 100 gives 10, 19 gives 1 and
    // 9 gives 0. Sharpness 3 with a collision effect of 2 makes 10 * 3 * 2 = 60, while at
    // sharpness 1 the same effect leaves 10.
    const Case cases[] = {
        {"plain blow", 1, 1, 1, 0, 1, 100, 10},
        {"truncated", 1, 1, 1, 0, 1, 19, 1},
        {"too weak", 1, 1, 1, 0, 1, 9, 0},
        {"poisonous attacker", 1, 0x4000000, 1, 0, 1, 100, 17},
        {"sharp loose attacker", 1, 1, 3, 0, 2, 100, 60},
        {"blunt attacker ignores the collision effect", 1, 1, 1, 0, 2, 100, 10},
        {"soft body against a 108 blast", 0x200, 1, 1, 108, 1, 100, 30},
        {"armoured soft body against a 108 blast", 0x1000200, 1, 1, 108, 1, 100, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, so that damage and material bits from one row can't reach
        // the next.
        DamageWorld w;
        Body* b = w.target(0, 0);
        b->m_meta = c.meta;
        // The collision effect belongs to the struck body, whereas sharpness and explosive type
        // are read from the attacker; swapping the two would test nothing.
        b->m_collision_effect = c.collision_effect;
        Body* a = w.target(100, 0);
        a->m_meta = c.attacker_meta;
        a->m_sharpness = c.sharpness;
        a->m_explosive_type = c.explosive_type;
        b->on_hit(c.power, a, &UP, 1.0f);
        EXPECT_FLOAT_EQ(b->health, 1000 - c.damage);
    }
}

// An overwhelming blow must kill, whatever its size; a blow that is not a number does nothing.
TEST(Damage, OverwhelmingAndBrokenBlows) {
    // A tenth of 1e20 is still far beyond the range of an int, so a damage cut to a whole number
    // has to be bounded first. Infinity covers the same path at its end.
    const float huge = 1e20f, inf = std::numeric_limits<float>::infinity();
    for (float power : {huge, inf}) {
        DamageWorld w;
        Body* b = w.target(0, 0);
        Body* a = w.target(100, 0);
        b->on_hit(power, a, &UP, 1.0f);
        EXPECT_LE(b->health, 0) << power;
        EXPECT_FALSE(b->is_active());
        // The second victim is struck with neither attacker nor direction, so the lethal path must
        // also work with both pointers null.
        Body* c = w.target(0, 100);
        c->on_hit(power, nullptr, nullptr, 1.0f);
        EXPECT_LE(c->health, 0) << power;
    }
    DamageWorld w;
    Body* b = w.target(0, 0);
    // Every ordered comparison with NaN is false, so a check such as "power too small" would let
    // it through and spoil the health for good.
    b->on_hit(std::numeric_limits<float>::quiet_NaN(), nullptr, &UP, 1.0f);
    EXPECT_FLOAT_EQ(b->health, 1000);
}

TEST(Damage, SetHealthBounds) {
    DamageWorld w;
    Body* b = w.target(0, 0, 30);
    b->set_health(50);
    EXPECT_FLOAT_EQ(b->health, 30) << "clamped to the maximum";
    b->set_health(-20);
    EXPECT_FLOAT_EQ(b->health, 0) << "destroyed";
    EXPECT_EQ(b->m_active, -1);
    b->set_health(-5);
    EXPECT_FLOAT_EQ(b->health, 0) << "a dead body stays dead";
    b->set_health(10);
    EXPECT_FLOAT_EQ(b->health, 10) << "a positive value revives";
    // Set while health is 10, so the refused value of 1 would otherwise be a plain, legal loss.
    b->m_invulnerable = true;
    b->set_health(1);
    EXPECT_FLOAT_EQ(b->health, 10);
    // A maximum of 0 from data divides nothing.
    Body* z = w.target(50, 0, 0);
    // Health over maximum would be 0 / 0 here, which is NaN, and the comparison below would then
    // fail.
    z->set_health(0);
    EXPECT_FLOAT_EQ(z->health, 0);
}

TEST(Damage, LastStandOfAMachine) {
    DamageWorld w;
    Body* floater = w.target(0, 0, 100);
    floater->m_code = FLOATER_CODE;
    floater->health_low = 12;
    Body* a = w.target(100, 0);
    // 100 - 200 would be -100, but a blow that starts above the mark is stopped at 12.
    floater->on_hit(2000, a, &UP, 1.0f); // 200 damage
    EXPECT_FLOAT_EQ(floater->health, 12) << "held at the low mark";
    // The mark protects just once: 12 - 20 = -8, and nothing holds the machine this time.
    floater->on_hit(200, a, &UP, 1.0f); // 20 damage at exactly the low mark
    EXPECT_LE(floater->health, 0);

    Body* weak = w.target(0, 100, 100);
    weak->m_code = FLOATER_CODE;
    // Written straight to the field, since the state wanted is a living machine already below its
    // mark. No mark is set on this body, so the 12 expected below is the default one.
    weak->health = 5; // below the mark (poison took it there)
    // 5 - 20 = -15 would kill, and this is what triggers the lift to 12. Being below the mark
    // therefore differs from standing exactly on it.
    weak->on_hit(200, a, &UP, 1.0f);
    EXPECT_FLOAT_EQ(weak->health, 12) << "lifted back to the mark";
    weak->health = 8;
    // 8 - 5 = 3 is still alive, so no lift happens, and the health is expected to remain 8 rather
    // than drop to 3 or rise to 12.
    weak->on_hit(50, a, &UP, 1.0f); // 5 damage, survives below the mark
    EXPECT_FLOAT_EQ(weak->health, 8) << "health stays while not critically shocked";
}

TEST(Damage, PlatesCrumbleAtTheirMarks) {
    DamageWorld w;
    Body* b = w.target(0, 0, 100);
    std::vector<Body*> plates;
    for (int i = 0; i < 3; ++i) {
        Body* p = w.target(0, 0);
        p->m_isoverlay = true;
        // The order of adding matters: plates break off from the last one added, so plates[2] goes
        // first and plates[0] last.
        b->add(p, 0);
        plates.push_back(p);
    }
    // Reads through the raw pointer, so a broken plate must still exist, marked with -1, when it
    // is asked about.
    auto dead = [](Body* p) { return p->m_active == -1; };
    b->set_health(50); // crosses 0.9 and 0.6 in one blow: one plate only
    EXPECT_TRUE(dead(plates[2]));
    EXPECT_FALSE(dead(plates[1]));
    EXPECT_FALSE(dead(plates[0]));
    // From 0.5 to 0.4 of the maximum lies no mark, so the number of plates must not change.
    b->set_health(40);
    EXPECT_FALSE(dead(plates[1])) << "no mark crossed";
    b->set_health(20); // the plate broken off before waits for the purge and no longer counts
    EXPECT_TRUE(dead(plates[1]));
    EXPECT_FALSE(dead(plates[0]));
}

TEST(Damage, BlastActsAsFromTwoHundredAtLeast) {
    DamageWorld w;
    Body* source = w.target(0, 0);
    Body* near = w.target(50, 0);
    Body* far = w.target(0, 200);
    w.step();
    // The step may leave forces on the bodies; they are cleared so that what is measured comes
    // from the blast alone.
    near->m_force = far->m_force = Vec2();
    // The bodies stand 50 and 200 away, yet must get the same push within 1, because a nearer
    // distance counts as 200. The direction still follows the real position: along x for one,
    // along y for the other.
    EXPECT_TRUE(source->blast(10, false));
    EXPECT_NEAR(near->m_force.length(), far->m_force.length(), 1);
    EXPECT_GT(near->m_force.x, 0);
    EXPECT_GT(far->m_force.y, 0);
}

TEST(Damage, RadiatedHeatAndCold) {
    DamageWorld w;
    Body* source = w.target(0, 0);
    Body* b = w.target(10, 0);
    w.step();
    source->radiate_energy(1000, 0, false);
    EXPECT_FLOAT_EQ(b->m_energy, 0) << "radius 0";
    b->m_cold_resist = 1;
    source->radiate_energy(-1000, 100, false);
    EXPECT_FLOAT_EQ(b->m_energy, 0) << "full cold resistance";
    // Measured after the step, as the bodies may have moved from where they were put. Heat falls
    // with the plain distance, not its square: at 10 apart, 1000 / 10 = 100.
    const float d = (b->position() - source->position()).length();
    source->radiate_energy(1000, 100, false);
    EXPECT_NEAR(b->m_energy, 1000 / d, 1e-3);
    EXPECT_FALSE(b->m_burn_capped) << "a body not burning loses its burn cap";
}

// A ring of joints (a level file can make one) is walked once.
TEST(Damage, DebrisWalksAJointRingOnce) {
    DamageWorld w;
    Body* a = w.target(0, 0);
    Body* b = w.target(40, 0);
    Body* c = w.target(80, 0);
    w.join(a, b, 0, 40, Vec2(), Vec2());
    w.join(b, c, 0, 40, Vec2(), Vec2());
    w.join(c, a, 0, 80, Vec2(), Vec2());
    // Called on one body, but the joints carry it to b and c. The third joint leads back to a, so
    // a walk that did not notice visited bodies would not end.
    a->make_debris();
    for (Body* x : {a, b, c}) {
        EXPECT_EQ(x->m_layer, 11);
        EXPECT_EQ(x->m_collisions, 5);
    }
}

TEST(Damage, ScaleCarriesTheChildren) {
    DamageWorld w;
    Body* b = w.target(0, 0);
    Body* c = w.target(10, 4);
    b->add(c, 0);
    const Vec2 at = c->position();
    // Taken before the call, because scale changes the meshes in place.
    const float width = b->m_mesh->m_width, height = c->m_mesh->m_height;
    b->scale(2, 3);
    EXPECT_FLOAT_EQ(b->m_mesh->m_width, 2 * width);
    EXPECT_FLOAT_EQ(b->m_scale_y, 3);
    // The parent stands at the origin, so the child's offset is scaled directly: (10, 4) becomes
    // (20, 12).
    EXPECT_FLOAT_EQ(c->position().x, at.x * 2);
    EXPECT_FLOAT_EQ(c->position().y, at.y * 3);
    EXPECT_FLOAT_EQ(c->m_mesh->m_height, 3 * height);
}

// What a blow hands to the folders above: poison, coins, reactions, the kill report.
TEST(Damage, PoisonCoinsAndReactions) {
    // Static, so the hooks below can reach it without a capture; it outlives a run of the test and
    // is therefore cleared first.
    static std::vector<std::string> calls;
    calls.clear();
    DamageWorld w;
    // Hooks are set after the world is built, since its constructor empties the tables.
    g_feedback_hooks.react = [](int kind, Node*, Node*, float v1, float) {
        calls.push_back("react " + std::to_string(kind) + " " + std::to_string(int(v1)));
    };
    g_arena_hooks.drop_coins = [](const Vec2&, const Vec2&, int amount, int, float, float, int, int,
                                  int tier) {
        calls.push_back("coins " + std::to_string(amount) + " tier " + std::to_string(tier));
        return amount;
    };
    Body* b = w.target(0, 0, 1000);
    b->m_meta = 0x200;
    b->m_importent = true;
    b->m_scores = 7;
    Body* a = w.target(100, 0);
    a->m_venom.set(10);
    w.step();
    b->on_hit(100, a, &UP, 1.0f); // 10 damage
    // The poison starts from -1, its value when there is none, and ends at 99, while the
    // attacker's venom pays a single unit, from 10 to 9.
    EXPECT_FLOAT_EQ(b->m_poison.value, -1 + 10 * 10) << "the poison handed over";
    EXPECT_FLOAT_EQ(a->m_venom.value, 9);
    // Order counts in this comparison: coins come before the reaction. The reaction carries 100,
    // the power of the blow, not the 10 of damage.
    EXPECT_EQ(calls, (std::vector<std::string>{"coins 5 tier 1", "react 0 100"}));
    calls.clear();
    // destroy() takes no attacker, so the one to be named in the kill report is set on the body
    // beforehand. The 7 in both calls below is the body's m_scores.
    b->m_attacker.set(a);
    b->destroy();
    EXPECT_EQ(calls, (std::vector<std::string>{"react 107 7", "coins 7 tier 0"}));
}

} // namespace damage_test
