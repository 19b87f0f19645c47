// The player's machine flown by the game: the attack phases as a table of transitions with scripted
// draws, the swing, the dodge, the search for a loose weapon and the panic while burning.
#include "creature_world.h"

#include "actors/ai_scratch.h"
#include "actors/engine_services.h"
#include "actors/pc.h"
#include "actors/weapon.h"
#include "core/kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pc_autopilot_test {

namespace {

class PilotAutopilot : public ::testing::Test {
  protected:
    void SetUp() override {
        g_ai_scratch = AIScratch();
        g_game_dt = 0.02f;
        pc = new PC();
        pc->set_shape(0, 0, 40, 30, 1, 0, -1);
        sg_add(pc, 0);
        pc->health = 100;
        pc->m_ai = true;
        foe = world.creature(0, 0, 20);
        pc->target.set(foe);
    }
    void TearDown() override { g_ai_scratch = AIScratch(); }

    // The goal at distance d straight to the right.
    void goal_at(float d) {
        foe->position() = Vec2(d, 0);
        pc->goal = Vec2(d, 0);
        g_ai_scratch.to_goal = Vec2(d, 0);
        g_ai_scratch.goal_distance = d;
    }
    // A weapon hung on the machine (only the list matters to the behaviours).
    Weapon* arm(Vec2 at = Vec2(0, 40)) {
        Weapon* w = new Weapon();
        w->set_shape(at.x, at.y, 10, 30, 1, 0, -1);
        w->m_type = ITEM_WEAPON;
        sg_add(w, 0);
        w->m_owner.set(pc);
        pc->m_weapons.emplace_back(w);
        return w;
    }

    actors_test::CreatureWorld world;
    PC* pc = nullptr;
    Creature* foe = nullptr;
};

TEST_F(PilotAutopilot, ThePhasesMoveAsTheTableSays) {
    struct Case {
        const char* what;
        int phase;
        float timer;
        float distance;
        bool armed;
        int foe_phase;
        std::vector<double> draws;
        int next_phase;
        float next_timer; // NAN: not checked
    };
    const std::vector<Case> cases = {
        {"start", 0, 0, 500, true, 0, {}, 3, NAN},
        {"charge, far and in time", 2, 1, 500, true, 0, {}, 2, 0.98f},
        {"charge, time out", 2, 0.01f, 500, true, 0, {}, 3, NAN},
        {"charge, near", 2, 1, 150, true, 0, {}, 3, NAN},
        {"engage unarmed", 3, 0, 100, false, 0, {}, 1, 2.0f},
        {"engage far: press", 3, 0, 500, true, 0, {0.96, 2.5}, 4, 2.5f},
        {"engage far, the foe presses: charge", 3, 0, 500, true, 4, {2.5}, 2, 2.5f},
        {"engage far: charge", 3, 0, 500, true, 0, {0.5, 1.5}, 2, 1.5f},
        {"engage very near: back off", 3, 0, 40, true, 0, {0.95, 1.2}, 1, 1.2f},
        {"engage very near: stay", 3, 0, 40, true, 0, {0.5}, 3, NAN},
        {"press, in time", 4, 1, 100, true, 0, {}, 4, 0.98f},
        {"press, time out", 4, 0.01f, 100, true, 0, {}, 3, NAN},
        {"circle unarmed, time out: retreat", 1, 0.01f, 300, false, 0, {}, 7, NAN},
        {"circle armed, time out: engage", 1, 0.01f, 300, true, 0, {}, 3, NAN},
        {"circle, slow, in time: engage", 1, 1, 300, true, 0, {}, 3, NAN},
        {"phase 5 does nothing", 5, 1, 300, true, 0, {}, 5, 1},
        {"retreat", 7, 1, 300, true, 0, {}, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pc->m_weapons.clear();
        if (c.armed) arm();
        goal_at(c.distance);
        foe->attack_phase = c.foe_phase;
        pc->attack_phase = c.phase;
        pc->attack_timer = c.timer;
        pc->velocity() = Vec2();
        pc->previous_order = pc->current_order; // no new order: no bark draw
        ScriptedDraws draws;
        for (double d : c.draws) draws.push(d);
        EXPECT_TRUE(pc->attack());
        EXPECT_EQ(pc->attack_phase, c.next_phase);
        if (!std::isnan(c.next_timer)) {
            EXPECT_FLOAT_EQ(pc->attack_timer, c.next_timer);
        }
        EXPECT_EQ(draws.draws(), int(c.draws.size()));
    }
}

TEST_F(PilotAutopilot, EngagingNearSwingsHardAndClosesIn) {
    Weapon* w = arm(Vec2(0, 40));
    goal_at(100);
    pc->attack_phase = 3;
    pc->previous_order = pc->current_order;
    ScriptedDraws draws;
    EXPECT_TRUE(pc->engage(1.0f));
    // The weapon hangs below and is still: the slow swing turns it one way (sigma +1 while the step is
    // negative): 3 x R(pi/2)(0, 1) = (-3, 0); then 1.5 x the unit goal vector.
    EXPECT_NEAR(pc->steering.x, -3 + 1.5f, 1e-4f);
    EXPECT_NEAR(pc->steering.y, 0, 1e-4f);
    (void)w;
}

TEST_F(PilotAutopilot, AFastSwingKeepsItsWayASlowOneAlternatesEveryHundredCalls) {
    Weapon* w = arm(Vec2(0, 40));
    goal_at(300);
    // Below the machine and moving at 250 to the left: u.y vx - u.x vy < 0, sigma -1, and the machine
    // is pushed to the right, whatever the slow oscillator says.
    w->velocity() = Vec2(-250, 0);
    for (int i = 0; i < 3; ++i) {
        pc->swing_weapon(1.0f);
        EXPECT_NEAR(pc->steering.x, 1, 1e-4f);
    }
    w->velocity() = Vec2(250, 0);
    pc->swing_weapon(1.0f);
    EXPECT_NEAR(pc->steering.x, -1, 1e-4f);

    // Slow: the direction changes once the phase has run from one end to the other.
    w->velocity() = Vec2();
    pc->m_swing_phase = 1.0f;
    pc->m_swing_step = -0.02f;
    std::vector<int> flips;
    float last = 0;
    for (int i = 0; i < 250; ++i) {
        pc->swing_weapon(1.0f);
        if (last != 0 && pc->steering.x * last < 0) flips.push_back(i);
        last = pc->steering.x;
    }
    ASSERT_GE(flips.size(), 2u);
    EXPECT_NEAR(flips[1] - flips[0], 100, 1);
}

TEST_F(PilotAutopilot, AThreatWithinTenFramesOfTravelIsMetInsideItsReach) {
    Weapon* threat = new Weapon();
    threat->set_shape(30, 0, 10, 10, 1, 0, -1);
    sg_add(threat, 0);
    g_ai_scratch.weapon = threat;
    g_ai_scratch.weapon_speed = 200;
    g_ai_scratch.to_weapon = Vec2(30, 0);
    g_ai_scratch.weapon_distance = 30;
    g_game_dt = 0.02f; // ten frames: 40
    EXPECT_TRUE(pc->dodge_threat(1.0f));
    EXPECT_NEAR(pc->steering.x, 1, 1e-5f);
    EXPECT_TRUE(pc->m_repel);
    g_ai_scratch.weapon_distance = 40;
    EXPECT_FALSE(pc->dodge_threat(1.0f));
    EXPECT_FALSE(pc->m_repel);
    g_ai_scratch.weapon = nullptr;
    pc->m_repel = 1;
    EXPECT_FALSE(pc->dodge_threat(1.0f));
    EXPECT_TRUE(pc->m_repel); // no threat: the flag stays
}

TEST_F(PilotAutopilot, AnUnarmedMachineLooksForALooseWeaponItCanSee) {
    Weapon* plate = new Weapon();
    plate->set_shape(-100, 0, 10, 10, 1, 0, -1);
    plate->m_type = ITEM_ARMOUR;
    sg_add(plate, 0);
    Weapon* blade = new Weapon();
    blade->set_shape(0, 100, 10, 30, 1, 0, -1);
    blade->m_type = ITEM_WEAPON;
    sg_add(blade, 0);
    world.think(); // fills the frame's body table
    EXPECT_TRUE(pc->seek_loose_weapon());
    EXPECT_NEAR(pc->steering.x, 0, 1e-4f);
    EXPECT_NEAR(pc->steering.y, 2, 1e-4f);
    blade->m_owner.set(foe);
    pc->steering = Vec2();
    EXPECT_FALSE(pc->seek_loose_weapon());
}

TEST_F(PilotAutopilot, ABurningMachineDropsAllItsWeaponsInOneFrame) {
    arm(Vec2(0, 40));
    arm(Vec2(20, 40));
    goal_at(300);
    pc->m_burn.set(0);
    pc->velocity() = Vec2(100, 0);
    pc->previous_order = pc->current_order;
    ScriptedDraws draws;
    draws.push(0.5);
    EXPECT_TRUE(pc->attack());
    EXPECT_TRUE(pc->m_weapons.empty());
    EXPECT_NEAR(pc->steering.x, 4 * std::cos(1.3f), 1e-4f);
    EXPECT_NEAR(pc->steering.y, 4 * std::sin(1.3f), 1e-4f);
}

TEST_F(PilotAutopilot, RetreatWithNoRoutePointInSightStops) {
    goal_at(300);
    pc->attack_phase = 7;
    pc->steering = Vec2(1, 1);
    pc->previous_order = pc->current_order;
    EXPECT_TRUE(pc->attack());
    EXPECT_EQ(pc->steering, Vec2());
    // No target or a fast spin: no steering at all.
    pc->steering = Vec2(1, 1);
    pc->angular_velocity() = 7;
    EXPECT_TRUE(pc->attack());
    EXPECT_EQ(pc->steering, Vec2());
}

} // namespace

} // namespace pc_autopilot_test
