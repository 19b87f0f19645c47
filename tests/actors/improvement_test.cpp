// Improvement effects: the fire charge and its burst, the crowd-charged halo and key-stone, and the
// qualities that apply once.
#include "item_world.h"

#include "core/kernel.h"
#include "scene/screen_effects.h"

namespace improvement_test {

using actors_test::ItemTest;

namespace {

// A fixed time step, so that the amounts per update can be worked out by hand.
constexpr float DT = 0.02f;

} // namespace

// The tests share one chain: the machine holds the weapon and the weapon holds the gem.
// gem->update_improvements advances the effects with time and weapon->improvement_sum applies them
// to a body that is hit, so both act on the same Improvement.
class ImprovementTest : public ItemTest {
  protected:
    ImprovementTest() {
        g_game_dt = DT;
        machine = put(0, 0, 30, 30, 1);
        weapon = hang(machine, 60, 0, 40, 10, 1, 50);
    }

    // A gem set in the weapon, carrying one improvement.
    Improvement* gem_with(int type, float value) {
        // The member follows the newest gem only. Gems from earlier calls stay in the weapon.
        gem = new Bonus();
        gem->set_shape(0, 0, 6, 6, 1, 0, -1);
        gem->m_type = ITEM_GEM | ITEM_SMALL | ITEM_WORN_IMPROVEMENTS;
        weapon->add(gem, 0);
        // The owner link is set separately from adding the gem to the weapon; without an owner
        // update_improvements returns false and applies nothing.
        gem->m_owner.set(weapon);
        gem->m_improvements.push_back(new Improvement(type, value));
        // The pointer refers to the improvement in the gem's own list and is not the caller's to
        // delete.
        return gem->m_improvements.back();
    }

    Body* machine = nullptr;
    Weapon* weapon = nullptr;
    Bonus* gem = nullptr;
};

TEST_F(ImprovementTest, FireChargeFlowsInAtHalfPerSecondAndBurstsAboveOne) {
    Improvement* fire = gem_with(IMPROVEMENT_FIRE, 2);
    fire->m_pending_charge = 1;
    ASSERT_TRUE(gem->update_improvements());
    EXPECT_TRUE(fire->m_armed);
    // One step moves 0.02 * 0.5 = 0.01 from the pending charge to the charge, leaving 0.99
    // pending.
    EXPECT_NEAR(fire->m_charge, DT * 0.5f, 1e-6f);
    EXPECT_NEAR(fire->m_pending_charge, 1 - DT * 0.5f, 1e-6f);
    EXPECT_EQ(weapon->m_energy, 0);

    // The next 0.01 would lead to 1.009. The charge is held at 1, and what is still pending is
    // dropped, not saved for the next cycle.
    fire->m_charge = 0.999f;
    ASSERT_TRUE(gem->update_improvements());
    EXPECT_EQ(fire->m_charge, 1);
    EXPECT_EQ(fire->m_pending_charge, 0);
    EXPECT_EQ(weapon->m_energy, 2 * 5000); // the burst heats the weapon
    EXPECT_EQ(weapon->m_brightness, 8000);
    ASSERT_TRUE(last_fx("Media/Particles/fire_heavy.psi"));
    EXPECT_EQ(fire->m_marker_a, 1);
}

TEST_F(ImprovementTest, AHitAtFullChargeGivesThreeTimesTheParticlesAndTenTimesTheHeat) {
    Improvement* fire = gem_with(IMPROVEMENT_FIRE, 1);
    Body* victim = put(200, 0, 20, 20, 1);
    Body* beast = put(300, 0, 20, 20, 1);
    // This meta bit selects the larger heat factor for a full hit, 100 in place of 10.
    beast->m_meta |= 0x200;
    const float damage = 30;
    fire->m_armed = true;

    fire->m_charge = 0.5f; // not full
    EXPECT_EQ(weapon->improvement_sum(victim, damage), 0);
    // 30 / 15 * 0.5 = 1, which gives 500 particles and 5000 of heat. The hit also feeds the fire:
    // about 30 / 300 = 0.1 becomes pending.
    const float x = damage / 15 * 0.5f;
    EXPECT_EQ(last_fx("Media/Particles/vertigo_fast.psi")->count, int(x * 500));
    EXPECT_NEAR(victim->m_energy, x * 5000, 1e-2f);
    EXPECT_NEAR(fire->m_pending_charge, damage * 0.00333333f, 1e-5f);

    for (Body* target : {victim, beast}) {
        // The victim is already hot from the first hit, so only the rise is compared. With full =
        // 2 it is 2 * 10 * 5000 = 100000 for the victim and 1000000 for the beast, each with 3000
        // particles.
        const float before = target->m_energy;
        fire->m_charge = 1; // full
        m_fx.clear();
        weapon->improvement_sum(target, damage);
        const float full = damage / 15;
        EXPECT_EQ(last_fx("Media/Particles/vertigo.psi")->count, int(full * 3 * 500));
        const float heat = target == beast ? full * 100 : full * 10;
        EXPECT_NEAR(target->m_energy - before, heat * 5000, 1.0f);
        EXPECT_EQ(fire->m_charge, 0); // the next cycle starts empty
        EXPECT_EQ(fire->m_marker_a, -1);
    }
    // Not armed: nothing.
    fire->m_armed = false;
    const float before = victim->m_energy;
    weapon->improvement_sum(victim, damage);
    EXPECT_EQ(victim->m_energy, before);
}

TEST_F(ImprovementTest, HaloChargesFromTheCrowdBurstsAndDrains) {
    Improvement* halo = gem_with(IMPROVEMENT_HALO, 2);
    g_excitement = 50;
    ASSERT_TRUE(gem->update_improvements());
    // 0.02 * 50 * 0.00075 = 0.00075 for each update, so the charge grows with the crowd's
    // excitement. The weapon gains 50 * 2 * 0.02 * 0.03 = 0.06 in the same update.
    EXPECT_NEAR(halo->m_charge, DT * 50 * 0.00075f, 1e-7f);
    EXPECT_FALSE(halo->m_armed);
    EXPECT_EQ(halo->m_marker_a, -1);
    EXPECT_NEAR(weapon->m_charge, 50 * 2 * DT * 0.03f, 1e-6f);

    Body* victim = put(200, 0, 20, 20, 1);
    victim->m_importent = true;
    EXPECT_EQ(weapon->improvement_sum(victim, 50), 0); // not burst yet: nothing to the reaction

    // One more 0.00075 carries this past 1. The charge is then held at 1 and the halo becomes
    // armed.
    halo->m_charge = 0.99999f;
    const size_t effects = g_screen_effects.size();
    ASSERT_TRUE(gem->update_improvements());
    EXPECT_TRUE(halo->m_armed);
    EXPECT_EQ(halo->m_charge, 1);
    ASSERT_EQ(g_screen_effects.size(), effects + 1); // the halo's wave
    EXPECT_EQ(g_screen_effects.back().kind, 4);
    EXPECT_EQ(g_screen_effects.back().radius, 19);

    ASSERT_TRUE(gem->update_improvements());
    // The loss is 0.02 * 0.04 = 0.0008 per update. The crowd adds nothing while the halo is armed,
    // so a full charge would last 25 seconds.
    EXPECT_NEAR(halo->m_charge, 1 - DT * 0.04f, 1e-6f); // drains while armed
    EXPECT_NEAR(halo->m_marker_a, halo->m_charge, 1e-6f);

    // The same hit returned 0 before the burst; now it returns 2, the value the halo was given,
    // and leaves it empty and unarmed.
    EXPECT_EQ(weapon->improvement_sum(victim, 50), 2); // one striking hit spends it
    EXPECT_EQ(victim->m_shock, 6);
    EXPECT_FALSE(halo->m_armed);
    EXPECT_EQ(halo->m_charge, 0);
}

TEST_F(ImprovementTest, TheKeyStoneChargesOnlyWhileItLiesStill) {
    static int s_event = 0;
    g_fight_hooks.set_event_code = [](int code) { s_event = code; };
    s_event = 0;
    Bonus* stone = put<Bonus>(0, 100, 10, 10, 0); // static
    stone->m_type = ITEM_GEM;
    stone->m_active = 1;
    // The stone lies by itself but still needs an owner to be updated, so it is its own.
    stone->m_owner.set(stone);
    stone->m_improvements.push_back(new Improvement(IMPROVEMENT_KEYSTONE, 1));
    Improvement* key = stone->m_improvements[0];
    g_excitement = 80;
    ASSERT_TRUE(stone->update_improvements());
    EXPECT_NEAR(key->m_charge, DT * 80 * 0.00075f, 1e-7f);
    // The stone gains from the key's charge after this update, not before: 0.0012 * 0.02 * 40 =
    // 0.00096.
    EXPECT_NEAR(stone->m_charge, key->m_charge * DT * 40, 1e-7f);

    key->m_charge = 0.99999f;
    ASSERT_TRUE(stone->update_improvements());
    EXPECT_TRUE(key->m_armed);
    EXPECT_EQ(s_event, 1); // the scenario hears the burst
    ASSERT_TRUE(last_fx("Media/Particles/sparcles_green.psi"));

    const float charge = key->m_charge;
    stone->set_density(1); // picked up and moving: no charging
    ASSERT_TRUE(stone->update_improvements());
    // The comparison is exact: the armed key neither gains nor drains while the stone is not
    // static.
    EXPECT_EQ(key->m_charge, charge);
}

TEST_F(ImprovementTest, SharpeningAndWeightApplyOnce) {
    weapon->m_improvements.push_back(new Improvement(IMPROVEMENT_SHARPENING, 1.5f));
    weapon->m_improvements.push_back(new Improvement(IMPROVEMENT_WEIGHT, 2));
    weapon->m_fDensity2 = 3;
    weapon->m_active = 1;
    const float mass = weapon->m_mass;
    // Applied on every update, the weight would take the density from 1 to 2, 4 and 8. Setting
    // m_active of the improvement to 0 after its first use prevents this, and the weapon itself
    // stays active.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(weapon->update_improvements());
    EXPECT_EQ(weapon->m_sharpness, 3.5f);
    EXPECT_EQ(weapon->m_fDensity, 2);
    EXPECT_EQ(weapon->m_fDensity2, 6);
    EXPECT_NEAR(weapon->m_mass, mass * 2, mass * 1e-5f);
    EXPECT_EQ(weapon->m_improvements[0]->m_active, 0);
    EXPECT_EQ(weapon->m_improvements[1]->m_active, 0);

    // A static item stays static.
    Weapon* fixed = put<Weapon>(0, -100, 10, 10, 0);
    fixed->m_owner.set(machine);
    fixed->m_active = 1;
    fixed->m_improvements.push_back(new Improvement(IMPROVEMENT_WEIGHT, 2));
    ASSERT_TRUE(fixed->update_improvements());
    EXPECT_TRUE(fixed->is_static());
}

TEST_F(ImprovementTest, FuryKeepsAQuietHeartbeatAndStrengthensTheBlows) {
    Improvement* fury = gem_with(IMPROVEMENT_FURY, 2);
    ASSERT_TRUE(gem->update_improvements());
    EXPECT_EQ(fury->m_marker_a, 0.1f);
    EXPECT_TRUE(fury->m_armed);
    // 0.1 * 2 * 0.15 + 1 = 1.03, so even the resting heartbeat strengthens the blows a little.
    EXPECT_NEAR(weapon->m_fury, 0.1f * 2 * 0.15f + 1, 1e-6f);
    for (int i = 0; i < 10; ++i) gem->update_improvements();
    EXPECT_EQ(fury->m_marker_a, 0.1f); // it stops falling at 0.1

    Body* victim = put(200, 0, 20, 20, 1);
    victim->m_importent = true;
    machine->set_max_health(100);
    machine->health = 50;
    weapon->improvement_sum(victim, 100);
    // y is 1 here, so the marker would reach 1.1 and is capped at 1. The hit then heals the
    // machine holding the weapon by 30, from 50 to 80, which stays below its maximum of 100.
    const float y = 100 * 2 * 0.005f;
    EXPECT_NEAR(fury->m_marker_a, std::min(y + 0.1f, 1.0f), 1e-6f);
    EXPECT_NEAR(machine->health, 50 + fury->m_marker_a * 100 * 2 * 0.15f, 1e-3f);
}

TEST_F(ImprovementTest, UnbuiltTypesAndLooseItemsDoNothing) {
    for (int type : {5, 6, 7, 8, 9}) {
        Improvement* imp = gem_with(type, 3);
        // Arming by hand rules out that the hit does nothing merely because the effect was never
        // armed.
        imp->m_armed = true;
        ASSERT_TRUE(gem->update_improvements());
        Body* victim = put(200, 0, 20, 20, 1);
        victim->m_importent = true;
        EXPECT_EQ(weapon->improvement_sum(victim, 100), 0);
        EXPECT_EQ(victim->m_energy, 0);
    }
    Bonus* loose = put<Bonus>(0, 100, 10, 10, 1);
    loose->m_active = 1;
    loose->m_improvements.push_back(new Improvement(IMPROVEMENT_SHARPENING, 1));
    EXPECT_FALSE(loose->update_improvements()); // no owner
    // The refused update has not used up the sharpening, which is still waiting to be applied.
    EXPECT_EQ(loose->m_improvements[0]->m_active, 1);
}

} // namespace improvement_test
