// The machine's physics step and the life of its engine: hover, upright correction, spin damping, the
// plates pushing apart, steam; the engine's power and levels, its loops, smoke, exhaust, fire,
// backfire and the spinning propellers.
#include "actors/floater.h"

#include "actors/actors_level.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/profiler.h"
#include "physics/body_random.h"
#include "physics/physics_world.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <cmath>

// This is a reference into the level's state, not a copy, so a change through either name is seen
// through both. It scales the propeller and damage levels below and caps the engine level.
float& g_engine_sound_level = g_actors_level.engine_volume;

namespace {

constexpr float PI = 3.14159265358979f;

// Starts a sound tied to a slot and a pitch variable. Without a sound system it returns -1 and
// leaves the slot untouched; the callers test their slot for a value below zero before they call.
float play_loop(int category, const char* name, Floater* machine, float volume, float* slot,
                float* pitch_ref) {
    SX* sx = SX::instance();
    if (!sx) return -1.0f;
    return sx->play_at(category, name, machine, volume, 1.0f, slot, pitch_ref, &g_effect_volume, true, false);
}

} // namespace

void Floater::apply_forces(const StepContext& step) {
    update_engine();
    // The torque opposes the spin and grows with the level: at level 3 it is -5,000,000 per unit
    // of angular velocity. It is added before the health test, so a dead or shocked machine is
    // damped too.
    m_torque += (-1000000.0f * m_level - 2000000.0f) * angular_velocity();
    if (health <= 0 || m_shock != 0) {
        Body::apply_forces(step);
    } else {
        // Turns 5 % of the way back to upright each step, without gaining spin.
        const float d = wrap_angle(angle(), PI) * 0.05f;
        // A tilt of 0.4 rad loses 0.02 in this step, and about half of it is gone after 14 steps.
        // The share is per step and is not scaled by step.dt.
        angle() -= d;
        old_angle() -= d;
        prune_equipment();
        if (m_repel)
            for (Link& li : m_armour)
                for (Link& lj : m_armour) {
                    Body* a = as_body(li.get());
                    Body* b = as_body(lj.get());
                    if (!a || !b || a == b) continue;
                    // Each pair is met in both orders, so either plate gets its own push away from
                    // the other. The push has the same strength at any distance.
                    a->add_force((a->position() - b->position()).unit() * 80000000.0f);
                }
    }

    // The level tested here is the one left by the previous step, since the new one is set after
    // this block. Slots 0 to 2 belong to the particle effects and slot 3 to the sound; a slot
    // below zero means its effect has yet to be started.
    if (m_steam_level.value > 0) {
        float* s = m_steam_level.shadow;
        if (s[3] < 0)
            if (SX* sx = SX::instance())
                sx->play_at(15, "steam", this, 60, 1, &s[3], nullptr, &g_effect_volume, true, false);
        if (s[0] < 0)
            add_fx({.path = "Media/Particles/steam.psi",
                    .sprite = "smoke",
                    .count = 80,
                    .lifetime = 1000,
                    .level_slot = &s[0],
                    .anchor = this});
        if (s[1] < 0)
            add_fx({.path = "Media/Particles/steam_stream.psi",
                    .sprite = "smoke",
                    .position = Vec2(0, -5),
                    .count = 500,
                    .lifetime = 1000,
                    .level_slot = &s[1],
                    .anchor = this});
        if (s[2] < 0)
            add_fx({.path = "Media/Particles/steam_stream.psi",
                    .sprite = "smoke",
                    .position = Vec2(0, -20),
                    .count = 500,
                    .lifetime = 1000,
                    .level_slot = &s[2]});
    }
    const float capacity = energy_capacity();
    // The capacity test avoids a division by zero. Energy 120 on a capacity of 100 gives 1.2,
    // while 200 is cut to 1.5 and a negative energy gives 0.
    const float steam = capacity != 0 ? m_energy / capacity : 0.0f;
    m_steam_level.set(clamp(steam, 0.0f, 1.5f));

    // A negative timer is off and stays off. Once started at 0 it runs until it first reaches 10
    // or more, then stops there.
    if (m_disarm_timer >= 0 && m_disarm_timer < 10) m_disarm_timer += step.dt;
}

void Floater::update_engine() {
    const float load = steering.length() * 0.25f;
    // The load is taken in full each step, while the refill is 0.75 per second. With power 1, a
    // steering length of 2 and a step of 0.02 s, the result is 1 - 0.5 + 0.015 = 0.515. The clamp
    // comes after both, so no debt is carried over.
    m_engine_power -= load;
    m_engine_power = clamp(m_engine_power + g_game_dt * 0.75f, 0.0f, 1.0f);
    engine_effects(load);
}

void Floater::engine_effects(float load) {
    const float dt = g_game_dt;
    // The particles go on the twin when there is one; the sounds, the flash of light and the
    // propellers stay with this machine.
    Body* hull = as_body(m_twin.get());
    if (!hull) hull = this;

    const float v = velocity().length() * 0.005f;
    // Speed 400 gives v = 2, so pitch 2 and animation speed 450; at rest the pitch is 0.7 and the
    // animation speed 99. The loops get the address of m_engine_pitch, so it has to be a member,
    // not a local.
    m_engine_pitch = clamp(v, 0.7f, 5.0f);
    m_animation_speed = m_engine_pitch * m_engine_pitch * 100 + 50;
    m_prop_level.set(clamp(v * v, 1.0f, 1.5f) * g_engine_sound_level);

    const float h = health_fraction(0);
    // Damage counts from half health down: health 0.5 gives 0, 0.25 gives 0.5 and 0 gives 1. Above
    // half the level is set to -1, which the test for d > 0 below skips.
    const float k = clamp((0.5f - h) * 2, 0.0f, 1.0f);
    m_damage_level.set(h > 0.5f ? -1.0f : k * g_engine_sound_level);

    // Kept from before the level is raised, because the backfire at the end measures the jump
    // within this step.
    const float e0 = m_engine_level.value;
    if (m_engine_level.value < load) m_engine_level.set(load);
    // The level jumps up to the load at once but sinks by 1 per second, down to 0.1 or the volume
    // if that is lower. A level at zero or below is left alone until a load lifts it.
    if (m_engine_level.value > 0)
        m_engine_level.set(
            clamp(m_engine_level.value - dt, std::min(g_engine_sound_level, 0.1f), g_engine_sound_level));
    const float e = m_engine_level.value;

    if (m_prop_level.value > 0 && m_prop_level.shadow[3] < 0)
        play_loop(10, "prop_01", this, 15, &m_prop_level.shadow[3], &m_engine_pitch);
    const float d = m_damage_level.value;
    if (d > 0) {
        if (m_damage_level.shadow[3] < 0)
            play_loop(11, "prop_damaged", this, 30, &m_damage_level.shadow[3], &m_engine_pitch);
        // The square makes light damage quieter: 0.5 gives 0.25. Being positive, it also takes the
        // slot out of the below-zero state that starts the loop.
        m_damage_level.shadow[3] = d * d;
    }

    if (e > 0) {
        // Black smoke needs both damage and a working engine: k = 0.5 and e = 0.8 give 0.16, and
        // above half health it is 0.
        const float black = k * k * e * e;
        float* smoke = &hull->m_status_levels[0].shadow[0];
        if (black > 0 && GFX_RENDER_SMOKE && CORE_FX >= 0.8f && *smoke < 0) {
            hull->add_fx({.path = "Media/Particles/cloud_shleif_black.psi",
                          .sprite = "smoke_cloud",
                          .position = Vec2(0, 10),
                          .count = 2000,
                          .lifetime = 1000,
                          .level_slot = smoke,
                          .anchor = hull});
            *smoke = black;
        }
        // An effect already started follows the value down to zero, even when the quality settings
        // no longer allow a new one.
        if (*smoke >= 0) hull->m_status_levels[0].set(black);

        float* exhaust = &hull->m_status_levels[1].shadow[1];
        if (GFX_RENDER_SMOKE && CORE_FX >= 0.5f && g_perf_factor >= 0.5f) {
            // Both emitters share this slot, so one test covers the pair; a test before each could
            // find the slot already filled by the first.
            if (*exhaust < 0) {
                hull->add_fx({.path = "Media/Particles/soul2.psi",
                              .sprite = "smoke",
                              .position = Vec2(0, 20),
                              .count = 100,
                              .lifetime = 1000,
                              .level_slot = exhaust,
                              .anchor = hull});
                hull->add_fx({.path = "Media/Particles/cloud_shleif.psi",
                              .sprite = "smoke_cloud",
                              .position = Vec2(0, 20),
                              .count = 2000,
                              .lifetime = 1000,
                              .level_slot = exhaust,
                              .anchor = hull});
            }
            *exhaust = e * e * e * h;
        }
        // The fifth power keeps the flame for hard thrust: e = 0.5 gives about 0.03, e = 1 gives
        // 1.
        float* fire = &hull->m_status_levels[1].shadow[2];
        if (g_perf_factor >= 0.5f && CORE_FX >= 0.8f) {
            if (*fire < 0)
                hull->add_fx({.path = "Media/Particles/fire_fast2.psi",
                              .sprite = "fire",
                              .position = Vec2(0, -15),
                              .count = 400,
                              .lifetime = 0.5f,
                              .level_slot = fire,
                              .anchor = hull,
                              .anchor_scale = 0.8f});
            *fire = e * e * e * e * e;
        }
        if (m_engine_level.shadow[3] < 0)
            play_loop(12, "prop_engine", this, 50, &m_engine_level.shadow[3], &m_engine_pitch);
        m_engine_level.shadow[3] = e * e;
    }

    // A backfire needs a jump of more than 15 per second: at a step of 0.02 s that is 0.3. A level
    // lifted from 0.1 to 0.5 sinks to 0.48 and still passes with 0.38.
    if (g_perf_factor >= 0.5f && e0 >= 0 && m_engine_level.value - e0 > dt * 15) {
        const float r = random_float(0.75f, 1.0f);
        if (SX* sx = SX::instance())
            sx->play_at(8, "explo_04", this, 50 * r, random_float(0.8f, 1.2f), nullptr, nullptr,
                        &g_effect_volume, false, false);
        const int n = int(200 * r);
        hull->add_fx({.path = "Media/Particles/smoke.psi",
                      .sprite = "smoke",
                      .position = Vec2(0, -10),
                      .count = n,
                      .lifetime = 0.2f,
                      .life_min = 1});
        hull->add_fx({.path = "Media/Particles/sparcles.psi",
                      .sprite = "sparcle",
                      .position = Vec2(0, -10),
                      .count = n,
                      .lifetime = 0.1f,
                      .life_min = 1});
        m_brightness = 10000;
        m_lightcolor = Color4::from_argb(0xFFFFFBD2u);
        m_brightshift = 60000;
    }

    // The floor of 0.75 keeps the propellers turning without steering; a load of 0.5 gives 10. The
    // sign of m_wheeling sets the direction, and a part with energy of -200 or less stands still.
    const float f = clamp(load * 20, 0.75f, 100.0f);
    for (Node* child : m_children) {
        Body* part = as_body(child);
        if (part && part->m_wheeling != 0 && part->m_energy > -200)
            part->angle() += dt * part->m_wheeling * f;
    }
}
