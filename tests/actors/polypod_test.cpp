// The legged core: its forces by kind and tactic bits, the three attack phases with scripted draws, the
// hit that ends a retreat, the hover and its dodge, and the Polypod as the factory makes and copies it.
#include "creature_world.h"

#include "actors/ai_scratch.h"
#include "actors/barks.h"
#include "actors/engine_services.h"
#include "actors/floater.h"
#include "actors/polypod.h"
#include "core/config.h"
#include "core/factory.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "physics/physics_world.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace polypod_test {

using actors_test::CreatureWorld;

namespace {

constexpr float DT = 0.02f;

class PolypodTest : public ::testing::Test {
  protected:
    // The tests set the barks; what the game installed comes back after. The stage's hover target and
    // fighters are the world's fresh level state.
    PolypodTest() : m_bark(g_interface_hooks.bark) {}
    ~PolypodTest() override {
        g_interface_hooks.bark = m_bark;
        s_barks = 0;
    }

    // A 20 x 20 Polypod at (x, y), at rest; its own spasm pushes it along the direction it is given
    // (bit 0x2) and toward a point (bit 0x40), so the chain's forces show on the core itself.
    Polypod* polypod(float x = 0, float y = 0) {
        Polypod* p = new Polypod();
        p->set_shape(x, y, 20, 20, 1, 0, -1);
        p->m_spasmtype = 0x2 | 0x40;
        sg_add(p, 0);
        return p;
    }

    // What apply_forces adds beyond the common forces (gravity on a body at rest without damping).
    static Vec2 own_force(Polypod* p) {
        p->m_force = Vec2();
        p->apply_forces(StepContext(DT));
        return p->m_force - Vec2(0, PH_G * p->m_mass);
    }

    // Lets attack() see a target at `to_goal` from the Polypod, as think prepares it.
    static void aim(Polypod* p, Body* target, const Vec2& to_goal) {
        p->target.set(target);
        p->goal = p->position() + to_goal;
        g_ai_scratch.to_goal = to_goal;
        g_ai_scratch.goal_distance = to_goal.length() != 0 ? to_goal.length() : 1;
        g_ai_scratch.target = target;
        p->current_order = Order(ORDER_ATTACK, 10, 0, target, nullptr, 0, 0);
        p->previous_order = p->current_order;
    }

    static void count_bark(Body*, int kind, float) { s_barks += kind == BARK_ATTACK; }

    CreatureWorld world;
    static inline int s_barks = 0;
    decltype(g_interface_hooks.bark) m_bark;
};

void expect_near(const Vec2& got, const Vec2& want, float tolerance, const char* what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
}

} // namespace

TEST_F(PolypodTest, DefaultsAndTheFactoryAndCopy) {
    Polypod p;
    EXPECT_EQ(p.m_code, 0x7f);
    EXPECT_EQ(p.m_classname, "Polypod");
    EXPECT_EQ(p.m_meta, 512);
    EXPECT_EQ(p.m_belongs, 1);
    EXPECT_EQ(p.m_voice, "sophit");
    EXPECT_TRUE(p.m_marker);
    EXPECT_EQ(p.m_owner.get(), &p);
    EXPECT_TRUE(is_a(&p, CREATURE_CODE));

    std::unique_ptr<ISerializable> made(create_object(POLYPOD_CODE));
    ASSERT_TRUE(made);
    EXPECT_NE(as_polypod(dynamic_cast<Node*>(made.get())), nullptr);

    p.m_type = 0x22;
    p.m_tactics = 0x1040;
    p.m_belongs = 3;
    p.m_voice = "robot";
    p.m_marker = false;
    Polypod copy(p);
    EXPECT_EQ(copy.m_type, 0x22);
    EXPECT_EQ(copy.m_tactics, 0x1040);
    EXPECT_EQ(copy.m_belongs, 3);
    EXPECT_EQ(copy.m_voice, "robot");
    EXPECT_FALSE(copy.m_marker);
    EXPECT_EQ(copy.m_owner.get(), &copy);
}

TEST_F(PolypodTest, ForceTable) {
    struct Case {
        const char* what;
        int type;
        int tactics;
        Vec2 steering;
        float goal_distance; // along +x
        int order;
        float heat, cold_resist;
        Vec2 force; // beyond the common forces, with m_spasm 2 and a chain that costs nothing
    };
    const Case cases[] = {
        {"thrust", 0x2, 0, {1, 0}, 0, ORDER_IDLE, 0, 1, {1500, 0}},
        {"thrust, half steering", 0x2, 0, {0, 0.5f}, 0, ORDER_IDLE, 0, 1, {0, 750}},
        {"plain thrust", 0x10, 0, {0, 1}, 0, ORDER_IDLE, 0, 1, {0, 1500}},
        {"legs push along the steering", 0x20, 0, {0, -3}, 0, ORDER_IDLE, 0, 1, {0, -1500}},
        {"keep distance: far walks on", 0x20, 0x1000, {1, 0}, 200, ORDER_IDLE, 0, 1, {1500, 0}},
        {"keep distance: stands at 100", 0x20, 0x1000, {1, 0}, 100, ORDER_IDLE, 0, 1, {0, 0}},
        {"keep distance: stands at 69", 0x20, 0x1000, {1, 0}, 69, ORDER_IDLE, 0, 1, {0, 0}},
        {"keep distance: backs off at 50", 0x20, 0x1000, {1, 0}, 50, ORDER_IDLE, 0, 1, {-1500, 0}},
        {"keep distance: a route walks hard", 0x20, 0x1000, {1, 0}, 100, ORDER_ROUTE, 0, 1, {4000, 0}},
        {"frozen without resistance", 0x2, 0, {1, 0}, 0, ORDER_IDLE, -300, 0, {525, 0}},
        {"frozen at the knee", 0x2, 0, {1, 0}, 0, ORDER_IDLE, -195, 0, {525, 0}},
        {"cold half resisted", 0x2, 0, {1, 0}, 0, ORDER_IDLE, -150, 0.5f, {1125, 0}},
        {"fully resisted", 0x2, 0, {1, 0}, 0, ORDER_IDLE, -300, 1, {1500, 0}},
        {"warmth does not speed up", 0x2, 0, {1, 0}, 0, ORDER_IDLE, 500, 0, {1500, 0}},
        {"no kind bits", 0, 0, {1, 0}, 0, ORDER_IDLE, 0, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        Polypod* p = polypod();
        p->m_type = c.type;
        p->m_tactics = c.tactics;
        p->steering = c.steering;
        p->goal = p->position() + Vec2(c.goal_distance, 0);
        p->current_order.type = c.order;
        p->m_heat = c.heat;
        p->m_cold_resist = c.cold_resist;
        p->m_spasm = 2;
        expect_near(own_force(p), c.force, 0.5f, c.what);
        EXPECT_NEAR(p->m_sound_level, 0.75f, 1e-6) << c.what;
        p->kill();
    }
}

TEST_F(PolypodTest, TheLegsDriveTheChainAndTakeItsSpasmValue) {
    Polypod* p = polypod();
    p->m_spasmtype = 0;
    p->m_type = 0x20;
    p->m_spasm = 2;
    p->steering = Vec2(1, 0);
    Body* leg = world.add(30, 0, 10, 4, 1);
    leg->m_spasmtype = 0x2;
    leg->m_spasm_vitality = 0.5f;
    world.join(p, leg, 0, 30, Vec2(), Vec2());
    leg->m_force = Vec2();
    own_force(p);
    expect_near(leg->m_force - Vec2(0, 0), Vec2(1500, 0), 0.5f, "the leg pushes");
    EXPECT_FLOAT_EQ(p->m_spasm, leg->m_mass * 0.5f) << "the chain's value";
}

TEST_F(PolypodTest, APulsingGaitOnlyWhileTheTargetIsSeenAndFar) {
    Polypod* p = polypod();
    p->m_type = 0x20;
    p->m_tactics = 0x2000;
    p->steering = Vec2(1, 0);
    p->goal = Vec2(100, 0);
    p->current_order.fresh = 1;
    p->m_spasm = 2;
    expect_near(own_force(p), Vec2(1500, 0), 0.5f, "near: the plain gait");
    p->goal = Vec2(400, 0);
    // Far: 1500 × (2 sin 3t + 2) on the millisecond clock, held here at the pulse's crest, its trough
    // and between them.
    const double crest = (M_PI / 2 + 2 * M_PI * 48) / 3; // 3t = pi/2 on the 49th pulse, t about 101 s
    const double period = 2 * M_PI / 3;
    const struct {
        double held;
        float force;
    } pulse[] = {{crest, 6000},
                 {crest + period / 2, 0},
                 {crest + period / 4, 3000},
                 {crest + period / 8, 1500 * (std::sqrt(2.0f) + 2)}};
    for (const auto& at : pulse) {
        // The clock counts whole milliseconds: half of one moves the pulse by at most 4.5.
        clock_hold(std::round(at.held * 1000) / 1000);
        p->m_spasm = 2;
        EXPECT_NEAR(own_force(p).x, at.force, 6) << "far: the pulsing gait at " << at.held << " s";
    }
    p->current_order.fresh = 0;
    p->m_spasm = 2;
    expect_near(own_force(p), Vec2(1500, 0), 0.5f, "out of sight: the plain gait");
}

TEST_F(PolypodTest, AStunnedPolypodRetreatsAndGetsOnlyTheCommonForces) {
    ScriptedDraws draws;
    draws.push(7.5);
    Polypod* p = polypod();
    p->m_type = 0x22;
    p->m_tactics = 0x4000;
    p->steering = Vec2(1, 0);
    p->m_spasm = 2;
    p->attack_phase = Polypod::CHARGING;
    p->m_shock = 2;
    expect_near(own_force(p), Vec2(), 1e-3f, "stunned");
    EXPECT_EQ(p->attack_phase, Polypod::RETREATING);
    EXPECT_FLOAT_EQ(p->attack_timer, 7.5f);
    EXPECT_EQ(uint32_t(p->m_glowcolor), Polypod::STUNNED_GLOW);

    // A light shock stops the forces but does not turn the attack.
    p->attack_phase = Polypod::CHARGING;
    p->m_shock = 0.5f;
    expect_near(own_force(p), Vec2(), 1e-3f, "shaken");
    EXPECT_EQ(p->attack_phase, Polypod::CHARGING);
    // With no health left it gets only the common forces as well.
    p->m_shock = 0;
    p->health = 0;
    expect_near(own_force(p), Vec2(), 1e-3f, "dead");
}

TEST_F(PolypodTest, WheelsTurnWithTheStep) {
    Polypod* p = polypod();
    Body* wheel = new Body();
    wheel->set_shape(0, 0, 10, 10, 1, 0, -1);
    wheel->m_wheeling = 4;
    ASSERT_TRUE(p->add(wheel, 0));
    const float before = wheel->angle();
    own_force(p);
    EXPECT_NEAR(wheel->angle(), before + DT * 4 * 0.75f, 1e-6);
}

TEST_F(PolypodTest, TheAttackPhasesWithScriptedDraws) {
    ScriptedDraws draws;
    g_interface_hooks.bark = count_bark;
    Body* enemy = world.add(0, 0, 10, 10, 1);
    Polypod* p = polypod(100, 0);
    p->m_tactics = 0x40 | 0x8; // hit and run, furious
    const float r = p->mesh_radius();

    // A fresh order goes to the charge at the next call, with a cry.
    aim(p, enemy, Vec2(-400, 0));
    p->previous_order = Order();
    p->attack_phase = Polypod::ORDERED;
    EXPECT_TRUE(p->attack());
    EXPECT_EQ(p->attack_phase, Polypod::CHARGING);
    EXPECT_EQ(s_barks, 1);

    // Charging: twice the unit vector to the goal, and half as much again when furious.
    aim(p, enemy, Vec2(-400, 0));
    EXPECT_TRUE(p->attack());
    expect_near(p->steering, Vec2(-3, 0), 1e-5f, "furious charge");
    EXPECT_EQ(s_barks, 1) << "no cry for an order already under way";

    // Inside four mesh radii the hit-and-run turns back for 4 to 6 s.
    draws.push(4.25);
    aim(p, enemy, Vec2(-3.9f * r, 0));
    EXPECT_TRUE(p->attack());
    EXPECT_EQ(p->attack_phase, Polypod::RETREATING);
    EXPECT_FLOAT_EQ(p->attack_timer, 4.25f);

    // The retreat table: backing off and circling near, drifting back far, the slow back-off of 0x4.
    struct Case {
        const char* what;
        int tactics;
        Vec2 to_goal;
        Vec2 steering;
    };
    // u = (1, 0) points away from a goal at (-g, 0); (-u.y, u.x) = (0, 1).
    const Case cases[] = {
        {"close: a = 3", 0, {-50, 0}, {9.0f / 4, -1.5f}},
        {"at 150: a = 2", 0, {-150, 0}, {1, -1}},
        {"at 299", 0, {-299, 0}, {(300.f / 299) * (300.f / 299) / 4, -(300.f / 299) / 2}},
        {"at 300: drifts back at half strength", 0, {-300, 0}, {-0.5f, 0}},
        {"far", 0, {-900, 0}, {-0.5f, 0}},
        {"slow back-off", 0x4, {-100, 0}, {0.15f, 0}},
        {"slow back-off, far", 0x4, {-300, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        p->m_tactics = c.tactics;
        p->attack_phase = Polypod::RETREATING;
        p->attack_timer = 3;
        aim(p, enemy, c.to_goal);
        EXPECT_TRUE(p->attack());
        expect_near(p->steering, c.steering, 1e-4f, c.what);
        EXPECT_NEAR(p->attack_timer, 3 - g_game_dt, 1e-6) << c.what;
        EXPECT_EQ(p->attack_phase, Polypod::RETREATING) << c.what;
    }

    // The timer runs out: back to the charge with a cry.
    p->attack_timer = 0.01f;
    aim(p, enemy, Vec2(-100, 0));
    p->attack();
    EXPECT_EQ(p->attack_phase, Polypod::CHARGING);
    EXPECT_EQ(s_barks, 2);

    // With no target nothing happens, and the timer does not run.
    p->attack_phase = Polypod::RETREATING;
    p->attack_timer = 3;
    p->target.set(nullptr);
    EXPECT_TRUE(p->attack());
    p->retreat(1);
    EXPECT_FLOAT_EQ(p->attack_timer, 3);
    EXPECT_EQ(p->attack_phase, Polypod::RETREATING);

    // A kind that keeps silent gives no cry for a new order.
    p->m_type = 0x100;
    aim(p, enemy, Vec2(-400, 0));
    p->previous_order = Order();
    p->attack_phase = Polypod::ORDERED;
    p->attack();
    EXPECT_EQ(s_barks, 2);
    EXPECT_EQ(draws.draws(), 1) << "the one timer draw of the hit-and-run";
}

TEST_F(PolypodTest, AHitAboveEightEndsTheRetreatOfAnImportantPolypod) {
    Body* enemy = world.add(0, 0, 10, 10, 1);
    struct Case {
        bool important;
        int phase;
        float damage;
        int phase_after;
        float shock_after;
    };
    const Case cases[] = {
        {true, Polypod::RETREATING, 9, Polypod::CHARGING, 0},
        {true, Polypod::RETREATING, 8, Polypod::RETREATING, 0.5f},
        {false, Polypod::RETREATING, 50, Polypod::RETREATING, 0.5f},
        {true, Polypod::CHARGING, 50, Polypod::CHARGING, 0.5f},
    };
    for (const Case& c : cases) {
        Polypod* p = polypod();
        p->m_importent = c.important;
        p->attack_phase = c.phase;
        p->m_shock = 0.5f;
        p->set_attacker(enemy, p, c.damage);
        EXPECT_EQ(p->m_attacker.get(), enemy);
        EXPECT_EQ(p->attack_phase, c.phase_after) << c.damage;
        EXPECT_FLOAT_EQ(p->m_shock, c.shock_after) << c.damage;
        p->kill();
    }
}

TEST_F(PolypodTest, StrikesLungeInsideTheirRange) {
    Body* enemy = world.add(0, 0, 10, 10, 1);
    struct Case {
        const char* what;
        int type;
        int tactics;
        float distance; // the goal lies at (-distance, 0)
        float lunge;    // the push toward the goal, with m_spasm 2
    };
    // The core is 20 × 20: mesh radius about 14.1, so 8 radii are about 113.
    const Case cases[] = {
        {"thruster inside 8 radii", 0x2, 0x10, 100, 2400},
        {"thruster beyond 8 radii", 0x2, 0x10, 120, 0},
        {"walker inside 100", 0x20, 0x10, 99, 1200},
        {"walker beyond 100", 0x20, 0x10, 101, 0},
        {"walker, mid range", 0x20, 0x10 | 0x2, 199, 1200},
        {"walker, far range", 0x20, 0x10 | 0x4, 299, 1200},
        {"walker, far range beyond", 0x20, 0x10 | 0x4, 301, 0},
        {"no strike bits", 0x2, 0, 10, 0},
    };
    for (const Case& c : cases) {
        Polypod* p = polypod(100, 0);
        p->m_type = c.type;
        p->m_tactics = c.tactics;
        p->attack_phase = Polypod::CHARGING;
        p->m_spasm = 2;
        aim(p, enemy, Vec2(-c.distance, 0));
        p->m_force = Vec2();
        p->attack();
        EXPECT_NEAR(p->m_force.x, -c.lunge, 0.5f) << c.what;
        EXPECT_NEAR(p->m_force.y, 0, 0.5f) << c.what;
        // Charging steers at the goal either way.
        EXPECT_NEAR(p->steering.x, -2, 1e-5) << c.what;
        p->kill();
    }
}

TEST_F(PolypodTest, AnAnchoredAttackerStaysNearItsAnchor) {
    Body* enemy = world.add(-500, 0, 10, 10, 1);
    Body* post = world.add(200, 0, 4, 4, 0);
    Polypod* p = polypod(100, 0);
    p->anchor.set(post);
    p->attack_phase = Polypod::CHARGING;
    aim(p, enemy, Vec2(-600, 0));
    p->attack();
    // 100 from the anchor, beyond the pulsing radius of at most 60: back toward it.
    expect_near(p->steering, Vec2(1, 0), 1e-5f, "back to the anchor");
    p->position() = Vec2(200, 0.001f);
    aim(p, enemy, Vec2(-700, 0));
    p->attack();
    EXPECT_NEAR(std::fabs(p->steering.y), 1, 1e-3) << "inside the radius: away from it";
}

TEST_F(PolypodTest, HoverFloatsAtTheTargetAndDodgesOnlyAWeaponFlyingAtIt) {
    Polypod* p = polypod(0, 0);
    p->m_tactics = 0x4000;
    p->m_spasm = 2;

    // Without a hover target: only the glow.
    expect_near(own_force(p), Vec2(), 1e-3f, "no hover target");
    EXPECT_EQ(uint32_t(p->m_glowcolor), Polypod::HOVER_GLOW);

    Body* spot = world.add(0, -300, 4, 4, 0);
    HOVER_TARGET.set(spot);

    // The gait factor is drawn one step in a hundred: 4.5 wobbles to the right.
    ScriptedDraws draws;
    draws.push(0.995);
    draws.push(4.5);
    Vec2 f = own_force(p);
    EXPECT_FLOAT_EQ(p->gait_factor, 4.5f);
    EXPECT_EQ(p->goal, Vec2(0, -300));
    // (5e6 s, 2e7 s - PH_G m) with the common gravity taken out again: the wobble alone, x = y / 4.
    f.y += PH_G * p->m_mass;
    EXPECT_NEAR(f.x * 4, f.y, 1e-3 * std::fabs(f.y) + 1);
    EXPECT_LE(std::fabs(f.y), 2e7f);
    // A factor of 4 or less wobbles to the left.
    draws.push(0.995);
    draws.push(2);
    f = own_force(p);
    EXPECT_FLOAT_EQ(p->gait_factor, 2);
    f.y += PH_G * p->m_mass;
    EXPECT_NEAR(-f.x * 4, f.y, 1e-3 * std::fabs(f.y) + 1);

    // From here the gait factor stays 0 (no draw above 0.99): the wobble vanishes and only the hover's
    // own pull against gravity and the dodge are left.
    p->gait_factor = 0;
    expect_near(own_force(p), Vec2(0, -PH_G * p->m_mass), 1e-3f, "no fighters: no dodge");

    // A machine whose weapon is near but flies away: no dodge.
    Floater* machine = new Floater();
    machine->set_shape(100, 0, 20, 20, 1, 0, -1);
    sg_add(machine, 0);
    Body* blade = world.add(50, 0, 5, 5, 1);
    machine->m_weapons.emplace_back(blade);
    FighterList.emplace_back(machine);
    blade->velocity() = Vec2(100, 0);
    expect_near(own_force(p), Vec2(0, -PH_G * p->m_mass), 1e-3f, "a weapon flying away");

    // Flying at it from 50 away: a push of 120000 / 51 × mass × 3 along c = (M - P) / (|M - P| + 1)
    // turned a quarter; on the line to the machine (no cross) it turns by +π/2.
    blade->velocity() = Vec2(-100, 0);
    const float push = 120000.0f / 51 * (100.0f / 101) * p->m_mass * 3;
    expect_near(own_force(p), Vec2(0, push - PH_G * p->m_mass), push * 1e-4f, "dodge across the line");

    // Coming in from below the line the other way round: c turns by -π/2.
    blade->position() = Vec2(50, 10);
    const float dw = std::sqrt(50.0f * 50 + 10 * 10) + 1;
    const float push2 = 120000.0f / dw * (100.0f / 101) * p->m_mass * 3;
    expect_near(own_force(p), Vec2(0, -push2 - PH_G * p->m_mass), push2 * 1e-3f, "dodge, other side");

    // Beyond 200 nothing is dodged; a machine without a weapon neither.
    blade->position() = Vec2(-250, 0);
    blade->velocity() = Vec2(100, 0);
    expect_near(own_force(p), Vec2(0, -PH_G * p->m_mass), 1e-3f, "out of reach");
    machine->m_weapons.clear();
    blade->position() = Vec2(50, 0);
    blade->velocity() = Vec2(-100, 0);
    expect_near(own_force(p), Vec2(0, -PH_G * p->m_mass), 1e-3f, "unarmed");
}

TEST_F(PolypodTest, ARallyingThrusterLungesWhenTheGoalIsCloseAndAhead) {
    Body* flag = world.add(0, 0, 4, 4, 0);
    Body* enemy = world.add(-300, 0, 10, 10, 1);
    struct Case {
        const char* what;
        int type;
        Vec2 position;
        float lunge;
    };
    // The goal is the flag at (0, 0); A points from it to the enemy, (-1, 0).
    const Case cases[] = {
        {"behind the goal, close, thruster", 0x2, {30, 0}, 2400},
        {"the goal not ahead", 0x2, {-30, 0}, 0},
        {"too far", 0x2, {80, 0}, 0},
        {"not a thruster", 0x20, {30, 0}, 0},
    };
    for (const Case& c : cases) {
        Polypod* p = polypod(c.position.x, c.position.y);
        p->m_type = c.type;
        p->m_spasm = 2;
        p->goal = Vec2(0, 0);
        p->target.set(flag);
        g_ai_scratch.to_goal = p->goal - p->position();
        g_ai_scratch.goal_distance = g_ai_scratch.to_goal.length();
        g_ai_scratch.target = enemy;
        p->m_force = Vec2();
        EXPECT_TRUE(p->rally_steer());
        const float toward = c.position.x > 0 ? -1.0f : 1.0f;
        EXPECT_NEAR(p->m_force.x, toward * c.lunge, 0.5f) << c.what;
        p->kill();
    }
}

TEST_F(PolypodTest, ThinkingDrivesTheChainAndAPolypodWithNothingLeftDies) {
    Polypod* p = polypod();
    p->m_spasm_vitality = 0.5f;
    world.think();
    EXPECT_FLOAT_EQ(p->m_spasm, p->m_mass * 0.5f);
    EXPECT_GT(p->health, 0);
    p->m_spasm_vitality = 0;
    world.think();
    EXPECT_EQ(p->health, 0) << "a chain that costs nothing has nothing alive";
}

} // namespace polypod_test
