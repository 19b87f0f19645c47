// The player's control law, what the player's machine takes, and how it dies.
#include "creature_world.h"

#include "actors/bonus.h"
#include "actors/pc.h"
#include "actors/hooks.h"
#include "actors/weapon.h"
#include "core/config.h"
#include "core/keybind.h"
#include "core/level_state.h"
#include "core/pm.h"
#include "core/profile.h"
#include "physics/physics_world.h"
#include "scene/camera.h"
#include "scene/render_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pc_control_test {

namespace {

class PilotControl : public ::testing::Test {
  protected:
    void SetUp() override { g_speed_record = 0; }
    void TearDown() override {
        config_reset_defaults();
        g_speed_record = 0;
    }

    // A player's machine at rest in the world, flown by the player.
    PC* machine(float x = 0, float y = 0) {
        PC* pc = new PC();
        pc->set_shape(x, y, 40, 30, 1, 0, -1);
        sg_add(pc, 0);
        pc->health = 100;
        return pc;
    }

    actors_test::CreatureWorld world;
};

TEST_F(PilotControl, TheTimeFactorRaisesTheLawInSlowMotionUpToFour) {
    const struct {
        float timewrap, factor;
    } cases[] = {{0.25f, 4}, {0.1f, 4}, {2, 1}, {1, 1}, {0.5f, 2}, {0, 4}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(PC::time_factor(c.timewrap), c.factor) << c.timewrap;
}

TEST_F(PilotControl, AHugeMouseJumpGivesExactlyTheCappedForceAlongTheMotion) {
    const Vec2 capped = PC::cap_force(Vec2(3e9f, 4e9f), 4, 0.02f);
    EXPECT_FLOAT_EQ(std::sqrt(capped.x * capped.x + capped.y * capped.y), 8e6f * 4 / 0.02f);
    EXPECT_FLOAT_EQ(capped.x / capped.y, 0.75f);
    const Vec2 small(100, -50);
    EXPECT_EQ(PC::cap_force(small, 1, 0.02f), small);

    for (float timewrap : {1.0f, 0.25f}) {
        CORE_TIMEWRAP = timewrap;
        g_speed_record = 0;
        PC* pc = machine();
        pc->m_mouse_delta = Vec2(0, -100000);
        pc->apply_forces(StepContext(0.02f));
        // |F| x dt is the cap itself, 8e6 x T.
        EXPECT_FLOAT_EQ(g_speed_record, 8e6f * PC::time_factor(timewrap)) << timewrap;
        // The motion is consumed and remembered.
        EXPECT_EQ(pc->m_mouse_delta, Vec2());
        EXPECT_EQ(pc->m_prev_mouse_delta, Vec2(0, -100000));
        // The steering is the unit of the motion, and the hull stood toward the force (straight up).
        EXPECT_EQ(pc->steering, Vec2(0, -1));
        EXPECT_NEAR(std::remainder(pc->angle(), 2 * 3.14159265f), 0, 1e-4f);
    }
}

TEST_F(PilotControl, TheHullTurnsTowardTheForceWithoutSpinning) {
    // Far to the right: the force is capped, |F| dt = 8e6 T, and the hull goes 0.24 T of the way from
    // where the machine's own upright step left it (a twin without motion shows where that is).
    for (float timewrap : {1.0f, 0.25f}) {
        CORE_TIMEWRAP = timewrap;
        PC* twin = machine(0, 200);
        PC* pc = machine();
        for (PC* p : {twin, pc}) {
            p->angle() = 0.1f;
            p->old_angle() = 0.05f; // turning already
        }
        pc->m_mouse_delta = Vec2(100000, 0);
        twin->apply_forces(StepContext(0.02f));
        pc->apply_forces(StepContext(0.02f));
        const float before = twin->angle();
        // theta = atan2(-Fx, -Fy) + 2 pi = 3 pi / 2.
        const float d = std::remainder(1.5f * 3.14159265f - before, 2 * 3.14159265f);
        const float w = 0.24f * PC::time_factor(timewrap);
        EXPECT_NEAR(pc->angle(), before + d * w, 1e-4f) << timewrap;
        // Angle and previous angle moved together: the spin is the twin's.
        EXPECT_NEAR(pc->angle() - pc->old_angle(), twin->angle() - twin->old_angle(), 1e-5f);
    }
}

TEST_F(PilotControl, TheSpeedCapFollowsTheDeviceAndTheTimeFactor) {
    const struct {
        int device;
        float timewrap;
        float speed;
    } cases[] = {{1, 1, 350}, {2, 1, 200}, {0, 1, 200}, {1, 0.25f, 1400}, {2, 2, 200}};
    for (const auto& c : cases) {
        CORE_TIMEWRAP = c.timewrap;
        PC* pc = machine();
        pc->m_device = c.device;
        pc->velocity() = Vec2(0, 5000);
        pc->apply_forces(StepContext(0.02f));
        const Vec2 step = pc->position() - pc->old_position();
        EXPECT_NEAR(step.y / 0.02f, c.speed, c.speed * 1e-4f) << c.device << " " << c.timewrap;
        EXPECT_NEAR(step.x, 0, 1e-4f);
    }
    // Below the cap nothing is touched.
    CORE_TIMEWRAP = 1;
    PC* slow = machine();
    slow->m_device = 1;
    slow->velocity() = Vec2(0, 100);
    const Vec2 before = slow->old_position();
    slow->apply_forces(StepContext(0.02f));
    EXPECT_EQ(slow->old_position(), before);
}

TEST_F(PilotControl, QuickSidewaysReversalsChargeTheJoke) {
    const struct {
        Vec2 previous, current;
        bool burning;
        float charge;
    } cases[] = {
        {{12, 0}, {-12, 0}, false, 0.4f}, {{-12, 0}, {12, 0}, false, 0.4f}, {{9, 0}, {-12, 0}, false, 0},
        {{12, 0}, {-10, 0}, false, 0},    {{12, 0}, {-12, 250}, false, 0},  {{12, 0}, {-12, 0}, true, 0},
    };
    for (const auto& c : cases) {
        PC* pc = machine();
        pc->m_shock = 0.5f; // no force to muddle the case
        if (c.burning) pc->m_burn.set(0.5f);
        pc->m_mouse_delta = c.previous;
        pc->apply_forces(StepContext(0.02f));
        EXPECT_EQ(pc->joke_charge, 0);
        pc->m_mouse_delta = c.current;
        pc->apply_forces(StepContext(0.02f));
        EXPECT_FLOAT_EQ(pc->joke_charge, c.charge)
            << c.previous.x << " " << c.current.x << " " << c.current.y;
    }
    GAME_JOKER = false;
    PC* pc = machine();
    pc->m_prev_mouse_delta = Vec2(12, 0);
    pc->m_mouse_delta = Vec2(-12, 0);
    pc->apply_forces(StepContext(0.02f));
    EXPECT_EQ(pc->joke_charge, 0);
}

TEST_F(PilotControl, AShockedMachineIsNotSteeredButStillCappedAndTheGaugeShowsIt) {
    PC* pc = machine();
    pc->m_shock = 0.0001f;
    pc->m_device = 1;
    pc->m_mouse_delta = Vec2(500, 0);
    pc->velocity() = Vec2(5000, 0);
    const float angle = pc->angle();
    pc->apply_forces(StepContext(0.02f));
    EXPECT_EQ(g_speed_record, 0);
    EXPECT_EQ(pc->steering, Vec2());
    EXPECT_EQ(pc->angle(), angle);
    EXPECT_NEAR((pc->position() - pc->old_position()).x, 350 * 0.02f, 1e-3f);
    EXPECT_FLOAT_EQ(g_stun_gauge, 0.0001f);
    EXPECT_EQ(pc->m_mouse_delta, Vec2());
    // Above 1 the shock is held at 1.
    pc->m_shock = 3;
    pc->apply_forces(StepContext(0.02f));
    EXPECT_EQ(pc->m_shock, 1);
    EXPECT_EQ(g_stun_gauge, 1);
}

TEST_F(PilotControl, PlayersAreNeverFriendsAndDogModeKeepsHealth) {
    PC* a = machine();
    PC* b = machine(100, 0);
    world.relation(7, 7, 100);
    EXPECT_FALSE(a->is_friend(b));
    EXPECT_FALSE(a->is_friend(nullptr));
    Creature* c = world.creature(200, 0);
    c->m_belongs = 7;
    EXPECT_EQ(a->is_friend(c), static_cast<Body*>(a)->Body::is_friend(c));

    DBG_DOGMODE = true;
    a->set_health(5);
    EXPECT_EQ(a->health, 100);
    DBG_DOGMODE = false;
    a->set_health(5);
    EXPECT_EQ(a->health, 5);
}

TEST_F(PilotControl, TakingNeedsAProfileAndAnOpenGripperOnlyWhenAsked) {
    PC* pc = machine();
    Bonus* potion = new Bonus();
    potion->set_shape(0, 0, 8, 8, 1, 0, -1);
    potion->m_type = ITEM_CONSUMABLE;
    potion->m_itemcode = 44;
    sg_add(potion, 0);
    EXPECT_FALSE(pc->take_item(potion, false)); // no profile

    Profile profile;
    profile.m_keybinds.push_back(new Keybind(0x31, 44));
    pc->m_profile = &profile;
    pc->m_grip = 0;
    EXPECT_FALSE(pc->take_item(potion, true)); // asked through the gripper, which is open
    EXPECT_FALSE(pc->take_weapon(potion, true));
    EXPECT_FALSE(pc->take_armor(potion, true));
    EXPECT_TRUE(pc->m_items.empty());
    pc->m_profile = nullptr;
}

TEST_F(PilotControl, DeathTakesThePotionTheWreckOrTheGame) {
    // A carried health potion is used instead.
    {
        PC* pc = machine();
        Bonus* potion = new Bonus();
        potion->set_shape(0, 0, 8, 8, 1, 0, -1);
        potion->m_type = ITEM_CONSUMABLE;
        potion->m_itemcode = 44;
        potion->m_action = ACTION_CONSUME;
        pc->add(potion, 0);
        potion->m_owner.set(pc);
        pc->health = 0;
        pc->destroy();
        EXPECT_NE(pc->m_active, -1);
        EXPECT_GT(pc->health, 0);
    }
    // With two players the machine stays as a wreck under the AI, and leaves the players.
    {
        PM pm;
        pm.activate_slot(0, nullptr);
        pm.activate_slot(1, nullptr);
        PC* pc = machine();
        PC* other = machine(200, 0);
        g_players = {PlayerRow{Link(other)}, PlayerRow{Link(pc)}};
        g_camera_watch[0].set(pc);
        pc->m_meta = 0;
        pc->health = 1;
        pc->destroy();
        EXPECT_TRUE(pc->m_invulnerable);
        EXPECT_TRUE(pc->m_ai);
        EXPECT_EQ(pc->health, 0);
        EXPECT_FLOAT_EQ(pc->m_shading, 0.75f);
        EXPECT_TRUE(g_camera_watch[0].is_null());
        ASSERT_EQ(g_players.size(), 1u);
        EXPECT_EQ(g_players[0].m_creature.get(), other);
        EXPECT_FALSE(PLAYER_DEATH);
        EXPECT_NE(pc->m_active, -1);
    }
    // Alone, the player's death starts the death sequence and the machine breaks up.
    {
        PC* pc = machine();
        pc->destroy();
        EXPECT_TRUE(PLAYER_DEATH);
    }
}

TEST_F(PilotControl, AnOrdinaryPushReachesTheSpeedsOfTheQuadraticDrag) {
    // Frame by frame the machine keeps to v' = v + dt (F - k v^2) / m, the law's explicit step, up to
    // the terminal speed sqrt(F / k): the mending of the drag leaves ordinary flying as it was.
    for (float counts : {2.0f, 5.0f, 10.0f, 20.0f}) {
        PC* pc = machine(0, counts * 200);
        pc->m_device = 1;
        const float force = counts * pc->m_thrust * 1.2f;
        float expected = 0;
        for (int f = 0; f < 150; ++f) {
            pc->m_mouse_delta = Vec2(counts, 0);
            world.step();
            expected += 0.02f * (force - PH_RESIST_PC * expected * expected) / pc->m_mass;
            ASSERT_NEAR(pc->velocity().x, expected, expected * 0.002f + 1e-3f) << counts << " frame " << f;
        }
        EXPECT_NEAR(pc->velocity().x, std::sqrt(force / PH_RESIST_PC), 0.1f) << counts;
        EXPECT_NEAR(pc->velocity().y, 0, 1e-3f);
    }
}

TEST_F(PilotControl, AStrongPushStaysFiniteCappedAndForward) {
    // A machine of mass 1200 under a steady push of 30 to 50 counts a frame, at full speed and in the
    // slow motion of a big hit (T = 1 / 0.3): the drag of an uncapped speed threw it back and forth
    // ever wider until it was NaN. Now it flies on along the push at a steady speed: the motion it
    // carries into a step is capped, and the step's push comes on top of it.
    const struct { float counts, timewrap; } cases[] = {{30, 1}, {40, 1}, {50, 1}, {50, 0.3f}, {200, 0.3f}};
    int row = 0;
    for (const auto& c : cases) {
        CORE_TIMEWRAP = c.timewrap;
        const float dt = 0.02f * c.timewrap;
        const float T = PC::time_factor(c.timewrap);
        const float cap = PC::speed_clip(1) * T;
        PC* pc = machine(0, 400.0f * row++);
        pc->m_device = 1;
        ASSERT_NEAR(pc->m_mass, 1200, 1);
        const float push = c.counts * pc->m_thrust * 1.2f * T * dt / pc->m_mass;
        float slowest = 1e9f, fastest = 0;
        for (int f = 0; f < 300; ++f) {
            pc->m_mouse_delta = Vec2(c.counts, 0);
            world.step(1, dt);
            const Vec2 v = pc->velocity();
            ASSERT_TRUE(std::isfinite(pc->position().x) && std::isfinite(v.x)) << c.counts << " frame " << f;
            ASSERT_LE(v.length(), (cap + push) * 1.001f) << c.counts << " frame " << f;
            if (f >= 200) {
                slowest = std::min(slowest, v.x);
                fastest = std::max(fastest, v.x);
            }
        }
        EXPECT_GT(slowest, 200) << c.counts << " " << c.timewrap << ": no swing back";
        EXPECT_LT(fastest - slowest, slowest * 0.01f) << c.counts << " " << c.timewrap << ": steady";
    }
}

TEST_F(PilotControl, TheDragIsHeldToTheCapAndAtMostStopsTheMotion) {
    const float inv_mass = 1.0f / 1200;
    const struct {
        Vec2 v;
        float cap, dt;
        Vec2 drag;
    } cases[] = {
        {{0, 100}, 350, 0.02f, {0, -300 * 100 * 100}},        // ordinary: k v^2
        {{0, 0}, 350, 0.02f, {0, 0}},                         // at rest
        {{300, 0}, 350, 0.02f, {-300 * 1200 / 0.02f, 0}},     // stops 300 in one step, no more
        {{0, -5000}, 350, 0.02f, {0, 350 * 1200 / 0.02f}},    // the capped motion, not the raw speed
        {{0, -5000}, 100, 0.001f, {0, 300 * 100 * 100}},      // a small step: k cap^2
        {{30, 40}, 350, 0, {-300 * 50 * 30, -300 * 50 * 40}}, // no step: nothing to bound by
    };
    for (const auto& c : cases) {
        const Vec2 d = PC::drag_force(c.v, c.cap, 300, inv_mass, c.dt);
        EXPECT_NEAR(d.x, c.drag.x, std::fabs(c.drag.x) * 1e-5f + 1e-3f) << c.v.x << " " << c.v.y;
        EXPECT_NEAR(d.y, c.drag.y, std::fabs(c.drag.y) * 1e-5f + 1e-3f) << c.v.x << " " << c.v.y;
    }
}

} // namespace

} // namespace pc_control_test
