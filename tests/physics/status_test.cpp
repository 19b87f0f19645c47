// The status simulation: heat classes, burning, frost, shock, poison, ghost mode, the permanent effects
// of decorative bodies, and sparks between charged bodies.
#include "damage_support.h"

#include "core/config.h"
#include "core/kernel.h"
#include "core/level_state.h"

#include <gtest/gtest.h>

namespace status_test {

using damage_test::DamageWorld;

namespace {

// Frames of the status simulation at a fixed step.
void run_status(Body* b, int frames, float dt = 0.1f) {
    // The step goes into the global clock and stays there after the return, so a later call with
    // another dt has to set it anew. Each frame runs the effects before the status.
    g_game_dt = dt;
    for (int i = 0; i < frames; ++i) {
        b->update_effects();
        b->update_status();
    }
}

} // namespace

TEST(Status, HeatClassesByMaterial) {
    struct Case {
        int meta;
        float ignition;
        float cold_resist;
    };
    // Bits combine by rule, not by sum: 0x2 alone ignites at 100, with 0x4 (0x6) or 0x40 (0x42) at
    // 300, and with 0x4000000 at 1000000 like the fireproof rows. Likewise 0x1000000 lifts 0x200
    // from 100 to 1000.
    const Case cases[] = {
        {0x1, 20000, 0.12f},      {0x10, 1000000, 1.0f}, {0x8, 1000000, 0.08f}, {0x6, 300, 0.08f},
        {0x2, 100, 0.08f},        {0x4, 1000000, 0.1f},  {0x80, 50, 0.05f},     {0x20, 300, 0.05f},
        {0x1000200, 1000, 0.05f}, {0x200, 100, 0.05f},   {0x4000, 50, 0.05f},   {0x4000002, 1000000, 0.05f},
        {0x42, 300, 0.08f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meta);
        DamageWorld w;
        Body* b = w.target(0, 0);
        b->m_meta = c.meta;
        // Starting at 1 shows that the simulation itself brings the value down to the row's
        // figure; only the 0x10 row expects it to stay at 1.
        b->m_cold_resist = 1;
        w.step();
        run_status(b, 40);
        EXPECT_FLOAT_EQ(b->m_ignition, c.ignition);
        EXPECT_FLOAT_EQ(b->m_cold_resist, c.cold_resist);
        EXPECT_FLOAT_EQ(b->m_heat_transfer, 0.02f);
    }
}

TEST(Status, AHotBodyCatchesFireAndBurnsDown) {
    DamageWorld w;
    Body* b = w.target(0, 0, 1e8f);
    b->m_meta = 2; // wood: ignition 100
    w.step();
    run_status(b, 1);
    b->m_energy = 1000 * b->energy_capacity(); // heat 1e6 against 110
    run_status(b, 1, 0.01f);
    EXPECT_GT(b->m_burn.value, 0);
    EXPECT_FLOAT_EQ(b->health, 200) << "a sturdy body drops to 200 to burn down";
    // The frame of ignition only cuts health to 200 and charges nothing yet, so a second frame is
    // needed to see the burning cost.
    run_status(b, 1, 0.01f);
    EXPECT_LT(b->health, 200) << "burning costs health";
    ASSERT_EQ(g_burn_list.size(), 1u) << "it joins the stage's burn list";
    EXPECT_EQ(g_burn_list.front().get(), b);
    // A burn list that is full keeps new bodies from igniting.
    while (int(g_burn_list.size()) < GFX_MAXBURN) add_burning(b);
    // The loop above adds the same body over and over and ends only because repeats count towards
    // the list's size. This body is then heated just as the first was, and its burn value stays at
    // -1, the unlit state.
    Body* c = w.target(100, 0);
    c->m_meta = 2;
    w.step();
    run_status(c, 1);
    c->m_energy = 1000 * c->energy_capacity();
    run_status(c, 1, 0.01f);
    EXPECT_EQ(c->m_burn.value, -1);
}

// However many bodies catch fire at once, only GFX_MAXBURN x g_perf_factor of them start burning; the
// rest stay unlit until the burn list has room. A body with an owner is not held by the cap.
TEST(Status, SixtyWoodenBoxesLitInOneFrameStartAtMostTheBurnCap) {
    for (float perf : {1.0f, 0.5f}) {
        SCOPED_TRACE(perf);
        DamageWorld w;
        g_perf_factor = perf;
        // The product is cut to a whole number, so 7.5 would allow 7. The cap has to stay below
        // the 60 boxes, or the count of burning ones could not show it.
        const int cap = int(float(GFX_MAXBURN) * perf);
        std::vector<Body*> boxes;
        for (int i = 0; i < 60; ++i) {
            // Ten columns, 40 apart: box 37 stands at x 280, y 120. The row needs the integer
            // division before the cast to float.
            Body* box = w.target(float(i % 10) * 40, float(i / 10) * 40, 1e8f);
            box->m_meta = 2; // wood
            boxes.push_back(box);
        }
        Body* owner = w.target(0, -200, 1e8f);
        Body* owned = w.target(40, -200, 1e8f);
        owned->m_meta = 2;
        owned->m_owner.set(owner);
        w.step();
        for (Body* box : boxes) run_status(box, 1);
        // One frame: every box hot enough to burn at once.
        for (Body* box : boxes) box->m_energy = 1000 * box->energy_capacity();
        owned->m_energy = 1000 * owned->energy_capacity();
        for (Body* box : boxes) run_status(box, 1, 0.01f);
        // The owned body runs last, when the boxes have already filled the list to the cap; run
        // earlier, it would prove nothing about going past it. It still joins the list, hence cap
        // + 1 below.
        run_status(owned, 1, 0.01f);
        int burning = 0;
        for (Body* box : boxes) burning += box->m_burn.value > 0;
        EXPECT_EQ(burning, cap);
        EXPECT_EQ(int(g_burn_list.size()), cap + 1);
        EXPECT_GT(owned->m_burn.value, 0) << "an owned body burns past the cap";
    }
}

TEST(Status, ColdFreezesAndThaws) {
    DamageWorld w;
    Body* b = w.target(0, 0, 100, 40, 40);
    b->m_meta = 2;
    b->m_cold_resist = 0;
    b->m_energy = -4000;
    w.step();
    run_status(b, 1, 0.001f);
    EXPECT_GT(b->m_frost_level, 0.1f);
    EXPECT_FALSE(b->m_spots.empty());
    // The energy is still below zero, yet one tiny frame takes the frost to exactly 0 and clears
    // its spots: thawing needs no warmth above zero and does not fade out slowly.
    b->m_energy = -10;
    run_status(b, 1, 0.001f);
    EXPECT_EQ(b->m_frost_level, 0);
    EXPECT_TRUE(b->m_spots.empty());
    // A frozen body shatters under a blow.
    b->m_heat = -100;
    // Heat and resistance are set by hand with no status frame afterwards, so the blow meets
    // exactly these values.
    b->m_cold_resist = 0.1f;
    b->on_hit(200, nullptr, nullptr, 1);
    EXPECT_FALSE(b->is_active());
}

TEST(Status, ShockPoisonAndOwnerRelease) {
    DamageWorld w;
    Body* b = w.target(0, 0, 100);
    w.step();
    b->m_shock = 1;
    run_status(b, 4, 0.1f); // level 1: 1 per second
    EXPECT_NEAR(b->m_shock, 0.6f, 1e-4);
    EXPECT_NEAR(b->m_shock_fx, 0.6f, 1e-4);
    // Ten more frames would take off 1.0 from the 0.6 left; the level stops at 0 instead of going
    // negative.
    run_status(b, 10, 0.1f);
    EXPECT_EQ(b->m_shock, 0);

    Body* loose = w.target(100, 0, 100);
    Body* owned = w.target(200, 0, 100);
    owned->m_owner.set(b);
    for (Body* p : {loose, owned}) p->m_poison.set(10);
    // The first tick comes at once and uses the level before it decays: 0.4 x 10 = 4, so 100
    // becomes 96. The level then drops by 2 a second, or by 1 a second with an owner.
    run_status(loose, 1, 0.25f);
    run_status(owned, 1, 0.25f);
    EXPECT_FLOAT_EQ(loose->health, 96) << "a tick of 0.4 x the level";
    EXPECT_FLOAT_EQ(loose->m_poison.value, 9.5f) << "twice as fast without an owner";
    EXPECT_FLOAT_EQ(owned->m_poison.value, 9.75f);
    run_status(loose, 3, 0.25f);
    EXPECT_FLOAT_EQ(loose->health, 96) << "the next tick a second later";
    // The sixth frame holds the second tick. Five decays of 0.5 have left 7.5 by then, so it costs
    // 3 and health ends near 93.
    run_status(loose, 2, 0.25f);
    EXPECT_NEAR(loose->health, 96 - 0.4f * 7.5f, 1e-3);

    owned->m_desowning_left = 0.3f;
    // Three frames use up the 0.3; the fourth covers a remainder left by rounding.
    run_status(owned, 4, 0.1f);
    EXPECT_EQ(owned->m_owner.get(), nullptr);
}

TEST(Status, GhostModeFadesInAndOut) {
    DamageWorld w;
    Body* b = w.target(0, 0);
    b->m_energy = 0;
    b->m_ghost = 1;
    b->m_ghost_time = 0.5f;
    w.step();
    b->m_energy = 0;
    run_status(b, 1, 0.1f);
    EXPECT_EQ(b->m_layer, 16);
    EXPECT_EQ(b->m_saved_layer, 3);
    EXPECT_GT(b->m_ghost_fade, 0);
    // Three seconds outlast the ghost time of 0.5 and the fade back, after which the saved layer
    // is restored.
    run_status(b, 30, 0.1f);
    EXPECT_EQ(b->m_ghost, 0);
    EXPECT_EQ(b->m_layer, 3);
    EXPECT_FLOAT_EQ(b->m_opacity, 1);
}

TEST(Status, PermanentEffectsByType) {
    struct Case {
        int type, subtype;
        float brightness;
        int lighttype;
        float glow;
        uint32_t glowcolor;
    };
    // s = 1: scale 1 and effect value 1.
    const Case cases[] = {
        {2, 1, 1000, 1, 100, 0x64FFF9B5u}, {2, 2, 1000, 1, 75, 0x96FF4925u},
        {2, 3, 0, 0, 75, 0x64FFF9B5u},     {3, 0, 3000, 1, 0, 0xFFFFFFFFu},
        {4, 0, 5000, 1, 120, 0x84FFF9B5u}, {6, 0, 1000, 1, 200, 0x96FF4925u},
        {8, 0, 2000, 1, 100, 0x96FF4925u}, {10, 0, 3000, 1, 0, 0xFFFFFFFFu},
        {5, 0, 0, 0, 0, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        // Type 2 with subtype 3 is traced as 23.
        SCOPED_TRACE(c.type * 10 + c.subtype);
        DamageWorld w;
        Body* b = w.target(0, 0);
        b->m_effect_type = c.type;
        b->m_effect_subtype = c.subtype;
        // No step or status frame is needed: the values are set within this call. It returns true
        // even for type 5, which gets neither light nor glow.
        EXPECT_TRUE(b->init_effects());
        EXPECT_FLOAT_EQ(b->m_brightness, c.brightness);
        EXPECT_EQ(b->m_lighttype, c.lighttype);
        EXPECT_FLOAT_EQ(b->m_glow, c.glow);
        EXPECT_EQ(uint32_t(b->m_glowcolor), c.glowcolor);
    }
}

TEST(Sparks, TheNearestConductiveBodyTakesTheSpark) {
    DamageWorld w;
    Body* source = w.target(0, 0, 100);
    source->m_charge = 10;
    Body* near_stone = w.target(20, 0, 100);
    Body* near_metal = w.target(40, 0, 100);
    Body* far_metal = w.target(70, 0, 100);
    near_metal->m_meta = far_metal->m_meta = 4;
    near_metal->m_halo_harm = 2;
    // Metal and closer than near_metal, 30 against 40, so only the shared owner keeps the spark
    // away from it.
    Body* same_machine = w.target(-30, 0, 100);
    same_machine->m_meta = 4;
    Body* machine = w.target(0, 300);
    source->m_owner.set(machine);
    same_machine->m_owner.set(machine);
    w.step();
    source->spark(100, 1.0f);
    // The charges even out: 10 and 0 become 5 and 5. The harm is the charge moved times the
    // receiver's halo harm times 0.6, here 6, leaving 94.
    EXPECT_FLOAT_EQ(near_metal->m_charge, 5);
    EXPECT_FLOAT_EQ(source->m_charge, 5);
    EXPECT_FLOAT_EQ(near_metal->health, 100 - 5 * 2 * 0.6f);
    EXPECT_FLOAT_EQ(near_stone->health, 100);
    EXPECT_FLOAT_EQ(same_machine->health, 100);
    EXPECT_GT(source->m_brightness, 0);
    EXPECT_NEAR(source->m_streak.x, near_metal->position().x, 1e-3);
    // Equal charges do not spark again; nothing happens at reach 0.
    const float h = near_metal->health;
    // near_metal now matches the source at 5 and is passed over, so the spark goes on to
    // far_metal, 70 away and still uncharged.
    source->spark(100, 1.0f);
    EXPECT_FLOAT_EQ(near_metal->health, h);
    EXPECT_LT(far_metal->health, 100) << "the far one still differs";
    far_metal->health = 100;
    // A fresh difference in charge makes the zero reach the only thing that can stop the spark.
    source->m_charge = 50;
    source->spark(0, 1.0f);
    EXPECT_FLOAT_EQ(far_metal->health, 100);
}

TEST(Status, AttachedEffectsAndTheHuskOfABurningBody) {
    damage_test::EffectFixture effects;
    DamageWorld w;
    Body* b = w.target(0, 0);
    w.step();
    const char* smoke = "Media/Particles/smoke.psi";
    EXPECT_FALSE(b->add_fx({.path = smoke, .sprite = "smoke", .count = 2, .lifetime = 1}))
        << "under 3 particles";
    EXPECT_TRUE(b->add_fx({.path = smoke, .sprite = "smoke", .count = 2, .lifetime = 1, .exact = 1}))
        << "exact";
    EXPECT_FALSE(b->add_fx({.path = smoke, .sprite = "no such sprite", .count = 50, .lifetime = 1}));
    b->m_on_screen = false;
    EXPECT_FALSE(b->add_fx({.path = smoke, .sprite = "smoke", .count = 50, .lifetime = 1}))
        << "a short effect off screen";
    // The long effect is accepted off screen where the short one was refused, and its slot changes
    // from -1 to 0.
    float slot = -1;
    EXPECT_TRUE(
        b->add_fx({.path = smoke, .sprite = "smoke", .count = 50, .lifetime = 999, .level_slot = &slot}));
    EXPECT_EQ(slot, 0) << "the level slot is taken";
    b->m_on_screen = true;
    // Of the five requests so far, only the exact one and the long one were attached.
    ASSERT_EQ(b->m_fx.size(), 2u);
    DBG_RENDER_BODY_FX = false;
    EXPECT_FALSE(b->add_fx({.path = smoke, .sprite = "smoke", .count = 50, .lifetime = 1}));
    DBG_RENDER_BODY_FX = true;

    // A burning body with effects attached leaves a husk that dies once its smoke has ended.
    b->m_burn.set(2);
    // Destroying it now does not end it: it loses its sprite, moves to layer 0 and turns static,
    // but stays active while its effects run out.
    b->destroy();
    EXPECT_GT(b->m_active, 0) << "still in the scene";
    EXPECT_EQ(b->m_layer, 0);
    EXPECT_EQ(b->m_sprite, nullptr);
    EXPECT_TRUE(b->is_static());
    EXPECT_FALSE(b->add_fx({.path = smoke, .sprite = "smoke", .count = 50, .lifetime = 1}))
        << "a dying body takes no new effects";
    // At most ten seconds of frames. The attached effect with a lifetime of 999 must therefore be
    // cut short by the death, not played to its end.
    for (int i = 0; i < 600 && b->m_active != -1; ++i) {
        g_real_dt = g_game_dt = 1.0f / 60;
        b->render_effects();
        b->update_status();
    }
    EXPECT_EQ(b->m_active, -1);
    EXPECT_TRUE(b->m_fx.empty());
}

} // namespace status_test
