// The computer pilot: its control law (shock, pilot loss, ghost time, look-ahead), its knocked-out
// talk, laugh and weapon throw, and its fighting behaviours with scripted draws.
#include "creature_world.h"

#include "actors/ai_scratch.h"
#include "actors/barks.h"
#include "actors/bonus.h"
#include "actors/engine_services.h"
#include "actors/item_hooks.h"
#include "actors/npc.h"
#include "actors/weapon.h"
#include "core/level_state.h"
#include "physics/hooks.h"
#include "physics/physics_world.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace npc_test {

using actors_test::CreatureWorld;

namespace {

// Keeps a global as the test found it.
template <class T> class Keep {
  public:
    // The old value is copied here, so a Keep must be made before the test writes to the global.
    // Made after the write, it would save the test's own value and put that back.
    explicit Keep(T& ref) : m_ref(ref), m_saved(ref) {}
    // Runs at scope exit, so the global is put back even when a failed ASSERT returns from the
    // test early.
    ~Keep() { m_ref = m_saved; }

  private:
    // Held by reference, not by value, because the destructor writes through it; the variable must
    // outlive the Keep.
    T& m_ref;
    T m_saved;
};

// Records every bark asked for.
std::vector<std::pair<Body*, int>> g_barks_heard;
// A plain function with no state of its own, since the hook is a bare function pointer; that is
// why the barks land in a namespace-level list and not in a member of the fixture. The third
// argument is dropped.
void hear_bark(Body* creature, int kind, float) {
    g_barks_heard.emplace_back(creature, kind);
}

// Gives each test a fresh creature world, a bark recorder and an empty scratch record. Tests call
// the pilot's methods directly, so whatever a method reads from the scratch record has to be
// filled in first, by aim or by hand.
class NpcTest : public ::testing::Test {
  protected:
    // The two Keep members take their copies in the initializer list, before the body overwrites
    // the same globals. Moving the assignments ahead of them would lose the original hook and
    // flag.
    NpcTest() : m_bark(g_interface_hooks.bark), m_external(ENV_EXTERNAL) {
        g_interface_hooks.bark = hear_bark;
        g_barks_heard.clear();
        ENV_EXTERNAL = false;
        g_ai_scratch = AIScratch();
    }
    // A destructor body runs before the members are destroyed, so the scratch record lets go of
    // the test's bodies while the world that holds them still exists.
    ~NpcTest() override { g_ai_scratch = AIScratch(); }

    // The pilot goes into the level with sg_add and is never deleted by a test. Tests that loop
    // over cases kill it at the end of each round so that it does not meet the next one.
    NPC* pilot(float x, float y) {
        NPC* n = new NPC();
        n->set_shape(x, y, 30, 30, 1, 0, -1);
        sg_add(n, 0);
        return n;
    }
    // A weapon that hangs by itself, mounted on the pilot.
    Weapon* arm(NPC* n, float dx = 40, float dy = 0) {
        // The offset is measured from the pilot's centre, so the default puts the weapon 40 to its
        // right. The weapon joins the level before take_weapon is called, and the EXPECT there
        // reports a failed mounting at once instead of as a puzzling result later.
        Weapon* w = new Weapon();
        w->m_type = 0x40;
        w->set_shape(n->position().x + dx, n->position().y + dy, 40, 8, 1, 0, -1);
        sg_add(w, 0);
        w->m_joineer1.set(w);
        EXPECT_TRUE(n->take_weapon(w, false));
        return w;
    }
    // The scratch record as think fills it for an attack on the target from the pilot.
    void aim(NPC* n, Body* t) {
        // Sets the pilot's own target and goal as well as the scratch fields, so the two agree.
        // The vector runs from pilot to target, centre to centre, and is a snapshot: if either
        // body is moved afterwards, aim must be called again.
        n->target.set(t);
        n->goal = t->position();
        g_ai_scratch.to_goal = n->goal - n->position();
        g_ai_scratch.goal_distance = g_ai_scratch.to_goal.length();
        g_ai_scratch.target = t;
    }

    CreatureWorld world;
    Keep<void (*)(Body*, int, float)> m_bark;
    Keep<bool> m_external;
};

float length(const Vec2& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

// ---- the control law ----

TEST_F(NpcTest, LowHealthGrowsShockEveryStepUnlessTheKindForbidsIt) {
    // Growth in one step is the shock value times the step time times 500: 0.02 x 0.02 x 500 =
    // 0.2. With bit 0x100 in the type the shock stays at 0 although the health is just as low.
    for (int type : {0, 0x100}) {
        NPC* n = pilot(0, 0);
        n->m_type = type;
        n->health = n->health_low; // exactly at the line still counts
        n->m_shock_value = 0.02f;
        n->apply_forces(StepContext(0.02f));
        EXPECT_NEAR(n->m_shock, type ? 0.0f : 0.02f * 0.02f * 500, 1e-6) << type;
        n->kill();
    }
}

TEST_F(NpcTest, ATauntingTargetHoldsAShockedPilotsShockAtATenth) {
    NPC* n = pilot(0, 0);
    Creature* t = world.creature(300, 0);
    n->target.set(t);
    for (float taunt : {0.4f, 0.5f, 0.6f, 2.0f}) {
        t->taunt_level = taunt;
        // One pilot serves all four rounds, so its shock is put back to 3 each time; otherwise the
        // value held down at taunt 0.5 would carry over into the later rounds.
        n->m_shock = 3;
        n->apply_forces(StepContext(0.02f));
        EXPECT_FLOAT_EQ(n->m_shock, taunt >= 0.5f ? 0.2f : 3.0f) << taunt;
    }
}

TEST_F(NpcTest, CriticalShockLosesThePilotAndDropsWhatItCarries) {
    NPC* n = pilot(0, 0);
    Weapon* w = arm(n);
    // Both densities start away from zero, so finding zero after the step proves that losing the
    // pilot cleared them, on the machine and on the weapon it carried.
    w->m_fDensity2 = 5;
    n->m_fDensity2 = 3;
    n->m_shock = 1e6f;
    ASSERT_TRUE(n->is_critically_shocked());
    n->apply_forces(StepContext(0.02f));
    EXPECT_FALSE(n->m_ai);
    EXPECT_EQ(n->m_fDensity2, 0);
    EXPECT_EQ(w->m_fDensity2, 0);
}

TEST_F(NpcTest, NoSteeringForceAtHealthZeroOrWhileShocked) {
    for (int variant = 0; variant < 2; ++variant) {
        NPC* n = pilot(0, 0);
        // Health 0 is also low health, which would add shock by itself. Ruling that out keeps the
        // two variants apart: the first stops for health alone, the second for shock alone.
        n->m_type = 0x100; // no shock from low health
        if (variant == 0)
            n->health = 0;
        else
            n->m_shock = 0.5f;
        n->velocity() = Vec2(100, 0);
        n->steering = Vec2(3, 0);
        n->apply_forces(StepContext(0.02f));
        EXPECT_EQ(n->steering, Vec2(3, 0)) << variant; // no look-ahead ran
        n->kill();
    }
}

TEST_F(NpcTest, TheLookAheadShortensTheSteeringByTheFreeDistance) {
    // M = 3,000,000 gives L = 10; steering (3, 0) looks 30 ahead.
    struct Case {
        float wall_far_face; // where the ray leaves the wall; 0: no wall
        Vec2 steering;
        Vec2 expected;
    };
    const Case cases[] = {
        {20, Vec2(3, 0), Vec2(2, 0)},
        {100, Vec2(3, 0), Vec2(3, 0)},
        {20, Vec2(1, 0), Vec2(1, 0)}, // length 1 or less casts no ray
    };
    for (const Case& c : cases) {
        NPC* n = pilot(0, 0);
        n->m_thrust = 1500000.0f;
        n->m_avoid = false;
        // The centre lies 5 short of the far face of a wall 10 wide. For 20 the wall covers 10 to
        // 20, and the steering becomes 20 / 10 = 2; for 100 it covers 90 to 100, beyond the 30
        // looked ahead, so the steering stays 3.
        Body* wall = world.wall(c.wall_far_face - 5, 0, 10, 200);
        wall->m_layer = n->m_layer;
        world.think();                       // the body table
        n->current_order.type = ORDER_ROUTE; // M = 2 x thrust
        n->steering = c.steering;
        n->apply_forces(StepContext(0.02f));
        EXPECT_NEAR(n->steering.x, c.expected.x, 1e-3) << c.wall_far_face << " " << c.steering.x;
        EXPECT_NEAR(n->steering.y, c.expected.y, 1e-3);
        n->kill();
        wall->kill();
        // Refreshes the body table once the pilot and wall are killed, so the next case's ray does
        // not meet the wall of this one.
        world.think();
    }
}

TEST_F(NpcTest, WithoutThrustThereIsNoLookAheadAndTheForcesStayFinite) {
    // With a zero scale the look-ahead has no length: its end is the starting point, and the
    // steering must come back unchanged instead of being divided by zero. The rest of the test
    // checks the same rule through apply_forces and a physics step.
    EXPECT_EQ(look_ahead_end(Vec2(3, 0), 0, Vec2(5, 5)), Vec2(5, 5));
    EXPECT_EQ(look_ahead_steering(Vec2(3, 0), 0, Vec2(5, 5), Vec2(5, 5)), Vec2(3, 0));
    NPC* n = pilot(0, 0);
    n->m_thrust = 0;
    world.think();
    n->steering = Vec2(3, 4);
    n->velocity() = Vec2(10, 0);
    n->apply_forces(StepContext(0.02f));
    EXPECT_EQ(n->steering, Vec2(3, 4));
    world.step();
    EXPECT_TRUE(std::isfinite(n->position().x) && std::isfinite(n->position().y));
}

TEST_F(NpcTest, AGhostDodgeLastsItsTimeAndThenEnds) {
    NPC* n = pilot(0, 0);
    Body* threat = world.add(60, 0, 40, 8, 1);
    threat->velocity() = Vec2(-200, 0);
    n->m_ghost_time = 5; // ghost reserve
    // dodge_threat takes the threat from the scratch record, not from the level, so the body, its
    // speed, the vector to it and the distance are all filled in here and must agree with one
    // another.
    g_ai_scratch.weapon = threat;
    g_ai_scratch.weapon_speed = 200;
    g_ai_scratch.to_weapon = Vec2(60, 0);
    g_ai_scratch.weapon_distance = 60;
    EXPECT_TRUE(n->dodge_threat(1.0f));
    // The constant has its top bit set, so as a signed int it is negative. Hence the cast here,
    // and the checks below compare with 0 instead of asking for a positive value.
    EXPECT_EQ(uint32_t(n->m_ghost), 0x9662FC2Cu);
    EXPECT_FLOAT_EQ(n->m_ghost_left, 0.3f);
    // Fifteen steps of 0.02 add up to the whole 0.3 seconds, and the ghost must still be on. Two
    // more steps must end it, with the time left at exactly 0 and not below.
    for (int i = 0; i < 15; ++i) n->apply_forces(StepContext(0.02f));
    EXPECT_NE(n->m_ghost, 0);
    for (int i = 0; i < 2; ++i) n->apply_forces(StepContext(0.02f));
    EXPECT_EQ(n->m_ghost, 0);
    EXPECT_EQ(n->m_ghost_left, 0);
}

// ---- speech, laugh and the throw ----

namespace {

std::vector<std::pair<int, int>> g_lines_asked;
// Stands in for the game's dialog text: it notes which table and line were asked for and returns
// them as text, such as "111:3", so a test can check the choice without any language file.
std::string text_of(int table, int line) {
    g_lines_asked.emplace_back(table, line);
    return std::to_string(table) + ":" + std::to_string(line);
}

} // namespace

TEST_F(NpcTest, KnockedOutTalkTakesItsLineByGroupAndSpeechSet) {
    Keep<std::string (*)(int, int)> text(g_widget_hooks.dialog_text);
    g_widget_hooks.dialog_text = text_of;
    NPC* player = pilot(200, 0); // any machine with a weapon
    Weapon* w = arm(player, -50, 0);
    g_players.push_back(PlayerRow{Link(player)});

    struct Case {
        int mantype;
        int table;
        int per_group;
    };
    for (const Case& c : {Case{0, 111, 8}, Case{1, 112, 6}, Case{2, 113, 4}}) {
        NPC* n = pilot(0, 0);
        n->m_mantype = c.mantype;
        for (int round = 0; round < 3; ++round) {
            g_lines_asked.clear();
            ScriptedDraws draws;
            draws.push(0.995); // above m_talkative
            draws.push(3);     // the line within the group
            n->knocked_out_talk();
            ASSERT_EQ(g_lines_asked.size(), 1u) << c.mantype;
            const int group = round; // 2 -> 0 -> 1 -> 2
            EXPECT_EQ(g_lines_asked[0], std::make_pair(c.table, 3 + c.per_group * group));
            EXPECT_EQ(n->m_talk_group, group);
            // The bubble of this round is removed and its link cleared, so each round starts with
            // no speech on show.
            if (Node* b = n->m_bubble.get()) sg_kill(b);
            n->m_bubble.set(nullptr);
        }
        n->kill();
    }

    // Who never talks: the fourth speech set, the fully silent, the fast, and with the player far off.
    NPC* n = pilot(0, 0);
    // The caller spoils one condition, then this checks for silence and puts everything back to
    // values that would allow talk: speech set 0, a draw of 0.999 over 0.99, standing still, the
    // weapon 150 away. So each case is silent for its own reason only.
    auto silent = [&](const char* why) {
        g_lines_asked.clear();
        ScriptedDraws draws;
        draws.push(0.999);
        draws.push(1);
        n->knocked_out_talk();
        EXPECT_TRUE(g_lines_asked.empty()) << why;
        n->m_mantype = 0;
        n->m_talkative = 0.99f;
        n->velocity() = Vec2();
        w->position() = Vec2(150, 0);
    };
    n->m_mantype = 3;
    silent("mantype 3");
    n->m_talkative = 1.0f;
    silent("talkative 1");
    n->velocity() = Vec2(11, 0);
    silent("moving");
    w->position() = Vec2(300, 0);
    silent("weapon 300 away");
    g_players.clear();
    silent("no player");
}

TEST_F(NpcTest, ThinkLetsAKnockedOutPilotTalkInsteadOfThinking) {
    Keep<std::string (*)(int, int)> text(g_widget_hooks.dialog_text);
    g_widget_hooks.dialog_text = text_of;
    NPC* player = pilot(200, 0);
    arm(player, -50, 0);
    g_players.push_back(PlayerRow{Link(player)});
    NPC* n = pilot(0, 0);
    n->m_talkative = 0; // always
    n->health = n->health_low;
    n->m_shock = n->m_mass; // far above 0.00008 x mass
    g_lines_asked.clear();
    world.think();
    EXPECT_EQ(g_lines_asked.size(), 1u);
}

TEST_F(NpcTest, LaughAtClampsTheFactionsAndLaughsAtThoseOnSpeakingTerms) {
    NPC* n = pilot(0, 0);
    Creature* victim = world.creature(100, 0);
    n->laugh_at(victim);
    EXPECT_TRUE(g_barks_heard.empty()); // no target: nothing
    n->target.set(victim);
    n->m_belongs = 9;
    victim->m_belongs = 12;
    // The relation is set for camp 7 because 9 and 12 are both cut down to 7 before it is looked
    // up. The cut values are written back to both bodies. At relation 10 the pilot laughs, at 0 it
    // does not.
    world.relation(7, 7, 10);
    n->laugh_at(victim);
    EXPECT_EQ(n->m_belongs, 7);
    EXPECT_EQ(victim->m_belongs, 7);
    ASSERT_EQ(g_barks_heard.size(), 1u);
    EXPECT_EQ(g_barks_heard[0].second, BARK_HA);
    world.relation(7, 7, 0);
    n->laugh_at(victim);
    EXPECT_EQ(g_barks_heard.size(), 1u);
}

TEST_F(NpcTest, ThrowLastWeaponOnlyWhenItFliesStraightAtTheTargetFastEnough) {
    struct Case {
        const char* what;
        bool external;
        bool armed;
        Vec2 velocity;
        bool thrown;
    };
    // Each row that must not throw breaks one condition of the first. The last two rows enclose
    // the limit on the angle between flight and target: 600 / 604.07 = 0.9933 fails, while 600 /
    // 602.52 = 0.9958 passes.
    const Case cases[] = {
        {"lined up", false, true, Vec2(600, 0), true},      {"outdoors", true, true, Vec2(600, 0), false},
        {"unarmed", false, false, Vec2(600, 0), false},     {"too slow", false, true, Vec2(499, 0), false},
        {"off line", false, true, Vec2(600, 70), false},    // cos = 0.9933
        {"just on line", false, true, Vec2(600, 55), true}, // cos = 0.9958
    };
    for (const Case& c : cases) {
        ENV_EXTERNAL = c.external;
        NPC* n = pilot(0, 0);
        Body* t = world.creature(500, 0);
        n->target.set(t);
        Weapon* w = c.armed ? arm(n) : nullptr;
        if (w) w->velocity() = c.velocity;
        // Taken before the throw so that only the force added by throw_last_weapon is judged,
        // whatever mounting the weapon left on it.
        const Vec2 force_before = w ? w->m_force : Vec2();
        EXPECT_EQ(throw_last_weapon(n), c.thrown) << c.what;
        // Hurled on along its flight with 300,000,000, its weight taken off.
        if (w) {
            EXPECT_EQ((w->m_force - force_before).x > 1e8f, c.thrown) << c.what;
            EXPECT_EQ(n->m_weapons.empty(), c.thrown) << c.what;
        }
        n->kill();
        t->kill();
        // The weapon is killed separately, since after a throw it no longer belongs to the pilot.
        if (w) w->kill();
    }
}

// ---- fighting ----

TEST_F(NpcTest, ReachGrowsWithTheLockBitsOfTheLongWeapons) {
    struct Case {
        // Must be 64 bits wide, because bit 33 is one of those that lengthen the reach; the same
        // shift on a 32-bit int would be undefined. Bits 9, 11, 17 and 33 add 50 to both reaches,
        // bit 10 adds nothing.
        uint64_t lockbit;
        float far_reach, near_reach;
    };
    const Case cases[] = {{0, 500, 100},          {1ull << 9, 550, 150},  {1ull << 11, 550, 150},
                          {1ull << 17, 550, 150}, {1ull << 33, 550, 150}, {1ull << 10, 500, 100}};
    for (const Case& c : cases) {
        Weapon w;
        w.m_lockbit = c.lockbit;
        float f = 0, n = 0;
        NPC::reach_of(&w, f, n);
        EXPECT_EQ(f, c.far_reach) << c.lockbit;
        EXPECT_EQ(n, c.near_reach) << c.lockbit;
    }
}

TEST_F(NpcTest, DodgeSteersAwayFromANearThreatInProportionToItsCloseness) {
    NPC* n = pilot(0, 0);
    Body* threat = world.add(40, 300, 10, 10, 1); // far from the machine: no ghost
    threat->velocity() = Vec2(0, 200);
    g_ai_scratch.weapon = threat;
    g_ai_scratch.weapon_speed = 200; // r = 70
    g_ai_scratch.to_weapon = Vec2(40, 0);
    g_ai_scratch.weapon_distance = 40;
    EXPECT_TRUE(n->dodge_threat(1.0f));
    // The push is 3 x (1 - distance / r): at 40 of 70 that is 1.29, pointing to negative x because
    // the threat is on the right. A factor of 2 doubles it to 2.57, and at 70 it has fallen to
    // nothing, so the dodge is refused.
    EXPECT_NEAR(n->steering.x, -3 * (1 - 40.0f / 70), 1e-4); // 1.29 away
    EXPECT_NEAR(n->steering.y, 0, 1e-6);
    EXPECT_TRUE(n->m_repel);
    EXPECT_TRUE(n->dodge_threat(2.0f));
    EXPECT_NEAR(length(n->steering), 2 * 3 * (1 - 40.0f / 70), 1e-4);
    // Out of reach, no factor, no threat.
    g_ai_scratch.weapon_distance = 70;
    EXPECT_FALSE(n->dodge_threat(1.0f));
    EXPECT_FALSE(n->m_repel);
    // Back within reach, so the next refusal can only come from the zero factor.
    g_ai_scratch.weapon_distance = 40;
    EXPECT_FALSE(n->dodge_threat(0.0f));
    g_ai_scratch.weapon = nullptr;
    EXPECT_FALSE(n->dodge_threat(1.0f));
}

TEST_F(NpcTest, TwoPilotsFlippingInOneSecondShareTheCooldown) {
    auto blunt_forward = [&](float y) {
        NPC* n = pilot(0, y);
        Weapon* w = arm(n, 40, 0);
        // The lower side is blunt and leads: -rv points down, onto the lower side.
        w->m_sharpness_u = 1;
        w->m_sharpness_d = 0.2f;
        w->velocity() = Vec2(0, 250);
        n->target.set(world.creature(500, y));
        return std::make_pair(n, w);
    };
    auto [a, wa] = blunt_forward(0);
    // The second pilot is 1000 away with its own weapon and target, so the global cooldown is what
    // links the two.
    auto [b, wb] = blunt_forward(1000);
    a->swing_weapon(1, 0, false);
    EXPECT_FLOAT_EQ(wa->m_sharpness_d, 1.0f); // flipped: the sharp side leads
    EXPECT_FLOAT_EQ(g_weapon_flip_cooldown, 1.0f);
    b->swing_weapon(1, 0, false);
    EXPECT_FLOAT_EQ(wb->m_sharpness_d, 0.2f); // blocked
    // The blocked call still takes one frame's time off the shared cooldown, so it does not stay
    // at 1.
    EXPECT_NEAR(g_weapon_flip_cooldown, 1.0f - g_game_dt, 1e-6);
    g_weapon_flip_cooldown = 0;
    b->swing_weapon(1, 0, false);
    EXPECT_FLOAT_EQ(wb->m_sharpness_d, 1.0f);
}

TEST_F(NpcTest, SwingSteersAcrossTheWeaponAndRocksWhenSlow) {
    NPC* n = pilot(0, 0);
    Weapon* w = arm(n, 40, 0);
    n->target.set(world.creature(500, 0));
    // Fast: the weapon's turn around the machine picks the side.
    w->velocity() = Vec2(0, 300);
    float r = n->swing_weapon(2, 0, false);
    // The return value is the weapon's speed, 300 here with the machine at rest. The weapon hangs
    // along x, so the steering lies wholly along y with the length asked for; passing true as the
    // last argument turns it round.
    EXPECT_NEAR(r, 300, 1e-3);
    EXPECT_NEAR(n->steering.x, 0, 1e-4);
    EXPECT_NEAR(std::fabs(n->steering.y), 2, 1e-4);
    const float fast_y = n->steering.y;
    n->swing_weapon(2, 0, true);
    EXPECT_NEAR(n->steering.y, -fast_y, 1e-4);
    // Slow: the swing phase rocks in steps of 0.02 and turns at the ends.
    w->velocity() = Vec2();
    n->m_swing_phase = 0.99f;
    n->m_swing_step = 0.02f;
    n->swing_weapon(1, 0, false);
    // 0.99 + 0.02 would be 1.01, so the phase is held at 1 and the step changes sign, ready to
    // rock back on the next call.
    EXPECT_FLOAT_EQ(n->m_swing_phase, 1.0f);
    EXPECT_FLOAT_EQ(n->m_swing_step, -0.02f);
    // Nothing without a target.
    n->target.set(nullptr);
    EXPECT_EQ(n->swing_weapon(1, 0, false), 0);
}

TEST_F(NpcTest, EngageAtMidRangePicksASideBarksAndPushesIn) {
    NPC* n = pilot(0, 0);
    arm(n);
    Creature* t = world.creature(300, 0, 20);
    aim(n, t);
    const float D = g_ai_scratch.goal_distance;
    const float Dn = D - t->mesh_radius();
    ASSERT_GT(Dn, 100);
    ASSERT_LT(Dn, 500);
    n->m_item_stamp = now_seconds();
    n->attack_phase = NPC_ENGAGE;
    // -1 means no side is chosen yet, which makes engage draw one and bark. The single scripted
    // draw is that side.
    n->strike_side = -1;
    n->attack_timer = 3;
    ScriptedDraws draws;
    draws.push(1); // side 1
    EXPECT_TRUE(n->engage(1.0f));
    EXPECT_EQ(n->strike_side, 1);
    ASSERT_EQ(g_barks_heard.size(), 1u);
    EXPECT_EQ(g_barks_heard[0].second, BARK_ENGAGE);
    EXPECT_NEAR(n->attack_timer, 3 - g_game_dt, 1e-6);
    // The swing (length 3) plus 6 toward the goal.
    Vec2 swing = n->steering - Vec2(6, 0);
    EXPECT_NEAR(length(swing), 3, 1e-3);
}

TEST_F(NpcTest, EngageFromFarChargesOrPressesAMachine) {
    struct Case {
        bool machine;
        double draw;
        int phase;
        float timer_low, timer_high;
    };
    const Case cases[] = {
        {false, 0.95, NPC_CHARGE, 2, 3},
        {true, 0.95, NPC_PRESS, 1, 2},
        {true, 0.85, NPC_CHARGE, 2, 3},
    };
    for (const Case& c : cases) {
        NPC* n = pilot(0, 0);
        arm(n);
        Body* t = c.machine ? static_cast<Body*>(pilot(700, 0)) : world.creature(700, 0);
        aim(n, t);
        n->attack_phase = NPC_ENGAGE;
        ScriptedDraws draws;
        // Only a machine as target costs a draw to choose between pressing and charging. A
        // creature is simply charged, so an extra draw here would be taken as its timer.
        if (c.machine) draws.push(c.draw);
        draws.push(c.timer_low + 0.5);
        EXPECT_TRUE(n->engage(1.0f));
        EXPECT_EQ(n->attack_phase, c.phase) << c.machine << " " << c.draw;
        EXPECT_FLOAT_EQ(n->attack_timer, c.timer_low + 0.5f);
        n->kill();
        t->kill();
    }
}

// The attack phase machine, one row per transition, with the draws scripted.
TEST_F(NpcTest, AttackPhasesFollowTheirTransitions) {
    // One row gives the state before a single attack call, the draws it may use, and the phase and
    // timer expected after it. A row that stays in its phase loses one frame from the timer, 1.0
    // to 0.98; a row that enters a timed phase by a draw shows that draw as the new timer.
    struct Row {
        const char* what;
        int phase;
        float timer;
        bool armed;
        float distance;
        float taunt;
        int tactics;
        std::vector<double> draws;
        int next_phase;
        float next_timer; // NAN: not looked at
    };
    const float any = NAN;
    const std::vector<Row> rows = {
        {"start: a fresh strike", 0, 0, true, 400, 0, 0, {5.0}, NPC_ENGAGE, 5.0f},
        {"circle until the timer runs out", 1, 1.0f, true, 400, 0, 0, {}, NPC_CIRCLE, 0.98f},
        {"circle ends armed: strike", 1, 0.01f, true, 400, 0, 0, {4.5}, NPC_ENGAGE, 4.5f},
        {"circle ends unarmed: retreat", 1, 0.01f, false, 400, 0, 0, {}, NPC_RETREAT, 5.0f},
        {"circle ends unarmed, holding: stay", 1, 0.01f, false, 400, 0, 0x100, {}, NPC_CIRCLE, any},
        {"circle in rage: strike", 1, 1.0f, true, 400, 0.6f, 0, {4.2}, NPC_ENGAGE, 4.2f},
        {"charge goes on far away", 2, 1.0f, true, 600, 0, 0, {}, NPC_CHARGE, 0.98f},
        {"charge ends inside 500", 2, 1.0f, true, 499, 0, 0, {5.5}, NPC_ENGAGE, 5.5f},
        {"charge ends with its timer", 2, -0.5f, true, 600, 0, 0, {4.0}, NPC_ENGAGE, 4.0f},
        {"engage ends with its timer: back off", 3, -0.1f, true, 300, 0, 0, {2.5}, NPC_CIRCLE, 2.5f},
        {"engage unarmed: back off", 3, 2.0f, false, 300, 0, 0, {2.2}, NPC_CIRCLE, 2.2f},
        {"engage from far: charge", 3, 2.0f, true, 700, 0, 0, {2.7}, NPC_CHARGE, 2.7f},
        {"press goes on", 4, 1.0f, true, 300, 0, 0, {}, NPC_PRESS, 0.98f},
        {"press in rage: strike", 4, 1.0f, true, 300, 0.6f, 0, {4.1}, NPC_ENGAGE, 4.1f},
        {"press at k = 1.5 goes on", 4, 1.0f, true, 300, 0.5f, 0, {}, NPC_PRESS, 0.98f},
        {"press unarmed: back off", 4, 1.0f, false, 300, 0, 0, {2.9}, NPC_CIRCLE, 2.9f},
        {"press ends with its timer", 4, -1.0f, true, 300, 0, 0, {4.4}, NPC_ENGAGE, 4.4f},
        {"retreat armed: engage again", 7, 1.0f, true, 300, 0, 0, {}, NPC_ENGAGE, any},
        {"throw without an item: back off", 9, 1.0f, true, 300, 0, 0, {2.3}, NPC_CIRCLE, 2.3f},
        {"5 does nothing", 5, 1.0f, true, 300, 0, 0, {}, 5, 0.98f},
    };
    for (const Row& r : rows) {
        NPC* n = pilot(0, 0);
        if (r.armed) arm(n, 0, 40);
        Creature* t = world.creature(r.distance + 10, 0, 20);
        t->taunt_level = r.taunt;
        aim(n, t);
        // The target stands 10 further off than the row says, and aim measured that. The row's
        // distance is written over it, because rows such as 499 against the limit of 500 depend on
        // the exact value. So aim has to come first.
        g_ai_scratch.goal_distance = r.distance; // D as the row gives it
        g_ai_scratch.to_goal = Vec2(r.distance, 0);
        n->m_tactics = 0x8000 | r.tactics;
        n->m_item_stamp = now_seconds();
        n->attack_phase = r.phase;
        n->attack_timer = r.timer;
        n->strike_side = 0;
        ScriptedDraws draws;
        for (double d : r.draws) draws.push(d);
        EXPECT_TRUE(n->attack()) << r.what;
        EXPECT_EQ(n->attack_phase, r.next_phase) << r.what;
        if (!std::isnan(r.next_timer)) {
            EXPECT_NEAR(n->attack_timer, r.next_timer, 1e-5) << r.what;
        }
        // The side was set to 0 above, so -1 shows that entering the strike cleared it. Coming
        // back from a retreat is left out of this check.
        if (r.next_phase == NPC_ENGAGE && r.phase != NPC_RETREAT) {
            EXPECT_EQ(n->strike_side, -1) << r.what;
        }
        n->kill();
        t->kill();
    }
}

TEST_F(NpcTest, RageFollowsTheTargetsTaunt) {
    NPC* n = pilot(0, 0);
    arm(n);
    Creature* t = world.creature(300, 0);
    aim(n, t);
    n->attack_phase = NPC_CIRCLE;
    n->attack_timer = 5;
    t->taunt_level = 0.4f; // k = 1.4
    n->attack();
    EXPECT_EQ(n->pilot_flag, 0);
    // The flag goes up at k = 1.5 itself, while in the phase table a press at 1.5 goes on and only
    // 1.6 turns it into a strike. The two limits differ at that one value.
    t->taunt_level = 0.5f; // k = 1.5
    n->attack();
    EXPECT_EQ(n->pilot_flag, 1);
    ASSERT_FALSE(g_barks_heard.empty());
    EXPECT_EQ(g_barks_heard.back().second, BARK_AH);
    t->taunt_level = 0;
    n->attack();
    EXPECT_EQ(n->pilot_flag, 0);
}

TEST_F(NpcTest, AnOrderChangeBarksFourTimesInFive) {
    NPC* n = pilot(0, 0);
    Creature* t = world.creature(300, 0);
    aim(n, t);
    n->current_order = Order(ORDER_ATTACK, 10, 0, t, nullptr, 0, 0);
    n->attack_phase = NPC_CIRCLE;
    n->attack_timer = 5;
    {
        ScriptedDraws draws;
        draws.push(0.85);
        n->attack();
        EXPECT_TRUE(g_barks_heard.empty());
    }
    {
        // The order has not changed between the two calls, yet this one must bark: a draw that
        // stays silent does not use up the order change. The limit lies between 0.75 and 0.85.
        ScriptedDraws draws;
        draws.push(0.75);
        n->attack();
        ASSERT_EQ(g_barks_heard.size(), 1u);
        EXPECT_EQ(g_barks_heard[0].second, BARK_ENGAGE);
    }
    // A spinning machine does not steer.
    n->angular_velocity() = 7;
    n->steering = Vec2(1, 1);
    n->attack();
    EXPECT_EQ(n->steering, Vec2());
}

TEST_F(NpcTest, AnUnarmedPilotLooksForALooseWeaponThenGivesUp) {
    NPC* n = pilot(0, 0);
    n->goal = Vec2(-300, 0);
    n->attack_timer = 0.01f;
    Weapon* loose = new Weapon();
    loose->m_type = 0x40;
    loose->set_shape(100, 0, 40, 8, 1, 0, -1);
    sg_add(loose, 0);
    world.think(); // the body table
    n->flee();
    EXPECT_NEAR(n->steering.x, 2, 1e-4); // 100 x 0.02 clamped to 2
    // Checked while the weapon is still there, so the drop to health_low below is shown to come
    // from finding none. That drop is how the pilot gives up: it puts itself on the knocked-out
    // line.
    EXPECT_GT(n->health, n->health_low);
    loose->kill();
    world.think();
    n->flee();
    EXPECT_EQ(n->health, n->health_low);
    EXPECT_EQ(n->attack_timer, 0);
}

TEST_F(NpcTest, SeekPickupTakesTheFirstNearSlowVisibleLootOfItsKinds) {
    NPC* n = pilot(0, 0);
    auto loot = [&](float x, int kind) {
        Bonus* b = new Bonus();
        b->m_type = kind;
        b->set_shape(x, 0, 8, 8, 1, 0, -1);
        sg_add(b, 0);
        return b;
    };
    Bonus* far_coin = loot(-160, 1);    // beyond 150
    Bonus* weapon_kind = loot(-50, 64); // not loot
    Bonus* potion = loot(250, 2);       // within 300
    world.think();
    // The coin at 160 is out of its range and the body of kind 64 is ignored although it is
    // nearest, so the pilot heads right, to the potion at 250.
    EXPECT_TRUE(n->seek_pickup());
    EXPECT_NEAR(n->steering.x, 2, 1e-4);
    potion->velocity() = Vec2(0, 11); // too fast for a consumable
    n->steering = Vec2();
    EXPECT_FALSE(n->seek_pickup());
    // The coin is moved to 140, inside its range of 150, and the wall at 100 stands between it and
    // the pilot. Distance no longer rules it out, only the blocked view.
    Body* wall = world.wall(-100, 0, 10, 100);
    wall->m_layer = n->m_layer;
    far_coin->position() = Vec2(-140, 0);
    world.think();
    EXPECT_FALSE(n->seek_pickup()); // behind the wall
    (void)weapon_kind;
}

TEST_F(NpcTest, BurnPanicDropsTheWeaponsAndVeersOff) {
    NPC* n = pilot(0, 0);
    Weapon* w = arm(n);
    n->velocity() = Vec2(10, 0);
    EXPECT_TRUE(n->burn_panic());
    EXPECT_TRUE(n->m_weapons.empty());
    EXPECT_TRUE(w->m_owner.is_null());
    // The flight is along x, so the new steering is that heading turned by 1.3 radians with length
    // 4: about (1.07, 3.85).
    EXPECT_NEAR(n->steering.x, 4 * std::cos(1.3f), 1e-4);
    EXPECT_NEAR(n->steering.y, 4 * std::sin(1.3f), 1e-4);
    EXPECT_FLOAT_EQ(n->voice_level.value, 1.0f);
}

TEST_F(NpcTest, ACopyKeepsThePersonality) {
    NPC n;
    n.m_recoil = 7;
    n.m_mantype = 2;
    n.m_talkative = 0.5f;
    n.m_spin_limit = 300;
    // Set away from 1 so the check below can tell a fresh start from a copied value: the swing
    // phase begins anew in a copy while the personality fields carry over.
    n.m_swing_phase = 0.1f;
    NPC copy(n);
    EXPECT_EQ(copy.m_recoil, 7);
    EXPECT_EQ(copy.m_mantype, 2);
    EXPECT_FLOAT_EQ(copy.m_talkative, 0.5f);
    EXPECT_FLOAT_EQ(copy.m_spin_limit, 300);
    EXPECT_FLOAT_EQ(copy.m_swing_phase, 1.0f);
    EXPECT_EQ(copy.m_classname, "NPC");
    EXPECT_EQ(copy.m_code, NPC_CODE);
    EXPECT_TRUE(copy.m_tactics & 0x8000);
    EXPECT_TRUE(copy.m_avoid);
}

TEST_F(NpcTest, APoisonPotionFirstInTheItemsGoesOnThePilotsWeapon) {
    NPC* n = pilot(0, 0);
    Weapon* w = arm(n);
    Bonus* potion = new Bonus();
    potion->m_itemcode = 46;
    potion->m_type = 0x40002;
    potion->set_shape(0, 20, 10, 10, 1, 0, -1);
    sg_add(potion, 0);
    ASSERT_TRUE(n->pickup(potion, false));
    aim(n, world.creature(300, 0, 20));
    {
        // The inner scope ends this script before the next one is made, so no draw is left over.
        // At 0.5 the potion stays unused; at 0.995 it goes on the weapon and leaves the items.
        ScriptedDraws draws;
        draws.push(0.5f); // not this frame
        n->use_item(1.0f);
        EXPECT_LE(w->m_poison.value, 0.0f);
    }
    ScriptedDraws draws;
    draws.push(0.995f);
    EXPECT_TRUE(n->use_item(1.0f));
    EXPECT_EQ(w->m_poison.value, 1.0f);
    EXPECT_EQ(n->first_item(), nullptr);
}

} // namespace npc_test
